#pragma once
// The main window: menu bar, "Cast Runes", the spread area and the reading panel over a
// tiled starry background. Its handlers are named by control and event, as
// mnuSave_Click() for File > Save Spread; the handlers of each subsystem live in that
// subsystem's folder, and the window's own parts (its place, menus, reading panel and
// answer fade) in classes of their own beside it.
#include "casting/answerfade.h"
#include "casting/controls.h"
#include "casting/keypresses.h"
#include "casting/mainmenus.h"
#include "casting/mainwindowplace.h"
#include "casting/readingpanel.h"
#include "casting/spreadlayout.h"
#include "casting/spreadpositions.h"
#include "casting/spreadstate.h"
#include "catalogue/cast.h"
#include "editor/editorhost.h"
#include "preferences/preferenceshost.h"
#include "records/recordshost.h"

#include <QHash>
#include <QMainWindow>
#include <QPushButton>

class QMenu;
class QAction;

namespace tessivar {

class RuneMain;

// The tile of the starry sky the window's surface is covered with.
inline constexpr const char* SkyPicture = ":/pictures/background.png";

// The "Cast Runes" button; its key releases are the main window's keyboard. It takes its
// own pointer events, so that none falls through to the window beneath it.
class CastButton : public QPushButton {
    Q_OBJECT
public:
    CastButton(RuneMain* owner, QWidget* parent);
    TwipsPlaced place{this};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    RuneMain* owner_;
    // Keys pressed while the button had the focus. A release counts only when its press
    // came here too: the release of a menu's access key, whose press opened or chose an
    // item, belongs to the menu.
    KeyPresses pressed_;
};

// The window's own surface: paints the tiles and reports pointer events that reach the
// bare window.
class MainSurface : public QWidget {
    Q_OBJECT
public:
    MainSurface(RuneMain* owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    RuneMain* owner_;
};

// The main window, and the one implementation of what the records, the spread editor and
// the preferences windows need of it: they see the spread on show read only, and ask for
// what they want done through their doors, each of which the window does in its own order.
// Its own work is split among the classes it is made of: its place on the screen
// (MainWindowPlace), its menus (MainMenus), the reading panel (ReadingPanel) and the answer
// fade (AnswerFade); its handlers hand over to them. Tests and tools find its controls by
// their names.
class RuneMain : public QMainWindow, public RecordsHost, public EditorHost, public PreferencesHost {
    Q_OBJECT
public:
    explicit RuneMain(QWidget* parent = nullptr);
    // Reads ahead what the window's making and load would read: the sky, the reading panel's
    // parchment and the stored picture style. The splash calls it while it waits, so that
    // the window opens without that pause; a window made without it reads them itself.
    static void PreparePictures();
    ~RuneMain() override;

    // --- The window as a whole ------------------------------------------------------
    // The caption is the current spread, whole, whatever its length; the window system's
    // title shows at most its first part (see WindowTitleFor).
    QString Caption() const { return state_.caption; }
    void SetCaption(const QString& caption);
    // The spread on show: caption, runes, whether it is laid out, the hover lock, the
    // loaded description and the snapshot.
    const SpreadState& State() const override { return state_; }
    // Outer size and place in twips (frame, title bar and menu bar included).
    double Width() const;
    double Height() const;
    double Left() const;
    double Top() const;
    void SetPlace(double left, double top, double width, double height);
    // 0 normal, 1 minimized, 2 maximized.
    int WindowState() const;
    static double ScreenWidth();
    static double ScreenHeight();
    static QString ProgramFolder();
    // The command line the program was started with (arguments joined by single blanks),
    // which the load opens as a spread file.
    QString CommandLine() const { return commandLine_; }
    void SetCommandLine(const QString& commandLine) { commandLine_ = commandLine; }

    void Form_Load();
    void Form_Resize();
    // The repaint of the window's surface: black where the sky does not cover it, then the
    // tiles.
    void Form_Paint(QPainter& painter, const QRect& surface);
    void Form_Unload(); // the close: other windows, the window keys, the end of the program

    // The settings the load reads, which the preferences window changes.
    QString DefaultSpread() const override { return defaultSpread_; }
    void SetDefaultSpread(const QString& spread) override { defaultSpread_ = spread; }
    QString DefaultSaveDirectory() const override { return defaultSaveDirectory_; }
    void SetDefaultSaveDirectory(const QString& folder) override { defaultSaveDirectory_ = folder; }

    // Every menu item and menu, by its name (mnuSave, mnuRTFile, ...).
    QAction* Item(const QString& name) const { return menus_->Item(name); }
    QMenu* Menu(const QString& name) const { return menus_->Menu(name); }

    // A control counts as shown when its own visible flag is set, whatever its container's.
    static bool Shown(const QWidget* w) { return w && !w->isHidden(); }
    static bool Shown(const QAction* a);

    // --- Spreads ----------------------------------------------------------------------
    void ChooseSpread(const QString& spread); // the Click of a spread item
    void mnuSpread_Click();                   // the Spread menu (or its popup twin) opens
    void SetPositionsMenu();
    void ClearSpreadDisplay();
    void ResetPositionLabels();

    // --- Reading panel ----------------------------------------------------------------
    void HideReadingPanel();
    void HideHelpTexts();
    void ShowPositionReading(Reader reader);
    void ShowRune1Reading() { ShowPositionReading(Reader::Rune1); }

