// Right-click menus, the keyboard and the clipboard text of the main window.
#include "casting/runemain.h"

#include "catalogue/cast.h"
#include "catalogue/shared.h"
#include "records/clipboardtext.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

namespace tessivar {

namespace {

const QString ShowReversed = QStringLiteral("Show &Reversed");
const QString ShowUpright = QStringLiteral("Show &Upright");
const QString NonReversible = QStringLiteral("&Non-Reversible");

// Key codes as Command1_KeyUp receives them.
namespace Keys {
constexpr int I = 73, D = 68, H = 72, Slash = 191, M = 77, F1 = 112;
constexpr int Zero = 48, PadZero = 96, One = 49, Six = 54, PadOne = 97, PadSix = 102;
} // namespace Keys

// The position a digit key names (0..5), or -1.
int DigitPosition(int keyCode) {
    if (keyCode >= Keys::One && keyCode <= Keys::Six) return keyCode - Keys::One;
    if (keyCode >= Keys::PadOne && keyCode <= Keys::PadSix) return keyCode - Keys::PadOne;
    return -1;
}

bool SameColour(const QColor& a, const QColor& b) { return a.isValid() && b.isValid() && a.rgb() == b.rgb(); }

} // namespace

// ---------------------------------------------------------------------------------------
// The clipboard

void RuneMain::mnuCopySpread_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString text = SpreadClipboardText(Caption(), state_.runes);
    // Only a spread has a text; for any other caption the clipboard stays empty.
    if (!text.isEmpty()) clipboard->setText(text);
}

// ---------------------------------------------------------------------------------------
// The interpretation popup

void RuneMain::PositionImage_MouseUp(const QString&, int button) {
    if (!panel_->PictureShown()) return;
    if (button != 2) return;
    PrepareInterpretationMenu();
    OpenPopup(Menu(QStringLiteral("mnuInterpretation")), QCursor::pos());
}

void RuneMain::PrepareInterpretationMenu() {
    Item(QStringLiteral("mnuDrawRune"))->setVisible(false);
    if (!panel_->PictureShown()) return;
    const SpreadDefinition* spread = SpreadOf(Caption());
    if (!spread) return;
    if (spread->singleRune()) {
        PrepareUprightMenu(0);
        return;
    }
    if (spread->drawsAnotherRune) Item(QStringLiteral("mnuDrawRune"))->setVisible(true);
    // The highlighted label names the position; with several the last one prevails.
    for (int p = 0; p < static_cast<int>(spread->positions.size()); ++p)
        if (SameColour(Label(spread->positions[p].label)->foreColor(), spread->highlight))
            PrepareUprightMenu(static_cast<std::int16_t>(p));
}

void RuneMain::PrepareUprightMenu(std::int16_t position) {
    if (!panel_->PictureShown()) return;
    const RuneState cast = state_.runes[position];
    if (IsRuneState(cast) && SamePicture(panel_->Picture(), Image1[cast])) {
        // The panel shows the rune as cast: offer its other orientation.
        ReturnToCast = 0;
        MenuRune = cast;
        MenuPosition = position;
        SetUprightCaption();
        return;
    }
    // The panel shows the other orientation: offer the way back to the rune as cast.
    MenuRune = cast;
    ReturnToCast = 1;
    SetUprightCaption();
    QAction* upright = Item(QStringLiteral("mnuUpright"));
    upright->setText(upright->text() == ShowReversed ? ShowUpright : ShowReversed);
}

void RuneMain::SetUprightCaption() {
    QAction* upright = Item(QStringLiteral("mnuUpright"));
    const int s = state_.runes[MenuPosition];
    if (IsUprightReversible(s)) {
        upright->setText(ShowReversed);
    } else if (IsReversed(s)) {
        upright->setText(ShowUpright);
    } else if (IsNonReversible(s)) {
        upright->setText(NonReversible);
        upright->setEnabled(true);
    }
}

