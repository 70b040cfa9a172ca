// The game clock: five minutes counted down, a second a tick, in the minutes and seconds labels.
#include "play_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvelle {
namespace {

using testing::dealAGame;
using testing::findPairs;
using testing::Game;
using testing::gameLength;

// Tests the countdown that Tmr2 drives from the deal to the end of the game. Each tick takes one
// second off minutesleft and secondsleft and rewrites the captions of Lbltime4 and Lbltime5. The
// Clock fixture deals a game and notes the time and Tmr2's tick count, so the tests can work in
// ticks since the deal.
struct ClockTick {
    int tick;  // ticks of the clock since the deal
    int minutes, seconds;
    const char* minutesText;
    const char* secondsText;
};

// The rows cover the steps where a minute is borrowed, where the seconds drop to one digit, and
// the end. Tick 61 leaves 300 - 61 = 239 seconds, which is 3 minutes 59.
constexpr ClockTick clockTicks[] = {
    {0, 5, 0, " 5", " 0"},    {1, 4, 59, " 4", " 59"},  {2, 4, 58, " 4", " 58"}, {51, 4, 9, " 4", " 9"},
    {60, 4, 0, " 4", " 0"},   {61, 3, 59, " 3", " 59"}, {241, 0, 59, " 0", " 59"}, {291, 0, 9, " 0", " 9"},
    {299, 0, 1, " 0", " 1"},  {300, 0, 0, " 0", " 0"},
};

// A game just dealt, its clock at 5 minutes, no tick yet.
struct Clock : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        dealt = game.host.now();
        ticksBefore = game.host.tickCount(f.Tmr2);
    }
    int64_t ticks() const { return game.host.tickCount(f.Tmr2) - ticksBefore; }
    Game game;
    FrmZV& f = game.form;
    int64_t dealt = 0;
    int64_t ticksBefore = 0;
};

TEST_F(Clock, LabelsCountTheTimeLeftDownOneSecondATick)
{
    // The rows must stay in rising order of ticks, because the host's clock cannot go back.
    for (const ClockTick& c : clockTicks) {
        const std::string at = "tick " + std::to_string(c.tick);
        game.host.advanceTo(dealt + 1000 * c.tick);
        ASSERT_EQ(ticks(), c.tick) << at;
        EXPECT_EQ(f.minutesleft, c.minutes) << at;
        EXPECT_EQ(f.secondsleft, c.seconds) << at;
        EXPECT_EQ(f.Lbltime4.caption(), c.minutesText) << at;
        EXPECT_EQ(f.Lbltime5.caption(), c.secondsText) << at;
        EXPECT_EQ(f.Lbltime1.caption(), "Used time") << at;
        EXPECT_EQ(f.Lbltime2.caption(), "Min :") << at;
        EXPECT_EQ(f.Lbltime3.caption(), "Sec :") << at;
        // The 300th tick ends the game and hides the label, but its caption still reads zero.
        EXPECT_EQ(f.Lbltime4.visible(), c.tick < 300) << at;
    }
}

TEST_F(Clock, TicksComeAWholeSecondApartFromTheDeal)
{
    game.host.advanceTo(dealt + 999);
    EXPECT_EQ(f.Lbltime5.caption(), " 0");
    game.host.advanceTo(dealt + 1000);
    EXPECT_EQ(f.Lbltime5.caption(), " 59");
    game.host.advanceTo(dealt + 1999);
    EXPECT_EQ(f.Lbltime5.caption(), " 59");
}

TEST_F(Clock, StopsAfterTheThreeHundredthTickAndNeverGoesBelowZero)
{
    game.host.advanceTo(dealt + gameLength);
    EXPECT_EQ(ticks(), 300);
    EXPECT_FALSE(f.Tmr2.enabled());
    EXPECT_TRUE(f.Lbltimesup.visible()) << "the last tick ends the game";

    game.host.advance(10 * 60 * 1000);
    EXPECT_EQ(ticks(), 300) << "no 301st tick";
    EXPECT_EQ(f.minutesleft, 0);
    EXPECT_EQ(f.secondsleft, 0);
    EXPECT_EQ(f.Lbltime4.caption(), " 0");
    EXPECT_EQ(f.Lbltime5.caption(), " 0");
}

TEST_F(Clock, RunsOnThroughTurnsAndBlinks)
{
    ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, 10));  // 10 blinks, 17 seconds
    // Twenty seconds after the deal 280 are left, which is 4 minutes 40, so the blinks have not
    // held the clock up.
    game.host.advanceTo(dealt + 20 * 1000);
    EXPECT_EQ(ticks(), 20);
    EXPECT_EQ(f.Lbltime4.caption(), " 4");
    EXPECT_EQ(f.Lbltime5.caption(), " 40");
}

TEST_F(Clock, QuitStopsItAndTheNextGameStartsAgainAtFiveMinutes)
{
    // The quit comes 400 ms into a second: 123 ticks have passed and 177 seconds are left, shown
    // as 2 and 57.
    game.host.advanceTo(dealt + 123 * 1000 + 400);
    ASSERT_TRUE(game.host.click(f.Cmdquit));
    EXPECT_FALSE(f.Tmr2.enabled());
    game.host.advance(60 * 1000);
    EXPECT_EQ(ticks(), 123);
    EXPECT_EQ(f.Lbltime4.caption(), " 2") << "hidden, with the time left at the quit";
    EXPECT_EQ(f.Lbltime5.caption(), " 57");

    ASSERT_NO_FATAL_FAILURE(dealAGame(game));
    const int64_t next = game.host.now();
    EXPECT_EQ(f.Lbltime4.caption(), " 5");
    EXPECT_EQ(f.Lbltime5.caption(), " 0");
    // The new game's first tick comes a full second after its deal, so the part of a second left
    // at the quit is not carried over.
    game.host.advanceTo(next + 1000);
    EXPECT_EQ(f.Lbltime4.caption(), " 4");
    EXPECT_EQ(f.Lbltime5.caption(), " 59");
}

} // namespace
} // namespace zarvelle
