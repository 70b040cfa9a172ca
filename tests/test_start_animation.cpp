// The start animation: "&Start", the turn-down in slot order, the gathering onto the pile.
#include "stub_random.h"
#include "virtual_host.h"

#include "toolkit/hit_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvelle {
namespace {

using testing::centreX;
using testing::centreY;
using Game = testing::GuardedGame;
using testing::VirtualHost;

// Plays the opening of a game in virtual time and checks the board at exact milliseconds. A click
// on "&Start" at time 0 runs Tmr5 for 112 ticks of 20 ms, which swap title pictures for backs from
// slot 0 upwards. Tmr6 then takes 112 ticks of 10 ms to move the backs, from 111 down to 0, onto
// the pile, and Tmr7 takes over for the shaking. The tests move the host's clock to a chosen
// moment and then read positions, visibility and timers from the form. Later ones disturb the run
// with a second start, an earlier time-out or a card turned up midway.
constexpr int turnDownEnd = 112 * 20;                // the last tick of Tmr5
constexpr int gatheringEnd = turnDownEnd + 112 * 10; // the last tick of Tmr6

// Slots are numbered row by row, 14 to a row and 960 apart: slot 111 is column 13 of row 7, so its
// corner is 120 + 12480 = 12600 and 1320 + 6720 = 8040.
int slotX(int k) { return 120 + 960 * (k % 14); }
int slotY(int k) { return 1320 + 960 * (k / 14); }

// The pile's corner lies off the slot grid, at (6360 - 120) / 960 = 6.5 columns, so onPile and
// inSlot cannot both hold for the same back.
bool onPile(const toolkit::PictureBox& box) { return box.left() == 6360 && box.top() == 4860; }
bool inSlot(const toolkit::PictureBox& box, int k) { return box.left() == slotX(k) && box.top() == slotY(k); }

// Game loaded at time 0 with "&Start" clicked at once, so times below are measured from the click.
struct Started : Game {
    Started() { host.click(form.Cmdstart); }
};

struct Checkpoint {
    int ms;        // after the click
    int faceDown;  // title pictures 0 .. faceDown-1 turned face down
    int piled;     // backs 111 down to 112-piled on the pile
};

class TurnDownAndGathering : public ::testing::TestWithParam<Checkpoint> {};

TEST_P(TurnDownAndGathering, ExactlyTheCardsDueAreFaceDownAndOnThePile)
{
    const Checkpoint c = GetParam();
    Started game;
    FrmZV& f = game.form;
    game.host.advanceTo(c.ms);

    for (int16_t k = 0; k < cardCount; ++k) {
        const bool down = k < c.faceDown;
        // The gathering takes the highest index first: with piled = 2 the limit is 112 - 2 = 110,
        // so backs 110 and 111 must be on the pile and the rest in their slots.
        const bool piled = k >= cardCount - c.piled;
        EXPECT_EQ(f.Piccard[k].visible(), !down) << "title picture " << k;
        EXPECT_EQ(f.Piccardtausta[k].visible(), down) << "back " << k;
        EXPECT_TRUE(inSlot(f.Piccard[k], k)) << "title picture " << k;
        if (piled) {
            EXPECT_TRUE(onPile(f.Piccardtausta[k])) << "back " << k;
        } else {
            EXPECT_TRUE(inSlot(f.Piccardtausta[k], k)) << "back " << k;
        }
    }
    // The stages hand over without overlap, so exactly one of the three timers is enabled at each
    // checkpoint. At 2240 ms Tmr5 has made its last tick and Tmr6 is already on, though its first
    // move comes at 2250 ms.
    EXPECT_EQ(f.Tmr5.enabled(), c.faceDown < 112);
    EXPECT_EQ(f.Tmr6.enabled(), c.faceDown == 112 && c.piled < 112);
    EXPECT_EQ(f.Tmr7.enabled(), c.piled == 112);
    EXPECT_EQ(f.Cmdstop.visible(), c.piled == 112);
    EXPECT_FALSE(f.Cmdstart.visible());
}

INSTANTIATE_TEST_SUITE_P(Timeline, TurnDownAndGathering,
                         ::testing::Values(Checkpoint{0, 0, 0}, Checkpoint{19, 0, 0}, Checkpoint{20, 1, 0},
                                           Checkpoint{21, 1, 0}, Checkpoint{279, 13, 0}, Checkpoint{280, 14, 0},
                                           Checkpoint{1130, 56, 0}, Checkpoint{2239, 111, 0},
                                           Checkpoint{2240, 112, 0}, Checkpoint{2249, 112, 0},
                                           Checkpoint{2250, 112, 1}, Checkpoint{2260, 112, 2},
                                           Checkpoint{2800, 112, 56}, Checkpoint{3359, 112, 111},
                                           Checkpoint{3360, 112, 112}, Checkpoint{3409, 112, 112}),
                         [](const ::testing::TestParamInfo<Checkpoint>& p) {
                             return "at" + std::to_string(p.param.ms) + "ms";
                         });

TEST(StartAnimation, NoSlotIsSeenEmptyAndBackOneElevenStaysOnTopOfThePile)
{
    Started game;
    FrmZV& f = game.form;
    int events = 0;
    // The check runs after each event the host handles, not just at chosen times, so a slot left
    // empty between hiding a picture and showing its back would be caught. An ASSERT in here
    // leaves the lambda alone; the clock still runs on to the end.
    game.host.setAfterEvent([&] {
        ++events;
        bool anyPiled = false;
        for (int16_t k = 0; k < cardCount; ++k) {
            toolkit::PictureBox& back = f.Piccardtausta[k];
            if (inSlot(back, k)) {
                // Still in its slot: the player sees either its title picture or its back there.
                const toolkit::Control* seen =
                    toolkit::controlAtPixel(f.stacking(), centreX(f.Piccard[k]), centreY(f.Piccard[k]));
                ASSERT_TRUE(seen == &f.Piccard[k] || seen == &back)
                    << "slot " << k << " at " << game.host.now() << " ms";
            } else {
                ASSERT_TRUE(onPile(back)) << "back " << k << " left its slot for somewhere else";
                anyPiled = true;
            }
        }
        if (anyPiled) {
            // Dividing by 15 turns form units into pixels, and 28 more goes from the pile's corner
            // into the card: the probe is at pixel 452, 352. Back 111 arrives first, so the later
            // arrivals have to go beneath it.
            const toolkit::Control* top = toolkit::controlAtPixel(f.stacking(), 6360 / 15 + 28, 4860 / 15 + 28);
            ASSERT_EQ(top, &f.Piccardtausta[111]) << game.host.now() << " ms";
        }
        // "&Stop shaking" appears in the very tick in which back 0 arrives, not one earlier or later.
        ASSERT_EQ(f.Cmdstop.visible(), onPile(f.Piccardtausta[0])) << game.host.now() << " ms";
    });
    // Stops 10 ms short of the first shaking tick, which would move back 111 to a place that is
    // neither its slot nor the pile and so fail the check above.
    game.host.advanceTo(gatheringEnd + 40);
    EXPECT_GT(events, 1000);
    EXPECT_TRUE(f.Cmdstop.visible());
}

TEST(StartAnimation, EachStageRunsExactly112TicksAndTheShakingFollows50MsLater)
{
    Started game;
    VirtualHost& host = game.host;
    FrmZV& f = game.form;

    host.advanceTo(turnDownEnd);
    EXPECT_EQ(host.tickCount(f.Tmr5), 112);
    EXPECT_FALSE(f.Tmr5.enabled());
    // animstep is shared by the stages. It is left at 111, the back the gathering moves first, and
    // must come down to 0 by the end of the gathering, where the shaking cycle begins.
    EXPECT_EQ(f.animstep, 111);
    EXPECT_EQ(host.nextTickOf(f.Tmr6), turnDownEnd + 10);

    host.advanceTo(gatheringEnd);
    EXPECT_EQ(host.tickCount(f.Tmr6), 112);
    EXPECT_FALSE(f.Tmr6.enabled());
    EXPECT_EQ(f.animstep, 0);
    EXPECT_TRUE(f.Cmdstop.visible());
    EXPECT_EQ(host.tickCount(f.Tmr7), 0);
    EXPECT_EQ(host.nextTickOf(f.Tmr7), gatheringEnd + 50);

    host.advanceTo(gatheringEnd + 49);
    EXPECT_EQ(host.tickCount(f.Tmr7), 0);
    host.advanceTo(gatheringEnd + 50);
    EXPECT_EQ(host.tickCount(f.Tmr7), 1);

    // Neither stage starts again while the shaking runs.
    host.advance(5000);
    EXPECT_EQ(host.tickCount(f.Tmr5), 112);
    EXPECT_EQ(host.tickCount(f.Tmr6), 112);
}

// What a second "&Start" could disturb if it got through.
struct AnimationState {
    std::vector<int> backs;   // left, top, visible for each back
    std::vector<bool> titles;
    int animstep;
    int64_t tmr5Ticks, tmr6Ticks, tmr7Ticks, tmr5Next, tmr6Next;
    bool operator==(const AnimationState&) const = default;
};

AnimationState stateOf(Game& g)
{
    AnimationState s{};
    for (int16_t k = 0; k < cardCount; ++k) {
        s.backs.push_back(g.form.Piccardtausta[k].left());
        s.backs.push_back(g.form.Piccardtausta[k].top());
        s.backs.push_back(g.form.Piccardtausta[k].visible());
        s.titles.push_back(g.form.Piccard[k].visible());
    }
    s.animstep = g.form.animstep;
    s.tmr5Ticks = g.host.tickCount(g.form.Tmr5);
    s.tmr6Ticks = g.host.tickCount(g.form.Tmr6);
    s.tmr7Ticks = g.host.tickCount(g.form.Tmr7);
    s.tmr5Next = g.host.nextTickOf(g.form.Tmr5);
    s.tmr6Next = g.host.nextTickOf(g.form.Tmr6);
    return s;
}

class StartIsTakenOnce : public ::testing::TestWithParam<int> {};

TEST_P(StartIsTakenOnce, ASecondClickOrItsAcceleratorDoesNothingWhileHidden)
{
    const int attemptAt = GetParam();
    Started pressedAgain;
    // A second game runs in step as the control. Comparing the two needs no expected values for
    // the half-finished board, whichever moment the attempt falls on.
    Started untouched;
    pressedAgain.host.advanceTo(attemptAt);
    untouched.host.advanceTo(attemptAt);

    EXPECT_FALSE(pressedAgain.host.click(pressedAgain.form.Cmdstart));
    EXPECT_FALSE(pressedAgain.host.clickAt(centreX(pressedAgain.form.Cmdstart), centreY(pressedAgain.form.Cmdstart)));
    EXPECT_FALSE(pressedAgain.host.pressKey('s'));
    EXPECT_FALSE(pressedAgain.host.pressKey('S'));
    EXPECT_EQ(stateOf(pressedAgain), stateOf(untouched));

    // Comparing again after both stages should have ended catches a late effect of the extra
    // input, such as a stage that ran longer. The moment is still 30 ms before the first shaking
    // tick.
    pressedAgain.host.advanceTo(gatheringEnd + 20);
    untouched.host.advanceTo(gatheringEnd + 20);
    EXPECT_EQ(stateOf(pressedAgain), stateOf(untouched));
}

// During the turn-down and during the gathering, while "&Stop shaking" (also on S) is still hidden.
INSTANTIATE_TEST_SUITE_P(During, StartIsTakenOnce, ::testing::Values(100, 1130, 2245, 2700, 3350));

TEST(StartAnimation, StartEnablesEveryBackAfterAGameEndDisabledThem)
{
    Started game;
    VirtualHost& host = game.host;
    FrmZV& f = game.form;
    host.advanceTo(gatheringEnd);
    ASSERT_TRUE(host.click(f.Cmdstop));
    // Five minutes are 300 ticks of the one-second clock. The time-out disables the backs, which
    // is the state that the next "&Start" has to undo.
    host.advance(5 * 60 * 1000);  // the clock runs out
    ASSERT_TRUE(f.Lbltimesup.visible());
    ASSERT_TRUE(host.click(f.Cmdnew));
    for (int16_t k = 0; k < cardCount; ++k)
        ASSERT_FALSE(f.Piccardtausta[k].enabled()) << "back " << k << " is not disabled by the time-out";

    ASSERT_TRUE(host.click(f.Cmdstart));
    for (int16_t k = 0; k < cardCount; ++k)
        EXPECT_TRUE(f.Piccardtausta[k].enabled()) << "back " << k;

    // So a back that the turn-down has shown takes a click again.
    host.advance(40);
    EXPECT_TRUE(host.clickAt(centreX(f.Piccardtausta[1]), centreY(f.Piccardtausta[1])));
    EXPECT_FALSE(f.Piccardtausta[1].visible());
    EXPECT_TRUE(f.Piccardkuva[1].visible());
}

TEST(StartAnimation, ABackTurnedUpDuringTheTurnDownGoesOntoThePileHiddenAndComesBackThere)
{
    Started game;
    VirtualHost& host = game.host;
    FrmZV& f = game.form;
    host.advanceTo(100);
    // By 100 ms five ticks have shown backs 0 to 4, so back 2 can be clicked. Its turn-back then
    // runs beside the animation and is not held up by it.
    ASSERT_TRUE(host.clickAt(centreX(f.Piccardtausta[2]), centreY(f.Piccardtausta[2])));
    EXPECT_TRUE(f.Piccardkuva[2].visible());

    host.advanceTo(gatheringEnd);
    EXPECT_FALSE(f.Piccardtausta[2].visible());
    // The gathering moves a back whether or not it is shown, while the face box stays in the slot.
    // The turn-back changes visibility and not position, so the card vanishes from slot 2 and its
    // back appears on the pile.
    EXPECT_TRUE(onPile(f.Piccardtausta[2]));
    EXPECT_TRUE(inSlot(f.Piccardkuva[2], 2));

    host.advanceTo(100 + 5000);  // fifth tick of the turn-back
    EXPECT_FALSE(f.Piccardkuva[2].visible());
    EXPECT_TRUE(f.Piccardtausta[2].visible());
    EXPECT_TRUE(onPile(f.Piccardtausta[2]));
}

} // namespace
} // namespace zarvelle
