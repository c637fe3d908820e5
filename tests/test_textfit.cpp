// Every fixed box that shows a text the program carries holds that text whole, measured
// at the box's own font and wrap mode: the readings and explanations in the reading panel
// and on the printed page, the help texts in their boxes, the splash's labels, the
// position labels and the button captions.
#include "casting/positionitems.h"
#include "casting/timerform.h"
#include "casting/version.h"
#include "catalogue/picturestyles.h"
#include "editor/editortables.h"
#include "editor/spreadeditor.h"
#include "mainwindow_fixture.h"
#include "preferences/helpinfo.h"
#include "preferences/information.h"
#include "preferences/settingswindow.h"
#include "records/printsummary.h"
#include "records/prnspread.h"
#include "records/runedescript.h"
#include "test_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::MainControls;
using tessivar::testing::MainWindowFixture;

namespace {

// Stored texts are measured in the form in which they are displayed, so that the conversion cannot
// change the result afterwards.
QString Shown(const QString& stored) { return ToDisplayText(stored); }

// Where a label draws its text: its contents, with its alignment and its wrapping.
QString LabelOverflow(const QLabel* label, const QString& text) {
    // An empty result means that the text fits; the other helpers here follow the same rule.
    // Otherwise the result gives the needed and the available size for the failure message.
    const QRect box = label->contentsRect();
    int flags = int(label->alignment());
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    // The returned rectangle is placed by the alignment and may be larger than the box. With
    // wrapping on, the box's width sets the line breaks, so a long text grows downwards and a
    // single long word sideways.
    const QRect needs = QFontMetrics(label->font()).boundingRect(box, flags, Shown(text));
    // All four sides count, so centred text that sticks out at the left or the top is caught too.
    if (box.contains(needs)) return QString();
    return QStringLiteral("needs %1 x %2 px of %3 x %4")
        .arg(needs.width())
        .arg(needs.height())
        .arg(box.width())
        .arg(box.height());
}

// A button's caption with the style's margins on both sides and its frame.
QString ButtonOverflow(const QAbstractButton* button) {
    const QStyle* style = button->style();
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const QFontMetrics metrics(button->font());
    const QRect text = metrics.boundingRect(QRect(QPoint(), button->size()),
                                            Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
    const QSize needs(text.width() + 2 * (margin + frame), text.height() + 2 * frame);
    if (needs.width() <= button->width() && needs.height() <= button->height()) return QString();
    return QStringLiteral("needs %1 x %2 px of %3 x %4")
        .arg(needs.width())
        .arg(needs.height())
        .arg(button->width())
        .arg(button->height());
}

// Every label and button of a window with the text it carries now.
QStringList WindowOverflows(QWidget* window, const QStringList& skip = {}) {
    QStringList out;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || skip.contains(label->objectName()) ||
            label->pixmap().toImage().width() > 0)
            continue;
        const QString o = LabelOverflow(label, label->text());
        if (!o.isEmpty())
            out << label->objectName() + QStringLiteral(" \"") + label->text().left(30) +
                       QStringLiteral("\" ") + o;
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !button->objectName().startsWith(QLatin1String("C"))) continue;
        QString o;
        if (qobject_cast<QPushButton*>(button))
            o = ButtonOverflow(button);
        else if (button->sizeHint().width() > button->width())
            o = QStringLiteral("needs %1 px of %2").arg(button->sizeHint().width()).arg(button->width());
        if (!o.isEmpty())
            out << button->objectName() + QStringLiteral(" \"") + button->text() + QStringLiteral("\" ") + o;
    }
    return out;
}

