// Runs a timer without waking up for it: its ticks are counted from elapsed time and delivered in one batch.
#pragma once

#include "toolkit/controls.h"

#include <cstdint>

namespace toolkit {

// For a timer whose ticks change nothing that shows and that nothing relies on the rate of: a host calls
// catchUp(now) right before it delivers any other event, which then finds every tick that was due already made,
// one at a time and in order, exactly as if each had been delivered on time.
//
// Owed ticks cost the event that finds them about 10 ns each, so a host also catches up at least this often,
// idle or not: no event then pays more than a few microseconds, however long the program has been left alone.
class TickCatchUp {
public:
    static constexpr int longestOwedMs = 1000;

    TickCatchUp(Timer& timer, int64_t nowMs);

    // The timer was switched on or off at nowMs (a host forwards its TimerObserver call here).
    void switched(int64_t nowMs);
    // Delivers every tick due up to nowMs; returns how many it delivered.
    int64_t catchUp(int64_t nowMs);

    const Timer& timer() const { return m_timer; }

private:
    Timer& m_timer;
    int64_t m_nextDue = -1;  // -1 while off
};

} // namespace toolkit
