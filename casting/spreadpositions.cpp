#include "casting/spreadpositions.h"

#include <algorithm>

namespace tessivar {

const std::array<QString, 7>& AllSpreadNames() {
    static const std::array<QString, 7> names = {SpreadNames::Odin,      SpreadNames::ThreeRune,
                                                 SpreadNames::FiveRune,  SpreadNames::RunicCross,
                                                 SpreadNames::ThreeLife, SpreadNames::Rectification,
                                                 SpreadNames::YesNo};
    return names;
}

bool IsSpreadName(const QString& caption) {
    const auto& n = AllSpreadNames();
    return std::find(n.begin(), n.end(), caption) != n.end();
}

bool IsSingleRuneSpread(const QString& caption) {
    return caption == SpreadNames::Odin || caption == SpreadNames::YesNo;
}

const std::array<ReaderInfo, ReaderCount>& Readers() {
    static const std::array<ReaderInfo, ReaderCount> readers = {{
        {Reader::Rune1, "ShowRune1Reading", "imgRune1", 0},
        {Reader::ThrRuneOvr, "ShowThrRuneOvrReading", "imgThrRuneOvr", 0},
        {Reader::ThrRuneChal, "ShowThrRuneChalReading", "imgThrRuneChal", 1},
        {Reader::ThrRuneAct, "ShowThrRuneActReading", "imgThrRuneAct", 2},
        {Reader::FiveRuneOvr, "Show5RuneOvrReading", "img5RuneOvr", 0},
        {Reader::FiveRuneChal, "Show5RuneChalReading", "img5RuneChal", 1},
        {Reader::FiveRuneAct, "Show5RuneActReading", "img5RuneAct", 2},
        {Reader::FiveRuneSac, "Show5RuneSacReading", "img5RuneSac", 3},
        {Reader::FiveRuneOut, "Show5RuneOutReading", "img5RuneOut", 4},
        {Reader::RcPast, "ShowRcPastReading", "imgRcPast", 0},
        {Reader::RcNow, "ShowRcNowReading", "imgRcNow", 1},
        {Reader::RcFuture, "ShowRcFutureReading", "imgRcFuture", 2},
        {Reader::RcFound, "ShowRcFoundReading", "imgRcFound", 3},
        {Reader::RcChal, "ShowRcChalReading", "imgRcChal", 4},
        {Reader::RcOut, "ShowRcOutReading", "imgRcOut", 5},
        {Reader::ThrLfBirth, "ShowThrLfBirthReading", "imgThrLfBirth", 0},
        {Reader::ThrLfPresent, "ShowThrLfPresentReading", "imgThrLfPresent", 1},
        {Reader::ThrLfFutLf, "ShowThrLfFutLfReading", "imgThrLfFutLf", 2},
        {Reader::ThrLfPastInc, "ShowThrLfPastIncReading", "imgThrLfPastInc", 3},
        {Reader::ThrLfFutInc, "ShowThrLfFutIncReading", "imgThrLfFutInc", 4},
    }};
    return readers;
}

const ReaderInfo& ReaderOf(Reader r) { return Readers()[static_cast<int>(r)]; }

const ReaderInfo* ReaderOfImage(const QString& imageName) {
    for (const auto& r : Readers())
        if (imageName == QLatin1String(r.image)) return &r;
    return nullptr;
}

const ReaderInfo* ReaderNamed(const QString& readerName) {
    for (const auto& r : Readers())
        if (readerName == QLatin1String(r.name)) return &r;
    return nullptr;
}

const std::vector<SpreadDefinition>& SpreadPositions() {
    using S = SpreadPosition;
    static const std::vector<SpreadDefinition> spreads = {
        {SpreadNames::Odin, {S{QString(), "imgRune1", QString(), QString(), Reader::Rune1}}, QColor(), QColor(),
         SpreadNames::Odin},
        {SpreadNames::ThreeRune,
         {S{"Overview", "imgThrRuneOvr", "lblThrRuneOvr", "Overview", Reader::ThrRuneOvr},
          S{"Challenge", "imgThrRuneChal", "lblThrRuneChal", "Challenge", Reader::ThrRuneChal},
          S{"Action", "imgThrRuneAct", "lblThrRuneAct", "Action", Reader::ThrRuneAct}},
         Colors::Red, Colors::White, SpreadNames::ThreeRune},
        {SpreadNames::FiveRune,
         {S{"Overview", "img5RuneOvr", "lbl5RuneOvr", "Overview", Reader::FiveRuneOvr},
          S{"Challenge", "img5RuneChal", "lbl5RuneChal", "Challenge", Reader::FiveRuneChal},
          S{"Action", "img5RuneAct", "lbl5RuneAct", "Action", Reader::FiveRuneAct},
          S{"Sacrifice", "img5RuneSac", "lbl5RuneSac", "Sacrifice", Reader::FiveRuneSac},
          S{"Outcome", "img5RuneOut", "lbl5RuneOut", "Outcome", Reader::FiveRuneOut}},
         Colors::Magenta, Colors::Yellow, SpreadNames::FiveRune},
        {SpreadNames::RunicCross,
         {S{"Past", "imgRcPast", "lblRcPast", "Past", Reader::RcPast},
          S{"Now", "imgRcNow", "lblRcNow", "Now", Reader::RcNow},
          S{"Future", "imgRcFuture", "lblRcFuture", "Future", Reader::RcFuture},
          S{"Foundation", "imgRcFound", "lblRcFound", "Foundation", Reader::RcFound},
          S{"Challenge", "imgRcChal", "lblRcChal", "Challenge", Reader::RcChal},
          S{"Outcome", "imgRcOut", "lblRcOut", "Outcome", Reader::RcOut}},
         Colors::Green, Colors::Red, QStringLiteral("Runic Cross Spread")},
        {SpreadNames::ThreeLife,
         {S{"Birth and Childhood", "imgThrLfBirth", "lblThrLfBirth", "Birth and Childhood", Reader::ThrLfBirth},
          S{"Present", "imgThrLfPresent", "lblThrLfPresent", "Present", Reader::ThrLfPresent},
          S{"Future in This Life", "imgThrLfFutLf", "lblThrLfFutLf", "Future in This Life", Reader::ThrLfFutLf},
          S{"Past Incarnation", "imgThrLfPastInc", "lblThrLfPastInc", "Past Incarnation", Reader::ThrLfPastInc},
          S{"Future Incarnation", "imgThrLfFutInc", "lblThrLfFutInc", "Future Incarnation",
            Reader::ThrLfFutInc}},
         Colors::Blue, Colors::Red, SpreadNames::ThreeLife},
        {SpreadNames::Rectification,
         {S{"Overview", "img5RuneOvr", "lblRectify1", "What Happened?", Reader::FiveRuneOvr},
          S{"Thoughts", "img5RuneChal", "lblRectify2", "Your Thoughts concerning what happened",
            Reader::FiveRuneChal},
          S{"Correction", "img5RuneAct", "lblRectify3",
            "What would you have done differently if you had the chance?", Reader::FiveRuneAct},
          S{"Expectations", "img5RuneSac", "lblRectify4", "What expectations or results would you like to obtain?",
            Reader::FiveRuneSac},
          S{"Knowledge", "img5RuneOut", "lblRectify5", "What have you learned from this experience?",
            Reader::FiveRuneOut}},
         Colors::Yellow, Colors::Red, SpreadNames::Rectification},
        {SpreadNames::YesNo, {S{QString(), "imgRune1", QString(), QString(), Reader::Rune1}}, QColor(), QColor(),
         SpreadNames::YesNo},
    };
    return spreads;
}

const SpreadDefinition* SpreadOf(const QString& caption) {
    for (const auto& s : SpreadPositions())
        if (s.spread == caption) return &s;
    return nullptr;
}

const std::vector<const SpreadDefinition*>& LabelledSpreads() {
    static const std::vector<const SpreadDefinition*> spreads = {
        SpreadOf(SpreadNames::ThreeRune), SpreadOf(SpreadNames::RunicCross), SpreadOf(SpreadNames::ThreeLife),
        SpreadOf(SpreadNames::FiveRune), SpreadOf(SpreadNames::Rectification)};
    return spreads;
}

} // namespace tessivar
