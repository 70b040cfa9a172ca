// Game ends (all 56 pairs, or the clock at 0 minutes 0 seconds) and the hi-score of the run.
#include "play_helpers.h"

#include "toolkit/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace zarvelle {
namespace {

using testing::animationLength;
using testing::blinkLength;
using testing::centreX;
using testing::centreY;
using testing::dealAGame;
using testing::faceDown;
using testing::faceUp;
using testing::findPairs;
using testing::Game;
using testing::gameLength;
using testing::pairCount;
using testing::slotOfPicture;
using testing::slotsOfPair;
using testing::turnDownLength;
using testing::turnPair;
using toolkit::numberText;

// The pointers refer into the form passed in, so the list is good only while that form lives. The
// form is taken non-const because the pointers are.
std::vector<toolkit::Label*> clockLabels(FrmZV& f)
{
    return {&f.Lbltime1, &f.Lbltime2, &f.Lbltime3, &f.Lbltime4, &f.Lbltime5};
}

// One mismatch does not end the loop: EXPECT goes on, and the label's name in the message tells
// which of the five differed.
void expectClockLabelsShown(FrmZV& f, bool shown, const std::string& when)
{
    for (const toolkit::Label* l : clockLabels(f))
        EXPECT_EQ(l->visible(), shown) << l->name() << " " << when;
}

int enabledBacks(const FrmZV& f)
{
    int n = 0;
    // Counts the enabled flag alone, whatever the back's visibility. After a clear the backs are
    // hidden as well as disabled, so 0 here does not mean that a board is still showing.
    for (int16_t s = 0; s < cardCount; ++s)
        n += f.Piccardtausta[s].enabled() ? 1 : 0;
    return n;
}

// What both game ends show: "&New game" instead of "&Quit", the clock stopped, no back taking clicks.
void expectAGameEnd(FrmZV& f, const std::string& when)
{
    EXPECT_TRUE(f.Cmdnew.visible()) << when;
    EXPECT_FALSE(f.Cmdquit.visible()) << when;
    EXPECT_FALSE(f.Tmr2.enabled()) << when;
    EXPECT_EQ(enabledBacks(f), 0) << when;
}

// A hi-score of 0 is expected to show as nothing: both labels hidden and the caption left
// unchecked. From 1 up, the labels must be visible and the caption must match the field.
void expectHiScore(const FrmZV& f, int value, const std::string& when)
{
    EXPECT_EQ(f.hiscore, value) << when;
    EXPECT_EQ(f.Lblhi1.visible(), value > 0) << when;
    EXPECT_EQ(f.Lblhi2.visible(), value > 0) << when;
    if (value > 0) {
        EXPECT_EQ(f.Lblhi2.caption(), numberText(value)) << when;
    }
}

// A game just dealt; the test counts time from the deal.
struct GameEnd : ::testing::Test {
    void SetUp() override
    {
        // An ASSERT inside a helper returns from that helper only. The wrapper turns its failure
        // into a stop here, and without it the test would run on with a half-dealt board.
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        // Must be read straight after the deal, since the moments in the tests are offsets from
        // it, such as dealt + gameLength for the last clock tick.
        dealt = game.host.now();
    }
    // Turns the two cards of pair k so that the second one is up at dealt + ms.
    void turnPairAt(int k, int64_t ms)
    {
        // The first card goes up 100 ms before the second, so the host's clock must not yet have
        // passed dealt + ms - 100 when this is called. Both clicks must be accepted, or the
        // calling test stops if it wraps the call.
        const auto [a, b] = slotsOfPair(f, k);
        game.host.advanceTo(dealt + ms - 100);
        ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
        game.host.advanceTo(dealt + ms);
        ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));
    }
    Game game;
    // Members are initialised in declaration order, so game has to stay declared above this
    // reference to its form.
    FrmZV& f = game.form;
    int64_t dealt = 0;
};

