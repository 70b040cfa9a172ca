// Runs the game on the real Qt host in the real event loop under a private Xvfb and times the form's events:
// the stages in event time, and the wall time of the deal and of the title layout with their repaints.
#include "game_form.h"
#include "qt/card_table.h"
#include "qt/qt_host.h"
#include "random_source.h"
#include "support/private_x_server.h"
#include "support/results.h"
#include "support/x_screen.h"
#include "toolkit/tick_catch_up.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zarvelle::bench;
using zarvelle::FrmZV;
using Samples = std::map<std::string, std::vector<double>>;

// Every process fills this from its own command line. The parent uses sessions to decide how many
// stage games to launch, while cycles only matters to the handler run and fullClock only to the
// stage run.
struct Options {
    std::string out = "events.tsv";
    int sessions = 5;
    int cycles = 12;
    bool fullClock = false;
};

// ZARVELLE_BENCH_TRACE=1 writes every step and every event but the fast ticks to stderr.
bool trace()
{
    // Only the presence of the variable is tested, and the answer is kept from the first call on,
    // so changing the environment later has no effect.
    static const bool on = std::getenv("ZARVELLE_BENCH_TRACE") != nullptr;
    return on;
}

enum class Ev { Cmdstart, Cmdstop, Cmdnew, Cmdquit, Back, Face, Tmr2, Tmr3, Tmr4, Tmr5, Tmr6, Tmr7, Tmr8 };

// One event of the form as the host delivered it, with the state around it that the figures need.
struct Record {
    Ev ev;
    // The card index the control passed for Back and Face, -1 for timers and buttons.
    int16_t index = -1;
    double enter = 0;  // ms, when the handler was entered
    double exit = 0;   // ms, when it returned
    int16_t facesupBefore = 0;
    int16_t facesupAfter = 0;
    int16_t blinkstepAfter = 0;
    // Read before the handler runs. If Tmr3 was already running when a card was clicked, its next
    // tick comes after less than a full interval, so analyseStages leaves such a turn out of the
    // figures measured from that click.
    bool tmr3WasOn = false;
    // Read after the handler. On a Back event that turns up the second card it tells a pair from a
    // miss, since analyseStages takes Tmr4 being on as the start of a blink.
    bool tmr4OnAfter = false;
};

// Puts itself between every control or timer and the form's handler: the host still calls the same handler,
// through one more function that writes down when.
class EventLog {
public:
    explicit EventLog(FrmZV& form) : m_form(form)
    {
        // Tmr1 ticks 500 times a second, in batches of owed ticks: only their times are kept.
        form.Tmr1.setOnTimer([this, &form] {
            tmr1Ticks.push_back(nowMs());
            form.Tmr1_Timer();
        });
        wrapTimer(form.Tmr2, Ev::Tmr2, [&form] { form.Tmr2_Timer(); });
        wrapTimer(form.Tmr3, Ev::Tmr3, [&form] { form.Tmr3_Timer(); });
        wrapTimer(form.Tmr4, Ev::Tmr4, [&form] { form.Tmr4_Timer(); });
        wrapTimer(form.Tmr5, Ev::Tmr5, [&form] { form.Tmr5_Timer(); });
        wrapTimer(form.Tmr6, Ev::Tmr6, [&form] { form.Tmr6_Timer(); });
        wrapTimer(form.Tmr7, Ev::Tmr7, [&form] { form.Tmr7_Timer(); });
        wrapTimer(form.Tmr8, Ev::Tmr8, [&form] { form.Tmr8_Timer(); });
        wrapButton(form.Cmdstart, Ev::Cmdstart, [&form] { form.Cmdstart_Click(); });
        wrapButton(form.Cmdstop, Ev::Cmdstop, [&form] { form.Cmdstop_Click(); });
        wrapButton(form.Cmdnew, Ev::Cmdnew, [&form] { form.Cmdnew_Click(); });
        wrapButton(form.Cmdquit, Ev::Cmdquit, [&form] { form.Cmdquit_Click(); });
        for (toolkit::PictureBox& back : form.Piccardtausta)
            back.setOnClick([this, &form](int16_t i) { run(Ev::Back, i, [&form, i] { form.Piccardtausta_Click(i); }); });
        for (toolkit::PictureBox& face : form.Piccardkuva)
            face.setOnClick([this, &form](int16_t i) { run(Ev::Face, i, [&form, i] { form.Piccardkuva_Click(i); }); });
    }

