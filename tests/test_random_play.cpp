// Long runs of random play through every stage, with the game's invariants checked after every event.
//
// ZARVELLE_RANDOM_SEED picks the seed of the exploring run (a fresh one is drawn and printed otherwise) and
// ZARVELLE_RANDOM_EVENTS its length (a million for a long sanitizer run); the fixed cases below keep theirs.
#include "play_helpers.h"

#include "toolkit/controls.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <ostream>
#include <string>

namespace zarvelle {
namespace {

using testing::Game;
using testing::slotOfPicture;
using toolkit::numberText;

constexpr int64_t defaultEvents = 100000;
constexpr int clientWidth = 905;
constexpr int clientHeight = 641;

int64_t eventsFromEnvironment()
{
    const char* text = std::getenv("ZARVELLE_RANDOM_EVENTS");
    return text ? std::strtoll(text, nullptr, 10) : defaultEvents;
}

bool in(int value, int low, int high)
{
    return value >= low && value <= high;
}

// How far the run got, so that a run that never reaches a stage shows in its output.
struct Reached {
    int64_t events = 0, hours = 0, deals = 0, pairs = 0, pairsOutsideAGame = 0, clears = 0, timeOuts = 0, quits = 0,
            newGames = 0;
};

class RandomPlayer {
public:
    explicit RandomPlayer(uint64_t seed) : m_choose(seed) {}

    // Plays events random events; returns the first broken invariant, or an empty string.
    std::string play(int64_t events)
    {
        std::string broken;
        m_watched = watch();
        m_game.host.setAfterEvent([this, &broken] {
            if (broken.empty())
                broken = check();
        });
        for (m_event = 0; m_event < events && broken.empty(); ++m_event)
            step();
        m_reached.events = m_event;
        m_reached.hours = m_game.host.now() / (60 * 60 * 1000);
        m_game.host.setAfterEvent({});
        if (!broken.empty())
            broken += " at event " + std::to_string(m_event - 1) + " (" + std::to_string(m_game.host.now()) +
                      " ms); last events:" + history();
        return broken;
    }

