// The start of a game: asetakortit lays the dealt cards out face down and starts the clock, whatever came before.
#include "stub_random.h"
#include "virtual_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarvelle {
namespace {

using Game = testing::GuardedGame;

// Checks what a click on "&Stop shaking" does to the board, whatever state the form was in before.
// Each scenario plays a fresh game up to the shaking, through steps such as a cleared board, a
// time-out or a pair that is still blinking, and the StartOfGame fixture then makes the deal. The
// parameterised tests check the layout, the clock and the values that must survive the deal for
// every scenario. The single tests pick one scenario by name and follow its leftovers into the new
// game. Scenarios must end with "&Stop shaking" shown, since the deal is a click on it.
constexpr int gatheringEnd = 112 * 20 + 112 * 10;  // "&Stop shaking" appears this long after "&Start"
// One blink lasts 1200 + 500 = 1700 ms, after which the pair is counted and facesup is back to 0.
constexpr int blinkLength = 6 * 200 + 5 * 100;

int slotX(int k) { return 120 + 960 * (k % 14); }
int slotY(int k) { return 1320 + 960 * (k / 14); }

// Looks the picture up in the latest deal, so a deal must have been made. A picture that is not
// there gives the index one past the last slot, which is no valid back.
int16_t slotOfPicture(const FrmZV& f, int16_t picture)
{
    const auto at = std::find(f.slotpicture.begin(), f.slotpicture.end(), picture);
    return static_cast<int16_t>(at - f.slotpicture.begin());
}

void toShaking(Game& g)
{
    // Times are taken from the click, because several scenarios come here after a whole game. A
    // failed ASSERT returns from this helper alone, so callers must check for a fatal failure
    // themselves.
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(g.form.Cmdstart));
    g.host.advanceTo(start + gatheringEnd);
    ASSERT_TRUE(g.form.Cmdstop.visible());
}

void playFirstDeal(Game& g)
{
    toShaking(g);
    ASSERT_TRUE(g.host.click(g.form.Cmdstop));
}

// Turns the two cards of every pair by the deal, one pair per blink.
void clearTheBoard(Game& g)
{
    // Pictures 2k and 2k + 1 form a pair, so k from 0 to 55 uses all 112. Waiting out each blink
    // lets facesup return to 0 before the next pair; 56 blinks take 95.2 seconds, well inside the
    // five minutes.
    for (int16_t k = 0; k < 56; ++k) {
        ASSERT_TRUE(g.host.click(g.form.Piccardtausta[slotOfPicture(g.form, static_cast<int16_t>(2 * k))]));
        ASSERT_TRUE(g.host.click(g.form.Piccardtausta[slotOfPicture(g.form, static_cast<int16_t>(2 * k + 1))]));
        g.host.advance(blinkLength);
    }
    ASSERT_EQ(g.form.paircount, 56);
    ASSERT_TRUE(g.form.Cmdnew.visible());
}

void runOutTheClock(Game& g)
{
    g.host.advance(5 * 60 * 1000);
    ASSERT_TRUE(g.form.Lbltimesup.visible());
}

// Turns the pair of pictures 0 and 1 of the last deal at the end of the turn-down; it blinks into the shaking.
void turnAPairDuringTheAnimation(Game& g)
{
    // Pairing during the animation still goes by the previous deal, as the new one is made at
    // "&Stop shaking". A game must therefore have been dealt before this is called.
    const int16_t a = slotOfPicture(g.form, 0);
    const int16_t b = slotOfPicture(g.form, 1);
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(g.form.Cmdstart));
    // At the last tick of the turn-down all backs are shown and still in their slots, so both
    // cards can be clicked wherever the deal put them.
    g.host.advanceTo(start + 112 * 20);
    ASSERT_TRUE(g.host.click(g.form.Piccardtausta[a]));
    ASSERT_TRUE(g.host.click(g.form.Piccardtausta[b]));
    ASSERT_TRUE(g.form.Tmr4.enabled());
}

// Each leaves a game in the shaking, "&Stop shaking" shown, ready for the deal.
struct Scenario {
    const char* name;
    void (*prepare)(Game&);
};