TEST_F(GameEnd, ClearComesAtTheLastStepOfTheFiftySixthBlink)
{
    // The arguments are the first pair and a count: 0 and 55 find pairs 0 to 54 and leave pair 55
    // for the step under test.
    ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, pairCount - 1));
    ASSERT_NO_FATAL_FAILURE(turnPair(game, pairCount - 1));
    const int64_t turned = game.host.now();
    // A pair counts when its blink ends, not when its second card goes up. One millisecond before
    // that the count is still 55 and the game is still on.
    game.host.advanceTo(turned + blinkLength - 1);
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Cmdquit.visible());
    EXPECT_EQ(f.paircount, 55);

    game.host.advanceTo(turned + blinkLength);
    expectAGameEnd(f, "after the clear");
    expectHiScore(f, 56, "after the clear");
    EXPECT_FALSE(f.Lbltimesup.visible());
    EXPECT_TRUE(f.Lblpairs1.visible());
    EXPECT_TRUE(f.Lblpairs2.visible());
    // The expected caption has a space before the digits, so a plain "56" would fail.
    EXPECT_EQ(f.Lblpairs2.caption(), " 56");
    for (int16_t s = 0; s < cardCount; ++s) {
        EXPECT_FALSE(f.Piccardkuva[s].visible()) << "slot " << s;
        EXPECT_FALSE(f.Piccardtausta[s].visible()) << "slot " << s;
    }
    EXPECT_FALSE(f.Tmr3.enabled());
    EXPECT_FALSE(f.Tmr4.enabled());
    EXPECT_FALSE(f.Tmr8.enabled());

    // The clock labels stay shown with the time left at the last tick, and the clock stays stopped.
    const int64_t left = 300 - (game.host.now() - dealt) / 1000;
    expectClockLabelsShown(f, true, "after the clear");
    // The whole-number division drops the unfinished second, as the labels change on ticks. With a
    // clear 200,500 ms after the deal, 200 ticks have passed, left is 100, and the labels read 1
    // minute and 40 seconds.
    EXPECT_EQ(f.Lbltime4.caption(), numberText(static_cast<int>(left / 60)));
    EXPECT_EQ(f.Lbltime5.caption(), numberText(static_cast<int>(left % 60)));
    const int64_t ticks = game.host.tickCount(f.Tmr2);
    // A whole game length more would bring a time-out if the clock still ran. The unchanged tick
    // count shows that it did not tick, and the captions and the hidden "Time's up!!!" confirm it.
    game.host.advance(gameLength);
    EXPECT_EQ(game.host.tickCount(f.Tmr2), ticks);
    EXPECT_EQ(f.Lbltime4.caption(), numberText(static_cast<int>(left / 60)));
    EXPECT_EQ(f.Lbltime5.caption(), numberText(static_cast<int>(left % 60)));
    EXPECT_FALSE(f.Lbltimesup.visible());
}

TEST_F(GameEnd, TimeOutComesOnTheThreeHundredthTickAndLeavesTheRestOfTheBoardShownButDisabled)
{
    ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, 3));
    // The 299th tick came at 299,000 ms and the 300th is due at 300,000 ms, so one millisecond
    // earlier the game must still be running.
    game.host.advanceTo(dealt + gameLength - 1);
    EXPECT_FALSE(f.Lbltimesup.visible());
    EXPECT_TRUE(f.Cmdquit.visible());

    game.host.advanceTo(dealt + gameLength);
    expectAGameEnd(f, "after the time-out");
    expectHiScore(f, 3, "after the time-out");
    EXPECT_TRUE(f.Lbltimesup.visible());
    EXPECT_EQ(f.Lbltimesup.caption(), "Time's up!!!");
    expectClockLabelsShown(f, false, "after the time-out");
    EXPECT_TRUE(f.Lblpairs1.visible());
    EXPECT_TRUE(f.Lblpairs2.visible());
    EXPECT_EQ(f.Lblpairs2.caption(), " 3");
    EXPECT_EQ(f.paircount, 3);
    for (int16_t s = 0; s < cardCount; ++s) {
        // Pairs 0 to 2 hold the pictures 0 to 5, so a slot with a picture below 6 was found and
        // its back is gone. The other backs must still be visible.
        const bool found = f.slotpicture[static_cast<size_t>(s)] < 6;
        EXPECT_EQ(f.Piccardtausta[s].visible(), !found) << "slot " << s;
        EXPECT_FALSE(f.Piccardkuva[s].visible()) << "slot " << s;
    }
    // Picture 40 belongs to a pair not found, so its back is still on the board. It is tried both
    // directly and by screen position, and Q is tried because "&Quit" is hidden by now. None may
    // turn a card.
    const int16_t s = slotOfPicture(f, 40);
    EXPECT_FALSE(game.host.click(f.Piccardtausta[s]));
    EXPECT_FALSE(game.host.clickAt(centreX(f.Piccardtausta[s]), centreY(f.Piccardtausta[s])));
    EXPECT_FALSE(game.host.pressKey('Q'));
    EXPECT_EQ(f.facesup, 0);
}