    const Reached& reached() const { return m_reached; }

private:
    FrmZV& f() { return m_game.form; }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_choose); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_choose); }

    void note(std::string what)
    {
        m_history.push_back(std::to_string(m_game.host.now()) + ": " + std::move(what));
        if (m_history.size() > 16)
            m_history.pop_front();
    }

    std::string history() const
    {
        std::string out;
        for (const std::string& h : m_history)
            out += "\n  " + h;
        return out;
    }

    // A point inside the control, where a player would aim at it.
    void clickInside(toolkit::Control& c)
    {
        const toolkit::Rect r = toolkit::twipsToPixels(c.rect());
        const int x = r.left + pick(r.width);
        const int y = r.top + pick(r.height);
        note("click at " + std::to_string(x) + "," + std::to_string(y) + " aimed at " + std::string(c.name()) + " " +
             std::to_string(c.index()));
        m_game.host.clickAt(x, y);
    }

    template <typename Test>
    toolkit::PictureBox* anyBox(ControlArray& boxes, Test test)
    {
        std::array<int16_t, cardCount> found{};
        int n = 0;
        for (int16_t s = 0; s < cardCount; ++s)
            if (test(boxes[s]))
                found[static_cast<size_t>(n++)] = s;
        return n == 0 ? nullptr : &boxes[found[static_cast<size_t>(pick(n))]];
    }

    toolkit::PictureBox* anyShownBack()
    {
        return anyBox(f().Piccardtausta, [](const toolkit::PictureBox& b) { return b.visible(); });
    }

    void step()
    {
        const Seen before = seen();
        act();
        tally(before, seen());
    }

    void act()
    {
        // A sharp player goes straight for the first card's partner most of the time and never quits.
        if (m_sharp && f().facesup == 1 && dealtYet() && chance(0.85)) {
            const int16_t partner = slotOfPicture(f(), f().slotpicture[static_cast<size_t>(f().firstcard)] ^ 1);
            if (f().Piccardtausta[partner].visible())
                return clickInside(f().Piccardtausta[partner]);
        }
        const int roll = pick(1000);
        if (roll < 300) {
            if (toolkit::PictureBox* back = anyShownBack())
                return clickInside(*back);
        } else if (roll < 420) {
            // A player who remembers where the first card's partner lies.
            if (f().facesup == 1 && dealtYet()) {
                const int16_t partner = slotOfPicture(f(), f().slotpicture[static_cast<size_t>(f().firstcard)] ^ 1);
                if (f().Piccardtausta[partner].visible())
                    return clickInside(f().Piccardtausta[partner]);
            }
        } else if (roll < 460) {
            if (toolkit::PictureBox* face =
                    anyBox(f().Piccardkuva, [](const toolkit::PictureBox& b) { return b.visible(); }))
                return clickInside(*face);
        } else if (roll < 540) {
            toolkit::Button* const buttons[] = {&f().Cmdstart, &f().Cmdstop, &f().Cmdnew};
            toolkit::Button& b = *buttons[pick(3)];
            if (b.visible())
                return press(b);
        } else if (roll < 542) {
            if (f().Cmdquit.visible() && !m_sharp)
                return press(f().Cmdquit);
        } else if (roll < 590) {
            const int x = pick(clientWidth + 10) - 5;
            const int y = pick(clientHeight + 10) - 5;
            note("click at " + std::to_string(x) + "," + std::to_string(y));
            m_game.host.clickAt(x, y);
            return;
        } else if (roll < 620) {
            const auto stacking = f().stacking();
            toolkit::Control& c = *stacking[static_cast<size_t>(pick(static_cast<int>(stacking.size())))];
            note("click on " + std::string(c.name()) + " " + std::to_string(c.index()));
            m_game.host.click(c);
            return;
        } else if (roll < 650) {
            // Mostly the accelerators of the buttons that move the game on; "&Quit" seldom, so games get played.
            static const char keys[] = "SSSNNNsnQABXZ1 ";
            const char key = keys[pick(static_cast<int>(sizeof keys - 1))];
            if (key != 'Q' || (!m_sharp && chance(0.1))) {
                note(std::string("key ") + key);
                m_game.host.pressKey(key);
                return;
            }
        } else if (roll < 700) {
            // Right onto a tick of a running timer, so that the next click lands on the boundary.
            toolkit::Timer* const timers[] = {&f().Tmr2, &f().Tmr3, &f().Tmr4, &f().Tmr5,
                                              &f().Tmr6, &f().Tmr7, &f().Tmr8};
            toolkit::Timer& t = *timers[pick(7)];
            if (t.enabled()) {
                note("on to the next tick of " + std::string(t.name()));
                m_game.host.advanceToNextTick(t);
                return;
            }
        }
        wait();
    }

    void press(toolkit::Button& b)
    {
        if (chance(0.5)) {
            note("key for " + std::string(b.name()));
            m_game.host.pressKey(b.accelerator());
        } else {
            clickInside(b);
        }
    }

    void wait()
    {
        const int kind = pick(100);
        int64_t ms = 0;
        if (kind < 45)
            ms = 1 + pick(60);
        else if (kind < 80)
            ms = 60 + pick(940);
        else if (kind < 97)
            ms = 1000 + pick(2000);
        else
            ms = 3000 + pick(17000);
        note("wait " + std::to_string(ms) + " ms");
        m_game.host.advance(ms);
    }

    // What the tally of stages reached looks at, before and after each event.
    struct Seen {
        bool stop, quit, newGame, clock;
        int pairs;
    };
    Seen seen() { return {f().Cmdstop.visible(), f().Cmdquit.visible(), f().Cmdnew.visible(), f().Tmr2.enabled(), f().paircount}; }

    void tally(const Seen& before, const Seen& after)
    {
        if (before.stop && !after.stop) {
            ++m_reached.deals;
            m_sharp = chance(0.4);
        }
        if (after.pairs > before.pairs) {
            m_reached.pairs += after.pairs - before.pairs;
            if (!after.clock)
                m_reached.pairsOutsideAGame += after.pairs - before.pairs;
        }
        if (!before.newGame && after.newGame)
            ++(f().Lbltimesup.visible() ? m_reached.timeOuts : m_reached.clears);
        else if (before.quit && !after.quit && !after.clock)
            ++m_reached.quits;
        if (before.newGame && !after.newGame)
            ++m_reached.newGames;
    }

    bool dealtYet() const { return m_game.form.slottaken[0] == 1; }

    // Every member in its range, and what must hold between any two events.
    std::string check()
    {
        const FrmZV& g = m_game.form;
        // Each call follows one delivered event: within a wait, a new tick of Tmr1 means that was the event.
        const int64_t ticks1 = m_game.host.tickCount(g.Tmr1);
        const bool onlyStirred = m_lastEvent == m_event && ticks1 == m_lastTmr1Ticks + 1;
        m_lastTmr1Ticks = ticks1;
        m_lastEvent = m_event;

        if (!in(g.facesup, 0, 2))
            return "facesup " + std::to_string(g.facesup);
        if (!in(g.waitcount, 0, 5))
            return "waitcount " + std::to_string(g.waitcount);
        if (!in(g.blinkstep, 0, 11))
            return "blinkstep " + std::to_string(g.blinkstep);
        if (!in(g.minutesleft, 0, 5) || !in(g.secondsleft, 0, 59) || 60 * g.minutesleft + g.secondsleft > 300)
            return "clock " + std::to_string(g.minutesleft) + ":" + std::to_string(g.secondsleft);
        if (!in(g.firstcard, 0, 111) || !in(g.secondcard, 0, 111))
            return "cards " + std::to_string(g.firstcard) + ", " + std::to_string(g.secondcard);
        if (!in(g.animstep, 0, 111))
            return "animstep " + std::to_string(g.animstep);
        if (!in(g.paircount, 0, 112) || !in(g.hiscore, m_hiscore, 112))
            return "paircount " + std::to_string(g.paircount) + ", hiscore " + std::to_string(g.hiscore);
        m_hiscore = g.hiscore;
        // A tick of Tmr1 only draws a number; the rest cannot have changed.
        if (onlyStirred)
            return {};

        std::array<bool, cardCount> dealt{};
        for (int16_t s = 0; s < cardCount; ++s) {
            const int16_t p = g.slotpicture[static_cast<size_t>(s)];
            if (!in(p, 0, 111))
                return "slotpicture(" + std::to_string(s) + ") " + std::to_string(p);
            if (dealtYet() && dealt[static_cast<size_t>(p)])
                return "picture " + std::to_string(p) + " dealt twice";
            dealt[static_cast<size_t>(p)] = true;
            if (!dealtYet() && p != 0)
                return "slotpicture(" + std::to_string(s) + ") set before the first deal";
        }

        // A blink is one of its two timers at a time, on a step of its own, while the pair stays up.
        const bool blinking = g.Tmr4.enabled() || g.Tmr8.enabled();
        if (blinking) {
            if (g.Tmr4.enabled() == g.Tmr8.enabled())
                return "Tmr4 and Tmr8 both on";
            if (g.facesup != 2 || g.blinkstep > 10 || (g.blinkstep % 2 == 0) != g.Tmr4.enabled())
                return "blink at step " + std::to_string(g.blinkstep) + " with facesup " + std::to_string(g.facesup);
        }
        // Only the cards of the turn show a face; a lone card always does, the two of a miss too.
        for (int16_t s = 0; s < cardCount; ++s) {
            const bool ofTheTurn = (g.facesup >= 1 && s == g.firstcard) || (g.facesup == 2 && s == g.secondcard);
            if (g.Piccardkuva[s].visible() && !ofTheTurn)
                return "face box " + std::to_string(s) + " shown outside the turn";
            if (ofTheTurn && !blinking && !g.Piccardkuva[s].visible())
                return "face box " + std::to_string(s) + " of the turn hidden";
        }
        if (g.facesup >= 1 && !blinking && (!g.Tmr3.enabled() || g.waitcount == 0))
            return "cards up with no turn-back to come";
        if (g.Cmdquit.visible() != g.Tmr2.enabled())
            return "\"&Quit\" shown " + std::to_string(g.Cmdquit.visible()) + " with the clock on " +
                   std::to_string(g.Tmr2.enabled());
        if (g.Tmr2.enabled() && 60 * g.minutesleft + g.secondsleft == 0)
            return "clock running at 0:00";
        if (g.Lbltime4.caption() != numberText(g.minutesleft) || g.Lbltime5.caption() != numberText(g.secondsleft))
            return "clock labels " + g.Lbltime4.caption() + "," + g.Lbltime5.caption();
        if (dealtYet() && g.Lblpairs2.caption() != numberText(g.paircount))
            return "pairs label " + g.Lblpairs2.caption() + " for " + std::to_string(g.paircount);
        if (g.Lblhi1.visible() != (g.hiscore > 0) || g.Lblhi2.visible() != (g.hiscore > 0) ||
            (g.hiscore > 0 && g.Lblhi2.caption() != numberText(g.hiscore)))
            return "hi-score labels for " + std::to_string(g.hiscore);
        for (const toolkit::Label* l : {&g.Lbltime2, &g.Lbltime3, &g.Lbltime4, &g.Lbltime5})
            if (l->visible() != g.Lbltime1.visible())
                return std::string(l->name()) + " shown apart from the other clock labels";
        if (g.Lblpairs1.visible() != g.Lblpairs2.visible())
            return "pairs labels shown apart";
        return checkChanges();
    }

    // What the last event changed, against the few steps that may make each change.
    struct Watched {
        bool quit, newGame, start, timesUp, clockLabels;
        int enabledBacks;
    };

    Watched watch() const
    {
        const FrmZV& g = m_game.form;
        int enabled = 0;
        for (int16_t s = 0; s < cardCount; ++s)
            enabled += g.Piccardtausta[s].enabled() ? 1 : 0;
        return {g.Cmdquit.visible(), g.Cmdnew.visible(), g.Cmdstart.visible(), g.Lbltimesup.visible(),
                g.Lbltime1.visible(), enabled};
    }

    std::string checkChanges()
    {
        const FrmZV& g = m_game.form;
        const Watched was = m_watched;
        const Watched now = watch();
        m_watched = now;
        // Only "&Start" enables the backs and only a game end disables them, always all 112 at once.
        if (now.enabledBacks != 0 && now.enabledBacks != cardCount)
            return std::to_string(now.enabledBacks) + " backs enabled";
        if (now.enabledBacks > was.enabledBacks && !(was.start && !now.start))
            return "backs enabled but not by \"&Start\"";
        if (now.enabledBacks < was.enabledBacks && !now.newGame)
            return "backs disabled but not by a game end";
        // Both game ends and "&Quit" make the hi-score update when they hide "&Quit".
        if (was.quit && !now.quit && g.hiscore < g.paircount)
            return "\"&Quit\" hidden without the hi-score update";
        if (!was.newGame && now.newGame &&
            (now.enabledBacks != 0 || g.Tmr2.enabled() || now.quit || g.hiscore < g.paircount))
            return "\"&New game\" shown by less than a game end";
        if (!was.timesUp && now.timesUp && (60 * g.minutesleft + g.secondsleft != 0 || now.clockLabels))
            return "\"Time's up!!!\" shown without the time-out";
        // A clear leaves the clock labels; a time-out, "&New game" and "&Quit" hide them.
        if (was.clockLabels && !now.clockLabels && !now.timesUp && now.newGame && !now.start)
            return "clock labels hidden at a clear";
        return {};
    }

    Game m_game;
    std::mt19937_64 m_choose;
    std::deque<std::string> m_history;
    Reached m_reached;
    int64_t m_event = 0;
    int64_t m_lastEvent = -1;
    int64_t m_lastTmr1Ticks = 0;
    int m_hiscore = 0;
    Watched m_watched{};
    bool m_sharp = false;  // this game's player: sharp, or one who clicks about
};

