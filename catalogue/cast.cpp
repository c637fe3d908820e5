/*
 * Shuffles the runes and turns some of them over with numbers from a replaceable source.
 * ShuffleRunes seeds that source twice, swaps through positions 0..24 in ten passes, and only then
 * draws orientations.
 */
#include "catalogue/cast.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cstring>

namespace tessivar {

void ClockRandom::SeedFromClock() {
    const auto now = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    // The salt is kept because SeedWith mixes it in again, so this seeding has to come first.
    clockSalt_ = now * 6364136223846793005ULL + 1442695040888963407ULL;
    engine_.seed(clockSalt_ ^ std::random_device{}());
}

void ClockRandom::SeedWith(float secondsSinceMidnight) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof secondsSinceMidnight);
    // Copies the float's bits, not its value, so fractions count: 0.25 and 0.5 differ here, though
    // both would convert to 0.
    std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
    // Mixed with the clock seeding before it, so two casts in one second still differ.
    engine_.seed(clockSalt_ ^ (static_cast<std::uint64_t>(bits) << 17) ^ engine_());
}

// 53 random bits scaled into [0, 1): never 1.0, unlike generate_canonical's rounding.
double ClockRandom::Next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

double SequenceRandom::Next() {
    if (values_.empty()) return 0.0;
    const double v = values_[static_cast<std::size_t>(draws_) % values_.size()];
    ++draws_;
    return v;
}

namespace {
// Not owned: a source set here must outlive its use by casts.
RandomSource* g_source = nullptr;
}

void SetCastRandomSource(RandomSource* source) { g_source = source; }

RandomSource& CastRandomSource() {
    static ClockRandom clock;
    return g_source ? *g_source : clock;
}

float SecondsSinceMidnight() {
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

void ShuffleRunes(SpreadRunes& runes) {
    RandomSource& random = CastRandomSource();
    random.SeedFromClock();
    for (int i = 0; i <= 24; ++i) runes[i] = static_cast<RuneState>(i);
    random.SeedWith(SecondsSinceMidnight());
    // Takes 250 draws, 10 passes of 25, before the first orientation draw; a replayed sequence has
    // to allow for them.
    for (int pass = 0; pass < 10; ++pass) {
        for (int j = 0; j <= 24; ++j) {
            // The partner is drawn from 1..24: element 0 is never a partner.
            const int k = std::min(static_cast<int>(random.Next() * 24) + 1, 24);
            std::swap(runes[j], runes[k]);
        }
    }
    for (int j = 0; j <= 24; ++j) {
        const int v = runes[j];
        // A rune skipped here uses no draw, so the next reversible one gets it.
        if (IsNonReversible(v)) continue;
        // Odd turns the rune over: a draw of 0.5 gives 41 and turns it, 0.02 gives 2 and leaves
        // it.
        const int n = std::min(static_cast<int>(random.Next() * 80) + 1, 80);
        if (n % 2 != 0) runes[j] = static_cast<RuneState>(OtherOrientation(v));
    }
}

void ClearSpreadRunes(SpreadRunes& runes) { runes.fill(0); }

} // namespace tessivar