// The last pair's second card, in milliseconds after the deal; its blink ends 1.7 seconds later.
struct LastSecondClear {
    const char* name;
    // Has to leave the final pair's first card room too, as turnPairAt turns that one 100 ms
    // earlier.
    int secondCardAt;
    bool blinkSpansTheLastTick;
};

// GoogleTest finds this overload through the namespace of the type and prints the case's name in
// messages instead of its raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const LastSecondClear& c, std::ostream* os)
{
    *os << c.name;
}

// GameEnd already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class ClearInTheLastSecond : public GameEnd, public ::testing::WithParamInterface<LastSecondClear> {};

TEST_P(ClearInTheLastSecond, EndsAsAClearOrAsATimeOutWithFiftySixPairs)
{
    ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, pairCount - 1));
    ASSERT_NO_FATAL_FAILURE(turnPairAt(pairCount - 1, GetParam().secondCardAt));
    const int64_t blinkEnd = dealt + GetParam().secondCardAt + blinkLength;

    if (GetParam().blinkSpansTheLastTick) {
        game.host.advanceTo(dealt + gameLength);
        // Guards the case itself: if the blink were already over at the last tick, the checks
        // below would look at the wrong moment.
        ASSERT_LT(game.host.now(), blinkEnd);
        expectAGameEnd(f, "at the time-out");
        EXPECT_TRUE(f.Lbltimesup.visible());
        // The last pair is up but not yet counted, so the time-out records 55. The blink's end
        // then raises it to 56.
        expectHiScore(f, 55, "at the time-out, while the last pair blinks");
    }
    game.host.advanceTo(blinkEnd);
    EXPECT_EQ(f.paircount, 56);
    EXPECT_EQ(f.Lblpairs2.caption(), " 56");
    expectAGameEnd(f, "at the blink's end");
    expectHiScore(f, 56, "at the blink's end");
    // The 56 pairs and the hi-score come out the same in both cases. What tells them apart is
    // "Time's up!!!" and the clock labels, which the time-out hides and a clear leaves shown.
    EXPECT_EQ(f.Lbltimesup.visible(), GetParam().blinkSpansTheLastTick);
    expectClockLabelsShown(f, !GetParam().blinkSpansTheLastTick, "at the blink's end");
    if (!GetParam().blinkSpansTheLastTick) {
        // The blink ends at 299,700 ms, after 299 ticks, so 300 - 299 leaves 0 minutes and 1
        // second.
        EXPECT_EQ(f.Lbltime4.caption(), " 0");
        EXPECT_EQ(f.Lbltime5.caption(), " 1");
    }

    game.host.advance(gameLength);
    EXPECT_EQ(f.Lbltimesup.visible(), GetParam().blinkSpansTheLastTick) << "nothing more comes";
    expectHiScore(f, 56, "later");
}

