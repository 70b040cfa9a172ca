// Catch-up delivery of a silent timer's ticks.
#include "toolkit/tick_catch_up.h"

namespace toolkit {

TickCatchUp::TickCatchUp(Timer& timer, int64_t nowMs) : m_timer(timer)
{
    switched(nowMs);
}

void TickCatchUp::switched(int64_t nowMs)
{
    m_nextDue = m_timer.enabled() ? nowMs + m_timer.interval() : -1;
}

int64_t TickCatchUp::catchUp(int64_t nowMs)
{
    int64_t delivered = 0;
    // A handler may switch its own timer off; the loop then ends with the next test.
    while (m_timer.enabled() && m_nextDue >= 0 && m_nextDue <= nowMs) {
        m_nextDue += m_timer.interval();
        m_timer.tick();
        ++delivered;
    }
    return delivered;
}

} // namespace toolkit
