#pragma once
// The maker's web pages that the about window opens, and the way a page is opened in the
// user's web browser.
#include <QString>
#include <functional>

namespace tessivar {

// The addresses, each a host name with an optional path and no scheme, handed to the
// browser as written. The ".example" domain is reserved for examples and names no real
// host; put the maker's own site here.
inline const QString HomePageAddress = QStringLiteral("www.tessivar.example");
inline const QString ProductPageAddress = QStringLiteral("www.tessivar.example/tessivar.htm");
inline const QString SupportPageAddress = QStringLiteral("www.tessivar.example/support.htm");

// The page written only to ask which program opens .htm pages. It goes into a folder of
// its own inside the user's temporary folder: the program's folder is usually not
// writable on Linux, and a fixed name straight in a shared folder is not safe to write.
inline const QString TempPageName = QStringLiteral("temphtm.htm");

// How the program finds and starts the browser; tests put their own in.
struct BrowserLauncher {
    // The folder in which the temporary page's own folder is made.
    std::function<QString()> tempFolder;
    // The program registered for .htm pages (asked with the temporary page at hand), or
    // empty when there is none.
    std::function<QString(const QString& pagePath)> findBrowser;
    // Starts the browser with the address; false when it could not be started.
    std::function<bool(const QString& browser, const QString& address)> openPage;
};
BrowserLauncher& Launcher();
void ResetLauncher();

enum class WebLinkResult { Opened, NoBrowser, NotOpened };

// Opens the address in the registered browser. The temporary page is gone afterwards
// whatever the outcome; when it cannot be written the lookup goes ahead without it.
WebLinkResult OpenWebLink(const QString& address);

} // namespace tessivar
