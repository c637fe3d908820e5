#pragma once
// Small helpers several tests share: controls by name, files as bytes, and the spread
// controls a main window shows.
#include "casting/runemain.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tessivar::testing {

// A control of a window by its name, as a user's tools and the tests find it.
template <class T = QWidget> T* Child(const QObject& parent, const QString& name) {
    return parent.findChild<T*>(name);
}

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
inline QStringList ShownSpreadControls(RuneMain& main) {
    QStringList shown;
    for (auto* c : main.findChildren<QWidget*>()) {
        const QString n = c->objectName();
        if ((n.startsWith(QLatin1String("img")) || n.startsWith(QLatin1String("lbl"))) &&
            c->window() == &main && c->parentWidget() != main.Picture1 && RuneMain::Shown(c))
            shown << n;
    }
    shown.sort();
    return shown;
}

} // namespace tessivar::testing
