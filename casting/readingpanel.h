#pragma once
// The reading panel, Picture1: a black box on the main window that shows one thing at a
// time over its parchment: the reading of a rune (its picture, name, keyword and
// interpretation), the explanation of a position (title and text), or one of the read-only
// text boxes, the nine help texts and the loaded description, each made when first asked
// for. The window's handlers switch it between these with its four operations and the
// position readers' display; the panel keeps no record of what it shows.
#include "casting/controls.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tessivar {

// The parchment behind everything the panel shows; other windows take it as theirs.
inline constexpr const char* ReadingPanelPicture = ":/pictures/readingpanel.png";

class ReadingPanel : public QWidget, public TwipsPlaced {
    Q_OBJECT
public:
    // The panel at its design place, hidden, with its children hidden.
    ReadingPanel(QWidget* parent, const TwipsRect& place);

    // --- The four operations ----------------------------------------------------------
    // The panel and its pictures and labels hidden; the text boxes keep their own state.
    void HideReadingPanel();
    // The rune-reading mode, the panel itself shown last.
    void ShowReadingPanel();
    // The position-explanation mode: no picture, no keyword.
    void ShowPositionPanel();
    // Every text box made so far hidden.
    void HideHelpTexts();

    // --- What the window shows on it --------------------------------------------------
    // A position reader's display: the texts of the rune (a value that is no rune keeps
    // the texts), the position's image shown and its picture copied, the rune reading.
    void ShowReadingOf(int state, ImageControl* image);
    // The texts and the picture of a rune, as the popup shows its other orientation; a
    // value that is no rune changes nothing.
    void SetRune(int state);
    // A position's explanation.
    void ShowExplanation(const QString& title, const QString& text);
    // A help text's box on the parchment, from its top.
    void ShowHelpText(const QString& box);
    // The loaded description: its text, and the box opened over the parchment, as the
    // display opens it or as Spread Details does (without the small picture).
    void SetDescription(const QString& text);
    void OpenDescription();
    void ShowDescription();
    // The description's box hidden, when it is on show.
    void HideDescription();

    // --- What the window's handlers ask of it -----------------------------------------
    bool DescriptionShown() const;
    bool RuneReadingShown() const { return Shown(lblMeaning_); } // the keyword is up
    bool PictureShown() const { return Shown(imgIntrp_); }
    bool BackgroundShown() const { return Shown(imgReadBak_); }
    bool TextShown() const; // a text box is on show
    QPixmap Picture() const { return imgIntrp_->picture(); }
    void SetPicture(const QPixmap& picture) { imgIntrp_->setPicture(picture); }
    QString RuneName() const { return lblRuneName_->text(); }
    QString Keyword() const { return lblMeaning_->text(); }
    QString Interpretation() const { return lblInterp_->text(); }
    QPixmap Background() const { return imgReadBak_->picture(); }

signals:
    // The pointer over the interpretation, or over the small picture or the parchment.
    void interpretationHovered();
    void pictureHovered();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    static bool Shown(const QWidget* w) { return w && !w->isHidden(); }
    // A text box by name: a help text's (already holding its text) or the description's,
    // made now if it is not yet; nullptr for any other name.
    TextBoxControl* TextBox(const QString& name);
    TextBoxControl* DescriptionBox() { return TextBox(DescriptionBoxName); }
    static inline const QString DescriptionBoxName = QStringLiteral("txtSavedDescription");

    ImageControl* imgReadBak_ = nullptr;
    ImageControl* imgIntrp_ = nullptr;
    LabelControl* lblRuneName_ = nullptr;
    LabelControl* lblMeaning_ = nullptr;
    LabelControl* lblInterp_ = nullptr;
    QHash<QString, TextBoxControl*> textBoxes_;
};

} // namespace tessivar