    std::vector<Record> records;
    std::vector<double> tmr1Ticks;  // ms, entry of each tick's handler
    std::map<Ev, int> counts;
    // Called at the end of every event. Game sets it to poke the script, so whoever replaces it
    // has to poke the script too or the steps stop advancing.
    std::function<void(const Record&)> after;

private:
    void wrapTimer(toolkit::Timer& timer, Ev ev, std::function<void()> handler)
    {
        timer.setOnTimer([this, ev, handler] { run(ev, -1, handler); });
    }
    void wrapButton(toolkit::Button& button, Ev ev, std::function<void()> handler)
    {
        button.setOnClick([this, ev, handler] { run(ev, -1, handler); });
    }
    void run(Ev ev, int16_t index, const std::function<void()>& handler)
    {
        Record r;
        r.ev = ev;
        r.index = index;
        // The form's state before the event has to be copied now, because the handler is what
        // changes it.
        r.facesupBefore = m_form.facesup;
        r.tmr3WasOn = m_form.Tmr3.enabled();
        // The clock is read last before the handler and first after it, so that the bookkeeping
        // and the trace output stay out of exit - enter.
        r.enter = nowMs();
        handler();
        r.exit = nowMs();
        r.facesupAfter = m_form.facesup;
        r.blinkstepAfter = m_form.blinkstep;
        r.tmr4OnAfter = m_form.Tmr4.enabled();
        // The record is stored and counted before the callback below runs, so a script condition
        // such as "97 ticks of Tmr7" already sees the event that fulfils it.
        records.push_back(r);
        ++counts[ev];
        if (trace() && ev != Ev::Tmr7 && ev != Ev::Tmr5 && ev != Ev::Tmr6 && ev != Ev::Tmr2)
            std::cerr << "event " << static_cast<int>(ev) << " index " << index << " facesup " << r.facesupBefore
                      << "->" << r.facesupAfter << " blinkstep " << r.blinkstepAfter << " at " << r.enter << "\n";
        if (after)
            after(records.back());
    }

    FrmZV& m_form;
};

// Steps run in order, each once its condition holds and its delay has passed; conditions are checked after every
// event of the form and after every step. A step whose condition has not held within its limit (20 s unless given)
// ends the event loop.
class Script {
public:
    Script()
    {
        // The watchdog looks once a second, so a stall is noticed up to a second after the limit
        // has run out.
        m_watchdog.setInterval(1000);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            // The time is measured from the start of the previous step's action, or from the first
            // poke. An empty queue never counts as stalled.
            if (m_steps.empty() || nowMs() - m_lastStep < m_steps.front().limitMs)
                return;
            std::cerr << "script stalled with " << m_steps.size() << " steps left\n";
            stalled = true;
            QApplication::quit();
        });
    }

    // Only queues the step; nothing starts until poke is called. The stored limit includes the
    // delay, so a step with a 200 ms delay and a 70 s limit is given 70.2 s.
    void then(std::function<bool()> ready, int delayMs, std::function<void()> action, double limitMs = 20000)
    {
        m_steps.push_back({std::move(ready), delayMs, std::move(action), limitMs + delayMs});
    }
    // With a condition that always holds, the delay runs from the moment this step reaches the
    // front and is polled, normally right after the previous action.
    void after(int delayMs, std::function<void()> action) { then([] { return true; }, delayMs, std::move(action)); }
    void poke()
    {
        // The first poke starts the watchdog, so the time spent on building the game and queueing
        // steps does not count against the first step's limit.
        if (!m_watchdog.isActive()) {
            m_lastStep = nowMs();
            m_watchdog.start();
        }
        // At most one step may be counting down. Without m_waiting, two events during one delay
        // would start two timers, and the second would run the following step without checking its
        // condition. The condition is not checked again once the delay has begun.
        if (m_waiting || m_steps.empty() || !m_steps.front().ready())
            return;
        m_waiting = true;
        // A precise timer, because Qt's default coarse timers may be off by 5 percent, which would
        // be 15 ms on a 300 ms gap between two cards.
        QTimer::singleShot(m_steps.front().delayMs, Qt::PreciseTimer, [this] {
            // The step is taken off the queue and the state is reset before the action runs. An
            // action that clicks a control comes back into poke through the event log, and must
            // then find the next step at the front.
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            m_waiting = false;
            m_lastStep = nowMs();
            if (trace())
                std::cerr << "step at " << m_lastStep << " ms\n";
            step.action();
            // Needed for actions that cause no event of the form. If the action has already poked
            // and the next step is counting down, this call does nothing.
            poke();
        });
    }

    bool stalled = false;

private:
    struct Step {
        std::function<bool()> ready;
        int delayMs;
        std::function<void()> action;
        double limitMs;
    };
    std::deque<Step> m_steps;
    bool m_waiting = false;
    double m_lastStep = 0;
    QTimer m_watchdog;
};

// Waits for the X server to answer, so that every request sent before, a frame's image among them, is done.
void roundTrip()
{
    // The interface is null when Qt does not run on X11, and then there is nothing to wait for.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        // The server handles the requests of one connection in order, so the reply to this trivial
        // request shows that the earlier ones have been processed. The reply is allocated by xcb
        // and belongs to the caller, hence the free.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

// Times the first repaint of the window after a handler: the sync of the backing store and a round trip to the
// X server, so that the new frame has been drawn there when the clock stops.
class RepaintTimer : public QObject {
public:
    // The filter stays on the window for good but lets everything through untouched until expect
    // has set a callback.
    explicit RepaintTimer(QWidget* window) { window->installEventFilter(this); }

    // Arms the timer for a single repaint. Only one callback is held, so calling this again before
    // the repaint has come replaces the first one and its sample is lost.
    void expect(std::function<void(double start, double end)> done) { m_done = std::move(done); }
    bool expecting() const { return static_cast<bool>(m_done); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt widgets sync their backing store in response to UpdateRequest, so this is the event
        // whose handling contains the painting and the flush.
        if (event->type() != QEvent::UpdateRequest || !m_done)
            return false;
        const double start = nowMs();
        // The event is handled here, inside the timed span, and the filter then returns true so
        // that Qt does not handle it a second time. The cast is needed because event() is
        // protected in QWidget but public in QObject.
        static_cast<QObject*>(watched)->event(event);
        roundTrip();
        // The callback is moved out and the member cleared before the call, so that the callback
        // may arm the timer again. The explicit null matters because a moved-from std::function is
        // not guaranteed to be empty.
        auto done = std::move(m_done);
        m_done = nullptr;
        done(start, nowMs());
        return true;
    }

private:
    std::function<void(double, double)> m_done;
};

// Notes when the first paint of the card table starts and when, after it, the frame has reached the X server.
class FirstFrame : public QObject {
public:
    // -1 means not yet seen. runStages leaves out the frame figures if frameAt is still negative
    // when the loop ends.
    double paintAt = -1;
    double frameAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintAt < 0) {
            paintAt = nowMs();
            // One paint is enough, so the filter takes itself off. Returning false below still
            // lets the paint go ahead as usual.
            watched->removeEventFilter(this);
            // Runs once the event that painted has been handled, the backing store flushed with it.
            QTimer::singleShot(0, this, [this] {
                roundTrip();
                frameAt = nowMs();
            });
        }
        return false;
    }
};

