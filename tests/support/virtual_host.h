// A host with no display and a clock that tests move on at will: every tick lands exactly when it is due.
#pragma once

#include "game_form.h"
#include "toolkit/controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarvelle::testing {

class VirtualHost final : public toolkit::TimerObserver {
public:
    explicit VirtualHost(FrmZV& form);
    ~VirtualHost() override;

    // Raises the form's Load, as the real host does before it first shows the window.
    void load() { m_form.Load(); }

    int64_t now() const { return m_now; }
    // Delivers, one at a time and in time order, every tick due within the next ms milliseconds.
    void advance(int64_t ms);
    void advanceTo(int64_t time);
    // Moves on to the next tick of timer and delivers everything due up to and including it.
    void advanceToNextTick(const toolkit::Timer& timer);
    // Due time of a running timer's next tick, or -1 when it is off.
    int64_t nextTickOf(const toolkit::Timer& timer) const;

    // A click on a control: reaches its handler only when it is shown and enabled.
    bool click(toolkit::Control& control);
    // A click at a pixel of the client area: the topmost shown control there takes it.
    bool clickAt(int x, int y);
    // Alt+letter: presses the shown button whose caption underlines that letter.
    bool pressKey(char letter);

    // Called after every delivered event (tick, click or key); for checks that must hold between events.
    void setAfterEvent(std::function<void()> check) { m_afterEvent = std::move(check); }
    // How many ticks of each timer have been delivered.
    int64_t tickCount(const toolkit::Timer& timer) const;

    void timerSwitched(toolkit::Timer& timer) override;

private:
    struct Running {
        toolkit::Timer* timer;
        int64_t due;
        uint64_t order;  // ties at one millisecond go in the order the ticks were scheduled
        int64_t ticks;
    };
    Running* entryFor(const toolkit::Timer& timer);
    const Running* entryFor(const toolkit::Timer& timer) const;
    void afterEvent();

    FrmZV& m_form;
    int64_t m_now = 0;
    uint64_t m_nextOrder = 0;
    std::vector<Running> m_timers;   // one entry per timer of the form; due < 0 while off
    std::function<void()> m_afterEvent;
};

// A form with its own unseeded random source, on a virtual host, already loaded.
struct Game {
    GameRandom random;
    FrmZV form{random};
    VirtualHost host{form};
    Game() { host.load(); }
};

// Pixel centre of a control as it stands now; what a player aims at.
int centreX(const toolkit::Control& control);
int centreY(const toolkit::Control& control);

} // namespace zarvelle::testing