Reached playAndReport(uint64_t seed, int64_t events)
{
    std::printf("random play: seed %llu, %lld events\n", static_cast<unsigned long long>(seed),
                static_cast<long long>(events));
    std::fflush(stdout);
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    RandomPlayer player(seed);
    const std::string broken = player.play(events);
    const Reached& r = player.reached();
    std::printf("  %lld events, %lld virtual hours: %lld deals, %lld pairs (%lld outside a game), %lld clears, "
                "%lld time-outs, %lld quits, %lld new games\n",
                static_cast<long long>(r.events), static_cast<long long>(r.hours), static_cast<long long>(r.deals),
                static_cast<long long>(r.pairs), static_cast<long long>(r.pairsOutsideAGame),
                static_cast<long long>(r.clears), static_cast<long long>(r.timeOuts), static_cast<long long>(r.quits),
                static_cast<long long>(r.newGames));
    EXPECT_EQ(broken, "") << "seed " << seed << " (rerun with ZARVELLE_RANDOM_SEED=" << seed
                          << " ZARVELLE_RANDOM_EVENTS=" << events << ")";
    return r;
}

TEST(RandomPlay, EveryInvariantHoldsAfterEveryEventForAFreshSeed)
{
    const char* text = std::getenv("ZARVELLE_RANDOM_SEED");
    const uint64_t seed = text ? std::strtoull(text, nullptr, 10) : std::random_device{}();
    playAndReport(seed, eventsFromEnvironment());
}

