// The blink of a found pair: five times hidden and shown again, then gone for good and counted.
#include "play_helpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace zarvelle {
namespace {

using testing::animationLength;
using testing::blinkLength;
using testing::centreX;
using testing::centreY;
using testing::dealAGame;
using testing::differences;
using testing::faceDown;
using testing::faceUp;
using testing::findPairs;
using testing::FormState;
using testing::Game;
using testing::slotsOfPair;
using testing::snapshot;
using testing::turnDownLength;
using testing::turnPair;

// Tests the blink that follows the second card of a pair, first tick by tick, then with clicks, a
// quit or a new deal falling in the middle of it. Two timers take turns: Tmr4 hides the faces
// after 200 ms and Tmr8 shows them again 100 ms later, until Tmr4's sixth tick brings blinkstep to
// 11 and the pair is counted. The Blink fixture turns the pair and notes the time and tick counts
// at that moment, and its tests measure from there. The last test sets up its own game, because
// its pair is turned before the deal.
struct BlinkTick {
    int at;          // milliseconds after the pair's second card
    bool byTmr4;     // false: Tmr8
    int stepAfter;   // blinkstep after the tick
    bool shown;      // the pair's faces after the tick
};

// A hide and a show take 300 ms together, so hides fall at 200 + 300n and shows at 300 + 300n. The
// sixth hide, n = 5, comes at 1700 ms, which is blinkLength, and no show follows it.
constexpr BlinkTick blinkTicks[] = {
    {200, true, 1, false},  {300, false, 2, true},   {500, true, 3, false},  {600, false, 4, true},
    {800, true, 5, false},  {900, false, 6, true},   {1100, true, 7, false}, {1200, false, 8, true},
    {1400, true, 9, false}, {1500, false, 10, true}, {1700, true, 11, false},
};

// A dealt game in which the pair of pictures 6 and 7 has just been turned, with 3 pairs already counted.
struct Blink : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, 3));
        std::tie(a, b) = slotsOfPair(f, 3);
        ASSERT_NO_FATAL_FAILURE(turnPair(game, 3));
        turned = game.host.now();
        // The three pairs found earlier have already made both timers tick, so the tests compare
        // against these counts instead of zero.
        tmr4Ticks = game.host.tickCount(f.Tmr4);
        tmr8Ticks = game.host.tickCount(f.Tmr8);
    }
    void expectFaces(bool shown, const std::string& when)
    {
        EXPECT_EQ(f.Piccardkuva[a].visible(), shown) << when;
        EXPECT_EQ(f.Piccardkuva[b].visible(), shown) << when;
        EXPECT_FALSE(f.Piccardtausta[a].visible()) << when;
        EXPECT_FALSE(f.Piccardtausta[b].visible()) << when;
    }
    Game game;
    // Bound to game.form, so it must stay declared after game: members are initialised in the
    // order of their declaration.
    FrmZV& f = game.form;
    int16_t a = 0, b = 0;
    int64_t turned = 0;
    int64_t tmr4Ticks = 0, tmr8Ticks = 0;
};

TEST_F(Blink, FacesHideAndShowAtTheElevenTicksAndThePairCountsOnlyAtTheLast)
{
    bool shown = true;
    int step = 0;
    for (const BlinkTick& t : blinkTicks) {
        const std::string at = "at " + std::to_string(t.at) + " ms";
        // One millisecond before each tick the state must still be that of the row before, which
        // pins the tick to its exact time.
        game.host.advanceTo(turned + t.at - 1);
        expectFaces(shown, "just before the tick " + at);
        EXPECT_EQ(f.blinkstep, step) << at;

        game.host.advanceTo(turned + t.at);
        shown = t.shown;
        step = t.stepAfter;
        expectFaces(shown, at);
        EXPECT_EQ(f.blinkstep, step) << at;
        const bool last = t.stepAfter == 11;
        // Odd steps belong to Tmr4 and even ones to Tmr8: after step 5 they have ticked 3 and 2
        // times, after step 11 6 and 5 times.
        EXPECT_EQ(game.host.tickCount(f.Tmr4) - tmr4Ticks, (t.stepAfter + 1) / 2) << at;
        EXPECT_EQ(game.host.tickCount(f.Tmr8) - tmr8Ticks, t.stepAfter / 2) << at;
        // The timer that has just ticked is off and the other one is on; after the last step both
        // are off.
        EXPECT_EQ(f.Tmr4.enabled(), !t.byTmr4 && !last) << at;
        EXPECT_EQ(f.Tmr8.enabled(), t.byTmr4 && !last) << at;
        EXPECT_EQ(f.paircount, last ? 4 : 3) << at;
        EXPECT_EQ(f.Lblpairs2.caption(), last ? " 4" : " 3") << at;
        EXPECT_EQ(f.facesup, last ? 0 : 2) << at;
    }
}

