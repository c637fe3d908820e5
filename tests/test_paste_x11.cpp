// Pasting into the boxes the user writes in, on a real X server whose clipboard nobody owns
// (the copying program has quit and there is no clipboard manager): every way of pasting
// leaves the box as it was, and a clipboard that holds text still pastes it under the box's
// own rules. The test program runs itself again on a private Xvfb; a crash there fails it.
#include "casting/controls.h"
#include "casting/uiseams.h"
#include "mainwindow_fixture.h"
#include "records/printsummary.h"
#include "records/runedescript.h"
#include "x11_session.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>
#include <cstdio>
#include <memory>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

enum class Way { CtrlV, ShiftInsert, ContextMenu, MiddleButton };

// What xclip reads from a selection ("clipboard" or "primary"); empty when nobody owns it.
QString Selection(const QString& selection) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), selection});
    if (!xclip.waitForFinished(3000)) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Another program that holds a selection, as a program the user copied from does, until it quits.
class CopyingProgram {
public:
    bool copy(const QString& selection, const QString& text) {
        selection_ = selection;
        xclip_.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                               selection, QStringLiteral("-i")});
        if (!xclip_.waitForStarted(5000)) return false;
        xclip_.write(text.toUtf8());
        xclip_.closeWriteChannel();
        return QTest::qWaitFor([&] { return Selection(selection) == text; }, 5000);
    }
    // Quits; the selection then has no owner, and the program under test has heard so.
    bool quit() {
        if (xclip_.state() == QProcess::NotRunning) return true;
        xclip_.terminate();
        xclip_.waitForFinished(3000);
        const bool gone = QTest::qWaitFor([&] { return Selection(selection_).isEmpty(); }, 5000);
        QTest::qWait(100);
        return gone;
    }
    ~CopyingProgram() {
        if (xclip_.state() == QProcess::NotRunning) return;
        xclip_.kill();
        xclip_.waitForFinished(3000);
    }

private:
    QProcess xclip_;
    QString selection_;
};

// The dialog that holds the box, as the main window opens it, shown on the X server.
std::unique_ptr<QDialog> DialogWith(const QString& box, RecordsHost& main) {
    if (box == QLatin1String("Text1")) return std::make_unique<PrintSummary>(main);
    return std::make_unique<RuneDescript>(main);
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestPasteX11 : public QObject {
    Q_OBJECT
    QStringList messages_;

private slots:
    void init() {
        ResetSeams();
        messages_.clear();
        Seams().message = [this](QWidget*, const QString& text) { messages_ << text; };
    }
    void cleanupTestCase() { ResetSeams(); }

    // clang-format off
    void paste_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("copied"); // null: nobody owns the selection the way reads
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("messages");
        const QString typed = QStringLiteral("typed ");
        const QString none;
        const struct {
            const char* name;
            Way way;
        } ways[] = {{"Ctrl+V", Way::CtrlV},
                    {"Shift+Insert", Way::ShiftInsert},
                    {"context menu, the copying program quit while it was open", Way::ContextMenu},
                    {"middle button", Way::MiddleButton}};
        for (const char* box : {"txtRuneQuestion", "txtRuneDescription", "Text1"})
            for (const auto& w : ways)
                QTest::addRow("%s, %s, nothing to paste", box, w.name) << box << w.way << none << typed << 0;

        const QString quoted = QStringLiteral("say \"yes\"\nand mean it");
        const QString long500 = QString(500, QLatin1Char('r'));
        QTest::newRow("txtRuneQuestion, Ctrl+V, two lines with quotes")
            << "txtRuneQuestion" << Way::CtrlV << quoted << typed + quoted << 0;
        QTest::newRow("txtRuneDescription, middle button, the selection")
            << "txtRuneDescription" << Way::MiddleButton << quoted << typed + quoted << 0;
        QTest::newRow("Text1, Ctrl+V, beyond 400 characters")
            << "Text1" << Way::CtrlV << long500 << typed + long500.left(400 - typed.size()) << 1;
        QTest::newRow("Text1, Shift+Insert, a short text")
            << "Text1" << Way::ShiftInsert << QStringLiteral("the journey") << typed + "the journey" << 0;
    }
    // clang-format on
    void paste() {
        QFETCH(QString, box);
        QFETCH(Way, way);
        QFETCH(QString, copied);
        QFETCH(QString, expected);
        QFETCH(int, messages);
        const QString selection =
            way == Way::MiddleButton ? QStringLiteral("primary") : QStringLiteral("clipboard");
        QVERIFY2(Selection(QStringLiteral("clipboard")).isEmpty() &&
                     Selection(QStringLiteral("primary")).isEmpty(),
                 "a selection is owned before the test");

        tessivar::testing::MainWindowFixture fixture;
        RuneMain& main = fixture.make();
        Seams().message = [this](QWidget*, const QString& text) { messages_ << text; };
        std::unique_ptr<QDialog> dialog = DialogWith(box, main);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* edit = dialog->findChild<TextBoxControl*>(box);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("typed "));

        CopyingProgram program;
        // The context menu offers Paste only while something is there to paste.
        if (!copied.isNull() || way == Way::ContextMenu)
            QVERIFY(program.copy(selection, copied.isNull() ? QStringLiteral("gone soon") : copied));

        switch (way) {
        case Way::CtrlV:
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::ShiftInsert:
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Way::MiddleButton:
            QTest::mouseClick(edit->viewport(), Qt::MiddleButton, {},
                              edit->viewport()->rect().bottomRight() - QPoint(4, 4));
            break;
        case Way::ContextMenu: {
            const QPoint at = edit->viewport()->rect().center();
            QContextMenuEvent open(QContextMenuEvent::Mouse, at, edit->viewport()->mapToGlobal(at));
            QApplication::sendEvent(edit->viewport(), &open);
            QMenu* menu = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
            QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
            QVERIFY(paste && paste->isEnabled());
            if (copied.isNull()) QVERIFY(program.quit());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
            break;
        }
        }
        QCOMPARE(edit->toPlainText(), expected);
        QCOMPARE(messages_.size(), messages);
        if (messages) QCOMPARE(messages_.first(), QStringLiteral("Maximum amount of Text for Print Summary"));
        QVERIFY(dialog->isVisible());
        QVERIFY(program.quit());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TESSIVAR_PASTE_ON_X11")) {
        QApplication app(argc, argv);
        TestPasteX11 test;
        return QTest::qExec(&test, argc, argv);
    }
    // Here: start the private X server and run this program again on it.
    QCoreApplication app(argc, argv);
    for (const char* tool : {"Xvfb", "xclip"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            std::printf("SKIP   : %s is not installed\n", tool);
            return 0;
        }
    }
    X11Session x11;
    if (!x11.start()) {
        std::printf("SKIP   : no X server could be started\n");
        return 0;
    }
    QTemporaryDir home;
    QProcessEnvironment env = x11.environment(home.path());
    env.insert(QStringLiteral("TESSIVAR_PASTE_ON_X11"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess self;
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::ForwardedChannels);
    self.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    if (!self.waitForFinished(240000)) {
        self.kill();
        self.waitForFinished(3000);
        std::printf("FAIL!  : the test did not finish on the X server\n");
        return 1;
    }
    if (self.exitStatus() == QProcess::CrashExit) {
        std::printf("FAIL!  : the test program crashed on the X server\n");
        return 1;
    }
    return self.exitCode();
}

#include "test_paste_x11.moc"
