// Random sources for tests: a scripted one that says where each draw lands, and the game's own with a draw budget.
#pragma once

#include "random_source.h"
#include "virtual_host.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zarvelle::testing {

class ScriptedRandom final : public RandomSource {
public:
    // Until a script is played, every draw (Tmr1's stirring) returns idleValue.
    explicit ScriptedRandom(float idleValue = 0.5f) : m_idle(idleValue) {}

    // The next draws return these values in order; drawing past the end throws, so a deal that needs more
    // draws than the script holds fails the test instead of spinning for ever on a taken slot.
    void play(std::vector<float> values)
    {
        m_script = std::move(values);
        m_next = 0;
        m_playing = true;
    }
    // Back to idle values, for a test that lets time run on after its scripted deal.
    void idle() { m_playing = false; }

    float draw() override
    {
        ++m_draws;
        if (!m_playing)
            return m_idle;
        if (m_next == m_script.size())
            throw std::out_of_range("ScriptedRandom: the script ran out");
        return m_script[m_next++];
    }

    size_t left() const { return m_playing ? m_script.size() - m_next : 0; }
    uint64_t draws() const { return m_draws; }

private:
    float m_idle;
    std::vector<float> m_script;
    size_t m_next = 0;
    bool m_playing = false;
    uint64_t m_draws = 0;
};

// The game's own sequence, but a draw past the budget throws: a deal whose draw loop can never end fails the
// test at once instead of hanging it. No test needs more than a few hundred thousand draws.
class GuardedRandom final : public RandomSource {
public:
    static constexpr uint64_t budget = 10'000'000;

    float draw() override
    {
        if (m_random.drawCount() >= budget)
            throw std::length_error("GuardedRandom: draw budget spent; does a deal never end?");
        return m_random.draw();
    }
    uint64_t drawCount() const { return m_random.drawCount(); }

private:
    GameRandom m_random;
};

// Like Game: a form on a virtual host, already loaded, but drawing from a GuardedRandom.
struct GuardedGame {
    GuardedRandom random;
    FrmZV form{random};
    VirtualHost host{form};
    GuardedGame() { host.load(); }
};

// A value in the middle of the part of [0, 1) that stands for slot k.
inline float valueForSlot(int k)
{
    return static_cast<float>((k + 0.5) / 112.0);
}

// A script that deals picture i to slots[i], with no rejected draw.
inline std::vector<float> scriptForSlots(const std::vector<int>& slots)
{
    std::vector<float> values;
    values.reserve(slots.size());
    for (int s : slots)
        values.push_back(valueForSlot(s));
    return values;
}

} // namespace zarvelle::testing
