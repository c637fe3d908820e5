/*
 * Fits the spread table's design places to the size of the main window. DesignPlaces() gathers
 * them once; LayoutSpreads() then works on the caller's table and first places the reading panel,
 * whose left edge P is the width the spreads are laid out in. Each block for a spread of several
 * runes reads anchors for its margins, derives a column or row step, sizes its images from that,
 * and places the labels last because they hang off finished image rectangles. Apart from those
 * anchors no earlier place is used, so a repeated call with the same size changes nothing.
 */
#include "casting/spreadlayout.h"

#include "casting/spreadpositions.h"

#include <cmath>

namespace tessivar {

const ControlPlaces& DesignPlaces() {
    static const ControlPlaces places = [] {
        // The spread controls where the spread table puts them, the answer and the panel.
        ControlPlaces p = {{"lblYesNo", {375, 4125, 4065, 570}}, {"Picture1", {4860, 285, 4260, 5760}}};
        // Images that two spreads share are inserted twice, and QHash::insert() keeps the later
        // value. This does no harm while both rows give the same rectangle, as the Five Rune and
        // Rectification rows do through FiveRuneImage().
        for (const SpreadDefinition& spread : SpreadPositions())
            for (const SpreadPosition& position : spread.positions) {
                p.insert(position.image, position.imagePlace);
                // Single-rune positions have no label; without this test they would add an entry
                // under an empty name.
                if (!position.label.isEmpty()) p.insert(position.label, position.labelPlace);
            }
        return p;
    }();
    return places;
}

namespace {

// Rounds towards minus infinity, where a bare cast would round towards zero: -0.5 gives -1, not 0.
int Floor(double x) { return static_cast<int>(std::floor(x)); }
// A factor times a whole number, in double precision, floored.
int Scaled(double factor, int value) { return Floor(factor * static_cast<double>(value)); }

constexpr int Frame = 720; // frame, title bar and menu bar
// With CapHeight this is 1800 x 2400, the design size of imgRune1. A capped image takes both
// numbers, so its height is 2400 and not 1.3 * 1800 = 2340.
constexpr int Cap = 1800;
constexpr int CapHeight = 2400;

// The size rule of the three spreads laid out by rows and columns.
void SizeRule(int limit, int& w, int& h) {
    if (w > limit) {
        // A size made this way is not capped.
        w = limit - 100;
        h = Scaled(1.3, w);
        return;
    }
    if (h > CapHeight) {
        w = Cap;
        h = CapHeight;
    }
    // Reached with a height within its cap when the width ratio is above 0.75. Runic Cross uses
    // 0.78, so a height of 2360 gives a width of 1840, and the image becomes 1800 x 2400, slightly
    // taller than before.
    if (w > Cap) {
        w = Cap;
        h = CapHeight;
    }
}

void SetSize(ControlPlaces& p, const char* name, int w, int h) {
    auto& r = p[QString::fromLatin1(name)];
    r.width = w;
    r.height = h;
}

// Reads the image's left, top and height, so call it only after these are final. Both names must
// already be in the table: operator[] adds a missing key, and that insertion could move the entry
// img refers to.
void LabelUnder(ControlPlaces& p, const char* label, const char* image, int gap, int leftShift = 0) {
    const TwipsRect& img = p[QString::fromLatin1(image)];
    auto& r = p[QString::fromLatin1(label)];
    r.left = img.left - leftShift;
    r.top = img.top + img.height + gap;
}

} // namespace

// The examples below use W = 9480 and H = 7050, the size at which the panel lands exactly on its
// design place: left 4860, top 285.
void LayoutSpreads(int W, int H, ControlPlaces& p) {
    auto at = [&p](const char* name) -> TwipsRect& { return p[QString::fromLatin1(name)]; };

    // Reading panel: fixed size at the right, centred vertically.
    at("Picture1").top = Floor((H - Frame - 5760) / 2.0);
    at("Picture1").left = W - 4260 - 360;
    const int P = at("Picture1").left;

    // Single rune and the answer under it.
    at("imgRune1").top = Floor((H - (2400 + Frame)) / 2.0);
    at("imgRune1").left = Floor((P - 1800) / 2.0);
    at("lblYesNo").top = at("imgRune1").top + 2400 + 100;
    at("lblYesNo").left = Floor((P - 4065) / 2.0) - 80;

    // Three Rune Spread: one row.
    {
        const int left0 = at("imgThrRuneAct").left; // 200
        // The margin left0 is kept on both sides: (4860 - 400) / 3 gives columns of 1486, images
        // of 1129 x 1467 and lefts of 200, 1686 and 3172.
        const int cw = Floor((P - 2 * left0) / 3.0);
        int w = Scaled(0.76, cw);
        int h = Scaled(1.3, w);
        // The width is 76% of its column and cannot outgrow it, so only the cap is needed here and
        // not SizeRule().
        if (w > Cap) {
            w = Cap;
            h = CapHeight;
        }
        for (const char* n : {"imgThrRuneAct", "imgThrRuneChal", "imgThrRuneOvr"}) SetSize(p, n, w, h);
        at("imgThrRuneChal").left = left0 + cw;
        at("imgThrRuneOvr").left = left0 + 2 * cw;
        const int top = Floor((H - (h + Frame)) / 2.0);
        for (const char* n : {"imgThrRuneAct", "imgThrRuneChal", "imgThrRuneOvr"}) at(n).top = top;
        const std::pair<const char*, const char*> labels[] = {{"lblThrRuneAct", "imgThrRuneAct"},
                                                              {"lblThrRuneChal", "imgThrRuneChal"},
                                                              {"lblThrRuneOvr", "imgThrRuneOvr"}};
        for (auto [label, image] : labels) {
            at(label).width = w;
            LabelUnder(p, label, image, 100);
        }
    }

    // Three Life Spread: a cross of three rows.
    {
        const int left0 = at("imgThrLfFutLf").left; // 195
        const int top0 = at("imgThrLfFutInc").top;  // 210
        const int avail = H - Frame - 2 * top0;
        const int ch = Floor(avail / 3.0);
        const int cw = Floor((P - 2 * left0) / 3.0);
        int h = Scaled(0.79, ch);
        int w = Scaled(0.75, h);
        // The size comes from the row height, so a tall, narrow window can make an image wider
        // than its column. With H = 9000 the height is 2069 and the width 1551, over the column's
        // 1490, and the rule gives 1390 x 1807.
        SizeRule(cw, w, h);
        const std::pair<const char*, const char*> pairs[] = {{"imgThrLfFutLf", "lblThrLfFutLf"},
                                                             {"imgThrLfBirth", "lblThrLfBirth"},
                                                             {"imgThrLfPresent", "lblThrLfPresent"},
                                                             {"imgThrLfPastInc", "lblThrLfPastInc"},
                                                             {"imgThrLfFutInc", "lblThrLfFutInc"}};
        for (auto [image, label] : pairs) {
            SetSize(p, image, w, h);
            at(label).width = w;
        }
        at("imgThrLfPresent").left = left0 + cw;
        at("imgThrLfBirth").left = left0 + 2 * cw;
        at("imgThrLfFutInc").left = at("imgThrLfPresent").left;
        at("imgThrLfPastInc").left = at("imgThrLfPresent").left;
        const int middle = Floor((H - Frame - h) / 2.0) - top0;
        at("imgThrLfBirth").top = middle;
        at("imgThrLfPresent").top = middle;
        at("imgThrLfFutLf").top = middle;
        // avail has already lost top0 twice, so the image ends 3 * top0 = 630 above the bottom of
        // the usable height. Its label, 510 high by design, stands in that space.
        at("imgThrLfPastInc").top = avail - h - top0;
        for (auto [image, label] : pairs) LabelUnder(p, label, image, 0);
    }

    // Runic Cross: a centre column of four with one image at each side.
    {
        const int left0 = at("imgRcFuture").left; // 285
        const int top0 = at("imgRcOut").top;      // 75
        const int avail = H - Frame - 2 * top0;
        const int ch = Floor(avail / 4.0);
        const int cw = Floor((P - 2 * left0) / 3.0);
        int h = Scaled(0.82, ch);
        int w = Scaled(0.78, h);
        SizeRule(cw, w, h);
        for (const char* n : {"imgRcPast", "imgRcNow", "imgRcFuture", "imgRcFound", "imgRcChal", "imgRcOut"})
            SetSize(p, n, w, h);
        for (const char* n : {"lblRcPast", "lblRcNow", "lblRcFuture", "lblRcChal", "lblRcOut"})
            at(n).width = w;
        // This label is 100 wider than its image and is shifted 75 to the left below, so it sticks
        // out 75 on the left and 25 on the right.
        at("lblRcFound").width = w + 100;
        at("imgRcPast").left = left0 + 2 * cw;
        for (const char* n : {"imgRcFound", "imgRcChal", "imgRcNow", "imgRcOut"}) at(n).left = left0 + cw;
        at("imgRcChal").top = top0 + ch;
        at("imgRcNow").top = top0 + 2 * ch;
        at("imgRcFound").top = top0 + 3 * ch;
        at("imgRcFuture").top = Floor((H - Frame - h) / 2.0);
        at("imgRcPast").top = at("imgRcFuture").top;
        LabelUnder(p, "lblRcPast", "imgRcPast", 0);
        LabelUnder(p, "lblRcNow", "imgRcNow", 0);
        LabelUnder(p, "lblRcFuture", "imgRcFuture", 0);
        LabelUnder(p, "lblRcFound", "imgRcFound", 0, 75);
        LabelUnder(p, "lblRcChal", "imgRcChal", 0);
        LabelUnder(p, "lblRcOut", "imgRcOut", 0);
    }

    // Five Rune and Rectification Spreads: one column of shared images.
    {
        const int top0 = at("img5RuneOvr").top; // 60
        const int cx = Floor(P / 2.0);
        const int avail = H - Frame - 2 * top0;
        const int ch = Floor(avail / 5.0);
        int h = Scaled(0.9, ch);
        int w = Scaled(0.75, h);
        // The limit is half the free width because the images end at the centre line cx. A width
        // over it becomes cx - 100, which leaves a left edge of 100 instead of a negative one.
        SizeRule(cx, w, h);
        const char* images[] = {"img5RuneOvr", "img5RuneChal", "img5RuneAct", "img5RuneSac", "img5RuneOut"};
        const char* fiveLabels[] = {"lbl5RuneOvr", "lbl5RuneChal", "lbl5RuneAct", "lbl5RuneSac",
                                    "lbl5RuneOut"};
        const char* rectLabels[] = {"lblRectify1", "lblRectify2", "lblRectify3", "lblRectify4",
                                    "lblRectify5"};
        // How far each Rectification label's top is lifted above the middle of its image, by
        // position: 100 for the short "What Happened?", 400 for the longest question.
        const int offsets[] = {100, 300, 400, 300, 300};
        for (int i = 0; i < 5; ++i) {
            auto& img = at(images[i]);
            img.width = w;
            img.height = h;
            img.left = cx - w;
            img.top = top0 + i * ch;
        }
        // The images share one left edge and width, so one column serves both label sets: 1593 +
        // 837 + 100 = 2530, which is cx + 100.
        const int column = at(images[0]).left + w + 100;
        for (int i = 0; i < 5; ++i) {
            const int top = at(images[i]).top;
            at(fiveLabels[i]).left = column;
            // Halving in double precision keeps the half twip until the final floor: for the
            // second image 1302 + 558.5 - 100 = 1760.5 becomes 1760.
            at(fiveLabels[i]).top = Floor(top + h / 2.0 - 100);
            at(rectLabels[i]).left = column;
            at(rectLabels[i]).top = Floor(top + h / 2.0 - offsets[i]);
        }
    }
}

} // namespace tessivar
