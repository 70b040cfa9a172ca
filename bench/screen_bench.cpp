// Measures the unchanged program from outside, in private X servers: start-up, memory, CPU, and every stage as
// it shows on the screen, read back with XGetImage while XTest clicks.
#include "support/private_x_server.h"
#include "support/process_stats.h"
#include "support/results.h"
#include "support/x_screen.h"
#include "window_table.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zarvelle::bench;
using Samples = std::map<std::string, std::vector<double>>;

// The defaults suit a plain run, and only the program's path has none. parse() overwrites the
// fields, and after that they are only read, by all session threads at once and without a lock.
struct Options {
    std::string game;
    std::string out = "screen.tsv";
    int launches = 10;
    int sessions = 5;
    bool fullClock = false;
    // Held in milliseconds although the command line takes seconds: --cpu-window 10 is stored as
    // 10000.
    double cpuWindowMs = 10000;
    // Has no command-line switch. heldClicks() goes through ten hold lengths, so 4 gives 40 clicks
    // a session.
    int heldClicksPerHold = 4;
};

constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
constexpr uint32_t titleYellow = 0xFFFF00;
constexpr uint32_t startGreen = 0x00FF00;
// The pause comes on top of the time a grab takes, so the real interval between reads is longer.
// That is why the intervals are recorded and reported too.
constexpr double pollPauseMs = 0.5;
// Multiplies cpuWindowMs for the title screen only: the default 10 s becomes 30 s.
constexpr int titleCpuWindows = 3;
// The shaking moves a card out of the pile in steps of this many twips, at most five of them.
constexpr int shakeStep = 240;

// The window table holds twips, while XGetImage and XTest work in pixels, so each size and box is
// converted before it is used on the screen.
int clientWidth()
{
    return toolkit::twipsToPixels(zarvelle::windowRow().clientWidth);
}

int clientHeight()
{
    return toolkit::twipsToPixels(zarvelle::windowRow().clientHeight);
}

Box slotBox(int slot)
{
    const auto s = static_cast<int16_t>(slot);
    return pixelBox({zarvelle::slotLeft(s), zarvelle::slotTop(s), zarvelle::cardSize, zarvelle::cardSize});
}

Box boxOf(std::string_view control)
{
    return pixelBox(zarvelle::controlRow(control).rect);
}

// Halves are rounded down, so the point stays inside a box that is at least one pixel wide and
// high.
std::pair<int, int> centreOf(const Box& b)
{
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// A band through the middle of the title's letters, inside the client area.
Box titleBand()
{
    // A label that begins above the client area is clamped to its top edge first: y = -5 gives a
    // band from 8 to 42, not from 3.
    const Box b = boxOf("Lblotsikko");
    return {b.x, std::max(b.y, 0) + 8, b.w, 34};
}

// Plain button face left of the caption, inside the bevel.
Box startPatch()
{
    // Four pixels are left out at the left and top, and the height loses 8 to leave four at the
    // bottom too. waitFirstFrame() asks for green in the whole patch, so a single pixel of bevel
    // in it would make that wait time out.
    const Box b = boxOf("Cmdstart");
    return {b.x + 4, b.y + 4, 8, b.h - 8};
}

// A strip that only the card at the far end of the shaking's way covers: back 110 at five steps left of the
// pile, once a cycle. Nothing else is shown there during the shaking.
Box shakeProbe()
{
    // Five steps of 240 are 1200 twips left of the pile, and the strip is one step wide. A card at
    // four steps begins at 960 twips, just where the strip ends, so it does not cover it.
    const Box far = pixelBox({zarvelle::pileLeft - 5 * shakeStep, zarvelle::pileTop, shakeStep, zarvelle::cardSize});
    return {far.x, far.y + 16, far.w, 30};
}

// Turns an expired wait into an exception. Inside a session Session::run() catches it, so one
// stage that never shows ends that session and leaves the others running.
void require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error("timed out: " + what);
}

// Waits until the first frame of the title screen is on the screen; returns the time of the read that saw it.
std::optional<double> waitFirstFrame(XScreen& screen, double timeoutMs, std::vector<double>* pollIntervals)
{
    const double deadline = nowMs() + timeoutMs;
    // Negative means there is no earlier read yet, so the first pass records no interval.
    double last = -1;
    for (int i = 0;; ++i) {
        const Grab title = screen.grab(titleBand());
        const Grab start = screen.grab(startPatch());
        if (pollIntervals && last >= 0)
            pollIntervals->push_back(start.timeMs - last);
        last = start.timeMs;
        // Both parts must be drawn: some yellow in the title band and nothing but green in the
        // button patch. The time returned is that of the second grab, by which both had been read.
        if (title.any(titleYellow) && start.all(startGreen))
            return start.timeMs;
        // Checked only after the picture, so a frame that shows in the last, late read still
        // counts.
        if (start.timeMs > deadline)
            return std::nullopt;
        // Should the window not stand where centring puts it, find it once it is mapped.
        if (i % 200 == 199) {
            // Reached on passes 199, 399 and so on, which is at least 100 ms of pauses apart. The
            // search is therefore rare enough not to slow the polling much.
            if (auto at = screen.findWindow(clientWidth(), clientHeight()))
                screen.setOrigin(at->first, at->second);
        }
        sleepMs(pollPauseMs);
    }
}

