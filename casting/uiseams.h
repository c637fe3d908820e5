#pragma once
// The places where the program waits on the user or the system: message boxes, the file
// dialogs, popup menus, modal windows and the clock. The program uses the real ones; tests
// put their own in so that a run needs no hand on the keyboard.
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;
class QMenu;
class QDialog;

namespace tessivar {

struct FileDialogRequest {
    QString title;
    QString initialFolder;
    QString filter;      // as "All Files|*.*|Spread Files|*.spd"
    int filterIndex = 1; // 1-based, as the filter lists them
    bool save = false;
};

struct UiSeams {
    // A plain message box with an OK button, under the program's title.
    std::function<void(QWidget* parent, const QString& text)> message;
    // The Open or Save dialog; an empty result means the user cancelled.
    std::function<QString(QWidget* parent, const FileDialogRequest& request)> fileDialog;
    // Opens a popup menu at a global position and returns when it has closed.
    std::function<void(QMenu* menu, const QPoint& globalPos)> popup;
    // Runs a window modally and returns its result when it has closed.
    std::function<int(QDialog* dialog)> runModal;
    // The current date and time, for the description of a saved spread.
    std::function<QDateTime()> now;
};

// The seams in use; Reset puts the real ones back.
UiSeams& Seams();
void ResetSeams();

// A message box through the seam.
void ShowMessage(QWidget* parent, const QString& text);

// The Open/Save dialog filter of the program, in the "Name|pattern|Name|pattern" form,
// turned into the form Qt's dialogs show; "*.*" becomes "*", so that All Files also lists
// names without a dot.
QStringList FilterList(const QString& filter);

} // namespace tessivar