// Lays a text box's text out at the box's size and checks each stored line: a line broken by
// hand shows as one line; a paragraph wraps between its words only.
QString TextBoxOverflow(QPlainTextEdit* box, bool brokenByHand) {
    QTextDocument* document = box->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block); // lays the block out
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        if (brokenByHand && layout->lineCount() > 1)
            return QStringLiteral("line \"%1\" shows as %2 lines").arg(text).arg(layout->lineCount());
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            if (end > 0 && end < text.size() && !text[end - 1].isSpace())
                return QStringLiteral("a word of \"%1\" is broken at \"%2\"")
                    .arg(text.left(40), text.mid(end - 10, 20));
        }
    }
    return QString();
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

    MainWindowFixture fixture;
    // Set in initTestCase; the fixture owns the window.
    RuneMain* w = nullptr;

    // A text and the control of the main window that shows it.
    void addMainWindowRows() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        // The rune tables are filled when the main window loads. This works because initTestCase
        // runs before the data functions; with empty tables the rows would pass without testing
        // anything.
        for (int s = 0; s < RuneStateCount; ++s) {
            QTest::addRow("reading %d", s) << "lblInterp" << RuneInterpretations[s];
            QTest::addRow("name %d", s) << "lblRuneName" << RuneNames[s];
            QTest::addRow("keyword %d", s) << "lblMeaning" << RuneKeywords[s];
        }
        for (const PositionItem& p : PositionItems()) {
            QTest::addRow("explanation %s", qPrintable(p.item)) << "lblInterp" << p.explanation;
            QTest::addRow("title %s", qPrintable(p.item)) << "lblRuneName" << p.title;
        }
        // Each position caption is paired with the label that shows it. Positions without a label
        // have no place in the window and get no row.
        for (const SpreadDefinition& spread : SpreadPositions())
            for (const SpreadPosition& p : spread.positions)
                if (!p.label.isEmpty()) QTest::addRow("%s", qPrintable(p.label)) << p.label << p.caption;
        for (int s : {0, 25, 1})
            QTest::addRow("answer %s", qPrintable(YesNoAnswer(s))) << "lblYesNo" << YesNoAnswer(s);
    }