double cpuPercent(const CpuTime& a, const CpuTime& b, double wallMs, bool sched)
{
    // Both figures are running totals in seconds, so the difference is the time used in the
    // window. For example, 0.05 s used in 10000 ms of wall time is 0.5 %. The sum covers all
    // threads, so it may pass 100.
    const double used = sched ? b.schedSeconds - a.schedSeconds : b.statSeconds - a.statSeconds;
    return used / (wallMs / 1000.0) * 100.0;
}

// Watches the seconds label of the clock on its own connection and notes when it appears and each change after.
class ClockWatcher {
public:
    // The display name is copied into the thread's closure, so the caller's string need not
    // outlive the constructor. `wanted` is the number of changes after which the thread ends by
    // itself.
    ClockWatcher(const std::string& display, int originX, int originY, size_t wanted)
        : m_wanted(wanted), m_thread([this, display, originX, originY] { run(display, originX, originY); })
    {
    }
    ~ClockWatcher()
    {
        // The thread sees the flag after at most one grab and a pause. The join must come before
        // the members go, and it also runs when an exception leaves play(), where destroying a
        // joinable std::thread would end the whole process.
        m_stop = true;
        m_thread.join();
    }

    // Gives the time of the read that saw the label, not the time at which the waiting thread woke
    // up, so a late wake-up does not distort the figure.
    std::optional<double> appeared(double timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs), [this] { return m_appear >= 0; });
        return m_appear >= 0 ? std::optional<double>(m_appear) : std::nullopt;
    }

    // May return fewer changes than wanted, on a time-out or when the watching thread ended early,
    // so the caller must check the size before indexing.
    std::vector<double> changes(double timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs),
                      [this] { return m_changes.size() >= m_wanted || m_failed; });
        return m_changes;
    }

    std::vector<double> pollIntervals()
    {
        std::lock_guard lock(m_mutex);
        return m_intervals;
    }

private:
    void run(const std::string& display, int originX, int originY)
    {
        try {
            // The connection is opened inside the thread and used by it alone, so polling the
            // clock does not interleave with the session's own grabs and clicks.
            XScreen screen(display);
            screen.setOrigin(originX, originY);
            const Box box = boxOf("Lbltime5");
            uint64_t previous = 0;
            double last = -1;
            while (!m_stop) {
                const Grab g = screen.grab(box);
                {
                    // Held only for the bookkeeping. The grab and the sleep stay outside, so
                    // appeared() and changes() are not kept waiting for the X server.
                    std::lock_guard lock(m_mutex);
                    // The cap bounds the memory of a long run. Later intervals are dropped, while
                    // the changes themselves are still recorded.
                    if (last >= 0 && m_intervals.size() < 100000)
                        m_intervals.push_back(g.timeMs - last);
                    last = g.timeMs;
                    // The first read that is not all black is the appearance. It sets the hash to
                    // compare with and is not counted as a change, so the n-th entry in m_changes
                    // is the n-th tick after the labels came up.
                    if (m_appear < 0) {
                        if (!g.allBlack()) {
                            m_appear = g.timeMs;
                            previous = g.hash();
                            m_cv.notify_all();
                        }
                    } else if (g.hash() != previous) {
                        previous = g.hash();
                        m_changes.push_back(g.timeMs);
                        if (m_changes.size() >= m_wanted) {
                            m_cv.notify_all();
                            // Leaves without setting m_failed, since the wanted count by itself
                            // satisfies the wait in changes().
                            return;
                        }
                    }
                }
                sleepMs(1.0);
            }
        } catch (const std::exception& e) {
            std::cerr << "clock watcher: " << e.what() << "\n";
        }
        // Reached after a stop request or an exception. The flag wakes changes() at once instead
        // of letting it sit out its time-out, which can be more than a minute.
        std::lock_guard lock(m_mutex);
        m_failed = true;
        m_cv.notify_all();
    }

    size_t m_wanted;
    // Atomic because the loop reads it without taking m_mutex.
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // Negative until the label has been seen; appeared() waits for it to reach zero or more.
    double m_appear = -1;
    bool m_failed = false;
    std::vector<double> m_changes;
    std::vector<double> m_intervals;
    // Must stay the last member. Members are built in the order of their declaration, and the
    // thread starts using the mutex, the flag and the vectors as soon as it is built.
    std::thread m_thread;
};

// One run of the program from start-up through the title screen, the start animation, the shaking and a game.
class Session {
public:
    // Keeps a reference to the options, so they must outlive the session; main() holds them until
    // it returns.
    Session(int id, const Options& options) : m_id(id), m_options(options) {}

