// The game's pseudo-random sequence: never seeded, so every run starts from the same state.
#pragma once

#include <cstdint>
#include <random>

namespace zarvelle {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next value of the one sequence, uniform in [0, 1), never 1.
    virtual float draw() = 0;
};

// std::mt19937 at its default state, whose output the C++ standard fixes; the top 24 bits make k / 2^24,
// exact in single precision, so 112 times the largest value still stays below 112.
class GameRandom final : public RandomSource {
public:
    float draw() override;
    uint64_t drawCount() const { return m_draws; }

private:
    std::mt19937 m_engine;
    uint64_t m_draws = 0;
};

} // namespace zarvelle
