#pragma once
// A main window for tests: fresh shared state, the rune tables, a style of pictures, and
// seams that record messages and answer dialogs instead of waiting for a user; and the two
// roads by which a test puts a spread of its choosing on the window, as a user does: a cast
// whose draws lay out the runes it names, and a spread file loaded through File > Load Spread.
#include "casting/runemain.h"
#include "casting/uiseams.h"
#include "catalogue/cast.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"
#include "records/spreadfile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <vector>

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

// The draws that make "Cast Runes" lay out exactly these runes at positions 0, 1, ...: nine
// rounds of swaps that change nothing but the first place, a tenth that brings each rune to
// its position, and the orientation draws that turn the reversed ones. Empty when no cast
// can lay them out (a value outside 0..40, or one rune twice, whichever way up).
inline std::vector<double> DrawsForCast(const std::vector<int>& wanted) {
    const auto upright = [](int v) { return IsReversed(v) ? OtherOrientation(v) : v; };
    std::set<int> runes;
    for (int v : wanted)
        if (!IsRuneState(v) || !runes.insert(upright(v)).second) return {};
    if (wanted.empty() || wanted.size() > 25) return {};
    std::array<int, 25> at{};
    for (int i = 0; i < 25; ++i) at[static_cast<std::size_t>(i)] = i;
    std::vector<double> draws;
    // The partner k of place j (1..24) is drawn as a number in [0, 1).
    const auto swapWith = [&](int j, int k) {
        draws.push_back((k - 0.5) / 24);
        std::swap(at[static_cast<std::size_t>(j)], at[static_cast<std::size_t>(k)]);
    };
    // The first place always swaps; it parks a rune other than the first one wanted there.
    const int parked = upright(wanted[0]) == 1 ? 2 : 1;
    for (int round = 0; round < 9; ++round)
        for (int j = 0; j <= 24; ++j) swapWith(j, j == 0 ? parked : j);
    for (int j = 0; j <= 24; ++j) {
        int k = j;
        if (j < static_cast<int>(wanted.size()))
            k = static_cast<int>(
                std::find(at.begin(), at.end(), upright(wanted[static_cast<std::size_t>(j)])) - at.begin());
        swapWith(j, k);
    }
    // An odd orientation draw (1..80) turns a reversible rune over.
    for (int j = 0; j <= 24; ++j) {
        if (IsNonReversible(at[static_cast<std::size_t>(j)])) continue;
        const bool turn =
            j < static_cast<int>(wanted.size()) && IsReversed(wanted[static_cast<std::size_t>(j)]);
        draws.push_back((turn ? 0.5 : 1.5) / 80);
    }
    return draws;
}

// "Cast Runes" with draws that lay these runes out at positions 0, 1, ... of the caption's
// spread; false when no cast can, or the cast laid out others. The cast draws from the given
// source afterwards (the clock's by default).
inline bool CastRunes(RuneMain& w, const std::vector<int>& runes, RandomSource* after = nullptr) {
    const std::vector<double> draws = DrawsForCast(runes);
    if (draws.empty()) return false;
    SequenceRandom source(draws);
    SetCastRandomSource(&source);
    w.Command1_Click();
    SetCastRandomSource(after);
    for (std::size_t p = 0; p < runes.size(); ++p)
        if (w.State().runes[p] != runes[p]) return false;
    return true;
}

struct MainWindowFixture {
    std::unique_ptr<RuneMain> window;
    QStringList messages;
    QStringList fileAnswers; // consumed in order by the file dialog; empty means cancel
    QList<FileDialogRequest> fileRequests;
    QList<QMenu*> popups; // popups opened (not shown)

    QTemporaryDir files; // the spread files a test loads

    // File > Load Spread of a file that holds this spread and description, the file dialog
    // answered with it; false when the window did not take it.
    bool load(const QString& caption, const std::vector<int>& runes, const QString& description) {
        SpreadFile f;
        f.spreadName = caption;
        for (std::size_t p = 0; p < runes.size() && p < f.runes.size(); ++p)
            f.runes[p] = static_cast<RuneState>(runes[p]);
        f.description = description;
        const QString path = files.filePath(QStringLiteral("loaded.spd"));
        if (!WriteSpreadFile(path, f).isEmpty()) return false;
        fileAnswers << path;
        window->mnuLoad_Click();
        return window->Caption() == caption && window->State().shown == 1;
    }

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