// With a blink of 1,700 ms, a second card at 298,000 ends it at 299,700, before the tick at
// 300,000. A second card at 299,000 ends it at 300,700, after that tick.
INSTANTIATE_TEST_SUITE_P(GameEnd, ClearInTheLastSecond,
                         ::testing::Values(LastSecondClear{"BlinkEndsBeforeTheLastTick", 298000, false},
                                           LastSecondClear{"BlinkSpansTheLastTick", 299000, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Only the clear's own branch and the time-out's after it can bring "Time's up!!!" back once "&New game" hid it.
TEST_F(GameEnd, LastPairCountedAfterATimeOutAndNewGameRunsBothEndsAndShowsTimesUpAgain)
{
    ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, pairCount - 1));
    // The second card goes up at 299,500 ms, the time-out comes at 300,000, "&New game" is clicked
    // at 300,100 and the blink ends at 301,200. The last pair is therefore counted on the title
    // screen.
    ASSERT_NO_FATAL_FAILURE(turnPairAt(pairCount - 1, gameLength - 500));
    game.host.advanceTo(dealt + gameLength + 100);
    ASSERT_TRUE(game.host.click(f.Cmdnew));
    ASSERT_FALSE(f.Lbltimesup.visible());

    game.host.advanceTo(dealt + gameLength - 500 + blinkLength);
    EXPECT_EQ(f.paircount, 56);
    EXPECT_TRUE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());
    expectHiScore(f, 56, "at the blink's end");
}

// ---- The hi-score of a run ----

enum class End { TimeOut, Quit, Clear };

struct Played {
    End end;
    int pairs;
};

TEST(HiScore, RisesOnlyWhenAGameEndsOrIsQuitWithMorePairsThanItHolds)
{
    // The best score after each game runs 0, 0, 2, 2, 5, 5, 5, 56, 56. The list holds an equal
    // score (2 after 2), lower ones (1 and 4 after 5) and a lower one after a clear.
    const Played games[] = {{End::TimeOut, 0}, {End::Quit, 0}, {End::TimeOut, 2}, {End::TimeOut, 2},
                            {End::Quit, 5},    {End::TimeOut, 1}, {End::Quit, 4},  {End::Clear, 56},
                            {End::TimeOut, 10}};
    // One Game serves the whole list, because the hi-score lives in the form and has to carry over
    // from game to game.
    Game g;
    FrmZV& f = g.form;
    int best = 0;
    int n = 0;
    for (const Played& p : games) {
        const std::string game = "game " + std::to_string(++n) + " with " + std::to_string(p.pairs) + " pairs";
        ASSERT_NO_FATAL_FAILURE(dealAGame(g));
        const int64_t dealt = g.host.now();
        // A clear ends at its last pair, so the check before the end comes one pair earlier.
        const int beforeTheEnd = p.end == End::Clear ? p.pairs - 1 : p.pairs;
        ASSERT_NO_FATAL_FAILURE(findPairs(g, 0, beforeTheEnd));
        // The pairs are found but the game is not over, so the old best must still stand. In the
        // fifth game 5 pairs are found while the hi-score is still 2.
        expectHiScore(f, best, game + ", before its end");
        if (p.end == End::TimeOut) {
            g.host.advanceTo(dealt + gameLength);
        } else if (p.end == End::Quit) {
            ASSERT_TRUE(g.host.click(f.Cmdquit));
        } else {
            ASSERT_NO_FATAL_FAILURE(findPairs(g, beforeTheEnd, 1));
        }
        best = std::max(best, p.pairs);
        expectHiScore(f, best, game);
        // Quitting goes back to the title screen by itself. A time-out or a clear stays on the
        // finished board until "&New game" is clicked, which the next deal needs.
        if (p.end != End::Quit) {
            ASSERT_TRUE(g.host.click(f.Cmdnew)) << game;
        }
        expectHiScore(f, best, game + ", back on the title screen");
    }
}

// ---- A time-out while a pair blinks: the blink's end repeats it ----

// Earlier pairs of the game; an earlier game of the run set the hi-score to the same number.
class TimeOutDuringABlink : public GameEnd, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // With a parameter of 0 no earlier game is needed, as the hi-score of a fresh form is
        // already 0. With 2, a game quit after two pairs sets it to 2.
        if (GetParam() > 0) {
            ASSERT_NO_FATAL_FAILURE(dealAGame(game));
            ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, GetParam()));
            ASSERT_TRUE(game.host.click(f.Cmdquit));
        }
        // Deals the game under test and sets dealt anew. It must follow the earlier game, or the
        // times would count from the wrong deal.
        ASSERT_NO_FATAL_FAILURE(GameEnd::SetUp());
        ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, GetParam()));
        // Pair 30 lies clear of the pairs found above, which are 0 and 1 at most. Its second card
        // goes up 500 ms before the time-out, so 1,200 ms of its blink are left afterwards.
        ASSERT_NO_FATAL_FAILURE(turnPairAt(30, gameLength - 500));
        blinkEnd = dealt + gameLength - 500 + blinkLength;
        game.host.advanceTo(dealt + gameLength);
        ASSERT_TRUE(f.Lbltimesup.visible());
        expectHiScore(f, GetParam(), "at the time-out: an equal score changes nothing");
    }
    int64_t blinkEnd = 0;
};