private slots:
    void initTestCase() {
        w = &fixture.make();
        w->Form_Load();
        // The smallest window: the spread's labels are at their narrowest.
        w->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SetPlace(0, 0, 9420, 7035);
        QApplication::processEvents();
        QCOMPARE(int(w->Width()), 9420);
        // Every help text's box, made as its Quick Instructions item is chosen; the key 0
        // puts the last one away again.
        for (const HelpText& q : QuickInstructions()) w->Item(q.item)->trigger();
        w->Command1_KeyUp(48);
        QCOMPARE(MainControls(*w).TextBoxes().size(), int(QuickInstructions().size()));
    }

    void mainWindowLabels_data() { addMainWindowRows(); }
    void mainWindowLabels() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        const LabelControl* label = MainControls(*w).Label(control);
        if (!label) label = w->findChild<LabelControl*>(control);
        QVERIFY(label);
        const QString overflow = LabelOverflow(label, text);
        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
    }

    // clang-format off
    void helpTexts_data() {
        QTest::addColumn<QString>("box");
        for (auto* box : MainControls(*w).TextBoxes()) QTest::newRow(qPrintable(box->objectName())) << box->objectName();
    }
    // clang-format on
    void helpTexts() {
        QFETCH(QString, box);
        TextBoxControl* text = MainControls(*w).TextBox(box);
        text->show();
        text->parentWidget()->show();
        QApplication::processEvents();
        QVERIFY(!text->toPlainText().isEmpty());
        const QString overflow = TextBoxOverflow(text, box == QLatin1String("txtHelpUseTessivar"));
        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
    }

    void castRunesButton() {
        const QString overflow = ButtonOverflow(MainControls(*w).Command1);
        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
    }

    // Position labels and the answer over the night sky: each text colour stands out from
    // what lies right around its letters (3:1, the measure for large and bold text).
    // clang-format off
    void labelsReadOverTheSky_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        for (const char* name : {"lblThrRuneOvr", "lbl5RuneOvr", "lblRectify1", "lblRcPast", "lblThrLfBirth"}) {
            const SpreadDefinition* spread = nullptr;
            for (const auto& s : SpreadPositions())
                for (const auto& p : s.positions)
                    if (p.label == QLatin1String(name)) spread = &s;
            QTest::addRow("%s base", name) << name << spread->base;
            QTest::addRow("%s highlight", name) << name << spread->highlight;
        }
        QTest::newRow("answer Yes") << "lblYesNo" << QColor(0, 255, 0);
        QTest::newRow("answer No") << "lblYesNo" << QColor(255, 0, 0);
        QTest::newRow("answer Draw another Rune") << "lblYesNo" << QColor(0, 0, 255);
    }
    // clang-format on
    void labelsReadOverTheSky() {
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        LabelControl* l = MainControls(*w).Label(label);
        if (label == QLatin1String("lblYesNo")) l->setText(YesNoAnswer(1));
        const QColor before = l->foreColor();
        l->setForeColor(colour);
        l->show();
        const QImage shot = w->centralWidget()->grab(l->geometry()).toImage();
        l->hide();
        l->setForeColor(before);
        // Letter pixels are those of the text colour; their backdrop is what lies one to
        // two pixels away and is not a letter.
        auto isLetter = [&](int x, int y) {
            const QColor c = shot.pixelColor(x, y);
            return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                       std::abs(c.blue() - colour.blue()) <
                   40;
        };
        double r = 0, g = 0, b = 0;
        int letters = 0, around = 0;
        for (int y = 2; y < shot.height() - 2; ++y)
            for (int x = 2; x < shot.width() - 2; ++x) {
                if (!isLetter(x, y)) continue;
                ++letters;
                for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
                    if (isLetter(x + dx, y + dy)) continue;
                    const QColor c = shot.pixelColor(x + dx, y + dy);
                    r += c.redF(), g += c.greenF(), b += c.blueF(), ++around;
                }
            }
        QVERIFY(letters > 20);
        QVERIFY(around > 0);
        const QColor backdrop = QColor::fromRgbF(r / around, g / around, b / around);
        const double contrast = ContrastRatio(colour, backdrop);
        QVERIFY2(contrast >= 3.0,
                 qPrintable(QStringLiteral("contrast %1 against %2").arg(contrast).arg(backdrop.name())));
    }

    // The splash: the two loading texts, every status text and the version.
    void splash() {
        auto* splash = new TimerForm(w);
        splash->Timer1->stop();
        splash->Timer2->stop();
        for (int step = 0; step <= 4; ++step) {
            if (step > 0) splash->Timer2_Timer();
            for (LabelControl* label : {splash->Label1, splash->Label2, splash->Label5, splash->Label4}) {
                const QString text = label == splash->Label4
                                         ? QStringLiteral("%1.%2").arg(VersionMajor).arg(VersionMinor)
                                         : label->text();
                const QString overflow = LabelOverflow(label, text);
                QVERIFY2(overflow.isEmpty(), qPrintable(label->objectName() + QLatin1Char(' ') + text +
                                                        QLatin1Char(' ') + overflow));
            }
        }
        QCOMPARE(splash->Label5->text(), QStringLiteral("Loading Rune Interpretations"));
        delete splash;
    }

    // The dialogs, each opened from its menu item as a user opens it.
    void saveAndPrintDialogs() {
        w->Command1_Click(); // a spread to save and print
        QStringList overflows;
        QVERIFY(tessivar::testing::WithModal<RuneDescript>(
            *w, QStringLiteral("mnuSave"), [&](RuneDescript& d) { overflows << WindowOverflows(&d); }));
        QVERIFY(tessivar::testing::WithModal<PrintSummary>(
            *w, QStringLiteral("mnuPrint"), [&](PrintSummary& d) { overflows << WindowOverflows(&d); }));
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(QLatin1Char('\n'))));
    }

    // The spread editor: its captions and buttons, every hint, and every rune's name in a box.
    void spreadEditor() {
        QStringList overflows;
        QVERIFY(tessivar::testing::WithModal<SpreadEditor>(
            *w, QStringLiteral("mnuSpreadEditor"), [&](SpreadEditor& e) {
                overflows << WindowOverflows(&e);
                for (const QString* hint : {&EditorHints::TabControl, &EditorHints::Ok, &EditorHints::Cancel,
                                            &EditorHints::Reset, &EditorHints::Remember}) {
                    const QString o = LabelOverflow(e.EditInstructions, *hint);
                    if (!o.isEmpty()) overflows << QStringLiteral("hint \"%1\" %2").arg(hint->left(30), o);
                }
                auto* box = e.findChild<EditorBox*>(QStringLiteral("lblOdinEdit"));
                QVERIFY(box);
                for (const auto& entry : SortedRuneList()) {
                    const QString o = LabelOverflow(box, QStringLiteral("\r\n") + entry.text);
                    if (!o.isEmpty()) overflows << entry.text + QLatin1Char(' ') + o;
                }
                e.Command2->click();
            }));
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(QLatin1Char('\n'))));
    }

    // The preferences window: captions, buttons, every hint and every style's name.
    void preferences() {
        QStringList overflows;
        QVERIFY(tessivar::testing::WithModal<Settings>(*w, QStringLiteral("mnuSettings"), [&](Settings& s) {
            overflows << WindowOverflows(&s, {QStringLiteral("Label4")}); // the folder's path is the user's
            for (const QString* hint :
                 {&Settings::HintLabel1, &Settings::HintDir1, &Settings::HintPicture1, &Settings::HintOK,
                  &Settings::HintCancel, &Settings::HintApply, &Settings::HintRestore, &Settings::HintLoad}) {
                const QString o = LabelOverflow(s.Label3, *hint);
                if (!o.isEmpty()) overflows << QStringLiteral("hint \"%1\" %2").arg(hint->left(30), o);
            }
            for (const StyleName& style : StyleNames) {
                const QString o = LabelOverflow(s.Label5, QString::fromLatin1(style.name));
                if (!o.isEmpty()) overflows << QString::fromLatin1(style.name) + QLatin1Char(' ') + o;
            }
            s.Command2->click();
        }));
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(QLatin1Char('\n'))));
    }

    // The rune viewer and the about window.
    void viewerAndAbout() {
        QStringList overflows;
        QVERIFY(tessivar::testing::WithModal<Information>(*w, QStringLiteral("mnuView"), [&](Information& v) {
            overflows << WindowOverflows(&v);
            v.close();
        }));
        // Built directly rather than from a menu item, so Form_Load has to be called by hand
        // before measuring.
        HelpInfo about(*w);
        about.Form_Load();
        overflows << WindowOverflows(&about);
        about.Command1->click();
        // Leaves the shared main window visible, whatever closing the about window did to it.
        w->show();
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(QLatin1Char('\n'))));
    }

    // The printed page: every reading and the texts around it fit the page.
    // clang-format off
    void printedReading_data() {
        QTest::addColumn<int>("state");
        for (int s = 0; s < RuneStateCount; ++s) QTest::addRow("state %d", s) << s;
    }
    // clang-format on
    void printedReading() {
        QFETCH(int, state);
        PrnSpread page;
        page.lblTitle.caption = QStringLiteral("Runic Cross Spread");
        page.lblPos.caption = QStringLiteral("Future in This Life");
        page.lblRuneName1.caption = RuneNames[state];
        page.lblMean1.caption = RuneKeywords[state];
        page.lblInt1.caption = RuneInterpretations[state];
        for (const PageLabel* label : page.Labels()) {
            if (label == &page.lblPrintSummary) continue;
            QTextLayout layout;
            const double height = label->layOut(layout);
            const TwipsRect r = label->rect();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QRectF line = layout.lineAt(i).naturalTextRect();
                QVERIFY2(line.left() >= 0 && line.right() <= r.width,
                         qPrintable(label->name + QStringLiteral(" is wider than its place")));
            }
            QVERIFY2(height <= r.height,
                     qPrintable(label->name + QStringLiteral(" is taller than its place")));
            QVERIFY2(r.top + r.height <= PrnSpread::PageHeight && r.left + r.width <= PrnSpread::PageWidth,
                     qPrintable(label->name + QStringLiteral(" runs off the page")));
        }
    }
};

// The fixture is a member of the test object, which is built only after the QApplication exists;
// widgets could not be made earlier.
QTEST_MAIN(TestTextFit)
#include "test_textfit.moc"
