#pragma once
// A main window for tests: fresh shared state, the rune tables, a style of pictures, and
// seams that record messages and answer dialogs instead of waiting for a user.
#include "casting/runemain.h"
#include "casting/uiseams.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

namespace tessivar::testing {

// The pointer moving over a control, as the toolkit reports it.
inline void MoveOver(QWidget* w) {
    const QPointF at(3, 3);
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Chooses a menu item whose window opens modally and runs the steps on that window while it
// is open, as a user would (after it is on screen, when asked); returns whether it opened.
template <class Window>
bool WithModal(RuneMain& main, const QString& item, const std::function<void(Window&)>& steps,
               bool waitUntilExposed = false) {
    bool ran = false;
    Seams().runModal = [&](QDialog* d) {
        auto* window = qobject_cast<Window*>(d);
        if (!window) return 0;
        window->show();
        if (waitUntilExposed && !QTest::qWaitForWindowExposed(window)) return 0;
        steps(*window);
        ran = true;
        return 0;
    };
    main.Item(item)->trigger();
    return ran;
}

struct MainWindowFixture {
    std::unique_ptr<RuneMain> window;
    QStringList messages;
    QStringList fileAnswers; // consumed in order by the file dialog; empty means cancel
    QList<FileDialogRequest> fileRequests;
    QList<QMenu*> popups; // popups opened (not shown)

    RuneMain& make() {
        ResetSharedState();
        ResetSeams();
        InstallFontSubstitutes();
        LoadRuneTables();
        Seams().message = [this](QWidget*, const QString& text) { messages << text; };
        Seams().fileDialog = [this](QWidget*, const FileDialogRequest& r) {
            fileRequests << r;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        };
        Seams().popup = [this](QMenu* m, const QPoint&) { popups << m; };
        window = std::make_unique<RuneMain>();
        LoadStyleOrStandIns();
        return *window;
    }

    // Loads style 0; where the pictures are not there, distinct stand-ins take their place.
    static void LoadStyleOrStandIns() {
        StyleIndex = 0;
        LoadPictureStyle();
        for (int s = 0; s < RuneStateCount; ++s) {
            if (!Image1[s].isNull()) continue;
            QPixmap p(120, 160);
            p.fill(QColor::fromHsv((s * 9) % 360, 200, 200));
            Image1[s] = p;
        }
    }

    ~MainWindowFixture() {
        window.reset();
        ResetSeams();
    }
};

} // namespace tessivar::testing