void RuneMain::mnuUpright_Click() {
    if (Item(QStringLiteral("mnuUpright"))->text() == NonReversible) return;
    if (ReturnToCast != 0)
        ReturnToCast = 0;
    else
        FlipRuneOrientation(MenuRune);
    // A value that is no rune state has neither texts nor a picture: the panel stays.
    panel_->SetRune(MenuRune);
    state_.hoverLock = 10;
}

void RuneMain::mnuDrawRune_Click() {
    drawRandom_->SeedFromClock();
    Item(QStringLiteral("mnuSavedDetails"))->setVisible(false);
    panel_->HideDescription();
    // A uniform number can come back as 1.0 after rounding; it still means the last state.
    const auto s =
        static_cast<RuneState>(std::min(static_cast<int>(drawRandom_->Next() * RuneStateCount), 40));
    // The spread whose popup offers the item: its highlighted label names the position.
    const SpreadDefinition* drawing = SpreadThatDrawsAnotherRune();
    for (int p = 0; p < static_cast<int>(drawing->positions.size()); ++p)
        if (SameColour(Label(drawing->positions[p].label)->foreColor(), drawing->highlight))
            MenuPosition = static_cast<std::int16_t>(p);
    state_.runes[MenuPosition] = s;
    HideReadingPanel();
    if (MenuPosition >= 0 && MenuPosition < static_cast<int>(drawing->positions.size())) {
        const SpreadPosition& position = drawing->positions[MenuPosition];
        SetPositionPicture(Image(position.image), s);
        ShowPositionReading(position.reader);
        Label(position.label)->setForeColor(drawing->highlight);
    }
    state_.hoverLock = 10;
}

// ---------------------------------------------------------------------------------------
// The File popup

void RuneMain::Form_MouseUp(int button) {
    if (button != 2) return;
    menus_->SetClipboardItems(state_.shown == 1);
    OpenPopup(Menu(QStringLiteral("mnuRTFile")), QCursor::pos());
}

// ---------------------------------------------------------------------------------------
// The keyboard: key releases on "Cast Runes"

void RuneMain::Command1_KeyUp(int keyCode) {
    if (keyCode == Keys::I) {
        if (panel_->DescriptionShown()) return;
        if (panel_->PictureShown() && panel_->BackgroundShown()) {
            PrepareInterpretationMenu();
            // 100, 100 twips from the top left corner of the client area.
            OpenPopup(Menu(QStringLiteral("mnuInterpretation")),
                      centralWidget()->mapToGlobal(QPoint(100 / TwipsPerPixel, 100 / TwipsPerPixel)));
            return;
        }
    }
    switch (keyCode) {
    case Keys::Zero:
    case Keys::PadZero:
        HideReadingPanel();
        HideHelpTexts();
        state_.hoverLock = 10;
        break;
    case Keys::D: {
        QAction* details = Item(QStringLiteral("mnuSavedDetails"));
        if (Shown(details))
            mnuSavedDetails_Click();
        else if (Shown(Item(QStringLiteral("mnuRTSavedDetails"))))
            details->setVisible(true);
        break;
    }
    case Keys::H:
    case Keys::Slash:
        if (state_.shown == 0) {
            QuickInstruction_Click(UsingTessivarText().item);
            return;
        }
        if (const SpreadDefinition* spread = SpreadOf(Caption()))
            QuickInstruction_Click(spread->instructions.item);
        break;
    case Keys::M:
        // The key leaves the clipboard item's enabled state as the last opening set it.
        OpenPopup(Menu(QStringLiteral("mnuRTFile")), QCursor::pos());
        break;
    case Keys::F1:
        mnuContents_Click();
        break;
    default:
        break;
    }
    if (state_.shown != 1) return;
    const int position = DigitPosition(keyCode);
    const SpreadDefinition* spread = SpreadOf(Caption());
    if (position < 0 || !spread || position >= static_cast<int>(spread->positions.size())) return;
    state_.hoverLock = 0;
    PositionImage_MouseMove(spread->positions[position].image);
    state_.hoverLock = 10;
}

} // namespace tessivar
