#include "casting/spreadlayout.h"

#include <cmath>

namespace tessivar {

const ControlPlaces& DesignPlaces() {
    static const ControlPlaces places = {
        {"imgRune1", {1560, 1680, 1800, 2400}},       {"lblYesNo", {375, 4125, 4065, 570}},
        {"Picture1", {4860, 285, 4260, 5760}},
        {"imgThrRuneOvr", {3645, 2505, 900, 1200}},   {"lblThrRuneOvr", {3510, 3795, 1170, 405}},
        {"imgThrRuneChal", {2000, 2500, 900, 1200}},  {"lblThrRuneChal", {1860, 3800, 1170, 405}},
        {"imgThrRuneAct", {200, 2505, 900, 1200}},    {"lblThrRuneAct", {140, 3795, 1170, 405}},
        {"img5RuneOvr", {1860, 60, 795, 1095}},       {"lbl5RuneOvr", {2775, 495, 960, 270}},
        {"img5RuneChal", {1860, 1350, 795, 1095}},    {"lbl5RuneChal", {2775, 1785, 960, 270}},
        {"img5RuneAct", {1860, 2625, 795, 1095}},     {"lbl5RuneAct", {2775, 3030, 960, 270}},
        {"img5RuneSac", {1860, 3900, 795, 1095}},     {"lbl5RuneSac", {2775, 4305, 960, 270}},
        {"img5RuneOut", {1860, 5175, 795, 1095}},     {"lbl5RuneOut", {2775, 5595, 960, 270}},
        {"lblRectify1", {2775, 495, 1650, 885}},      {"lblRectify2", {2775, 1575, 1650, 885}},
        {"lblRectify3", {2775, 2760, 1650, 885}},     {"lblRectify4", {2775, 4095, 1650, 885}},
        {"lblRectify5", {2775, 5385, 1650, 885}},
        {"imgRcPast", {3795, 2490, 795, 1095}},       {"lblRcPast", {3885, 3600, 630, 270}},
        {"imgRcNow", {2040, 3240, 795, 1095}},        {"lblRcNow", {2145, 4365, 585, 270}},
        {"imgRcFuture", {285, 2490, 795, 1095}},      {"lblRcFuture", {330, 3600, 705, 270}},
        {"imgRcFound", {2040, 4845, 795, 1095}},      {"lblRcFound", {1845, 5970, 1185, 270}},
        {"imgRcChal", {2040, 1650, 795, 1095}},       {"lblRcChal", {1905, 2715, 1065, 270}},
        {"imgRcOut", {2040, 75, 795, 1095}},          {"lblRcOut", {1950, 1185, 945, 270}},
        {"imgThrLfBirth", {3795, 2370, 900, 1200}},   {"lblThrLfBirth", {3660, 3645, 1155, 510}},
        {"imgThrLfPresent", {1995, 2370, 900, 1200}}, {"lblThrLfPresent", {1935, 3645, 1020, 330}},
        {"imgThrLfFutLf", {195, 2370, 900, 1200}},    {"lblThrLfFutLf", {75, 3645, 1155, 510}},
        {"imgThrLfPastInc", {1995, 4470, 900, 1200}}, {"lblThrLfPastInc", {1770, 5715, 1365, 510}},
        {"imgThrLfFutInc", {2025, 210, 900, 1200}},   {"lblThrLfFutInc", {1875, 1485, 1155, 510}},
    };
    return places;
}

namespace {

int Floor(double x) { return static_cast<int>(std::floor(x)); }
// A factor times a whole number, in double precision, floored.
int Scaled(double factor, int value) { return Floor(factor * static_cast<double>(value)); }

constexpr int Frame = 720; // frame, title bar and menu bar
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

void LabelUnder(ControlPlaces& p, const char* label, const char* image, int gap, int leftShift = 0) {
    const TwipsRect& img = p[QString::fromLatin1(image)];
    auto& r = p[QString::fromLatin1(label)];
    r.left = img.left - leftShift;
    r.top = img.top + img.height + gap;
}

} // namespace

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
        const int cw = Floor((P - 2 * left0) / 3.0);
        int w = Scaled(0.76, cw);
        int h = Scaled(1.3, w);
        if (w > Cap) {
            w = Cap;
            h = CapHeight;
        }
        for (const char* n : {"imgThrRuneAct", "imgThrRuneChal", "imgThrRuneOvr"}) SetSize(p, n, w, h);
        at("imgThrRuneChal").left = left0 + cw;
        at("imgThrRuneOvr").left = left0 + 2 * cw;
        const int top = Floor((H - (h + Frame)) / 2.0);
        for (const char* n : {"imgThrRuneAct", "imgThrRuneChal", "imgThrRuneOvr"}) at(n).top = top;
        const std::pair<const char*, const char*> labels[] = {
            {"lblThrRuneAct", "imgThrRuneAct"}, {"lblThrRuneChal", "imgThrRuneChal"}, {"lblThrRuneOvr", "imgThrRuneOvr"}};
        for (auto [label, image] : labels) {
            at(label).width = w;
            LabelUnder(p, label, image, 100);
        }
    }

    // Three Life Spread: a cross of three rows.
    {
        const int left0 = at("imgThrLfFutLf").left;  // 195
        const int top0 = at("imgThrLfFutInc").top;   // 210
        const int avail = H - Frame - 2 * top0;
        const int ch = Floor(avail / 3.0);
        const int cw = Floor((P - 2 * left0) / 3.0);
        int h = Scaled(0.79, ch);
        int w = Scaled(0.75, h);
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
        for (const char* n : {"lblRcPast", "lblRcNow", "lblRcFuture", "lblRcChal", "lblRcOut"}) at(n).width = w;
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
        SizeRule(cx, w, h);
        const char* images[] = {"img5RuneOvr", "img5RuneChal", "img5RuneAct", "img5RuneSac", "img5RuneOut"};
        const char* fiveLabels[] = {"lbl5RuneOvr", "lbl5RuneChal", "lbl5RuneAct", "lbl5RuneSac", "lbl5RuneOut"};
        const char* rectLabels[] = {"lblRectify1", "lblRectify2", "lblRectify3", "lblRectify4", "lblRectify5"};
        const int offsets[] = {100, 300, 400, 300, 300};
        for (int i = 0; i < 5; ++i) {
            auto& img = at(images[i]);
            img.width = w;
            img.height = h;
            img.left = cx - w;
            img.top = top0 + i * ch;
        }
        const int column = at(images[0]).left + w + 100;
        for (int i = 0; i < 5; ++i) {
            const int top = at(images[i]).top;
            at(fiveLabels[i]).left = column;
            at(fiveLabels[i]).top = Floor(top + h / 2.0 - 100);
            at(rectLabels[i]).left = column;
            at(rectLabels[i]).top = Floor(top + h / 2.0 - offsets[i]);
        }
    }
}

} // namespace tessivar
