#pragma once
// The keys a control has taken the presses of, so that it answers only the releases of its
// own presses: the release of a menu's access key, whose press chose an item, or of a key
// pressed in another window, is not a command here.
#include <QKeyEvent>
#include <QSet>

namespace tessivar {

class KeyPresses {
public:
    void press(const QKeyEvent* e) {
        if (!e->isAutoRepeat()) held_.insert(PhysicalKey(e));
    }
    // True when the release ends a press taken here; the press is forgotten then.
    bool release(const QKeyEvent* e) { return !e->isAutoRepeat() && held_.remove(PhysicalKey(e)); }
    // Keys held while the focus goes elsewhere are released there.
    void clear() { held_.clear(); }

    // A press and its release are one physical key, whatever the toolkit calls them: with
    // Shift let go in between, the press of the 3 key reads "#" and its release "3". Events
    // made inside the program carry no scan code; their key stands in for it.
    static quint64 PhysicalKey(const QKeyEvent* e) {
        if (e->nativeScanCode() != 0) return e->nativeScanCode();
        return (quint64(1) << 32) | static_cast<quint32>(e->key());
    }

private:
    QSet<quint64> held_;
};

} // namespace tessivar
