// Saving through the save dialog, loading from the menu and from the command line, on the
// real main window with the dialogs answered by the test.
#include "casting/windows.h"
#include "mainwindow_fixture.h"
#include "records/runedescript.h"
#include "records/spreadfile.h"
#include "test_helpers.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;
using tessivar::testing::MainWindowFixture;

namespace {

// The tests that compare saved text put this fixed instant into Seams().now, so the description
// the program builds and the one the test builds with BuildSpreadDescription carry the same time.
const QDateTime SaveTime(QDate(2008, 10, 17), QTime(21, 41, 7));
// Labels and patterns alternate between the bars, and filterIndex counts the pairs from one, so
// the index 2 checked below means Spread Files.
const QString Filter = QStringLiteral("All Files|*.*|Spread Files|*.spd");

using Runes = std::array<RuneState, 6>;

// A spread cast with these runes.
bool ShowSpread(RuneMain& w, const QString& caption, const Runes& runes) {
    // The spread is chosen before the cast so that the runes land in it. The array is copied into
    // a vector of int because CastRunes takes its numbers in that form.
    w.ChooseSpread(caption);
    return CastRunes(w, std::vector<int>(runes.begin(), runes.end()));
}

// Reads the first six positions only. The state holds more than that (load() looks at index 10),
// so a rune left over beyond the sixth goes unnoticed here and needs a check of its own.
Runes ShownRunes(const RuneMain& w) {
    Runes r{};
    for (int p = 0; p < 6; ++p) r[p] = w.State().runes[p];
    return r;
}

// Sets both menu items directly, without a load or a save, so that a later change in them can only
// come from the action under test.
void SetDetails(RuneMain& w, bool visible) {
    w.Item(QStringLiteral("mnuSavedDetails"))->setVisible(visible);
    w.Item(QStringLiteral("mnuRTSavedDetails"))->setVisible(visible);
}

// Both items have to agree with the argument. If one is shown and the other hidden, the result is
// false for true and for false alike, so a half-done update fails either check.
bool DetailsShown(RuneMain& w, bool visible) {
    return RuneMain::Shown(w.Item(QStringLiteral("mnuSavedDetails"))) == visible &&
           RuneMain::Shown(w.Item(QStringLiteral("mnuRTSavedDetails"))) == visible;
}

// Returns the error text of WriteSpreadFile. An empty string means the file was written, which is
// why callers compare the result with QString().
QString WriteSpread(const QString& path, const QString& name, const Runes& runes,
                    const QString& description) {
    SpreadFile f;
    f.spreadName = name;
    f.runes = runes;
    f.description = description;
    return WriteSpreadFile(path, f);
}

// Opens the path just to get the system's own wording for the failure, so the expected text
// follows the platform and language instead of being spelled out. It gives a useful answer only
// while the file does not exist.
QString MissingFileReason(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.errorString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. The tests that drive the main window make a new fixture each
// time, so queued file answers, recorded requests and messages start fresh per row. The folder
// dir_ is the exception: it outlives the single test.
class TestSaveLoad : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. If the temporary folder could not be made, the test
    // body is skipped instead of failing later with confusing file errors.
    void init() { QVERIFY(dir_.isValid()); }

    void saveRefusedWithoutSpread() {
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        int dialogs = 0;
        // The comma expression counts the call and then answers 0, which is QDialog::Rejected. The
        // count has to stay at zero, because the refusal must come before the description dialog
        // is opened.
        Seams().runModal = [&dialogs](QDialog*) { return ++dialogs, 0; };
        w.mnuSave_Click();
        QCOMPARE(fx.messages, QStringList{QStringLiteral(
                                  "You have to Cast the Runes first\r\nin order to save a Rune spread!")});
        QCOMPARE(dialogs, 0);
    }

    void dialogLooks() {
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        QPixmap back(280, 380);
        back.fill(QColor(10, 20, 30));
        // The panel gets its picture before the dialog is constructed, so it is there whenever the
        // dialog takes it over. The plain colour makes the single pixel compared at the end enough
        // to recognise it.
        c.imgReadBak->setPicture(back);
        RuneDescript d(w);
        // The global pointer names the dialog while it lives. The save tests rely on the other
        // half of this: it must be null again once the save is over.
        QCOMPARE(Windows::RuneDescript.data(), &d);
        QCOMPARE(d.objectName(), QStringLiteral("RuneDescript"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Rune Spread description"));
        const Qt::WindowFlags flags = d.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(
            !(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(d.size(), QSize(279, 381));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. At 96 dpi a pixel is 15 twips, so 135 and 285 would become 9 and 19.
        QCOMPARE(d.txtRuneQuestion->geometry(), (TwipsRect{135, 285, 3930, 960}.toPixels()));
        QCOMPARE(d.txtRuneDescription->geometry(), (TwipsRect{105, 1935, 3975, 2910}.toPixels()));
        QCOMPARE(d.Command2->geometry(), (TwipsRect{3285, 5235, 825, 330}.toPixels()));
        QCOMPARE(d.txtRuneQuestion->palette().color(QPalette::Base), ReadingBoxColor);
        QCOMPARE(d.Command1->text(), QStringLiteral("OK"));
        QCOMPARE(d.Command2->text(), QStringLiteral("Cancel"));
        // In a QDialog, Enter presses the default button, and a button with autoDefault can become
        // it. Both must be off, or Enter in a text box could press OK or Cancel instead of
        // starting a new line.
        for (QPushButton* b : {d.Command1, d.Command2}) QVERIFY(!b->isDefault() && !b->autoDefault());
        QVERIFY(d.Label1->font().bold() && d.Label2->font().bold());
        // The reading panel's picture, from the top left corner.
        QCOMPARE(d.grab().toImage().pixelColor(2, 2), QColor(10, 20, 30));
    }

    // Typed quotes become apostrophes; Enter starts a new line; Esc is Cancel, which still
    // asks for a file name and saves without details.
    void dialogKeys() {
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        Seams().now = [] { return SaveTime; };
        // The dialog is made and shown directly, without mnuSave_Click, so the key events reach
        // its real handlers and no modal loop is involved.
        RuneDescript d(w);
        d.show();
        QTest::keyClicks(d.txtRuneQuestion, QStringLiteral("say \"yes\""));
        QTest::keyClick(d.txtRuneQuestion, Qt::Key_Return);
        QTest::keyClicks(d.txtRuneQuestion, QStringLiteral("now"));
        // The line break is stored as a carriage return plus a line feed, the same form the
        // descriptions in the spread files use.
        QCOMPARE(d.txtRuneQuestion->text(), QStringLiteral("say 'yes'\r\nnow"));
        QVERIFY(fx.fileRequests.isEmpty());

        // No file answer is queued, so the file dialog this opens counts as cancelled. The request
        // is still recorded, which proves that Cancel went on to ask for a name.
        QTest::keyClick(d.txtRuneQuestion, Qt::Key_Escape);
        QCOMPARE(fx.fileRequests.size(), 1);
        QVERIFY(fx.fileRequests[0].save);
        // Cancel clears the question and replaces the description with the text built from two
        // empty strings and the time, so nothing typed can reach the file.
        QCOMPARE(d.txtRuneQuestion->text(), QString());
        QCOMPARE(d.txtRuneDescription->text(), BuildSpreadDescription(QString(), QString(), SaveTime));
        QVERIFY(d.isHidden());

        // Closed by the program (the main window's close), the dialog saves nothing.
        RuneDescript other(w);
        // The count stays at the one request made by Esc above. Closing the window must therefore
        // not run the same path as the Cancel button.
        other.show();
        other.close();
        QVERIFY(other.isHidden());
        QCOMPARE(fx.fileRequests.size(), 1);
    }

    // clang-format off
    void save_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("OK") << false;
        QTest::newRow("Cancel") << true;
    }
    // clang-format on
    void save() {
        QFETCH(bool, cancel);
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        w.SetDefaultSaveDirectory(dir_.path());
        // Six different numbers, so that a swapped or dropped position shows up both in the file
        // and in the state compared afterwards.
        const Runes runes{12, 27, 9, 40, 8, 21};
        QVERIFY(ShowSpread(w, SpreadNames::ThreeRune, runes));
        SetDetails(w, true); // as after a load
        Seams().now = [] { return SaveTime; };
        const QString question = QStringLiteral("Will the new job suit me?");
        const QString description = QStringLiteral("Cast after the interview.\r\nAsk again in a month.");
        // Stands in for the modal loop: it fills in the texts and presses a button, and the save
        // itself runs inside that click. The captures by reference hold because the call is made
        // within mnuSave_Click, while the locals are still alive.
        Seams().runModal = [&](QDialog* dialog) {
            auto* d = qobject_cast<RuneDescript*>(dialog);
            d->txtRuneQuestion->setText(question);
            d->txtRuneDescription->setText(description);
            (cancel ? d->Command2 : d->Command1)->click();
            return d->result();
        };
        // The name has no extension, and the bytes are later read from exactly this path, so the
        // save must not add one.
        const QString path = dir_.filePath(QStringLiteral("job"));
        // The answer is queued before the click, because the file dialog is asked for while
        // mnuSave_Click is still running.
        fx.fileAnswers << path;
        w.mnuSave_Click();

        QCOMPARE(fx.messages, QStringList());
        QCOMPARE(fx.fileRequests.size(), 1);
        const FileDialogRequest& r = fx.fileRequests[0];
        QCOMPARE(r.title, QStringLiteral("Save Rune Spread"));
        QCOMPARE(r.initialFolder, dir_.path());
        QCOMPARE(r.filter, Filter);
        QCOMPARE(r.filterIndex, 2);
        QVERIFY(r.save);
        SpreadFile expected;
        expected.spreadName = SpreadNames::ThreeRune;
        expected.runes = runes;
        // With Cancel the texts typed above are dropped and the file holds the description built
        // from empty ones. The spread's name and runes are written in both rows.
        expected.description = cancel ? BuildSpreadDescription(QString(), QString(), SaveTime)
                                      : BuildSpreadDescription(question, description, SaveTime);
        QCOMPARE(ReadAll(path), SpreadFileBytes(expected));
        // The items were switched on before the save, so finding them hidden shows that a
        // successful save takes them away.
        QVERIFY(DetailsShown(w, false));
        QCOMPARE(w.Caption(), SpreadNames::ThreeRune);
        QCOMPARE(ShownRunes(w), runes);
        QCOMPARE(w.State().shown, std::int16_t(1));
        // The dialog must be gone after the save, not merely hidden, or the next one would meet a
        // stale pointer.
        QVERIFY(!Windows::RuneDescript);
    }

    // A cancelled file dialog writes nothing; a failed write says why. Either way the dialog
    // closes and the main window stays as it was.
    // clang-format off
    void saveNotWritten_data() {
        // The answer is relative to the shared folder. An empty one stands for a cancelled dialog,
        // while the second row fails on writing because its parent folder does not exist.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("message");
        QTest::newRow("file dialog cancelled") << QString() << false;
        QTest::newRow("missing folder") << "no such folder/a.spd" << true;
    }
    // clang-format on
    void saveNotWritten() {
        QFETCH(QString, answer);
        QFETCH(bool, message);
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        const Runes runes{1, 2, 3, 4, 5, 6};
        QVERIFY(ShowSpread(w, SpreadNames::RunicCross, runes));
        // Switched on so that the check at the end can tell a save that wrote nothing, which must
        // leave the items alone, from a successful one, which hides them.
        SetDetails(w, true);
        bool closed = false;
        Seams().runModal = [&closed](QDialog* dialog) {
            qobject_cast<RuneDescript*>(dialog)->Command1->click();
            closed = dialog->isHidden() && dialog->result() == QDialog::Rejected;
            return dialog->result();
        };
        // An empty answer must stay empty: filePath() of an empty name gives the folder itself,
        // and the row would then test something other than a cancelled dialog.
        const QString path = answer.isEmpty() ? answer : dir_.filePath(answer);
        if (!path.isEmpty()) fx.fileAnswers << path;
        w.mnuSave_Click();
        QVERIFY(closed);
        QCOMPARE(fx.messages.size(), message ? 1 : 0);
        if (message) {
            QVERIFY(fx.messages[0].contains(path));
            // A failed save must not leave an empty or partial file behind.
            QVERIFY(!QFile::exists(path));
        }
        QVERIFY(DetailsShown(w, true));
        QCOMPARE(w.Caption(), SpreadNames::RunicCross);
        QCOMPARE(ShownRunes(w), runes);
        QCOMPARE(w.State().shown, std::int16_t(1));
    }

    // Save Spread onto a name that holds no plain file: the usual failure message, and the
    // pipe, the device or the folder stays what it was. A link to a plain file keeps pointing
    // where it did, and the file it names is replaced by a new one.
    // clang-format off
    void saveOntoWhatIsNotAPlainFile_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("a pipe") << "pipe" << false;
        QTest::newRow("a device") << "device" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a link to a pipe") << "link to pipe" << false;
        QTest::newRow("a link to a link to a device") << "link to link to device" << false;
        QTest::newRow("a link to a plain file") << "link to file" << true;
    }
    // clang-format on
    void saveOntoWhatIsNotAPlainFile() {
        QFETCH(QString, target);
        QFETCH(bool, written);
        // This test has a folder of its own instead of dir_, because it compares the complete
        // listing before and after and files of other tests would only confuse it.
        QTemporaryDir folder;
        const auto at = [&folder](const char* name) { return folder.filePath(QLatin1String(name)); };
        const QString pipe = at("pipe");
        // Opening a pipe for writing normally blocks until someone reads from it. Nobody reads
        // here, so a save that simply opened the name would hang instead of giving the message.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // A device node of the machine's null device, as root in a folder of our own, so that
        // a save that replaced it would harm nothing; without root /dev/null itself.
        QString device = QStringLiteral("/dev/null");
        if (geteuid() == 0) {
            device = at("device");
            QCOMPARE(mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        }
        QVERIFY(QDir().mkdir(at("folder")));
        QVERIFY(WriteBytes(at("file"), "an earlier reading"));
        QVERIFY(QFile::link(pipe, at("link to pipe")));
        QVERIFY(QFile::link(device, at("link to device")));
        // Two steps from the device, so a check that follows just one link would see another link
        // and miss what lies at the end.
        QVERIFY(QFile::link(at("link to device"), at("link to link to device")));
        QVERIFY(QFile::link(at("file"), at("link to file")));
        // The device row cannot always be resolved against the folder: without root the node is
        // /dev/null, and the message is expected to name that path.
        const QString path = target == QLatin1String("device") ? device : folder.filePath(target);
        // What every name of the folder is, link or not, before the save.
        const auto nodes = [&] {
            // QDir::System is needed for the listing to include the pipe and the device node,
            // which AllEntries alone leaves out.
            QStringList out;
            for (const QString& name :
                 QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                struct stat st {};
                // lstat describes a link itself and not its target, so a link overwritten by a
                // plain file would show up as a different mode and inode.
                lstat(QFile::encodeName(folder.filePath(name)).constData(), &st);
                // The name comes first because the file's row is later found by it. With a usual
                // umask the pipe gives "pipe 10600", then its inode, a device number of 0 and an
                // empty link target. Size and times are left out, so a row changes only when the
                // node itself does.
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(name)
                           .arg(st.st_mode, 0, 8)
                           .arg(st.st_ino)
                           .arg(st.st_rdev)
                           .arg(QFileInfo(folder.filePath(name)).symLinkTarget());
            }
            return out;
        };
        // The device is compared separately because without root it lies outside the folder and
        // nodes() does not list it.
        struct stat devBefore {};
        QCOMPARE(lstat(QFile::encodeName(device).constData(), &devBefore), 0);
        const QStringList before = nodes();

        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        const Runes runes{1, 2, 3, 4, 5, 6};
        QVERIFY(ShowSpread(w, SpreadNames::RunicCross, runes));
        SetDetails(w, true);
        Seams().now = [] { return SaveTime; };
        bool closed = false;
        Seams().runModal = [&closed](QDialog* dialog) {
            auto* d = qobject_cast<RuneDescript*>(dialog);
            // A window that was never shown also counts as hidden. Showing it first makes the
            // later isHidden() prove that the click closed it, and lets the mouse click reach a
            // visible button.
            d->show();
            QTest::mouseClick(Child<QPushButton>(*d, QStringLiteral("Command1")), Qt::LeftButton);
            closed = d->isHidden();
            return d->result();
        };
        fx.fileAnswers << path;
        w.mnuSave_Click();
        QVERIFY(closed);
        QCOMPARE(w.Caption(), SpreadNames::RunicCross);
        QCOMPARE(ShownRunes(w), runes);

        struct stat devAfter {};
        QCOMPARE(lstat(QFile::encodeName(device).constData(), &devAfter), 0);
        // The same inode, mode and device number together mean that the node was neither replaced
        // nor had its permissions changed.
        QCOMPARE(devAfter.st_ino, devBefore.st_ino);
        QCOMPARE(devAfter.st_mode, devBefore.st_mode);
        QCOMPARE(devAfter.st_rdev, devBefore.st_rdev);
        QStringList after = nodes();
        if (!written) {
            QCOMPARE(fx.messages.size(), 1);
            // Only the fixed beginning and the path are compared. The reason that follows may
            // differ between a pipe, a device and a folder, so it is merely printed if the check
            // fails.
            QVERIFY2(
                fx.messages[0].startsWith(QStringLiteral("The Rune Spread could not be saved as \"%1\".\r\n")
                                              .arg(QDir::toNativeSeparators(path))),
                qPrintable(fx.messages[0]));
            QVERIFY(DetailsShown(w, true));
            // Comparing the whole listing also catches a stray temporary file or a changed link,
            // not just damage to the target.
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(fx.messages, QStringList());
        QVERIFY(DetailsShown(w, false));
        SpreadFile expected;
        expected.spreadName = SpreadNames::RunicCross;
        expected.runes = runes;
        expected.description = BuildSpreadDescription(QString(), QString(), SaveTime);
        // Read through the file's own name and not through the link, so the check does not depend
        // on the link having survived.
        QCOMPARE(ReadAll(at("file")), SpreadFileBytes(expected));
        // The link still names the file, which is a new one: nothing else in the folder changed.
        QCOMPARE(QFileInfo(path).symLinkTarget(), at("file"));
        // The anchor and the trailing space matter: "^file " matches the row of "file" but not
        // those of "folder" or "link to file". If the row is absent, value(0) gives an empty
        // string instead of reading past the end.
        const auto fileRow = [](const QStringList& rows) {
            return rows.filter(QRegularExpression(QStringLiteral("^file "))).value(0);
        };
        // The rows hold no contents, so a file rewritten in place would give the same row. They
        // differ because the new file has another inode.
        QVERIFY(fileRow(after) != fileRow(before));
        // With the file's own row taken out of both lists the rest must match exactly, so the save
        // may not leave a helper file behind.
        after.removeAll(fileRow(after));
        QStringList others = before;
        others.removeAll(fileRow(before));
        QCOMPARE(after, others);
    }

    // The real Open and Save dialogs, in a folder holding a name without a dot and a spread
    // file: All Files lists both, Spread Files the spread file only.
    // clang-format off
    void fileDialogFilter_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<QStringList>("listed");
        // Listed in sorted order, because the names collected from the dialog are sorted before
        // they are compared.
        const QStringList both{QStringLiteral("a.spd"), QStringLiteral("reading")};
        const QStringList spread{QStringLiteral("a.spd")};
        QTest::newRow("Open, All Files") << false << true << both;
        QTest::newRow("Open, Spread Files") << false << false << spread;
        QTest::newRow("Save, All Files") << true << true << both;
        QTest::newRow("Save, Spread Files") << true << false << spread;
    }
    // clang-format on
    void fileDialogFilter() {
        QFETCH(bool, save);
        QFETCH(bool, allFiles);
        QFETCH(QStringList, listed);
        QTemporaryDir folder;
        // The files stay empty, since the filter looks at names only.
        for (const char* name : {"reading", "a.spd"}) {
            QFile f(folder.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ResetSeams();
        FileDialogRequest request;
        request.title = QStringLiteral("Choose Rune Spread");
        request.initialFolder = folder.path();
        request.filter = Filter;
        request.filterIndex = 2;
        request.save = save;

        QString firstFilter;
        QStringList shown;
        // The file dialog blocks until it is closed, so this is scheduled beforehand and runs
        // inside the dialog's own event loop. The captured locals stay alive because the call
        // cannot return before the dialog is dismissed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Read before the key press below changes the choice, so it shows what filterIndex 2
            // selected by itself.
            firstFilter = dialog->selectedNameFilter();
            // These are the object names Qt gives the parts of its own, non-native file dialog. If
            // they are not found the pointers are null, which the code below allows for.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            // All Files stands above Spread Files in the list of types.
            if (types && allFiles) QTest::keyClick(types, Qt::Key_Up);
            (void)QTest::qWaitFor(
                [&] {
                    // The dialog fills its list in the background, so the names are collected anew
                    // on each try for up to five seconds. On a timeout the last collection is kept
                    // and the comparison at the end shows what was really listed.
                    shown.clear();
                    // Without a list there is nothing to wait for, so the wait ends at once and
                    // the comparison fails on an empty result.
                    if (!list) return true;
                    const QModelIndex root = list->rootIndex();
                    for (int row = 0; row < list->model()->rowCount(root); ++row)
                        if (!list->isRowHidden(row))
                            shown << list->model()->index(row, 0, root).data().toString();
                    shown.sort();
                    return shown == listed;
                },
                5000);
            // Ends the modal loop whatever was found, or the test would never return. It is also
            // why the call gives back an empty path.
            dialog->reject();
        });
        QCOMPARE(Seams().fileDialog(nullptr, request), QString());
        QCOMPARE(firstFilter, QStringLiteral("Spread Files (*.spd)"));
        QCOMPARE(shown, listed);
    }

    // A description that fits the largest spread file is saved and reads back; one character
    // more and the save says why and leaves the earlier file whole.
    // clang-format off
    void saveUpToTheBound_data() {
        QTest::addColumn<qsizetype>("beyond");
        QTest::newRow("at the bound") << qsizetype(0);
        QTest::newRow("one byte beyond") << qsizetype(1);
    }
    // clang-format on
    void saveUpToTheBound() {
        QFETCH(qsizetype, beyond);
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        const Runes runes{1, 2, 3, 4, 5, 6};
        QVERIFY(ShowSpread(w, SpreadNames::RunicCross, runes));
        Seams().now = [] { return SaveTime; };
        const QString path = dir_.filePath(QStringLiteral("kept.spd"));
        // A different spread is put there first, so that the refused save can be shown to have
        // left its bytes untouched.
        QCOMPARE(WriteSpread(path, SpreadNames::Odin, {7, 0, 0, 0, 0, 0}, QStringLiteral("earlier")),
                 QString());
        const QByteArray earlier = ReadAll(path);

        SpreadFile f;
        f.spreadName = SpreadNames::RunicCross;
        f.runes = runes;
        // Measured with one character instead of none, so that anything added only beside a
        // non-empty description is counted too.
        f.description = BuildSpreadDescription(QString(), QStringLiteral("x"), SaveTime);
        // The size without the "x" is the overhead, and the description gets what remains. If the
        // bound were 1000 and the sample 201 bytes, the overhead would be 200 and the length 800,
        // or 801 in the second row. This works because the text is plain ASCII, one byte to a
        // character.
        const qsizetype length = MaxSpreadFileSize - (SpreadFileBytes(f).size() - 1) + beyond;
        const QString line = QStringLiteral("A line of the description.\r\n");
        // Rounded up to whole lines and then cut to length. The line has 28 characters, so a
        // length of 800 would take 29 repetitions, 812 characters, cut back to 800.
        const QString description = line.repeated(length / line.size() + 1).left(length);
        Seams().runModal = [&](QDialog* dialog) {
            auto* d = qobject_cast<RuneDescript*>(dialog);
            d->txtRuneDescription->setText(description);
            d->Command1->click();
            return d->result();
        };
        fx.fileAnswers << path;
        w.mnuSave_Click();

        QVERIFY(!Windows::RuneDescript);
        QCOMPARE(w.Caption(), SpreadNames::RunicCross);
        QCOMPARE(ShownRunes(w), runes);
        if (beyond) {
            QCOMPARE(fx.messages.size(), 1);
            QVERIFY(
                fx.messages[0].startsWith(QStringLiteral("The Rune Spread could not be saved as \"%1\".\r\n")
                                              .arg(QDir::toNativeSeparators(path))));
            QCOMPARE(ReadAll(path), earlier);
            return;
        }
        QCOMPARE(fx.messages, QStringList());
        // Confirms the arithmetic above: the file fills the bound exactly, so the other row really
        // is a single byte too large.
        QCOMPARE(QFileInfo(path).size(), MaxSpreadFileSize);
        const SpreadFileRead back = ReadSpreadFile(path);
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.file.description, BuildSpreadDescription(QString(), description, SaveTime));
    }

    void load() {
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        w.SetDefaultSaveDirectory(dir_.path());
        const QString path = dir_.filePath(QStringLiteral("cross.spd"));
        // The last number differs from its position, so the picture check on the sixth place below
        // cannot pass by using the index instead of the rune.
        const Runes runes{1, 2, 3, 4, 5, 26};
        const QString description = QStringLiteral("\r\nA cross\r\nof two lines");
        QCOMPARE(WriteSpread(path, SpreadNames::RunicCross, runes, description), QString());
        QVERIFY(ShowSpread(w, SpreadNames::ThreeRune, {7, 8, 9, 10, 11, 12}));
        // The cast left a rune beyond the spread's positions too.
        QVERIFY(w.State().runes[10] != 0);
        // The queued path answers the Open dialog. The spread cast above is still on view at this
        // point, so the load has to replace it completely.
        fx.fileAnswers << path;
        w.mnuLoad_Click();

        QCOMPARE(fx.messages, QStringList());
        // value(0) gives an empty request if none was recorded, so the checks fail instead of
        // reading past the end. The const reference keeps that temporary alive.
        const FileDialogRequest& r = fx.fileRequests.value(0);
        QCOMPARE(r.title, QStringLiteral("Choose Rune Spread"));
        QCOMPARE(r.initialFolder, dir_.path());
        QCOMPARE(r.filter, Filter);
        QCOMPARE(r.filterIndex, 2);
        QVERIFY(!r.save);
        QCOMPARE(w.Caption(), SpreadNames::RunicCross);
        QCOMPARE(w.State().loadedSpreadName, SpreadNames::RunicCross);
        QCOMPARE(ShownRunes(w), runes);
        // The load must clear the positions beyond the spread as well, or the rune left by the
        // earlier cast would stay in the state.
        QCOMPARE(w.State().runes[10], RuneState(0));
        QCOMPARE(w.State().shown, std::int16_t(1));
        // A load from the menu sets the hover lock to 10, which pins the description against the
        // mouse move below. A load from the command line leaves it at 0.
        QCOMPARE(w.State().hoverLock, std::int16_t(10));
        QVERIFY(DetailsShown(w, true));
        QCOMPARE(w.State().savedDescription, description);
        // The description starts with an empty line, so this also shows that the leading line
        // break is not trimmed on the way through the file and the box.
        QCOMPARE(c.txtSavedDescription()->text(), description);
        QVERIFY(RuneMain::Shown(c.Picture1) && RuneMain::Shown(c.txtSavedDescription()));
        QVERIFY(SamePicture(c.Image(QStringLiteral("imgRcOut"))->picture(), Image1[26]));
        QVERIFY(RuneMain::Shown(c.Image(QStringLiteral("imgRcOut"))));
        QVERIFY(!RuneMain::Shown(c.Image(QStringLiteral("imgThrRuneOvr"))));
        QVERIFY(w.Item(QStringLiteral("mnuSpread"))->isEnabled());
        QVERIFY(RuneMain::Shown(w.Item(QStringLiteral("mnuPast"))));
        // The description stays while the pointer moves over the runes.
        w.PositionImage_MouseMove(QStringLiteral("imgRcPast"));
        QVERIFY(RuneMain::Shown(c.txtSavedDescription()));
    }

    // Cancelling the Open dialog or choosing a missing file brings the earlier spread back.
    // clang-format off
    void loadRestores_data() {
        QTest::addColumn<bool>("detailsBefore");
        QTest::addColumn<bool>("missing");
        QTest::newRow("cancel") << false << false;
        QTest::newRow("cancel, details shown") << true << false;
        QTest::newRow("missing file, details shown") << true << true;
    }
    // clang-format on
    void loadRestores() {
        QFETCH(bool, detailsBefore);
        QFETCH(bool, missing);
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        // An earlier spread loaded, whose description the box holds.
        QVERIFY(fx.load(SpreadNames::ThreeLife, {1, 2, 3, 4, 5, 9}, QStringLiteral("earlier")));
        QCOMPARE(w.State().savedDescription, QStringLiteral("earlier"));
        // Set after the load, because loading shows these items itself and the row needs its own
        // starting state.
        SetDetails(w, detailsBefore);
        const QString path = dir_.filePath(QStringLiteral("gone.spd"));
        // With nothing queued the Open dialog counts as cancelled. No test writes gone.spd into
        // the shared folder, so the queued path is sure to fail.
        if (missing) fx.fileAnswers << path;
        w.mnuLoad_Click();

        if (missing) {
            QCOMPARE(fx.messages.size(), 1);
            QVERIFY(fx.messages[0].contains(path));
            QVERIFY(fx.messages[0].contains(MissingFileReason(path)));
        } else {
            QCOMPARE(fx.messages, QStringList());
        }
        QCOMPARE(w.Caption(), SpreadNames::ThreeLife);
        // The file was given 9 as its sixth rune, but the sixth place reads 0 afterwards. Only the
        // first five numbers come through for this spread.
        QCOMPARE(ShownRunes(w), (Runes{1, 2, 3, 4, 5, 0}));
        QCOMPARE(w.State().shown, std::int16_t(1));
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QVERIFY(DetailsShown(w, detailsBefore));
        QVERIFY(RuneMain::Shown(c.Image(QStringLiteral("imgThrLfFutInc"))));
        QVERIFY(SamePicture(c.Image(QStringLiteral("imgThrLfFutInc"))->picture(), Image1[5]));
        QVERIFY(w.Item(QStringLiteral("mnuSpread"))->isEnabled());
        // The state and the box part ways here: the saved description in the state is emptied,
        // while the box keeps its old text behind the hidden panel. Code that needs the current
        // description cannot take either one for the other.
        QCOMPARE(w.State().savedDescription, QString());
        QCOMPARE(c.txtSavedDescription()->text(), QStringLiteral("earlier"));
    }

    void loadCancelledWithNothingShown() {
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        // The spread is chosen but not cast, so there are no runes to bring back. After the
        // cancelled load it must still look uncast.
        w.ChooseSpread(SpreadNames::Odin);
        w.mnuLoad_Click();
        QCOMPARE(w.Caption(), SpreadNames::Odin);
        QCOMPARE(w.State().shown, std::int16_t(0));
        QVERIFY(!RuneMain::Shown(c.imgRune1));
        QVERIFY(DetailsShown(w, false));
    }

    // clang-format off
    void commandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("opens");
        // The test body builds the same path again to write the file, so the name has to be
        // changed in both places together.
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tessivar-test-saveload.spd"));
        QTest::newRow("good file") << path << true;
        QTest::newRow("missing file") << path + QStringLiteral(".gone") << false;
        // The quotes are taken as part of the name, so the load fails even though the file without
        // them exists.
        QTest::newRow("path in double quotes") << QStringLiteral("\"%1\"").arg(path) << false;
    }
    // clang-format on
    void commandLine() {
        QFETCH(QString, commandLine);
        QFETCH(bool, opens);
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tessivar-test-saveload.spd"));
        QCOMPARE(
            WriteSpread(path, SpreadNames::FiveRune, {3, 4, 5, 6, 9, 0}, QStringLiteral("from the shell")),
            QString());
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        const MainControls c(w);
        // The command line has to be set before Form_Load, which is where the file is opened.
        w.SetCommandLine(commandLine);
        w.Form_Load();
        // Removed before the first check, since a failing check leaves the function at once and
        // the file would stay in the system's temporary folder.
        QFile::remove(path);

        if (!opens) {
            QCOMPARE(fx.messages.size(), 1);
            // The message repeats the command line exactly as given, including the double quotes
            // in the third row.
            QVERIFY(fx.messages[0].contains(commandLine));
            QCOMPARE(w.Caption(), SpreadNames::Odin); // the default spread
            QCOMPARE(w.State().shown, std::int16_t(0));
            QVERIFY(!RuneMain::Shown(c.imgRune1));
            QVERIFY(DetailsShown(w, false));
            return;
        }
        QCOMPARE(fx.messages, QStringList());
        QCOMPARE(w.Caption(), SpreadNames::FiveRune);
        QCOMPARE(ShownRunes(w), (Runes{3, 4, 5, 6, 9, 0}));
        QCOMPARE(w.State().shown, std::int16_t(1));
        // Unlike after a load from the menu, nothing is pinned, so the first mouse move over a
        // rune may take the description away.
        QCOMPARE(w.State().hoverLock, std::int16_t(0));
        QVERIFY(DetailsShown(w, true));
        QVERIFY(RuneMain::Shown(c.txtSavedDescription()));
        QVERIFY(RuneMain::Shown(w.Item(QStringLiteral("mnuSacrifice"))));
        // The first hover replaces the description; Spread Details brings it back and pins it.
        w.PositionImage_MouseMove(QStringLiteral("img5RuneOvr"));
        QVERIFY(!RuneMain::Shown(c.txtSavedDescription()));
        QVERIFY(RuneMain::Shown(c.lblRuneName));
        w.mnuSavedDetails_Click();
        // Choosing Spread Details sets the same lock value that a load from the menu does.
        QCOMPARE(w.State().hoverLock, std::int16_t(10));
        QVERIFY(RuneMain::Shown(c.txtSavedDescription()) && RuneMain::Shown(c.Picture1));
        QVERIFY(RuneMain::Shown(c.imgReadBak));
        QVERIFY(!RuneMain::Shown(c.imgIntrp));
        QCOMPARE(c.txtSavedDescription()->text(), QStringLiteral("from the shell"));
    }

private:
    // Shared by the tests and removed together with the test object. A file written by one test is
    // still there for the next, so each uses its own file names.
    QTemporaryDir dir_;
};

// Supplies main() with an application object for the widgets. The generated moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestSaveLoad)
#include "test_saveload.moc"