// The game as main() builds it, in a private X server, with every event of the form written down.
class Game {
public:
    explicit Game(const std::string& display)
    {
        // These variables must be set before QApplication is constructed, since that is when Qt
        // picks its platform plugin and connects to the display.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        // Qt wants a private runtime directory and warns without one; a benchmark's own will do.
        if (!std::getenv("XDG_RUNTIME_DIR")) {
            const std::string dir = "/tmp/zarvelle-bench-runtime-" + std::to_string(getuid());
            mkdir(dir.c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        }
        begun = nowMs();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        appMade = nowMs();
        form = std::make_unique<FrmZV>(random);
        host = std::make_unique<zarvelle::qt::QtHost>(*form);
        built = nowMs();
        // Built after the host, so the wrappers are the handlers set last, and after the time in
        // built was taken, so wrapping does not count as start-up.
        log = std::make_unique<EventLog>(*form);
        host->catchUpTicksOf(form->Tmr1);
        // The default callback. runStages puts its own in its place to count turn-backs and blinks
        // as well.
        log->after = [this](const Record&) { script.poke(); };
    }

    void start()
    {
        // The filter has to be in place before the window is shown, or the first paint could pass
        // unnoticed.
        host->cardTable()->installEventFilter(&firstFrame);
        startCalled = nowMs();
        host->start();
        shown = nowMs();
        // Queue the steps before calling start: this poke sets the first one going, and exec then
        // blocks until a step or the watchdog quits the loop.
        script.poke();
        QApplication::exec();
    }

    // Start-up in phases, ms: QApplication, the form and its host, Load and show, show to the first frame.
    double begun = 0, appMade = 0, built = 0, startCalled = 0, shown = 0;
    FirstFrame firstFrame;

    // The click passes through the host and the control to the wrapper that EventLog installed, so
    // scripted clicks are recorded like any other. Callers in runHandlers expect the record to
    // exist when this returns.
    void deliverClick(toolkit::Control& control)
    {
        host->deliver([&control] { control.click(); });
    }

    // Slots of the two cards of pair k in the last deal.
    std::pair<int, int> pairSlots(int k) const
    {
        // Pair k consists of pictures 2k and 2k + 1, so k = 3 looks for 6 and 7. A picture found
        // in no slot leaves -1. The slots are read at the time of the call, so the steps call this
        // inside their actions, after the deal, and not while the script is being planned.
        int a = -1, b = -1;
        for (int s = 0; s < zarvelle::cardCount; ++s) {
            if (form->slotpicture[static_cast<size_t>(s)] == 2 * k)
                a = s;
            if (form->slotpicture[static_cast<size_t>(s)] == 2 * k + 1)
                b = s;
        }
        return {a, b};
    }

    int count(Ev ev) const
    {
        // Looked up with find, so that asking for an event that has not happened adds no entry to
        // the map.
        auto it = log->counts.find(ev);
        return it == log->counts.end() ? 0 : it->second;
    }

private:
    // QApplication keeps references to argc and argv, so they are members and outlive it. m_name
    // must stay ahead of m_argv, which points into it.
    int m_argc = 1;
    char m_name[32] = "zarvelle_event_bench";
    char* m_argv[2] = {m_name, nullptr};

public:
    // Members are destroyed in reverse order: the script and the log go first, then the host, the
    // form and the random source it was built on, and the QApplication last. Keep this order when
    // adding members.
    std::unique_ptr<QApplication> app;
    zarvelle::GameRandom random;
    std::unique_ptr<FrmZV> form;
    std::unique_ptr<zarvelle::qt::QtHost> host;
    std::unique_ptr<EventLog> log;
    Script script;
};

// Entry times of one kind of event in the order recorded; element n - 1 is the nth tick since the
// program started.
std::vector<double> ticksOf(const std::vector<Record>& records, Ev ev)
{
    std::vector<double> t;
    for (const Record& r : records)
        if (r.ev == ev)
            t.push_back(r.enter);
    return t;
}

// The figures of one session, taken from its event records.
Samples analyseStages(const std::vector<Record>& records, bool fullClock)
{
    Samples out;
    auto add = [&](const std::string& key, double v) { out[key].push_back(v); };
    // Both point into records. The first click of each kind counts, which fits a session that
    // starts and deals once.
    const Record* start = nullptr;
    const Record* stop = nullptr;
    for (const Record& r : records) {
        if (r.ev == Ev::Cmdstart && !start)
            start = &r;
        if (r.ev == Ev::Cmdstop && !stop)
            stop = &r;
    }
    const auto t5 = ticksOf(records, Ev::Tmr5);
    const auto t6 = ticksOf(records, Ev::Tmr6);
    const auto t7 = ticksOf(records, Ev::Tmr7);
    const auto t2 = ticksOf(records, Ev::Tmr2);
    // Element 111 is the 112th tick. From the exit of the click there are 112 intervals, nominally
    // 112 * 20 = 2240 ms; from the first tick to the 112th there are only 111, which makes 2220
    // ms.
    if (start && t5.size() >= 112) {
        add("turn_down", t5[111] - start->exit);
        add("turn_down_111", t5[111] - t5[0]);
    }
    for (size_t i = 1; i < t5.size(); ++i)
        add("period_tmr5", t5[i] - t5[i - 1]);
    for (size_t i = 1; i < t6.size(); ++i)
        add("period_tmr6", t6[i] - t6[i - 1]);
    for (size_t i = 1; i < t7.size(); ++i)
        add("period_tmr7", t7[i] - t7[i - 1]);
    for (size_t i = 1; i < t2.size(); ++i)
        add("period_tmr2", t2[i] - t2[i - 1]);
    // Steps by 8 so that the cycles do not overlap. With 97 ticks, i takes the values 0, 8, ... 88
    // and gives 12 cycles; the 97th tick is the one that closes the last of them.
    for (size_t i = 0; i + 8 < t7.size(); i += 8)
        add("shake_cycle", t7[i + 8] - t7[i]);

    // The exit of the handler that switched a timer on, to the entry of the tick that ends the stage.
    double tmr5LastExit = -1, tmr6LastExit = -1;
    // The counters advance only on their own timer's ticks, because the comparison to the left of
    // && is evaluated first.
    int n5 = 0, n6 = 0;
    for (const Record& r : records) {
        if (r.ev == Ev::Tmr5 && ++n5 == 112)
            tmr5LastExit = r.exit;
        if (r.ev == Ev::Tmr6 && ++n6 == 112) {
            // The 112th tick of Tmr6 ends the gathering, nominally 112 * 10 = 1120 ms after the
            // last tick of Tmr5, and its exit is where the wait for the shaking begins.
            tmr6LastExit = r.exit;
            if (tmr5LastExit >= 0)
                add("gathering", r.enter - tmr5LastExit);
        }
        if (r.ev == Ev::Tmr7 && tmr6LastExit >= 0) {
            add("shake_first", r.enter - tmr6LastExit);
            // Cleared so that only the first tick of Tmr7 after the gathering gives a sample.
            tmr6LastExit = -1;
        }
    }
    // Counted from the exit of the deal handler, so 60 ticks span 60 full intervals. A session cut
    // short has fewer ticks and gives no sample.
    if (stop && t2.size() >= 60)
        add("clock_60", t2[59] - stop->exit);
    if (fullClock && stop && t2.size() >= 300)
        add("clock_300", t2[299] - stop->exit);

    // Turns: a lone card or a miss ends at the tick of Tmr3 that turns it face down; a pair at the last blink step.
    const Record* first = nullptr;
    // first and second hold the clicks of the turn in progress. Going from 0 to 1 card face up
    // opens a turn, going from 1 to 2 adds the second card, and a turn-back or the last blink step
    // closes it.
    const Record* second = nullptr;
    double lastSwitch = -1;  // exit of the last handler that switched Tmr4 or Tmr8 on
    for (const Record& r : records) {
        if (r.ev == Ev::Back && r.facesupBefore == 0 && r.facesupAfter == 1) {
            first = &r;
            second = nullptr;
        } else if (r.ev == Ev::Back && r.facesupBefore == 1 && r.facesupAfter == 2) {
            second = &r;
            // Tmr4 left on by the second card means a pair, and the wait for the first blink step
            // starts at this exit.
            if (r.tmr4OnAfter)
                lastSwitch = r.exit;
        } else if (r.ev == Ev::Face && r.facesupAfter == 0) {
            // The lone card was turned back by a click on its face, so the turn ends without a
            // sample.
            first = nullptr;
        } else if (r.ev == Ev::Tmr3 && r.facesupBefore != 0 && r.facesupAfter == 0) {
            // The full wait can only be measured if the click found Tmr3 off; otherwise the first
            // of its ticks came early.
            if (r.facesupBefore == 1 && first && !first->tmr3WasOn)
                add("lone", r.enter - first->exit);
            if (r.facesupBefore == 2 && second) {
                // Taken for every miss, whether or not Tmr3 was running, which is why main judges
                // it against a range and not a single value.
                add("miss_second", r.enter - second->exit);
                if (first && !first->tmr3WasOn)
                    add("miss_first", r.enter - first->exit);
            }
            first = second = nullptr;
        } else if (r.ev == Ev::Tmr4 || r.ev == Ev::Tmr8) {
            // During a blink each tick of one timer starts the wait for the other, so the sample
            // runs from the previous exit to this entry and is filed under the timer that has just
            // ticked.
            if (lastSwitch >= 0)
                add(r.ev == Ev::Tmr4 ? "period_tmr4" : "period_tmr8", r.enter - lastSwitch);
            lastSwitch = r.exit;
            if (r.ev == Ev::Tmr4 && r.blinkstepAfter == 11 && second && second->tmr4OnAfter) {
                // Step 11 ends the blink. Eleven alternating waits that begin and end with Tmr4
                // are six of 200 ms and five of 100 ms, together 1700 ms.
                add("blink", r.enter - second->exit);
                first = second = nullptr;
                // Without this reset, the pause until the next pair is found would be counted as a
                // period of Tmr4.
                lastSwitch = -1;
            }
        }
    }
    return out;
}

// Owed ticks of Tmr1 come in batches, each made back to back in front of an event or by the once-a-second
// catch-up; batches lie a millisecond or more apart, the ticks of one batch microseconds. A batch's span is how
// long the event behind it waited for owed ticks.
void analyseOwedTicks(const std::vector<double>& ticks, Samples& out)
{
    constexpr double batchGapMs = 0.25;
    size_t first = 0;
    for (size_t i = 1; i <= ticks.size(); ++i) {
        if (i < ticks.size() && ticks[i] - ticks[i - 1] < batchGapMs)
            continue;
        out["owed_wait"].push_back(ticks[i - 1] - ticks[first]);
        out["owed_batch"].push_back(static_cast<double>(i - first));
        first = i;
    }
}

// A week of idle title screen in virtual time: the once-a-second catch-up is all that makes Tmr1's ticks, each
// batch timed on the wall clock. The same week's ticks owed to one event, as without that catch-up, for contrast.
Samples simulateIdleWeek()
{
    constexpr int64_t weekMs = 7LL * 24 * 3600 * 1000;
    // Qt lets a coarse timer fire up to 5 % late, which lets that many more ticks pile up.
    constexpr int64_t everyMs = toolkit::TickCatchUp::longestOwedMs * 105 / 100;
    Samples out;
    zarvelle::GameRandom random;
    FrmZV form(random);
    toolkit::TickCatchUp catchUp(form.Tmr1, 0);
    std::vector<double>& waits = out["week_wait"];
    waits.reserve(static_cast<size_t>(weekMs / everyMs) + 1);
    for (int64_t now = everyMs; now <= weekMs; now += everyMs) {
        const double t0 = nowMs();
        catchUp.catchUp(now);
        waits.push_back(nowMs() - t0);
    }
    {
        const double t0 = nowMs();
        catchUp.catchUp(weekMs);
        out["week_last"].push_back(nowMs() - t0);
    }

    zarvelle::GameRandom onceRandom;
    FrmZV once(onceRandom);
    toolkit::TickCatchUp owedAtOnce(once.Tmr1, 0);
    const double t0 = nowMs();
    owedAtOnce.catchUp(weekMs);
    out["week_at_once"].push_back(nowMs() - t0);
    if (onceRandom.drawCount() != random.drawCount())
        std::cerr << "idle week: " << random.drawCount() << " draws in batches but " << onceRandom.drawCount()
                  << " at once\n";
    return out;
}

// One line per sample, key and value. Keys must not contain white space, since readSamples splits
// at it. Values have the stream's default six significant digits, so 60012.345 is read back as
// 60012.3.
void writeSamples(const Samples& samples, const std::string& path)
{
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [key, values] : samples)
        for (double v : values)
            out << key << '\t' << v << '\n';
}

