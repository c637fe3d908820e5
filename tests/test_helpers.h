#pragma once
// Small helpers several tests share: controls by name, files as bytes, and the spread
// controls a main window shows.
#include "casting/runemain.h"

#include <QByteArray>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tessivar::testing {

// A control of a window by its name, as a user's tools and the tests find it.
template <class T = QWidget> T* Child(const QObject& parent, const QString& name) {
    return parent.findChild<T*>(name);
}

// The main window's controls, each found by its name as a user's tools find it. The text
// boxes of the reading panel are made when first needed, so they are looked for when asked.
struct MainControls {
    explicit MainControls(const QObject& w)
        : window(w), Command1(Child<QPushButton>(w, QStringLiteral("Command1"))),
          TimerYesNo(Child<QTimer>(w, QStringLiteral("TimerYesNo"))),
          Picture1(Child<QWidget>(w, QStringLiteral("Picture1"))),
          imgReadBak(Child<ImageControl>(w, QStringLiteral("imgReadBak"))),
          imgIntrp(Child<ImageControl>(w, QStringLiteral("imgIntrp"))),
          lblRuneName(Child<LabelControl>(w, QStringLiteral("lblRuneName"))),
          lblMeaning(Child<LabelControl>(w, QStringLiteral("lblMeaning"))),
          lblInterp(Child<LabelControl>(w, QStringLiteral("lblInterp"))),
          imgRune1(Child<ImageControl>(w, QStringLiteral("imgRune1"))),
          lblYesNo(Child<LabelControl>(w, QStringLiteral("lblYesNo"))) {}

    ImageControl* Image(const QString& name) const { return Child<ImageControl>(window, name); }
    LabelControl* Label(const QString& name) const { return Child<LabelControl>(window, name); }
    // A text box of the reading panel, or nullptr while it is not made.
    TextBoxControl* TextBox(const QString& name) const { return Child<TextBoxControl>(window, name); }
    TextBoxControl* txtSavedDescription() const { return TextBox(QStringLiteral("txtSavedDescription")); }
    // The text boxes of the reading panel made so far.
    QList<TextBoxControl*> TextBoxes() const { return Picture1->findChildren<TextBoxControl*>(); }

    const QObject& window;
    QPushButton* Command1;
    QTimer* TimerYesNo;
    QWidget* Picture1;
    ImageControl* imgReadBak;
    ImageControl* imgIntrp;
    LabelControl* lblRuneName;
    LabelControl* lblMeaning;
    LabelControl* lblInterp;
    ImageControl* imgRune1;
    LabelControl* lblYesNo;
};

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes as the whole file; false when the file cannot be written whole.
inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The position images and labels (and the answer) that the main window shows, by name,
// sorted; the reading panel's children and other windows' controls are not among them.
inline QStringList ShownSpreadControls(const RuneMain& main) {
    const QWidget* panel = Child<QWidget>(main, QStringLiteral("Picture1"));
    QStringList shown;
    for (auto* c : main.findChildren<QWidget*>()) {
        const QString n = c->objectName();
        if ((n.startsWith(QLatin1String("img")) || n.startsWith(QLatin1String("lbl"))) &&
            c->window() == &main && c->parentWidget() != panel && RuneMain::Shown(c))
            shown << n;
    }
    shown.sort();
    return shown;
}

} // namespace tessivar::testing
