#pragma once
// The random draw behind "Cast Runes".
#include "catalogue/runetables.h"

#include <array>
#include <functional>
#include <random>

namespace tessivar {

// A source of uniform numbers in [0, 1) that can be seeded from the clock. The program
// uses ClockRandom; tests feed a fixed sequence.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void SeedFromClock() = 0;
    virtual void SeedWith(float secondsSinceMidnight) = 0;
    virtual double Next() = 0;
};

class ClockRandom : public RandomSource {
public:
    void SeedFromClock() override;
    void SeedWith(float secondsSinceMidnight) override;
    double Next() override;

private:
    std::mt19937_64 engine_{std::random_device{}()};
    std::uint64_t clockSalt_ = 0;
};

// A source that replays the given numbers, cycling when they run out; seeding does nothing.
class SequenceRandom : public RandomSource {
public:
    explicit SequenceRandom(std::vector<double> values) : values_(std::move(values)) {}
    void SeedFromClock() override {}
    void SeedWith(float) override {}
    double Next() override;
    int draws() const { return draws_; }

private:
    std::vector<double> values_;
    int draws_ = 0;
};

// The source used by the cast; nullptr restores the clock-seeded default.
void SetCastRandomSource(RandomSource* source);
RandomSource& CastRandomSource();

// Seconds since midnight as the clock gives them, for the second seeding.
float SecondsSinceMidnight();

// The rune at each position of a spread, 0..40 (only 0..5 are ever laid out).
using SpreadRunes = std::array<RuneState, RuneStateCount>;

// Lays the 25 runes out along runes 0..24 in random order and orientation; 25..40 stay.
void ShuffleRunes(SpreadRunes& runes);
// Sets runes 0..40 to 0.
void ClearSpreadRunes(SpreadRunes& runes);

} // namespace tessivar