const Scenario scenarios[] = {
    {"FirstGameOfTheRun", [](Game& g) { toShaking(g); }},
    {"LoneCardTurnedUpDuringTheTurnDown",
     [](Game& g) {
         ASSERT_TRUE(g.host.click(g.form.Cmdstart));
         g.host.advanceTo(200);
         ASSERT_TRUE(g.host.click(g.form.Piccardtausta[5]));
         g.host.advanceTo(gatheringEnd);
     }},
    {"PairBlinkingInTheShaking",
     [](Game& g) {
         playFirstDeal(g);
         ASSERT_TRUE(g.host.click(g.form.Cmdquit));
         const int64_t start = g.host.now();
         turnAPairDuringTheAnimation(g);
         g.host.advanceTo(start + gatheringEnd);
         // The gathering ends 1120 ms into the 1700 ms blink, so 580 ms of it remain. Either of
         // the two blink timers may be the one running at this moment.
         ASSERT_TRUE(g.form.Tmr4.enabled() || g.form.Tmr8.enabled());
     }},
    {"AfterAClear",
     [](Game& g) {
         playFirstDeal(g);
         clearTheBoard(g);
         ASSERT_TRUE(g.host.click(g.form.Cmdnew));
         toShaking(g);
     }},
    {"AfterATimeOut",
     [](Game& g) {
         playFirstDeal(g);
         runOutTheClock(g);
         ASSERT_TRUE(g.host.click(g.form.Cmdnew));
         toShaking(g);
         // The time-out leaves the clock at 0:00 through "&Start" and the shaking, so the test of
         // the clock shows that the deal itself sets five minutes.
         ASSERT_EQ(g.form.minutesleft, 0);
         ASSERT_EQ(g.form.secondsleft, 0);
     }},
    {"TimeOutRepeatedByAPairFoundInTheAnimation",
     [](Game& g) {
         playFirstDeal(g);
         runOutTheClock(g);
         ASSERT_TRUE(g.host.click(g.form.Cmdnew));
         const int64_t start = g.host.now();
         turnAPairDuringTheAnimation(g);
         // The blink ends 580 ms into the shaking, so 640 ms is just past it. "&Start" had enabled
         // the backs again; finding back 0 disabled below shows that the pair's end, with the
         // clock at 0:00, repeated the time-out.
         g.host.advanceTo(start + gatheringEnd + 640);  // the blink ends while the pile shakes
         ASSERT_TRUE(g.form.Cmdstop.visible());
         ASSERT_TRUE(g.form.Cmdnew.visible());
         ASSERT_TRUE(g.form.Lbltimesup.visible());
         ASSERT_FALSE(g.form.Piccardtausta[0].enabled());
     }},
};

const Scenario& scenario(std::string_view name)
{
    for (const Scenario& s : scenarios)
        if (name == s.name)
            return s;
    // A misspelt name stops the test here instead of letting it run on some other state.
    throw std::invalid_argument("no such scenario");
}

class StartOfGame : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        GetParam().prepare(game);
        // An ASSERT that fails inside prepare returns only from that function. Raising a fatal
        // failure here as well makes GoogleTest skip the test body, which would otherwise deal
        // from a half-prepared game.
        ASSERT_FALSE(HasFatalFailure()) << "the scenario did not reach the shaking";
    }
    void deal() { ASSERT_TRUE(game.host.click(game.form.Cmdstop)); }
    Game game;
};

TEST_P(StartOfGame, EveryFaceBoxAndBackStandsInItsSlotAndEveryBackIsShown)
{
    deal();
    FrmZV& f = game.form;
    struct Corner {
        int16_t slot;
        int left, top;
    };
    // The four corner slots are checked against written-out numbers, so a mistake in slotX or
    // slotY cannot hide itself in the loop below.
    for (const Corner c : {Corner{0, 120, 1320}, Corner{13, 12600, 1320}, Corner{98, 120, 8040},
                           Corner{111, 12600, 8040}}) {
        EXPECT_EQ(f.Piccardtausta[c.slot].left(), c.left) << "back " << c.slot;
        EXPECT_EQ(f.Piccardtausta[c.slot].top(), c.top) << "back " << c.slot;
        EXPECT_EQ(f.Piccardkuva[c.slot].left(), c.left) << "face box " << c.slot;
        EXPECT_EQ(f.Piccardkuva[c.slot].top(), c.top) << "face box " << c.slot;
    }
    for (int16_t k = 0; k < cardCount; ++k) {
        EXPECT_EQ(f.Piccardtausta[k].left(), slotX(k)) << "back " << k;
        EXPECT_EQ(f.Piccardtausta[k].top(), slotY(k)) << "back " << k;
        EXPECT_EQ(f.Piccardkuva[k].left(), slotX(k)) << "face box " << k;
        EXPECT_EQ(f.Piccardkuva[k].top(), slotY(k)) << "face box " << k;
        // This includes a back whose card is face up: in the lone-card scenario back 5 is hidden
        // before the deal and shown after it, while its face box stays visible too.
        EXPECT_TRUE(f.Piccardtausta[k].visible()) << "back " << k;
    }
}