TEST_P(TimeOutDuringABlink, BlinkGoesOnAndItsEndRunsTheTimeOutAgainWithOnePairMore)
{
    const auto [a, b] = slotsOfPair(f, 30);
    game.host.advanceTo(blinkEnd - 1);
    EXPECT_TRUE(f.Piccardkuva[a].visible() && f.Piccardkuva[b].visible()) << "the last show step";
    EXPECT_EQ(f.paircount, GetParam());
    // The blink's end adds the pair and, with the clock still at zero, goes through the time-out
    // once more. The hi-score thus rises from 0 to 1, or from 2 to 3.
    game.host.advanceTo(blinkEnd);
    EXPECT_EQ(f.paircount, GetParam() + 1);
    EXPECT_EQ(f.Lblpairs2.caption(), numberText(GetParam() + 1));
    EXPECT_TRUE(f.Lblpairs2.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());
    expectAGameEnd(f, "at the blink's end");
    expectHiScore(f, GetParam() + 1, "at the blink's end");
}

TEST_P(TimeOutDuringABlink, AfterNewGameTheRepeatShowsNewGameAndTimesUpAgainBesideStart)
{
    const auto [a, b] = slotsOfPair(f, 30);
    game.host.advance(100);
    ASSERT_TRUE(game.host.click(f.Cmdnew));
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_FALSE(f.Lbltimesup.visible());
    EXPECT_TRUE(f.Cmdstart.visible());

    // The pair goes on blinking over the title pictures of its slots.
    game.host.advanceTo(blinkEnd - blinkLength + 900);  // the blink's third show step
    // At 300,400 ms after the deal, 300 ms after "&New game", the face and the title picture of
    // the same slot are both visible.
    EXPECT_TRUE(f.Piccardkuva[a].visible() && f.Piccard[a].visible());
    game.host.advanceTo(blinkEnd);
    EXPECT_FALSE(f.Piccardkuva[a].visible() || f.Piccardkuva[b].visible());
    EXPECT_TRUE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());
    EXPECT_TRUE(f.Cmdstart.visible());
    // The count goes up and its caption is rewritten, yet the pair labels stay hidden as the title
    // screen left them.
    EXPECT_FALSE(f.Lblpairs1.visible());
    EXPECT_FALSE(f.Lblpairs2.visible());
    EXPECT_EQ(f.Lblpairs2.caption(), numberText(GetParam() + 1));
    expectHiScore(f, GetParam() + 1, "at the blink's end");

    // "&New game" once more: the title screen with nothing left running.
    ASSERT_TRUE(game.host.click(f.Cmdnew));
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_FALSE(f.Lbltimesup.visible());
    // One comparison covers both sides: Tmr1 must be running and each other timer of the form must
    // be stopped.
    for (const toolkit::Timer* t : f.timers())
        EXPECT_EQ(t->enabled(), t == &f.Tmr1) << t->name();
}