TEST_F(Blink, NoBlinkTickComesAfterTheLastStepAndTheNextBlinkStartsFromStepZero)
{
    game.host.advanceTo(turned + blinkLength + 10 * 1000);
    EXPECT_EQ(game.host.tickCount(f.Tmr4) - tmr4Ticks, 6);
    EXPECT_EQ(game.host.tickCount(f.Tmr8) - tmr8Ticks, 5);
    EXPECT_FALSE(f.Tmr4.enabled());
    EXPECT_FALSE(f.Tmr8.enabled());
    // The step count stays at 11 after the blink and is back at 0 once the next pair has been
    // turned, as checked below.
    EXPECT_EQ(f.blinkstep, 11);
    EXPECT_EQ(f.paircount, 4);

    const auto [c, d] = slotsOfPair(f, 30);
    ASSERT_NO_FATAL_FAILURE(turnPair(game, 30));
    const int64_t next = game.host.now();
    EXPECT_EQ(f.blinkstep, 0);
    game.host.advanceTo(next + 199);
    EXPECT_TRUE(faceUp(f, c) && faceUp(f, d)) << "a full 200 ms before the first hide step";
    game.host.advanceTo(next + 200);
    EXPECT_FALSE(f.Piccardkuva[c].visible());
    EXPECT_EQ(f.blinkstep, 1);
    game.host.advanceTo(next + blinkLength);
    EXPECT_EQ(f.paircount, 5);
}

TEST_F(Blink, FirstBackClickedAfterTheLastStepTurnsAFirstCard)
{
    game.host.advanceTo(turned + blinkLength);
    const auto [c, d] = slotsOfPair(f, 40);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[c]));
    EXPECT_EQ(f.facesup, 1);
    // The card is taken as the first of a new turn, not as a third card of the turn before.
    EXPECT_EQ(f.firstcard, c);
    EXPECT_TRUE(faceUp(f, c));
    EXPECT_TRUE(faceDown(f, d));
}

// Right after the second card, and after each of the first ten ticks.
class ClicksDuringABlink : public Blink, public ::testing::WithParamInterface<int> {};

TEST_P(ClicksDuringABlink, ChangeNothingOnBacksOrOnThePairsFaces)
{
    game.host.advanceTo(turned + GetParam());
    const auto [c, d] = slotsOfPair(f, 50);
    // One snapshot serves all the targets: time stands still in the loop, so no tick can change
    // the form between the clicks.
    const FormState before = snapshot(game);
    // The casts give the list a single element type, without which the loop could not deduce it
    // from two braces of different pointers.
    for (toolkit::Control* target : {static_cast<toolkit::Control*>(&f.Piccardtausta[c]),
                                     static_cast<toolkit::Control*>(&f.Piccardtausta[d]),
                                     static_cast<toolkit::Control*>(&f.Piccardkuva[a]),
                                     static_cast<toolkit::Control*>(&f.Piccardkuva[b])}) {
        game.host.click(*target);
        // This click goes by position, so while a face is hidden it reaches whatever is shown at
        // that point instead.
        game.host.clickAt(centreX(*target), centreY(*target));
        const FormState after = snapshot(game);
        EXPECT_EQ(before, after) << target->name() << " " << target->index() << " changed "
                                 << differences(game, before, after);
    }
}

// A tick due exactly at the target time is delivered, so each value finds its step already done.
// 1700 is left out because the blink is over by then and backs can be turned again.
INSTANTIATE_TEST_SUITE_P(EveryStep, ClicksDuringABlink,
                         ::testing::Values(0, 200, 300, 500, 600, 800, 900, 1100, 1200, 1400, 1500));

struct QuitDuringABlink {
    int at;         // milliseconds after the pair's second card
    int stepLeft;   // blinkstep that the quit leaves
};

// gtest finds this overload by the argument's type and uses it to describe the parameter in
// failure messages.
void PrintTo(const QuitDuringABlink& c, std::ostream* os)
{
    *os << "quit " << c.at << " ms after the second card";
}

class QuitInTheBlink : public Blink, public ::testing::WithParamInterface<QuitDuringABlink> {};