TEST_P(StartOfGame, TheClockStartsAtFiveMinutesWithNoPairsAndQuitIsShown)
{
    deal();
    FrmZV& f = game.form;
    EXPECT_EQ(f.minutesleft, 5);
    EXPECT_EQ(f.secondsleft, 0);
    EXPECT_EQ(f.paircount, 0);
    EXPECT_EQ(f.Lbltime1.caption(), "Used time");
    EXPECT_EQ(f.Lbltime2.caption(), "Min :");
    EXPECT_EQ(f.Lbltime3.caption(), "Sec :");
    EXPECT_EQ(f.Lbltime4.caption(), " 5");
    EXPECT_EQ(f.Lbltime5.caption(), " 0");
    EXPECT_EQ(f.Lblpairs1.caption(), "Pairs correct :");
    EXPECT_EQ(f.Lblpairs2.caption(), " 0");
    for (const toolkit::Label* l : {&f.Lbltime1, &f.Lbltime2, &f.Lbltime3, &f.Lbltime4, &f.Lbltime5, &f.Lblpairs1,
                                    &f.Lblpairs2})
        EXPECT_TRUE(l->visible()) << l->name();
    EXPECT_TRUE(f.Cmdquit.visible());
    EXPECT_EQ(f.Cmdquit.caption(), "&Quit");
    ASSERT_TRUE(f.Tmr2.enabled());
    // The first second is a full one, counted from the deal.
    EXPECT_EQ(game.host.nextTickOf(f.Tmr2), game.host.now() + 1000);
}

// Everything the start of a game must not touch.
struct Untouched {
    std::vector<bool> faceShown, backEnabled, titleShown;
    bool tmr1, tmr3, tmr4, tmr5, tmr6, tmr8;
    bool cmdnew, cmdstart, timesup, hi1, hi2;
    std::string hiText;
    int16_t hiscore, facesup, firstcard, secondcard, waitcount, blinkstep;
    int64_t tmr3Next, tmr4Next, tmr8Next;
    bool operator==(const Untouched&) const = default;
};

Untouched untouched(Game& g)
{
    FrmZV& f = g.form;
    Untouched u{};
    for (int16_t k = 0; k < cardCount; ++k) {
        u.faceShown.push_back(f.Piccardkuva[k].visible());
        u.backEnabled.push_back(f.Piccardtausta[k].enabled());
        u.titleShown.push_back(f.Piccard[k].visible());
    }
    u.tmr1 = f.Tmr1.enabled();
    u.tmr3 = f.Tmr3.enabled();
    u.tmr4 = f.Tmr4.enabled();
    u.tmr5 = f.Tmr5.enabled();
    u.tmr6 = f.Tmr6.enabled();
    u.tmr8 = f.Tmr8.enabled();
    u.cmdnew = f.Cmdnew.visible();
    u.cmdstart = f.Cmdstart.visible();
    u.timesup = f.Lbltimesup.visible();
    u.hi1 = f.Lblhi1.visible();
    u.hi2 = f.Lblhi2.visible();
    u.hiText = f.Lblhi2.caption();
    u.hiscore = f.hiscore;
    u.facesup = f.facesup;
    u.firstcard = f.firstcard;
    u.secondcard = f.secondcard;
    u.waitcount = f.waitcount;
    u.blinkstep = f.blinkstep;
    u.tmr3Next = g.host.nextTickOf(f.Tmr3);
    u.tmr4Next = g.host.nextTickOf(f.Tmr4);
    u.tmr8Next = g.host.nextTickOf(f.Tmr8);
    return u;
}

TEST_P(StartOfGame, LeavesFacesBackEnablingTheTurnAndOtherTimersAsTheyWere)
{
    const Untouched before = untouched(game);
    deal();
    const Untouched after = untouched(game);
    // The vectors are compared one by one first so that a failure names the group that changed;
    // the last line covers the remaining fields.
    EXPECT_EQ(after.faceShown, before.faceShown);
    EXPECT_EQ(after.backEnabled, before.backEnabled);
    EXPECT_EQ(after.titleShown, before.titleShown);
    EXPECT_TRUE(after == before);
}

INSTANTIATE_TEST_SUITE_P(WhateverCameBefore, StartOfGame, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& p) { return p.param.name; });