TEST_P(TimeOutDuringABlink, AfterNewGameAndStartTheRepeatLeavesEveryBackDisabledForTheWholeNextGame)
{
    game.host.advance(100);
    ASSERT_TRUE(game.host.click(f.Cmdnew));
    game.host.advance(100);
    const int64_t start = game.host.now();
    ASSERT_TRUE(game.host.click(f.Cmdstart));
    EXPECT_EQ(enabledBacks(f), cardCount);

    // Start was clicked 200 ms after the time-out and the blink ends 1,200 ms after it, so the
    // repeat falls 1,000 ms into the start animation and undoes the enabling checked just above.
    game.host.advanceTo(blinkEnd);
    EXPECT_EQ(enabledBacks(f), 0);
    EXPECT_TRUE(f.Tmr5.enabled()) << "the turn-down runs on";
    EXPECT_TRUE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());

    game.host.advanceTo(start + animationLength);
    ASSERT_TRUE(game.host.click(f.Cmdstop));
    const int64_t dealtAgain = game.host.now();
    EXPECT_TRUE(f.Cmdquit.visible());
    EXPECT_TRUE(f.Cmdnew.visible()) << "the deal hides neither";
    EXPECT_TRUE(f.Lbltimesup.visible());
    // Samples the deal itself, the middle of the game and its last millisecond. At gameLength the
    // clock would run out and disable the backs anyway, which would prove nothing.
    for (const int64_t at : {int64_t{0}, gameLength / 2, gameLength - 1}) {
        game.host.advanceTo(dealtAgain + at);
        for (int16_t s = 0; s < cardCount; ++s) {
            ASSERT_TRUE(f.Piccardtausta[s].visible());
            EXPECT_FALSE(game.host.click(f.Piccardtausta[s])) << "back " << s << " at " << at;
            // The result is not checked here, unlike that of the direct click. The check of
            // facesup after the loop tells whether a click by position turned a card.
            game.host.clickAt(centreX(f.Piccardtausta[s]), centreY(f.Piccardtausta[s]));
        }
        EXPECT_EQ(f.facesup, 0) << "at " << at;
    }
    EXPECT_TRUE(f.Tmr2.enabled()) << "the clock still runs";
}

// 0 covers a hi-score that is still hidden when the repeat comes, 2 one that is already shown and
// has to change. The names become With0PairsBefore and With2PairsBefore.
INSTANTIATE_TEST_SUITE_P(GameEnd, TimeOutDuringABlink, ::testing::Values(0, 2),
                         [](const auto& p) { return "With" + std::to_string(p.param) + "PairsBefore"; });

// ---- A time-out with cards up: they stay up until their turn-back ----

TEST_F(GameEnd, TimeOutLeavesALoneCardUpUntilItsCountEndsAndItsBackThenTakesNoClick)
{
    const int16_t s = slotOfPicture(f, 70);
    // The card goes up 2,000 ms before the time-out and turns back 3,000 ms after it, so its count
    // of 5,000 ms runs on unbroken by the end of the game.
    game.host.advanceTo(dealt + gameLength - 2000);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    game.host.advanceTo(dealt + gameLength);
    ASSERT_TRUE(f.Lbltimesup.visible());
    EXPECT_TRUE(faceUp(f, s));
    EXPECT_TRUE(f.Tmr3.enabled());
    game.host.advanceTo(dealt + gameLength + 2999);
    EXPECT_TRUE(faceUp(f, s));
    game.host.advanceTo(dealt + gameLength + 3000);
    EXPECT_TRUE(faceDown(f, s));
    EXPECT_FALSE(game.host.click(f.Piccardtausta[s]));
}

TEST_F(GameEnd, TimeOutLeavesALoneCardUpThatAClickOnItsFaceTurnsDownAtOnce)
{
    const int16_t s = slotOfPicture(f, 70);
    game.host.advanceTo(dealt + gameLength - 2000);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    // Well before the card's own turn-back, which would come 3,000 ms after the time-out, so it is
    // the click that turns it down.
    game.host.advanceTo(dealt + gameLength + 500);
    ASSERT_TRUE(f.Lbltimesup.visible());
    ASSERT_TRUE(game.host.click(f.Piccardkuva[s])) << "face boxes are never disabled";
    EXPECT_TRUE(faceDown(f, s));
    // Turning the card down brings its back into view again but does not enable it, so the slot
    // cannot be turned up a second time.
    EXPECT_FALSE(f.Piccardtausta[s].enabled());
}