// Appends to what is already there, which is how main merges several sessions into one set. A file
// that cannot be opened adds nothing.
void readSamples(const std::string& path, Samples& into)
{
    std::ifstream in(path);
    std::string key;
    double v = 0;
    while (in >> key >> v)
        into[key].push_back(v);
}

// One game through the start animation, the shaking and 60 s (or the whole 300 s) of play, in event time.
int runStages(const Options& options, const std::string& samplesPath)
{
    PrivateXServer x(1280, 1024);
    Game game(x.display());
    FrmZV& form = *game.form;
    Script& s = game.script;
    const int ticks = options.fullClock ? 300 : 60;

    // The title screen idles long enough for a few of the once-a-second catch-ups.
    s.after(3500, [&] { game.deliverClick(form.Cmdstart); });
    // Twelve cycles of the shaking, and a tick more.
    s.then([&] { return game.count(Ev::Tmr7) >= 8 * 12 + 1; }, 0, [&] { game.deliverClick(form.Cmdstop); });

    // After the deal: a lone card, then cycles of a blink, a miss, a blink and a lone card, each after a found
    // pair, so that the turn-back timer starts from off. Pairs 0 and 1 are kept for the lone cards and misses.
    auto turnBacks = std::make_shared<int>(0);
    auto blinks = std::make_shared<int>(0);
    auto nextPair = std::make_shared<int>(zarvelle::cardCount / 2 - 1);
    game.log->after = [&, turnBacks, blinks](const Record& r) {
        if (r.ev == Ev::Tmr3 && r.facesupBefore != 0 && r.facesupAfter == 0)
            ++*turnBacks;
        if (r.ev == Ev::Tmr4 && r.blinkstepAfter == 11)
            ++*blinks;
        s.poke();
    };
    auto planned = std::make_shared<std::pair<int, int>>(0, 0);  // turn-backs and blinks planned so far
    // Each turn waits until every turn-back and blink planned before it has come.
    auto lone = [&, planned, turnBacks, blinks](int delay) {
        const int wantTurns = planned->first, wantBlinks = planned->second;
        s.then([=] { return *turnBacks >= wantTurns && *blinks >= wantBlinks; }, delay,
               [&] { game.deliverClick(form.Piccardtausta[game.pairSlots(0).second]); });
        ++planned->first;
    };
    auto blink = [&, planned, turnBacks, blinks, nextPair](int delay) {
        const int wantTurns = planned->first, wantBlinks = planned->second;
        auto pair = std::make_shared<std::pair<int, int>>();
        s.then([=] { return *turnBacks >= wantTurns && *blinks >= wantBlinks; }, delay, [&, pair, nextPair] {
            *pair = game.pairSlots((*nextPair)--);
            game.deliverClick(form.Piccardtausta[pair->first]);
        });
        s.after(200, [&, pair] { game.deliverClick(form.Piccardtausta[pair->second]); });
        ++planned->second;
    };
    auto miss = [&, planned, turnBacks, blinks](int delay) {
        const int wantTurns = planned->first, wantBlinks = planned->second;
        s.then([=] { return *turnBacks >= wantTurns && *blinks >= wantBlinks; }, delay,
               [&] { game.deliverClick(form.Piccardtausta[game.pairSlots(0).first]); });
        s.after(300, [&] { game.deliverClick(form.Piccardtausta[game.pairSlots(1).first]); });
        ++planned->first;
    };
    lone(1000);
    // About 11 s a cycle; five fit in the first minute after the deal.
    for (int cycle = 0; cycle < 4; ++cycle) {
        blink(300);
        miss(300);
        blink(300);
        lone(300);
    }
    s.then([&] { return game.count(Ev::Tmr2) >= ticks; }, 200, [] { QApplication::quit(); }, ticks * 1000.0 + 10000);
    game.start();

    Samples samples = analyseStages(game.log->records, options.fullClock);
    analyseOwedTicks(game.log->tmr1Ticks, samples);
    samples["startup_app"].push_back(game.appMade - game.begun);
    samples["startup_build"].push_back(game.built - game.appMade);
    samples["startup_show"].push_back(game.shown - game.startCalled);
    if (game.firstFrame.frameAt >= 0) {
        samples["startup_frame"].push_back(game.firstFrame.frameAt - game.shown);
        samples["startup_total"].push_back(game.firstFrame.frameAt - game.begun);
    }
    writeSamples(samples, samplesPath);
    return s.stalled ? 1 : 0;
}

