#pragma once
// The print summary dialog: asks for a short summary to print with the spread, or lets the
// user print without one or not at all. The printout runs inside OK and No Summary.
#include "casting/controls.h"

#include <QDialog>

class QPushButton;

namespace tessivar {

class RecordsHost;

class PrintSummary : public QDialog {
    Q_OBJECT
public:
    // The longest summary the box takes, line breaks included.
    static constexpr int MaxSummaryLength = 400;
    static constexpr int OuterWidth = 7260;
    static constexpr int OuterHeight = 3585;

    // The dialog of the main window the host stands for; it prints through the host.
    explicit PrintSummary(RecordsHost& host);

    TextBoxControl* Text1 = nullptr;
    LabelControl* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // No Summary
    QPushButton* Command3 = nullptr; // Cancel Print

    void Form_Load();
    void PaintSummaryBackground(QPainter& painter);
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Esc and the close box end the dialog as Cancel Print does.
    void reject() override;

    // The instruction text of Label1.
    static QString InstructionText();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FitToFrame();
    void Text1_TextChanged();

    RecordsHost& host_;
    QString acceptedText_; // the box's text after its last accepted change
    int changeEnd_ = 0;    // where the last change to the box's text ended
    bool trimming_ = false;
};

} // namespace tessivar