TEST_P(QuitInTheBlink, StopsItAtOnceAndLeavesThePairUncounted)
{
    game.host.advanceTo(turned + GetParam().at);
    ASSERT_TRUE(game.host.click(f.Cmdquit));
    // The faces must be hidden even when the quit falls in a show step, as it does at 650 ms.
    EXPECT_FALSE(f.Piccardkuva[a].visible());
    EXPECT_FALSE(f.Piccardkuva[b].visible());
    EXPECT_EQ(f.blinkstep, GetParam().stepLeft);
    // Read after the quit, so equal counts ten seconds later mean that neither timer has ticked
    // since.
    const int64_t tmr4 = game.host.tickCount(f.Tmr4);
    const int64_t tmr8 = game.host.tickCount(f.Tmr8);

    game.host.advance(10 * 1000);
    EXPECT_EQ(game.host.tickCount(f.Tmr4), tmr4);
    EXPECT_EQ(game.host.tickCount(f.Tmr8), tmr8);
    EXPECT_EQ(f.paircount, 3);
    EXPECT_EQ(f.hiscore, 3) << "the hi-score takes the count without the blinking pair";
    EXPECT_FALSE(f.Piccardkuva[a].visible());
    EXPECT_FALSE(f.Piccardkuva[b].visible());

    // The first pair of the next game blinks from step 0.
    ASSERT_NO_FATAL_FAILURE(dealAGame(game));
    const auto [c, d] = slotsOfPair(f, 0);
    ASSERT_NO_FATAL_FAILURE(turnPair(game, 0));
    const int64_t next = game.host.now();
    game.host.advanceTo(next + 200);
    // After the quit at 1650 ms blinkstep was left at 10; a blink that counted on from there would
    // be at 11 here, not 1.
    EXPECT_EQ(f.blinkstep, 1);
    EXPECT_FALSE(f.Piccardkuva[c].visible());
    game.host.advanceTo(next + blinkLength - 1);
    EXPECT_EQ(f.paircount, 0);
    EXPECT_TRUE(f.Piccardkuva[c].visible() && f.Piccardkuva[d].visible());
    game.host.advanceTo(next + blinkLength);
    EXPECT_EQ(f.paircount, 1);
}

// Each quit falls between two ticks: 650 ms lies after the show at 600 and before the hide at 800,
// so step 4 is left.
INSTANTIATE_TEST_SUITE_P(Blink, QuitInTheBlink,
                         ::testing::Values(QuitDuringABlink{100, 0}, QuitDuringABlink{250, 1},
                                           QuitDuringABlink{650, 4}, QuitDuringABlink{1650, 10}),
                         [](const auto& p) { return "At" + std::to_string(p.param.at) + "ms"; });

// A pair of the last deal found in the start animation blinks on through the deal, with the new pictures.
TEST(BlinkOverTheDeal, GoesOnWithTheNewFacesAndCountsInTheNewGameWithBothBacksLeftInPlay)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    ASSERT_TRUE(g.host.click(f.Cmdquit));
    // The quit leaves slotpicture as it was, so the old deal still tells which two backs make a
    // pair.
    const auto [a, b] = slotsOfPair(f, 0);
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    g.host.advanceTo(start + turnDownLength);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[a]));
    ASSERT_TRUE(g.host.click(f.Piccardtausta[b]));
    ASSERT_TRUE(f.Tmr4.enabled());
    const int64_t turned = g.host.now();

    // The deal comes 3360 - 2240 = 1120 ms after the pair was turned, just past the hide at 1100,
    // so Tmr8 is running and its show at 1200 is the next step.
    g.host.advanceTo(start + animationLength);
    ASSERT_TRUE(g.host.click(f.Cmdstop));
    ASSERT_TRUE(f.Tmr4.enabled() || f.Tmr8.enabled()) << "the deal does not stop the blink";
    ASSERT_EQ(f.paircount, 0);
    // The next show step shows the faces just dealt to the two slots.
    g.host.advanceToNextTick(f.Tmr8);
    EXPECT_TRUE(f.Piccardkuva[a].visible());
    EXPECT_EQ(f.Piccardkuva[a].picture(), f.Piccard[f.slotpicture[static_cast<size_t>(a)]].picture());
    EXPECT_EQ(f.Piccardkuva[b].picture(), f.Piccard[f.slotpicture[static_cast<size_t>(b)]].picture());

    // The blink keeps its own timing, so it ends 580 ms into the new game and its pair is counted
    // there.
    g.host.advanceTo(turned + blinkLength);
    EXPECT_EQ(f.paircount, 1);
    EXPECT_EQ(f.Lblpairs2.caption(), " 1");
    EXPECT_TRUE(faceDown(f, a));
    EXPECT_TRUE(faceDown(f, b));
    EXPECT_FALSE(f.Cmdnew.visible());
    ASSERT_TRUE(g.host.click(f.Piccardtausta[a])) << "the two cards stay in play";
    EXPECT_EQ(f.firstcard, a);
}

} // namespace
} // namespace zarvelle