// Deals and title layouts, timed alone and with the repaint that follows, with the pointer over the window and
// outside it by turns.
int runHandlers(const Options& options, const std::string& samplesPath)
{
    PrivateXServer x(1280, 1024);
    Game game(x.display());
    FrmZV& form = *game.form;
    Script& s = game.script;
    // Declared after the game, so the filter is destroyed while the window it watches still
    // exists.
    RepaintTimer repaint(game.host->window());
    Samples samples;

    auto placePointer = [&](bool over) {
        QWidget* w = game.host->window();
        // Worked out from the window's size and position at each call, so the point is still
        // inside after a layout that changed them.
        const QPoint p = over ? w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2 - 40)) : QPoint(4, 4);
        QCursor::setPos(p);
    };
    auto timed = [&](toolkit::Button& button, const std::string& key) {
        // If the count of records does not grow, the click reached no handler and back() would be
        // some older event, so nothing is timed.
        const size_t before = game.log->records.size();
        game.deliverClick(button);
        if (game.log->records.size() == before)
            return;
        // A copy, because the vector may grow and move its elements before the repaint callback
        // reads it.
        const Record r = game.log->records.back();
        samples[key].push_back(r.exit - r.enter);
        // Armed after the handler has returned, for the update that follows through the event
        // loop. The _paint figure runs from the handler's entry and so includes any wait for that
        // update, while _sync covers the repaint alone.
        repaint.expect([&samples, key, r](double start, double end) {
            samples[key + "_paint"].push_back(end - r.enter);
            samples[key + "_sync"].push_back(end - start);
        });
    };

    for (int c = 0; c < options.cycles; ++c) {
        // Even cycles run with the pointer outside and odd ones with it over the window, so the
        // default of 12 gives six samples of each.
        const bool over = c % 2 == 1;
        const std::string where = over ? "_over" : "_outside";
        const int shakes = 3;  // let the shaking run a little before it is stopped
        s.after(300, [&, over] { placePointer(over); });
        s.after(300, [&] { game.deliverClick(form.Cmdstart); });
        // The count of Tmr7 runs on through all cycles, so each cycle notes where it stood when
        // the shaking began and waits for three ticks beyond that.
        auto seen = std::make_shared<int>(0);
        s.then([&] { return form.Tmr7.enabled(); }, 0, [&, seen] { *seen = game.count(Ev::Tmr7); });
        s.then([&, seen] { return game.count(Ev::Tmr7) >= *seen + shakes; }, 0, [&, over] { placePointer(over); });
        s.after(200, [&, where] { timed(form.Cmdstop, "deal" + where); });
        // The 600 ms leave time for the deal's repaint, whose callback would be lost if the title
        // layout were timed before it came.
        s.after(600, [&, over] { placePointer(over); });
        s.after(200, [&, where] { timed(form.Cmdquit, "title" + where); });
    }
    // Gives the last title layout time to be repainted before the loop ends.
    s.after(500, [] { QApplication::quit(); });
    game.start();

    writeSamples(samples, samplesPath);
    return s.stalled ? 1 : 0;
}