TEST(StartOfGame, NewGameAndTimesUpShownAtTheDealStayBesideQuitAndTheBacksStayDisabled)
{
    Game game;
    scenario("TimeOutRepeatedByAPairFoundInTheAnimation").prepare(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    FrmZV& f = game.form;
    ASSERT_TRUE(game.host.click(f.Cmdstop));

    EXPECT_TRUE(f.Cmdquit.visible());
    EXPECT_TRUE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());
    // A game dealt with disabled backs takes no click on any back for its whole length.
    for (int16_t k = 0; k < cardCount; ++k)
        EXPECT_FALSE(f.Piccardtausta[k].enabled()) << "back " << k;
    EXPECT_FALSE(game.host.click(f.Piccardtausta[40]));
    EXPECT_EQ(f.facesup, 0);
    // The first game timed out without a pair, and the pair found in the animation raised the best
    // score to 1. The deal resets the pair count but keeps this.
    EXPECT_EQ(f.hiscore, 1);
}

TEST(StartOfGame, ALoneCardFaceUpAtTheDealTurnsDownAtItsOwnTurnBack)
{
    Game game;
    scenario("LoneCardTurnedUpDuringTheTurnDown").prepare(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    FrmZV& f = game.form;
    ASSERT_TRUE(game.host.click(f.Cmdstop));
    EXPECT_EQ(f.facesup, 1);
    EXPECT_EQ(f.firstcard, 5);
    EXPECT_EQ(f.waitcount, 2);  // turned up at 200 ms; Tmr3 has ticked at 1200, 2200 and 3200 ms

    // The deal at 3360 ms does not restart the five seconds, which count from the click at 200 ms:
    // the face is still up at 5199 ms and down at 5200 ms.
    game.host.advanceTo(200 + 5000 - 1);
    EXPECT_TRUE(f.Piccardkuva[5].visible());
    game.host.advanceTo(200 + 5000);
    EXPECT_FALSE(f.Piccardkuva[5].visible());
    EXPECT_TRUE(f.Piccardtausta[5].visible());
    EXPECT_EQ(f.facesup, 0);
}

TEST(StartOfGame, ALoneCardFaceUpAtTheDealPairsByTheNewDeal)
{
    Game game;
    scenario("LoneCardTurnedUpDuringTheTurnDown").prepare(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    FrmZV& f = game.form;
    ASSERT_TRUE(game.host.click(f.Cmdstop));
    // Flipping the lowest bit gives the other picture of a pair, 6 for 7 and 7 for 6. The lookup
    // runs after the deal, so the mate is the one that slot 5 has now.
    const int16_t mate = slotOfPicture(f, static_cast<int16_t>(f.slotpicture[5] ^ 1));
    ASSERT_TRUE(game.host.click(f.Piccardtausta[mate]));
    EXPECT_EQ(f.secondcard, mate);
    EXPECT_TRUE(f.Tmr4.enabled()) << "slots 5 and " << mate << " hold a pair in the new deal";
    EXPECT_FALSE(f.Tmr3.enabled());
}

TEST(StartOfGame, APairBlinkingAtTheDealCountsInTheNewGame)
{
    Game game;
    scenario("PairBlinkingInTheShaking").prepare(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    FrmZV& f = game.form;
    // The slots are read before the deal, while the pair is known to be blinking; the end of the
    // blink has to act on these same two.
    const int16_t a = f.firstcard;
    const int16_t b = f.secondcard;
    ASSERT_TRUE(game.host.click(f.Cmdstop));
    ASSERT_EQ(f.paircount, 0);

    game.host.advance(blinkLength);
    EXPECT_FALSE(f.Tmr4.enabled());
    // The deal sets the count to 0 and the old pair's blink then adds one, so the new game begins
    // with a pair its player did not find in it. The end of the blink hides the two face boxes but
    // not the backs that the deal has shown again.
    EXPECT_EQ(f.paircount, 1);
    EXPECT_EQ(f.Lblpairs2.caption(), " 1");
    EXPECT_EQ(f.facesup, 0);
    EXPECT_FALSE(f.Piccardkuva[a].visible());
    EXPECT_FALSE(f.Piccardkuva[b].visible());
    // Their backs stay shown and take clicks again.
    EXPECT_TRUE(f.Piccardtausta[a].visible());
    EXPECT_TRUE(game.host.click(f.Piccardtausta[a]));
    EXPECT_TRUE(f.Piccardkuva[a].visible());
}

} // namespace
} // namespace zarvelle
