#include "preferences/weblinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace tessivar {

namespace {

// The desktop entry of the program registered for HTML pages, as xdg-mime reports it.
QString RegisteredBrowser(const QString& /*pagePath*/) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForStarted(3000)) return QString();
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// The desktop hands the address to the registered program.
bool OpenInBrowser(const QString& /*browser*/, const QString& address) {
    return QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + address));
}

BrowserLauncher RealLauncher() {
    return {[] { return QDir::tempPath(); }, RegisteredBrowser, OpenInBrowser};
}

} // namespace

BrowserLauncher& Launcher() {
    static BrowserLauncher launcher = RealLauncher();
    return launcher;
}

void ResetLauncher() { Launcher() = RealLauncher(); }

WebLinkResult OpenWebLink(const QString& address) {
    // A folder of our own inside the temporary folder, so that no other user's file of the
    // same name (or a link planted under it) is ever written through or removed.
    QTemporaryDir folder(QDir(Launcher().tempFolder()).filePath(QStringLiteral("tessivar-XXXXXX")));
    const QString pagePath = folder.isValid() ? folder.filePath(TempPageName) : QString();
    if (!pagePath.isEmpty()) {
        QFile page(pagePath);
        if (page.open(QIODevice::WriteOnly | QIODevice::Truncate)) page.write("\"<HTML> <\\HTML>\"\r\n");
    }
    WebLinkResult result = WebLinkResult::NoBrowser;
    const QString browser = Launcher().findBrowser(pagePath).trimmed();
    if (!browser.isEmpty())
        result = Launcher().openPage(browser, address) ? WebLinkResult::Opened : WebLinkResult::NotOpened;
    if (!pagePath.isEmpty()) QFile::remove(pagePath);
    return result; // the folder goes with it
}

} // namespace tessivar