// Throws on an unknown argument or a missing value, and std::stoi throws on text that is not a
// number; main reports each of them and exits with 2. The two --child options are passed by the
// parent to its own copies.
Options parse(int argc, char* argv[], std::string& childMode, std::string& childPath)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + a);
            // Moves the loop's own index forward, so the value is not read again as an option.
            return argv[++i];
        };
        if (a == "--out")
            o.out = value();
        else if (a == "--sessions")
            o.sessions = std::stoi(value());
        else if (a == "--cycles")
            o.cycles = std::stoi(value());
        else if (a == "--full-clock")
            o.fullClock = true;
        else if (a == "--child-stages" || a == "--child-handlers") {
            childMode = a;
            childPath = value();
        } else
            throw std::runtime_error("unknown argument " + a + "; usage: zarvelle_event_bench [--out FILE] "
                                     "[--sessions N] [--cycles N] [--full-clock]");
    }
    return o;
}

// Runs one child of this program to its end; a fresh process for each, so every game starts from start-up.
int runChild(const std::string& self, const std::vector<std::string>& args)
{
    // The parent returns with the process id at once and does not wait, so several children can
    // run side by side; waitChild collects each of them.
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        // execv takes pointers to non-const characters, so the arguments are copied into strings
        // that live until the program image is replaced.
        std::vector<std::string> copy(args);
        argv.push_back(const_cast<char*>(self.c_str()));
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        // Reached only if execv failed. _exit keeps the child from running the parent's exit
        // handlers and flushing its inherited stdio buffers a second time.
        _exit(127);
    }
    return pid;
}

