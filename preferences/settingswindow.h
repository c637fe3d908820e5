#pragma once
// The preferences window: the default spread, the save and load folder and the picture
// style, kept in the settings store.
#include "casting/controls.h"
#include "catalogue/picturestyles.h"

#include <QDialog>
#include <QStringList>
#include <QTreeWidget>
#include <array>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace tessivar {

// The style a released key chooses on the Appearance tab: the digits 1..9 choose styles
// 0..8 and 0 chooses style 9, on the main row (48..57) and the keypad (96..105); any other
// key code gives -1.
int StyleOfKeyCode(int keyCode);

// The storage volumes offered in place of drive letters: "/" and the user's home first,
// then every other mounted volume.
QStringList VolumeRoots();
// The volume of the list that holds the folder: the longest root that the path lies in.
QString VolumeHolding(const QString& path, const QStringList& roots);
// A folder as the folder list reports it: absolute, without "." or ".." parts or a
// trailing slash.
QString FolderPath(const QString& path);
// True when the folder can be listed.
bool FolderReadable(const QString& path);

// A stone sample on the Appearance page; the chosen one wears a fixed single border.
class SampleImage : public ImageControl {
    Q_OBJECT
public:
    using ImageControl::ImageControl;
    bool border() const { return border_; }
    void setBorder(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool border_ = false;
};

// The folder list: the folders from "/" down to the open folder, then the folders inside
// it. A double-click (or Enter) opens a folder.
class FolderList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent);
    QString path() const { return path_; }
    // Opens a folder; false, with nothing changed, when it cannot be read. With
    // keepUnreadable the path is taken all the same and the nearest readable folder above
    // it is listed instead.
    bool setPath(const QString& folder, bool keepUnreadable = false);

signals:
    void pathChanged(); // the list's Change

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fill(const QString& listed);
    void open(QTreeWidgetItem* item);
    QString path_;
};

class PreferencesHost;

class Settings : public QDialog {
    Q_OBJECT
public:
    // The preferences of the main window the host stands for.
    explicit Settings(PreferencesHost& host);
    ~Settings() override;

    void Form_Load();
    void Combo1_Click();
    void Drive1_Change();
    void Dir1_Change();
    void Image3_Click(int k);
    void Image3_MouseMove(int k);
    void SSTab1_KeyUp(int keyCode, int shift);
    void SSTab1_Click();
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    void Command3_Click(); // Apply
    void Command4_Click(); // Restore Defaults
    void ShowStyleName();

    // The drive list's volume, and choosing one (which runs Drive1_Change when it changes).
    QString Drive() const;
    void SetDrive(const QString& root);
    // The hint and Label1 as the program keeps them, with CR LF line breaks.
    QString Label3Text() const;
    QString Label1Text() const;
    // The sample that wears the border, or -1.
    int MarkedSample() const;

    // Esc and the close box: a style chosen here is dropped.
    void reject() override;

    QTabWidget* SSTab1 = nullptr;
    LabelControl* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    LabelControl* Label2 = nullptr;
    LabelControl* Label4 = nullptr;
    QComboBox* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    ImageControl* Picture1 = nullptr;
    std::array<SampleImage*, StyleCount> Image3{};
    ImageControl* Image4 = nullptr;
    LabelControl* Label3 = nullptr;
    LabelControl* Label5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

    // The drive the list showed once the window had loaded.
    QString OpeningDrive;

    // Hover hints, exactly as the window shows them.
    static const QString HintLabel1;
    static const QString HintDir1;
    static const QString HintPicture1;
    static const QString HintOK;
    static const QString HintCancel;
    static const QString HintApply;
    static const QString HintRestore;
    static const QString HintLoad;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    PreferencesHost& host_;
    void ApplySteps();
    void MarkSample(int k);
    void SetHint(const QString& text);
    void PlaceOnPage(QWidget* w, const TwipsRect& r);
    void PlacePages();

    QList<QPair<QWidget*, TwipsRect>> pagePlaces_;
    bool loading_ = false;
};

// File > Preferences: runs the preferences window.
void OpenPreferences(PreferencesHost& host);

} // namespace tessivar
