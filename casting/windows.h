#pragma once
// The windows of the run that other windows close or look at, each while it exists.
#include <QPointer>
#include <QWidget>

namespace tessivar::Windows {

inline QPointer<QWidget> HelpInfo;     // the about window
inline QPointer<QWidget> Information;  // the rune viewer
inline QPointer<QWidget> TimerForm;    // the splash or version box
inline QPointer<QWidget> RuneDescript; // the save dialog
inline QPointer<QWidget> Settings;     // the preferences window

} // namespace tessivar::Windows