int waitChild(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and is reported as 128, so it counts as failed
    // like any other that does not return 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

} // namespace

int main(int argc, char* argv[])
{
    std::string childMode, childPath;
    Options options;
    try {
        options = parse(argc, argv, childMode, childPath);
        if (childMode == "--child-stages")
            return runStages(options, childPath);
        if (childMode == "--child-handlers")
            return runHandlers(options, childPath);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    const std::string self = "/proc/self/exe";
    char resolved[4096] = {};
    const ssize_t n = readlink(self.c_str(), resolved, sizeof resolved - 1);
    const std::string exe = n > 0 ? std::string(resolved, static_cast<size_t>(n)) : std::string(argv[0]);
    std::vector<std::string> common;
    if (options.fullClock)
        common.push_back("--full-clock");
    common.push_back("--cycles");
    common.push_back(std::to_string(options.cycles));

    std::cerr << "events: " << options.sessions << " games side by side, each in its own process and Xvfb ("
              << (options.fullClock ? "full 300 s clock" : "60 clock ticks") << ")\n";
    std::vector<pid_t> children;
    std::vector<std::string> parts;
    for (int i = 0; i < options.sessions; ++i) {
        parts.push_back(options.out + ".stages" + std::to_string(i));
        auto args = common;
        args.insert(args.end(), {"--child-stages", parts.back()});
        children.push_back(runChild(exe, args));
        usleep(200000);
    }
    int failed = 0;
    for (pid_t c : children)
        failed += waitChild(c) != 0;
    Samples stages;
    for (const auto& p : parts) {
        readSamples(p, stages);
        std::remove(p.c_str());
    }

    std::cerr << "events: " << options.cycles << " deals and title layouts, pointer outside and over the window by turns\n";
    const std::string handlerPart = options.out + ".handlers";
    {
        auto args = common;
        args.insert(args.end(), {"--child-handlers", handlerPart});
        failed += waitChild(runChild(exe, args)) != 0;
    }
    Samples handlers;
    readSamples(handlerPart, handlers);
    std::remove(handlerPart.c_str());

    std::cerr << "events: a week of idle title screen in virtual time\n";
    Samples week = simulateIdleWeek();

    const std::string where = "events";
    ResultTable table;
    table.add(where, "turn-down, Start click -> 112th tick of Tmr5", "ms", 2240.0, stages["turn_down"],
              Target::withinPercent(1), {}, "event time: exit of the Click handler to entry of the tick's handler");
    table.add(where, "turn-down, 1st -> 112th tick of Tmr5", "ms", 2220.0, stages["turn_down_111"],
              Target::withinPercent(1));
    table.add(where, "gathering, last tick of Tmr5 -> 112th of Tmr6", "ms", 1120.0, stages["gathering"],
              Target::withinPercent(1));
    table.add(where, "shaking, gathering's end -> 1st tick of Tmr7", "ms", 50.0, stages["shake_first"],
              Target::withinPercent(1));
    table.add(where, "shaking cycle, 8 ticks of Tmr7", "ms", 400.0, stages["shake_cycle"], Target::withinPercent(1),
              {}, "12 cycles a game");
    table.add(where, "blink, second card -> last step of Tmr4", "ms", 1700.0, stages["blink"],
              Target::withinPercent(1));
    table.add(where, "lone card, click -> 5th tick of Tmr3", "ms", 5000.0, stages["lone"], Target::withinPercent(1),
              {}, "Tmr3 off before the click");
    table.add(where, "miss, first card -> 2nd tick of Tmr3", "ms", 2000.0, stages["miss_first"],
              Target::withinPercent(1), {}, "Tmr3 off before the first card");
    table.add(where, "miss, second card -> turn-back", "ms", std::nullopt, stages["miss_second"],
              Target::between(1000, 2000), "1000 .. 2000 ms", "second card 0.3 s after the first");
    table.add(where, "60 clock ticks, deal -> 60th tick of Tmr2", "ms", 60000.0, stages["clock_60"],
              Target::withinPercent(1));
    if (options.fullClock)
        table.add(where, "300 clock ticks, deal -> 300th tick of Tmr2", "ms", 300000.0, stages["clock_300"],
                  Target::withinPercent(1));
    const std::string tickNote = "each tick to the next; the host wakes up in whole milliseconds, but every due time "
                                 "is one interval after the last one, so the stages above keep the mean";
    table.add(where, "Tmr5, each tick", "ms", 20.0, stages["period_tmr5"], Target::none(), {}, tickNote);
    table.add(where, "Tmr6, each tick", "ms", 10.0, stages["period_tmr6"], Target::none());
    table.add(where, "Tmr7, each tick", "ms", 50.0, stages["period_tmr7"], Target::none());
    table.add(where, "Tmr2, each tick", "ms", 1000.0, stages["period_tmr2"], Target::none());
    table.add(where, "Tmr4, switched on -> tick (hide steps)", "ms", 200.0, stages["period_tmr4"], Target::none(), {},
              "a blink switches Tmr4 and Tmr8 on from off eleven times");
    table.add(where, "Tmr8, switched on -> tick (show steps)", "ms", 100.0, stages["period_tmr8"], Target::none());
    table.add(where, "start-up: QApplication built", "ms", std::nullopt, stages["startup_app"], Target::none(), {},
              "inside a process like the game's, from before QApplication; connects to the X server");
    table.add(where, "start-up: FrmZV and QtHost built", "ms", std::nullopt, stages["startup_build"], Target::none());
    table.add(where, "start-up: Load and show", "ms", std::nullopt, stages["startup_show"], Target::none());
    table.add(where, "start-up: show -> first frame flushed", "ms", std::nullopt, stages["startup_frame"],
              Target::none(), {}, "to the end of the first paint of the cards and an X round trip after it");
    table.add(where, "start-up: QApplication -> first frame", "ms", std::nullopt, stages["startup_total"],
              Target::none(), {}, "the whole of start-up that runs inside main()");
    const std::string paintNote = "from entry of the handler through the next sync of the backing store and an X "
                                  "round trip after it";
    table.add(where, "deal handler (Cmdstop), pointer outside", "ms", std::nullopt, handlers["deal_outside"],
              Target::below(2));
    table.add(where, "deal handler (Cmdstop), pointer over window", "ms", std::nullopt, handlers["deal_over"],
              Target::below(2));
    table.add(where, "deal handler + repaint flushed, pointer outside", "ms", std::nullopt,
              handlers["deal_outside_paint"], Target::none(), {}, paintNote);
    table.add(where, "deal handler + repaint flushed, pointer over", "ms", std::nullopt, handlers["deal_over_paint"],
              Target::none());
    table.add(where, "deal repaint alone (sync + round trip), outside", "ms", std::nullopt,
              handlers["deal_outside_sync"], Target::none());
    table.add(where, "title layout handler (Cmdquit), pointer outside", "ms", std::nullopt,
              handlers["title_outside"], Target::none());
    table.add(where, "title layout handler (Cmdquit), pointer over window", "ms", std::nullopt,
              handlers["title_over"], Target::none());
    table.add(where, "title layout + repaint flushed, pointer outside", "ms", std::nullopt,
              handlers["title_outside_paint"], Target::none(), {}, paintNote);
    table.add(where, "title layout + repaint flushed, pointer over", "ms", std::nullopt,
              handlers["title_over_paint"], Target::none());
    table.add(where, "owed Tmr1 ticks: wait of an event", "ms", std::nullopt, stages["owed_wait"],
              Target::between(0, 1), "<= 1 ms",
              "every batch of owed ticks in the games above, idle title screen included: first to last tick");
    table.add(where, "owed Tmr1 ticks: ticks in a batch", "", std::nullopt, stages["owed_batch"], Target::none());
    table.add(where, "idle week (virtual clock): wait of each catch-up", "ms", std::nullopt, week["week_wait"],
              Target::between(0, 1), "<= 1 ms",
              "7 days of title screen; a catch-up every 1.05 s, Tmr1's real handler, each batch on the wall clock");
    table.add(where, "idle week (virtual clock): the click after it", "ms", std::nullopt, week["week_last"],
              Target::between(0, 1), "<= 1 ms");
    table.add(where, "idle week owed at once, without the catch-up", "ms", std::nullopt, week["week_at_once"],
              Target::none(), {}, "the same week's draws made in front of one click");
    try {
        table.write(options.out);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}