    // --- Cast and display -------------------------------------------------------------
    void Command1_Click();
    void DisplaySpread();
    void TimerYesNo_Timer();

    // --- Pointer ----------------------------------------------------------------------
    void PositionImage_MouseMove(const QString& image);
    void ReleasePin(); // pointer over a position label, the answer or the bare window
    void lblInterp_MouseMove();
    void imgIntrp_MouseMove(); // also imgReadBak
    void PositionImage_MouseUp(const QString& image, int button);
    void Form_MouseMove();
    void Form_MouseUp(int button);

    // --- Positions menu and Quick Instructions ------------------------------------------
    void PositionItem_Click(const QString& item);     // mnuOverview .. mnuKnowledge
    void QuickInstruction_Click(const QString& item); // mnuInsOdin .. mnuRuneHistory

    // --- Snapshot and styles ------------------------------------------------------------
    void BackupSpread();
    void RestoreSpread();
    void RefreshSpreadPictures() override;

    // --- Popups, keys and the clipboard ---------------------------------------------------
    void Command1_KeyUp(int keyCode);
    void mnuUpright_Click();
    void mnuDrawRune_Click();
    void mnuCopySpread_Click();
    // Draw Another Rune's random source; the window's own clock-seeded one unless a test
    // puts a fixed sequence in.
    void SetDrawRandom(RandomSource* source) { drawRandom_ = source; }

    // --- Spread records ---------------------------------------------------------------
    void mnuSave_Click();
    void mnuLoad_Click();
    void mnuSavedDetails_Click();
    void OpenCommandLineFile(const QString& commandLine);
    void mnuPrint_Click();
    // The printout of the shown spread, run by the print summary dialog's OK and No Summary.
    void PrintSpread();

    // --- The other windows ------------------------------------------------------------
    void mnuSpreadEditor_Click();
    void mnuSettings_Click();
    void mnuView_Click();
    void mnuAbout_Click();
    void mnuInfo_Click();
    void mnuContents_Click();
    void mnuExit_Click();
    void RestoreDefaultPlacement() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // --- What the other windows ask through their doors ---------------------------------
    QWidget* DialogParent() override { return this; }
    QPixmap PanelBackground() const override;
    QPointF WindowPlace() const override { return {Left(), Top()}; }
    void SetWindowShown(bool shown) override { setVisible(shown); }
    // Spread records.
    LoadAside ClearForLoad() override;
    void ShowLoadedSpread(const SpreadFile& file, LoadedFrom from) override;
    void PutBackAfterLoad(const LoadAside& aside) override;
    void SpreadFileWritten() override;
    PanelReading ReadPosition(Reader reader) override;
    void ClearAfterPrinting() override;
    // The spread editor.
    void SetAsideForEditor() override;
    void StartComposing(const QString& spread) override;
    void ComposeSpread(const QString& spread) override;
    void ComposePosition(int position, RuneState state) override;
    void OfferComposedSpread() override;
    void AcceptComposedSpread() override;
    void PutBackAfterEditor(const QString& caption, bool spreadWasShown) override;
    // The rune viewer.
    void LendDisplayToViewer() override;
    void ShowViewerRune(RuneState state) override;
    void GiveDisplayBackFromViewer() override;

    // --- The window's own steps ---------------------------------------------------------
    void BuildControls();
    void ApplyLayout();
    void TileBackground(QPainter& painter);
    void ShowSpreadControls();
    // Ends a running answer fade at once: counters back to 0, "Cast Runes" usable again.
    void StopAnswerFade();
    void LabelHighlight(const SpreadDefinition& spread, int position);
    // Sets a position image to Image1 of its state; a value outside 0..40 keeps the picture.
    void SetPositionPicture(ImageControl* image, int state);
    ImageControl* Image(const QString& name) const { return images_.value(name); }
    LabelControl* Label(const QString& name) const { return labels_.value(name); }
    void PrepareInterpretationMenu();
    void PrepareUprightMenu(std::int16_t position);
    void SetUprightCaption();
    void OpenPopup(QMenu* menu, const QPoint& globalPos);

    // --- Controls, named as the controls are ---------------------------------------------
    CastButton* Command1 = nullptr;
    QPixmap Image2; // the background tile
    ImageControl* imgRune1 = nullptr;
    LabelControl* lblYesNo = nullptr;
    std::int16_t TileWidth = 0; // the tile's size in twips, as TileBackground last took it
    std::int16_t TileHeight = 0;

    MainSurface* surface_ = nullptr;
    QHash<QString, ImageControl*> images_;
    QHash<QString, LabelControl*> labels_;
    ReadingPanel* panel_ = nullptr;
    std::unique_ptr<MainMenus> menus_;
    ControlPlaces places_;
    MainWindowPlace place_{*this};
    std::unique_ptr<AnswerFade> fade_;
    bool unloading_ = false;
    bool inResize_ = false;
    SpreadState state_;
    QString defaultSpread_;
    QString defaultSaveDirectory_;
    QString commandLine_;
    ClockRandom ownDrawRandom_;
    RandomSource* drawRandom_ = &ownDrawRandom_;
};

// The title the window system gets for a caption: the caption itself, or its first
// TitleLimit characters and an ellipsis. A loaded file or a stored setting can name a
// spread of many megabytes, and a title that large breaks the connection to the X server.
inline constexpr int TitleLimit = 1024;
QString WindowTitleFor(const QString& caption);

} // namespace tessivar