TEST_F(GameEnd, TimeOutLeavesTheCardsOfAMissUpUntilTheSecondTickAfterTheMiss)
{
    const int16_t a = slotOfPicture(f, 70);
    // Pictures 70 and 72 belong to different pairs, so the second click makes a miss rather than a
    // blink.
    const int16_t b = slotOfPicture(f, 72);
    game.host.advanceTo(dealt + gameLength - 700);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
    game.host.advanceTo(dealt + gameLength - 500);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));
    // The turn-back ticks 300 ms after the time-out and again a second later.
    game.host.advanceTo(dealt + gameLength + 1299);
    ASSERT_TRUE(f.Lbltimesup.visible());
    EXPECT_TRUE(faceUp(f, a) && faceUp(f, b));
    // The miss came 500 ms before the time-out, so the ticks fall 800 and 1,800 ms after it. The
    // first leaves both cards up and the second turns them down together.
    game.host.advanceTo(dealt + gameLength + 1300);
    EXPECT_TRUE(faceDown(f, a) && faceDown(f, b));
}

// ---- A pair of the last deal found in the next start animation ends a game there ----

struct PairInTheAnimation {
    const char* name;
    // Runs on a freshly dealt game and must leave the title screen, where Start can be clicked. A
    // plain function pointer is enough because the lambdas below capture nothing, and they return
    // void as ASSERT requires.
    void (*endLastGame)(Game&);
    int countAfter;
    bool endsAGame;
    // Whether the end is a time-out, seen by "Time's up!!!". It can be true only where endsAGame
    // is.
    bool timeOut;
};

void PrintTo(const PairInTheAnimation& c, std::ostream* os)
{
    *os << c.name;
}

// The old count is not reset before the deal, so the new pair adds to it. 55 + 1 = 56 is a clear;
// 0 + 1 = 1 with the old clock at zero is a time-out; 56 + 1 = 57 with time left on the clock is
// neither, so nothing ends.
const PairInTheAnimation pairsInTheAnimation[] = {
    {"AfterAQuitWithFiftyFivePairsItIsAClear",
     [](Game& g) {
         findPairs(g, 0, 55);
         ASSERT_TRUE(g.host.click(g.form.Cmdquit));
     },
     56, true, false},
    {"AfterATimeOutTheTimeOutRunsAgain",
     [](Game& g) {
         g.host.advance(gameLength);
         ASSERT_TRUE(g.host.click(g.form.Cmdnew));
     },
     1, true, true},
    {"AfterAClearItCountsOnAndEndsNothing",
     [](Game& g) {
         findPairs(g, 0, 56);
         ASSERT_TRUE(g.host.click(g.form.Cmdnew));
     },
     57, false, false},
};

class PairFoundInTheAnimation : public ::testing::TestWithParam<PairInTheAnimation> {};

TEST_P(PairFoundInTheAnimation, CountsOnTheLastGamesCountAndEndsAGameByItAndTheLastGamesClock)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    ASSERT_NO_FATAL_FAILURE(GetParam().endLastGame(g));
    const int hiBefore = f.hiscore;
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    // The cards of the last deal can be turned once the turn-down is over, and the shaking that
    // follows does not prevent it.
    g.host.advanceTo(start + turnDownLength);
    // Pair 55 is the one that the quit case left unfound, as that game found pairs 0 to 54. The
    // other two cases use the same pair.
    ASSERT_NO_FATAL_FAILURE(turnPair(g, 55));
    g.host.advance(blinkLength - 1);
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_EQ(f.hiscore, hiBefore);

    g.host.advance(1);
    EXPECT_EQ(f.paircount, GetParam().countAfter);
    EXPECT_EQ(f.Cmdnew.visible(), GetParam().endsAGame);
    // An end disables the whole board, even in the middle of the animation. Without one the backs
    // stay as Start enabled them.
    EXPECT_EQ(enabledBacks(f), GetParam().endsAGame ? 0 : cardCount);
    expectHiScore(f, GetParam().endsAGame ? GetParam().countAfter : hiBefore, "at the blink's end");
    EXPECT_EQ(f.Lbltimesup.visible(), GetParam().timeOut);
    expectClockLabelsShown(f, false, "in the animation");
    EXPECT_TRUE(f.Tmr7.enabled()) << "the shaking runs on";
    EXPECT_TRUE(f.Cmdstop.visible());
}

INSTANTIATE_TEST_SUITE_P(GameEnd, PairFoundInTheAnimation, ::testing::ValuesIn(pairsInTheAnimation),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace zarvelle
