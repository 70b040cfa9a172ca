// The virtual-time host: exact ticks, clicks by control or by point, accelerator keys.
#include "virtual_host.h"

#include "toolkit/hit_test.h"

#include <stdexcept>

namespace zarvelle::testing {

// Runs a form's timers on a simulated clock and passes clicks and keys to its controls, so that a
// test decides when things happen. The constructor makes the host the observer of the form's
// timers and schedules those already on; after that, timerSwitched keeps each due time in step
// with its timer. Only advanceTo moves m_now, so a click or key takes no time. The form must
// outlive the host, whose destructor detaches it from the timers.
VirtualHost::VirtualHost(FrmZV& form) : m_form(form)
{
    for (toolkit::Timer* timer : form.timers()) {
        m_timers.push_back({timer, -1, 0, 0});
        timer->setObserver(this);
        if (timer->enabled())
            timerSwitched(*timer);
    }
}

VirtualHost::~VirtualHost()
{
    for (toolkit::Timer* timer : m_form.timers())
        timer->setObserver(nullptr);
}

VirtualHost::Running* VirtualHost::entryFor(const toolkit::Timer& timer)
{
    for (Running& r : m_timers)
        if (r.timer == &timer)
            return &r;
    throw std::logic_error("timer not on this host");
}

const VirtualHost::Running* VirtualHost::entryFor(const toolkit::Timer& timer) const
{
    return const_cast<VirtualHost*>(this)->entryFor(timer);
}

void VirtualHost::timerSwitched(toolkit::Timer& timer)
{
    Running* r = entryFor(timer);
    if (timer.enabled()) {
        // Switching a timer on starts a full interval from now.
        r->due = m_now + timer.interval();
        r->order = m_nextOrder++;
    } else {
        r->due = -1;
    }
}

void VirtualHost::advanceTo(int64_t time)
{
    // The search starts afresh after each tick, because a handler may switch on a timer that also
    // falls due before time.
    for (;;) {
        Running* next = nullptr;
        for (Running& r : m_timers) {
            if (r.due < 0 || r.due > time)
                continue;
            if (!next || r.due < next->due || (r.due == next->due && r.order < next->order))
                next = &r;
        }
        if (!next)
            break;
        m_now = next->due;
        // The next tick is booked before the handler runs, so a handler that switches its own
        // timer off or restarts it has the last word.
        next->due += next->timer->interval();
        next->order = m_nextOrder++;
        ++next->ticks;
        next->timer->tick();
        afterEvent();
    }
    // A time already past leaves the clock where it is.
    if (time > m_now)
        m_now = time;
}

void VirtualHost::advance(int64_t ms)
{
    advanceTo(m_now + ms);
}

void VirtualHost::advanceToNextTick(const toolkit::Timer& timer)
{
    const int64_t due = nextTickOf(timer);
    if (due < 0)
        throw std::logic_error("advanceToNextTick: timer is off");
    advanceTo(due);
}

int64_t VirtualHost::nextTickOf(const toolkit::Timer& timer) const
{
    return entryFor(timer)->due;
}

int64_t VirtualHost::tickCount(const toolkit::Timer& timer) const
{
    return entryFor(timer)->ticks;
}

bool VirtualHost::click(toolkit::Control& control)
{
    const bool ran = control.click();
    // The check also runs after a click that the control refused.
    afterEvent();
    return ran;
}

bool VirtualHost::clickAt(int x, int y)
{
    const bool ran = toolkit::clickAtPixel(m_form.stacking(), x, y);
    afterEvent();
    return ran;
}

bool VirtualHost::pressKey(char letter)
{
    const bool ran = toolkit::pressAccelerator(m_form.stacking(), letter);
    afterEvent();
    return ran;
}

void VirtualHost::afterEvent()
{
    if (m_afterEvent)
        m_afterEvent();
}

int centreX(const toolkit::Control& control)
{
    const toolkit::Rect r = toolkit::twipsToPixels(control.rect());
    return r.left + r.width / 2;
}

int centreY(const toolkit::Control& control)
{
    const toolkit::Rect r = toolkit::twipsToPixels(control.rect());
    return r.top + r.height / 2;
}

} // namespace zarvelle::testing