struct FixedRun {
    uint64_t seed;
    int64_t events;
};

void PrintTo(const FixedRun& c, std::ostream* os)
{
    *os << "seed " << c.seed << ", " << c.events << " events";
}

// Seeds that once broke an invariant stay here with the length that found it; none has yet. The first few
// are runs known to reach every kind of game end and pairs found outside a game, so the invariants are
// checked there on every run.
const FixedRun fixedRuns[] = {{1, defaultEvents}, {2, defaultEvents}, {3, defaultEvents}};

class RandomPlayFixedSeed : public ::testing::TestWithParam<FixedRun> {};

TEST_P(RandomPlayFixedSeed, EveryInvariantHoldsAfterEveryEvent)
{
    const Reached r = playAndReport(GetParam().seed, GetParam().events);
    EXPECT_GT(r.clears, 0) << "the player no longer clears a board";
    EXPECT_GT(r.timeOuts, 0);
    EXPECT_GT(r.quits, 0);
    EXPECT_GT(r.pairsOutsideAGame, 0);
}

INSTANTIATE_TEST_SUITE_P(RandomPlay, RandomPlayFixedSeed, ::testing::ValuesIn(fixedRuns),
                         [](const auto& p) { return "Seed" + std::to_string(p.param.seed); });

} // namespace
} // namespace zarvelle
