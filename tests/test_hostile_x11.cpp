// The real program on a real X server against a damaged settings store: nothing that a
// setting holds may end the program.
#include "casting/runemain.h"
#include "x11_session.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace tessivar;
using namespace tessivar::testing;

class TestHostileX11 : public QObject {
    Q_OBJECT
private slots:
    // A stored "Default Spread" of 17 MB becomes the caption at every start. The window
    // system's title is only its first part: a title that large breaks the X connection.
    void hugeDefaultSpreadKeepsTheProgramRunning() {
        X11Session x11;
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = x11.environment(home.path());
        const QString name = QStringLiteral("Huge") + QString(17 * 1024 * 1024, QLatin1Char('x'));
        {
            QSettings store(home.filePath(QStringLiteral("config/Tessivar/Tessivar 6.0.conf")),
                            QSettings::IniFormat);
            store.setValue(QStringLiteral("Settings/Default Spread"), name);
            store.setValue(QStringLiteral("Settings/Window State"), QStringLiteral("0"));
            store.sync();
            QCOMPARE(store.status(), QSettings::NoError);
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(TESSIVAR_BINARY), {});
        QVERIFY(program.waitForStarted(5000));
        // The main window opens three seconds after the start, with the caption as its title.
        const QString window = x11.waitForWindow(QStringLiteral("Hugexxxx.*"), 15000);
        QVERIFY2(!window.isEmpty(), "the main window did not open");
        QTest::qWait(1500);
        QCOMPARE(program.state(), QProcess::Running);
        const QString title = x11.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        QCOMPARE(title.size(), TitleLimit + 1);
        QVERIFY(title.startsWith(name.left(TitleLimit)));
        program.kill();
        program.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestHostileX11)
#include "test_hostile_x11.moc"