    // Lets no std::exception out, since one that escaped a std::thread would end the process. The
    // program under test is stopped on both paths, after play() has already torn down its X
    // server.
    void run()
    {
        try {
            play();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (m_pid > 0)
            stopProcess(m_pid);
    }

    // Written by the session's own thread and read by main() after the join, so no lock is needed.
    // Samples taken before a failure stay here.
    Samples samples;
    std::string error;
    // Stays true when a session fails before it has compared the pictures, so such a session does
    // not make main() report missing artwork.
    bool artwork = true;

private:
    void add(const std::string& key, double value) { samples[key].push_back(value); }

    // Returns the first grab that satisfies `pred`, with its time, or nothing after the time-out.
    // The predicate is called exactly once for each grab, in order, so it may carry state from
    // read to read, as blink() and miss() do. Intervals are counted within one call only, so the
    // time between two waits never passes for a polling interval.
    template <class Pred>
    std::optional<Grab> waitFor(const Box& box, Pred pred, double timeoutMs)
    {
        const double deadline = nowMs() + timeoutMs;
        double last = -1;
        for (;;) {
            Grab g = m_screen->grab(box);
            if (last >= 0)
                m_pollIntervals.push_back(g.timeMs - last);
            last = g.timeMs;
            if (pred(g))
                return g;
            if (g.timeMs > deadline)
                return std::nullopt;
            sleepMs(pollPauseMs);
        }
    }

    void clickSlot(int slot) { clickAt(centreOf(slotBox(slot))); }
    void clickAt(std::pair<int, int> p) { m_screen->click(p.first, p.second); }

    // Sleeps between two readings and files the result twice, as key_stat and key_sched. Nothing
    // is grabbed or clicked on this thread meanwhile, so the program gets no work from it during
    // the window.
    double cpuWindow(const std::string& key, double ms)
    {
        const CpuTime a = cpuTimeOf(m_pid);
        const double t0 = nowMs();
        sleepMs(ms);
        const CpuTime b = cpuTimeOf(m_pid);
        const double wall = nowMs() - t0;
        add(key + "_stat", cpuPercent(a, b, wall, false));
        add(key + "_sched", cpuPercent(a, b, wall, true));
        return wall;
    }

    // Follows the program's own order of stages, each of which starts from the state the one
    // before left on the screen. Any stage that does not show throws, and the later ones are then
    // not measured.
    void play()
    {
        // Declared before the screen and the clock watcher, so it is destroyed after them and
        // their connections close while the server still runs.
        PrivateXServer x(screenWidth, screenHeight);
        XScreen screen(x.display());
        m_screen = &screen;
        // Assumes a centred window for the first reads. The position is looked up after the first
        // frame, because all later boxes and clicks depend on it.
        screen.setOrigin((screen.width() - clientWidth()) / 2, (screen.height() - clientHeight()) / 2);
        m_pid = spawn(m_options.game, {m_options.game}, environmentFor(x.display()));
        require(waitFirstFrame(screen, 20000, nullptr).has_value(), "first frame");
        if (auto at = screen.findWindow(clientWidth(), clientHeight()))
            screen.setOrigin(at->first, at->second);
        // Work that the program still does after its first frame would otherwise fall into the
        // idle CPU window.
        sleepMs(1000);

        // Taken before the start button is clicked. The turn-down is recognised later by these two
        // slots no longer matching their title pictures.
        const uint64_t title0 = screen.grab(slotBox(0)).hash();
        const uint64_t title111 = screen.grab(slotBox(111)).hash();
        // Pictures 0 and 2 carry different faces; without the artwork both are empty boxes.
        artwork = title0 != screen.grab(slotBox(2)).hash();

        // Longer than the other windows: the idle figure is a few hundredths of a percent, finer than a 10 s
        // window of /proc/<pid>/stat can tell.
        cpuWindow("cpu_title", titleCpuWindows * m_options.cpuWindowMs);

        // The start animation.
        clickAt(centreOf(boxOf("Cmdstart")));
        // Stays negative without artwork, where a back cannot be told from a title picture; the
        // samples that start from this moment are then left out.
        double back111Shown = -1;
        if (artwork) {
            auto g = waitFor(slotBox(0), [&](const Grab& s) { return s.hash() != title0; }, 3000);
            require(g.has_value(), "back 0 in slot 0");
            // This hash is what a face-down card looks like from here on. The waits in
            // turnCards(), lone() and miss() compare with it.
            m_back = g->hash();
            const double back0Shown = g->timeMs;
            g = waitFor(slotBox(111), [&](const Grab& s) { return s.hash() != title111; }, 4000);
            require(g.has_value(), "back 111 in slot 111");
            back111Shown = g->timeMs;
            add("turn_down", back111Shown - back0Shown);
            if (g->hash() != m_back)
                std::cerr << "session " << m_id << ": back 111 does not look like back 0\n";
        }
        // An all-black slot is an empty one. Slot 111 empties first and slot 0 last, so the waits
        // must come in this order, and this part works without the artwork.
        auto g = waitFor(slotBox(111), [](const Grab& s) { return s.allBlack(); }, 6000);
        require(g.has_value(), "back 111 leaving its slot");
        const double left111 = g->timeMs;
        g = waitFor(slotBox(0), [](const Grab& s) { return s.allBlack(); }, 3000);
        require(g.has_value(), "back 0 leaving its slot");
        const double left0 = g->timeMs;
        add("gathering_111", left0 - left111);
        if (back111Shown >= 0)
            add("gathering", left0 - back111Shown);

        // The shaking: the far strip shows a card once a cycle.
        {
            // Read by hand and not through cpuWindow(), because the strip has to be polled during
            // the same window.
            const CpuTime a = cpuTimeOf(m_pid);
            const double t0 = nowMs();
            std::vector<double> seen;
            bool shown = false;
            double last = -1;
            while (nowMs() - t0 < m_options.cpuWindowMs) {
                const Grab s = screen.grab(shakeProbe());
                if (last >= 0)
                    m_pollIntervals.push_back(s.timeMs - last);
                last = s.timeMs;
                // Only the step from black to not black counts, so a card that stays for several
                // reads gives one entry.
                const bool now = !s.allBlack();
                if (now && !shown)
                    seen.push_back(s.timeMs);
                shown = now;
                sleepMs(pollPauseMs);
            }
            const CpuTime b = cpuTimeOf(m_pid);
            const double wall = nowMs() - t0;
            add("cpu_shaking_stat", cpuPercent(a, b, wall, false));
            add("cpu_shaking_sched", cpuPercent(a, b, wall, true));
            // Neighbouring appearances are subtracted, so n of them give n - 1 cycles, and none or
            // one gives no sample. At 400 ms a cycle, a 10 s window holds about 25.
            for (size_t i = 1; i < seen.size(); ++i)
                add("shake_cycle", seen[i] - seen[i - 1]);
        }
        // Has to run before Cmdstop is clicked, while the pile is still shaking.
        heldClicks();

        // The deal, and a game.
        const size_t ticks = m_options.fullClock ? 300 : 60;
        // Started before the click that deals the cards, so that it is already polling when the
        // label appears.
        ClockWatcher clock(x.display(), screen.originX(), screen.originY(), ticks);
        clickAt(centreOf(boxOf("Cmdstop")));
        const auto dealt = clock.appeared(3000);
        require(dealt.has_value(), "the clock labels after the deal");
        sleepMs(500);
        cpuWindow("cpu_game", m_options.cpuWindowMs);
        // The limit is one minute after the deal, not after the CPU window. The clock is watched
        // on its own thread meanwhile, so its ticks are timed while cards are being turned.
        if (artwork)
            turnCards(*dealt + 60000.0);

        // The time-out runs from this call and not from the deal: 70 s for 60 ticks, 310 s for
        // 300. Ticks already recorded count at once.
        const auto changes = clock.changes(static_cast<double>(ticks) * 1000.0 + 10000.0);
        for (double t : clock.pollIntervals())
            add("poll_clock", t);
        require(changes.size() >= ticks, "clock ticks");
        // The first tick, from the appearance to the first change, is not among these; 60 changes
        // give 59 samples.
        for (size_t i = 1; i < changes.size(); ++i)
            add("clock_tick", changes[i] - changes[i - 1]);
        // Index 59 is the 60th change. It exists because at least 60 ticks are asked for and the
        // size was checked above.
        add("clock_60", changes[59] - *dealt);
        if (m_options.fullClock)
            add("clock_300", changes[299] - *dealt);
        // From KiB to millions of bytes: 40000 KiB is 40.96 MB. The process must still be running
        // here, which is why run() stops it only afterwards.
        add("rss_peak", static_cast<double>(peakRssKiB(m_pid)) * 1024.0 / 1e6);
        for (double t : m_pollIntervals)
            add("poll", t);
    }

    // Lone cards, blinks and misses, until `until`; the faces are first learnt by turning each card and
    // turning it back at once with a click on its face.
    void turnCards(double until)
    {
        const int first = 0;
        // Not timed: the held clicks on the pile left Tmr3 running (only a found pair or Quit stops it), so this
        // card's turn-back keeps their rhythm. The lone cards after a blink are timed.
        lone(first, false);

        // Indexed by slot. blink() and miss() use it to recognise one particular face, not merely
        // something other than a back.
        std::vector<uint64_t> faces(zarvelle::cardCount);
        for (int s = 0; s < zarvelle::cardCount; ++s) {
            // Taken before the click is sent, so the figure contains the sending, the program's
            // handling, the drawing and the polling delay.
            const double clicked = nowMs();
            clickSlot(s);
            auto g = waitFor(slotBox(s), [&](const Grab& b) { return b.hash() != m_back; }, 1000);
            require(g.has_value(), "face of slot " + std::to_string(s));
            add("click_to_face", g->timeMs - clicked);
            faces[static_cast<size_t>(s)] = g->hash();
            // The card must be seen face down before the next one is clicked. With two faces up,
            // the program would treat them as a pair or a miss and the learning would go wrong.
            clickSlot(s);
            require(waitFor(slotBox(s), [&](const Grab& b) { return b.hash() == m_back; }, 1000).has_value(),
                    "back of slot " + std::to_string(s));
        }
        std::map<uint64_t, std::vector<int>> byFace;
        for (int s = 0; s < zarvelle::cardCount; ++s)
            byFace[faces[static_cast<size_t>(s)]].push_back(s);
        std::vector<std::pair<int, int>> pairs;
        // Only faces seen in exactly two slots are used. Four slots that looked alike would give
        // no pair at all, and the check below then reports the shortfall.
        for (const auto& [face, slots] : byFace)
            if (slots.size() == 2)
                pairs.emplace_back(slots[0], slots[1]);
        if (pairs.size() != static_cast<size_t>(zarvelle::cardCount / 2))
            std::cerr << "session " << m_id << ": found " << pairs.size() << " pairs by their pictures\n";

        // A found pair switches the turn-back timer off, so the lone card and the miss after a blink each start
        // it afresh: 5 s and 2 s from the first card.
        enum class Step { Blink, Miss, Lone };
        const Step steps[] = {Step::Blink, Step::Miss, Step::Blink, Step::Lone};
        for (size_t i = 0;; ++i) {
            const Step step = steps[i % 4];
            // Time a step may take, above its nominal length: 7000 for the 5000 ms of a lone card,
            // 3500 for the 2000 ms of a miss, 3000 for the 1700 ms of a blink. A step that might
            // not end before `until` is not begun.
            const double needs = step == Step::Lone ? 7000 : step == Step::Miss ? 3500 : 3000;
            // The miss and the lone card use the front pairs and the blink removes the last one,
            // so with three or more left the entries used below exist.
            if (nowMs() + needs > until || pairs.size() < 3)
                break;
            if (step == Step::Blink) {
                // Copies the two slots, so they stay valid after pop_back().
                const auto [p, q] = pairs.back();
                pairs.pop_back();
                blink(p, q, faces);
            } else if (step == Step::Miss) {
                // One card from each of two pairs, so the faces differ. Both turn back and remain
                // in play, which is why nothing is removed from the list.
                miss(pairs[0].first, pairs[1].first, faces);
            } else {
                lone(pairs[0].second);
            }
        }
    }

    // Clicks held as long as people hold them, at random points of the shaking pile: each must turn a card, and
    // the only cards on top there are backs 110 and 111. Each is turned back at once by a click on its face.
    void heldClicks()
    {
        // Seeded from the session number, so each session clicks at different points but repeats
        // them from run to run.
        std::mt19937 rng(static_cast<unsigned>(m_id) + 1);
        const Box pile = pixelBox({zarvelle::pileLeft, zarvelle::pileTop, zarvelle::cardSize, zarvelle::cardSize});
        // Both ends of uniform_int_distribution are included, hence the - 1 that keeps the last
        // column and row inside the card.
        std::uniform_int_distribution<int> across(pile.x, pile.x + pile.w - 1);
        std::uniform_int_distribution<int> down(pile.y, pile.y + pile.h - 1);
        int tried = 0, taken = 0;
        for (int hold = 30; hold <= 300; hold += 30) {
            for (int k = 0; k < m_options.heldClicksPerHold; ++k) {
                m_screen->press(across(rng), down(rng));
                sleepMs(hold);
                m_screen->release();
                ++tried;
                // A taken click is recognised by a card showing in slot 110 or 111, which are
                // black otherwise at this stage. The search begins after the release and lasts 500
                // ms.
                std::optional<int> turned;
                const double deadline = nowMs() + 500;
                while (!turned && nowMs() < deadline) {
                    for (int slot : {110, 111})
                        if (!m_screen->grab(slotBox(slot)).allBlack())
                            turned = slot;
                    sleepMs(pollPauseMs);
                }
                // Counted as tried but not as taken; no card came up, so there is none to turn
                // back.
                if (!turned)
                    continue;
                ++taken;
                // The slot must be black again before the next press, or the card left there would
                // count as a hit for that one too.
                clickSlot(*turned);
                require(waitFor(slotBox(*turned), [](const Grab& g) { return g.allBlack(); }, 1000).has_value(),
                        "a card turned on the pile turning back");
            }
        }
        add("held_tried", tried);
        add("held_taken", taken);
        // The max avoids a division by zero when no click was made. With 39 of 40 taken the value
        // is 97.5.
        add("held_taken_pct", 100.0 * taken / std::max(tried, 1));
    }

    // Timed between two reads of the screen, face seen to back seen, so the click's own delay is
    // not in it. The 8000 ms limit leaves room above the nominal 5000.
    void lone(int slot, bool timed = true)
    {
        clickSlot(slot);
        auto g = waitFor(slotBox(slot), [&](const Grab& b) { return b.hash() != m_back; }, 1000);
        require(g.has_value(), "lone card face up");
        const double up = g->timeMs;
        g = waitFor(slotBox(slot), [&](const Grab& b) { return b.hash() == m_back; }, 8000);
        require(g.has_value(), "lone card face down");
        if (timed)
            add("lone", g->timeMs - up);
    }

    // The first card must be seen face up before the second is clicked, and the time starts with
    // the second face. Both slots are empty afterwards, so the caller takes the pair off its list
    // beforehand.
    void blink(int p, int q, const std::vector<uint64_t>& faces)
    {
        clickSlot(p);
        require(waitFor(slotBox(p), [&](const Grab& b) { return b.hash() == faces[static_cast<size_t>(p)]; }, 1000)
                    .has_value(),
                "first card of a pair");
        clickSlot(q);
        auto g = waitFor(slotBox(q), [&](const Grab& b) { return b.hash() == faces[static_cast<size_t>(q)]; }, 1000);
        require(g.has_value(), "second card of a pair");
        const double start = g->timeMs;
        // Six hides: five gaps of the blink and the last one, after which the slot stays empty.
        int hides = 0;
        // Remembers the previous read, so that one hide seen in several reads is counted once. A
        // hide must last longer than a polling interval to be noticed at all.
        bool hidden = false;
        g = waitFor(
            slotBox(q),
            [&](const Grab& b) {
                const bool black = b.allBlack();
                if (black && !hidden)
                    ++hides;
                hidden = black;
                return hides == 6;
            },
            4000);
        require(g.has_value(), "end of the blink");
        add("blink", g->timeMs - start);
    }

    void miss(int a, int b, const std::vector<uint64_t>& faces)
    {
        clickSlot(a);
        auto g = waitFor(slotBox(a), [&](const Grab& s) { return s.hash() == faces[static_cast<size_t>(a)]; }, 1000);
        require(g.has_value(), "first card of a miss");
        const double firstUp = g->timeMs;
        // Puts the second card about 0.3 s after the first, so of the 2000 ms that run from the
        // first card about 1700 remain for the second.
        sleepMs(300);
        clickSlot(b);
        g = waitFor(slotBox(b), [&](const Grab& s) { return s.hash() == faces[static_cast<size_t>(b)]; }, 1000);
        require(g.has_value(), "second card of a miss");
        const double secondUp = g->timeMs;
        bool firstDown = false;
        g = waitFor(
            slotBox(b),
            [&](const Grab& s) {
                // Both turn face down in one tick; look at the first card too, between reads of the second.
                if (!firstDown)
                    firstDown = m_screen->grab(slotBox(a)).hash() == m_back;
                // `s` was read before the first card was looked at. If the tick falls between
                // those two reads, `s` still shows the face and the next read of the second slot
                // ends the wait.
                return firstDown && s.hash() == m_back;
            },
            3000);
        require(g.has_value(), "miss turned face down");
        // Both figures end at the same read and differ only in the face they start from.
        add("miss_second", g->timeMs - secondUp);
        add("miss_first", g->timeMs - firstUp);
    }

    int m_id;
    const Options& m_options;
    // Points at a local of play(), so it may be used only while play() runs.
    XScreen* m_screen = nullptr;
    // Negative until the program has been spawned, which tells run() whether there is a process to
    // stop.
    pid_t m_pid = -1;
    uint64_t m_back = 0;
    // Filled by waitFor() and by the shaking loop, and copied into the samples only at the end of
    // a complete session.
    std::vector<double> m_pollIntervals;
};

// Launches one after the other, each ended once its first frame is seen.
void measureStartUp(const Options& options, Samples& samples)
{
    // One X server serves all launches, so its own start-up is not part of any sample.
    PrivateXServer x(screenWidth, screenHeight);
    XScreen screen(x.display());
    screen.setOrigin((screen.width() - clientWidth()) / 2, (screen.height() - clientHeight()) / 2);
    for (int i = 0; i < options.launches; ++i) {
        const double t0 = nowMs();
        const pid_t pid = spawn(options.game, {options.game}, environmentFor(x.display()));
        const auto seen = waitFirstFrame(screen, 20000, &samples["poll_start"]);
        if (seen) {
            samples["first_frame"].push_back(*seen - t0);
            // Read before stopProcess(), because the figures under /proc go away with the process.
            samples["rss_first_frame"].push_back(static_cast<double>(peakRssKiB(pid)) * 1024.0 / 1e6);
        } else {
            // A launch without a first frame adds no time; it is reported here and does not change
            // the exit status.
            std::cerr << "launch " << i << ": no first frame within 20 s\n";
        }
        sleepMs(300);
        stopProcess(pid);
        // The old window has to be off the screen before the next launch, or its picture would be
        // taken for the new first frame.
        sleepMs(200);
    }
}

Options parse(int argc, char* argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. An option at
        // the very end of the line throws instead of reading past argv.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + a);
            return argv[++i];
        };
        // std::stoi and std::stod throw on text that is no number, and main() reports that like
        // any other bad argument.
        if (a == "--game")
            o.game = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--launches")
            o.launches = std::stoi(value());
        else if (a == "--sessions")
            o.sessions = std::stoi(value());
        else if (a == "--cpu-window")
            o.cpuWindowMs = std::stod(value()) * 1000.0;
        else if (a == "--full-clock")
            o.fullClock = true;
        else
            throw std::runtime_error("unknown argument " + a);
    }
    if (o.game.empty())
        throw std::runtime_error("usage: zarvelle_screen_bench --game PATH [--out FILE] [--launches N] "
                                 "[--sessions N] [--cpu-window SECONDS] [--full-clock]");
    return o;
}

} // namespace

