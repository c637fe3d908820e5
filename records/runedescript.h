#pragma once
// The save dialog: the user writes a question and a description for the spread on the
// main window; OK (or Cancel, which saves without them) asks for a file name and writes
// the spread file.
#include <QDialog>
#include <QPixmap>
#include <cstdint>

class QPushButton;

namespace tessivar {

class LabelControl;
class RecordsHost;
class TextBoxControl;

class RuneDescript : public QDialog {
    Q_OBJECT
public:
    // The save dialog of the spread the host's main window shows.
    explicit RuneDescript(RecordsHost& host);
    ~RuneDescript() override;

    void Form_Load();
    // A typed double quote becomes an apostrophe before the box takes it.
    static void KeyPress(std::int16_t& keyAscii);
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel: saves without details

    LabelControl* Label1 = nullptr;
    TextBoxControl* txtRuneQuestion = nullptr;
    LabelControl* Label2 = nullptr;
    TextBoxControl* txtRuneDescription = nullptr;
    LabelControl* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    RecordsHost& host_;
    QPixmap picture_;
    bool saving_ = false; // OK (or Cancel, which runs it) is under way
};

} // namespace tessivar