int main(int argc, char* argv[])
{
    // Xlib is used from several threads at once, by the sessions and their clock watchers, so this
    // call has to come before any other Xlib call.
    XInitThreads();
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        // Status 2 means bad arguments; 1 means a failed session or an unwritten result file.
        return 2;
    }

    Samples all;
    // Other work on the machine shows in the start-up figure more than anywhere else.
    std::string loadAverage;
    {
        std::ifstream in("/proc/loadavg");
        std::string one, five, fifteen;
        in >> one >> five >> fifteen;
        // Read before the launches, so it shows the load from other work and not from this
        // benchmark. The strings stay empty if the file cannot be read.
        loadAverage = one + " " + five + " " + fifteen;
    }
    std::cerr << "screen: " << options.launches << " launches to the first frame, one after the other\n";
    try {
        measureStartUp(options, all);
    } catch (const std::exception& e) {
        // The sessions still run after this, and the launches measured so far stay in `all`.
        std::cerr << "start-up: " << e.what() << "\n";
    }

    std::cerr << "screen: " << options.sessions << " sessions side by side, each in its own Xvfb ("
              << (options.fullClock ? "full 300 s clock" : "60 clock ticks") << ")\n";
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < options.sessions; ++i)
        sessions.push_back(std::make_unique<Session>(i, options));
    {
        std::vector<std::thread> threads;
        for (auto& s : sessions) {
            // The closure refers to the element in `sessions`, so that vector must not change
            // until the threads are joined.
            threads.emplace_back([&s] { s->run(); });
            sleepMs(200);  // staggered, so that the start-ups do not all meet
        }
        for (auto& t : threads)
            t.join();
    }
    bool artwork = true;
    int failed = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        if (!sessions[i]->error.empty()) {
            std::cerr << "session " << i << " failed: " << sessions[i]->error << "\n";
            ++failed;
        }
        // One session without artwork is enough to mark the affected rows. Failed sessions are
        // merged as well, so the stages they completed still count.
        artwork = artwork && sessions[i]->artwork;
        for (const auto& [key, values] : sessions[i]->samples)
            all[key].insert(all[key].end(), values.begin(), values.end());
    }
    if (!artwork)
        std::cerr << "screen: the artwork is missing, so faces and backs look alike: the turn-down, lone card, "
                     "blink and miss cannot be seen\n";

    const std::string where = "screen";
    const std::string perSession = std::to_string(options.sessions) + " sessions side by side";
    const std::string noArt = artwork ? "" : "; artwork missing, faces look like backs";
    ResultTable table;
    table.add(where, "start to first frame", "ms", std::nullopt, all["first_frame"], Target::below(120), {},
              std::to_string(options.launches) +
                  " launches one after the other; from just before posix_spawn to the read that first shows the "
                  "title's yellow and the Start button's green; load average then: " + loadAverage);
    table.add(where, "peak RSS at first frame", "MB", std::nullopt, all["rss_first_frame"], Target::none(), {},
              "VmHWM, 1 MB = 10^6 bytes");
    table.add(where, "peak RSS after a session", "MB", std::nullopt, all["rss_peak"], Target::below(45), {},
              "VmHWM after title, start animation, shaking and a game of 60 s with turns, blinks and misses");
    const double window = options.cpuWindowMs / 1000.0;
    const auto statNote = [](double seconds) {
        // The note states how fine the figure can be. With ticks of 10 ms over 30 s, one tick is
        // 0.01 / 30 * 100, printed as 0.033 %.
        char note[160];
        std::snprintf(note, sizeof note,
                      "of one core; utime+stime from /proc/<pid>/stat over %g s, in ticks of %g ms = %.2g %%", seconds,
                      statTickSeconds() * 1000.0, statTickSeconds() / seconds * 100.0);
        return std::string(note);
    };
    table.add(where, "CPU, idle title screen", "%", std::nullopt, all["cpu_title_stat"], Target::below(0.05), {},
              statNote(titleCpuWindows * window));
    table.add(where, "CPU, idle title screen (schedstat)", "%", std::nullopt, all["cpu_title_sched"],
              Target::below(0.05), {}, "time on CPU of all threads from /proc/<pid>/task/*/schedstat, in ns");
    table.add(where, "CPU, shaking", "%", std::nullopt, all["cpu_shaking_stat"], Target::none(), {}, statNote(window));
    table.add(where, "CPU, shaking (schedstat)", "%", std::nullopt, all["cpu_shaking_sched"], Target::none());
    table.add(where, "CPU, game with nothing clicked", "%", std::nullopt, all["cpu_game_stat"], Target::none());
    table.add(where, "CPU, game with nothing clicked (schedstat)", "%", std::nullopt, all["cpu_game_sched"],
              Target::none());
    // Counts were stored as doubles, one for each session that got that far; lround drops the
    // decimals. A key without samples gives 0.
    const auto sum = [&all](const std::string& key) {
        double total = 0;
        for (double v : all[key])
            total += v;
        return std::to_string(std::lround(total));
    };
    // Both bounds are 100, so a single missed click in a session falls short of the target.
    table.add(where, "held clicks on the shaking pile: taken", "%", std::nullopt, all["held_taken_pct"],
              Target::between(100, 100), "all",
              sum("held_taken") + " of " + sum("held_tried") +
                  " in all; XTest press, held 30, 60 .. 300 ms, release, at random points of the pile; "
                  "a click is taken when back 110 or 111 turns face up");
    // 2220 ms over 111 intervals is 20 ms each. The first back comes with the first tick, so 112
    // cards span only 111 intervals.
    table.add(where, "turn-down, back 0 shown -> back 111 shown", "ms", 2220.0, all["turn_down"],
              Target::withinPercent(1), {}, "111 intervals of Tmr5 (its 1st to its 112th tick)" + noArt);
    // One tick longer than the next row, because it starts at the last back shown and not at the
    // first card gone: 112 ticks of 10 ms against 111.
    table.add(where, "gathering, back 111 shown -> back 0 off slot 0", "ms", 1120.0, all["gathering"],
              Target::withinPercent(1), {}, "last tick of Tmr5 to the 112th tick of Tmr6" + noArt);
    table.add(where, "gathering, back 111 off -> back 0 off", "ms", 1110.0, all["gathering_111"],
              Target::withinPercent(1), {}, "111 intervals of Tmr6");
    // 400 ms over 8 ticks is 50 ms a tick.
    table.add(where, "shaking cycle", "ms", 400.0, all["shake_cycle"], Target::withinPercent(1), {},
              "8 ticks of Tmr7: between appearances of back 110 at its far left, every cycle of the shaking");
    table.add(where, "blink, second face shown -> pair gone", "ms", 1700.0, all["blink"], Target::withinPercent(1),
              {}, "6 ticks of Tmr4 and 5 of Tmr8; the slot's sixth turn to black" + noArt);
    table.add(where, "lone card, face shown -> back shown", "ms", 5000.0, all["lone"], Target::withinPercent(1), {},
              "5 ticks of Tmr3, switched on from off by the card" + noArt);
    table.add(where, "miss, first face shown -> both backs", "ms", 2000.0, all["miss_first"],
              Target::withinPercent(1), {}, "2 ticks of Tmr3, switched on from off by the first card" + noArt);
    // About 1700 ms is expected, 2000 less the 0.3 s pause; the wide range allows for the second
    // card's own delay.
    table.add(where, "miss, second face shown -> both backs", "ms", std::nullopt, all["miss_second"],
              Target::between(1000, 2000), "1000 .. 2000 ms", "second card 0.3 s after the first" + noArt);
    table.add(where, "clock, one tick", "ms", 1000.0, all["clock_tick"], Target::withinPercent(1), {},
              "between changes of the seconds label");
    table.add(where, "60 clock ticks, deal -> 60th tick", "ms", 60000.0, all["clock_60"], Target::withinPercent(1),
              {}, "clock labels shown to the 60th change of the seconds label");
    // Without --full-clock the watcher stops at 60 changes and there is no sample for this row, so
    // it is left out.
    if (options.fullClock)
        table.add(where, "300 clock ticks, deal -> time-out", "ms", 300000.0, all["clock_300"],
                  Target::withinPercent(1), {}, "clock labels shown to the 300th change of the seconds label");
    table.add(where, "click on a back -> its face on screen", "ms", std::nullopt, all["click_to_face"],
              Target::none(), {}, "XTest press and release sent to the face read back, for every card of a game");
    std::vector<double> polls = all["poll"];
    table.add(where, "screen polling interval, one region", "ms", std::nullopt, polls, Target::none(), {},
              "time between two reads of the region watched; a change is seen up to this late");
    table.add(where, "screen polling interval, clock label", "ms", std::nullopt, all["poll_clock"], Target::none());
    table.add(where, "screen polling interval, first frame", "ms", std::nullopt, all["poll_start"], Target::none());
    try {
        table.write(options.out);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        // An unwritten table gives status 1 even if all sessions succeeded.
        return 1;
    }
    return failed ? 1 : 0;
}
