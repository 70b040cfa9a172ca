// The shaking: backs 111 and 110 slide out to the left of the pile and back, in a cycle of eight ticks.
#include "stub_random.h"
#include "virtual_host.h"

#include "toolkit/hit_test.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvelle {
namespace {

using testing::centreX;
using testing::centreY;
using Game = testing::GuardedGame;

constexpr int gatheringEnd = 112 * 20 + 112 * 10;  // "&Stop shaking" appears; first shaking tick 50 ms later

// A game whose pile has just gathered: "&Start" clicked at time 0, no tick of Tmr7 yet.
struct Gathered : Game {
    Gathered()
    {
        host.click(form.Cmdstart);
        host.advanceTo(gatheringEnd);
    }
    toolkit::PictureBox& top() { return form.Piccardtausta[111]; }
    toolkit::PictureBox& below() { return form.Piccardtausta[110]; }
};

struct Edges {
    int back111;
    int back110;
};

// Left edges after each of sixteen ticks: two full cycles.
constexpr Edges afterTick[16] = {
    {6120, 6360}, {5880, 6360}, {5640, 6360}, {5400, 6360}, {6360, 5160}, {6360, 5400}, {6360, 5880}, {6360, 6120},
    {6120, 6360}, {5880, 6360}, {5640, 6360}, {5400, 6360}, {6360, 5160}, {6360, 5400}, {6360, 5880}, {6360, 6120},
};

// Backs 0 to 109 never leave the pile, and no back's top edge moves.
void expectRestOfPileStill(FrmZV& f, int tick)
{
    for (int16_t k = 0; k < cardCount; ++k) {
        EXPECT_EQ(f.Piccardtausta[k].top(), 4860) << "back " << k << " after tick " << tick;
        if (k < 110) {
            EXPECT_EQ(f.Piccardtausta[k].left(), 6360) << "back " << k << " after tick " << tick;
        }
    }
}

int shownBacksOutOfPile(FrmZV& f)
{
    int out = 0;
    for (int16_t k = 0; k < cardCount; ++k)
        if (f.Piccardtausta[k].visible() && f.Piccardtausta[k].left() != 6360)
            ++out;
    return out;
}

TEST(Shaking, LeftEdgesOfTheTopTwoBacksFollowTheCycleTickByTick)
{
    Gathered game;
    FrmZV& f = game.form;
    for (int tick = 1; tick <= 16; ++tick) {
        game.host.advanceToNextTick(f.Tmr7);
        EXPECT_EQ(game.host.now(), gatheringEnd + 50 * tick);
        EXPECT_EQ(game.top().left(), afterTick[tick - 1].back111) << "after tick " << tick;
        EXPECT_EQ(game.below().left(), afterTick[tick - 1].back110) << "after tick " << tick;
        expectRestOfPileStill(f, tick);
        // From the first tick on, one card always stands out of the pile.
        EXPECT_EQ(shownBacksOutOfPile(f), 1) << "after tick " << tick;
    }
    EXPECT_EQ(game.host.tickCount(f.Tmr7), 16);
}

TEST(Shaking, NoTopEdgeChangesAtAnyEvent)
{
    Gathered game;
    FrmZV& f = game.form;
    game.host.setAfterEvent([&] {
        for (int16_t k = 0; k < cardCount; ++k)
            ASSERT_EQ(f.Piccardtausta[k].top(), 4860) << "back " << k << " at " << game.host.now() << " ms";
    });
    game.host.advance(3 * 400 + 175);
    EXPECT_GT(game.host.tickCount(f.Tmr7), 24);
}

TEST(Shaking, TheTopCardPassesOverThePileAndTheOneBelowPassesUnderIt)
{
    Gathered game;
    FrmZV& f = game.form;
    const int pileX = 6360 / 15 + 28;
    const int pileY = 4860 / 15 + 28;
    for (int tick = 1; tick <= 8; ++tick) {
        game.host.advanceToNextTick(f.Tmr7);
        // Out at 6120 or 5880, back 111 still overlaps the pile's left part and lies above it there...
        if (game.top().left() == 6120 || game.top().left() == 5880) {
            EXPECT_EQ(toolkit::controlAtPixel(f.stacking(), 6360 / 15 + 2, pileY), &game.top()) << tick;
        }
        // ...while back 110 at those places is covered by back 111 where they overlap.
        if (game.below().left() == 6120 || game.below().left() == 5880) {
            EXPECT_EQ(toolkit::controlAtPixel(f.stacking(), 6360 / 15 + 2, pileY), &game.top()) << tick;
            EXPECT_EQ(toolkit::controlAtPixel(f.stacking(), centreX(game.below()) - 20, pileY), &game.below()) << tick;
        }
        // The pile itself always shows a back that stands on it.
        const auto* seen = toolkit::controlAtPixel(f.stacking(), pileX + 20, pileY);
        ASSERT_NE(seen, nullptr) << tick;
        EXPECT_EQ(seen->name(), "Piccardtausta") << tick;
        EXPECT_EQ(seen->rect().left, 6360) << tick;
    }
}

struct StopCase {
    int ticks;          // shaking ticks before "&Stop shaking"
    int16_t animstep;   // the phase left behind, kept until the next "&Start"
};

class StopShaking : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopShaking, NoShakingStepFollowsTheStop)
{
    const StopCase c = GetParam();
    Gathered game;
    FrmZV& f = game.form;
    for (int i = 0; i < c.ticks; ++i)
        game.host.advanceToNextTick(f.Tmr7);
    ASSERT_TRUE(game.host.pressKey('S'));
    EXPECT_FALSE(f.Tmr7.enabled());
    EXPECT_FALSE(f.Cmdstop.visible());
    EXPECT_EQ(f.animstep, c.animstep);

    game.host.advance(1000);
    EXPECT_EQ(game.host.tickCount(f.Tmr7), c.ticks);
    EXPECT_EQ(f.animstep, c.animstep);
    EXPECT_EQ(game.top().left(), 12600);
    EXPECT_EQ(game.below().left(), 11640);
}

INSTANTIATE_TEST_SUITE_P(AfterTicks, StopShaking,
                         ::testing::Values(StopCase{0, 0}, StopCase{1, 2}, StopCase{4, 5}, StopCase{5, 6},
                                           StopCase{7, 8}, StopCase{8, 0}, StopCase{13, 6}),
                         [](const ::testing::TestParamInfo<StopCase>& p) {
                             return std::to_string(p.param.ticks) + "ticks";
                         });

struct HiddenCase {
    const char* name;
    int16_t back;
    int ticksBeforeClick;  // the back is clicked where it stands after this many ticks
};

class HiddenBackIsShaken : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenBackIsShaken, AClickedBackKeepsBeingMovedWhileHidden)
{
    const HiddenCase c = GetParam();
    Gathered game;
    FrmZV& f = game.form;
    toolkit::PictureBox& clicked = f.Piccardtausta[c.back];
    for (int i = 0; i < c.ticksBeforeClick; ++i)
        game.host.advanceToNextTick(f.Tmr7);

    // The topmost shown back under the pointer takes the click, wherever the shaking has put it.
    ASSERT_TRUE(game.host.clickAt(centreX(clicked) - 20, centreY(clicked)));
    ASSERT_FALSE(clicked.visible());
    EXPECT_TRUE(f.Piccardkuva[c.back].visible());
    EXPECT_EQ(f.Piccardkuva[c.back].left(), 120 + 960 * (c.back % 14));
    EXPECT_EQ(f.Piccardkuva[c.back].top(), 8040);

    for (int tick = c.ticksBeforeClick + 1; tick <= 16; ++tick) {
        game.host.advanceToNextTick(f.Tmr7);
        ASSERT_FALSE(clicked.visible()) << "the turn-back came early";
        EXPECT_EQ(game.top().left(), afterTick[tick - 1].back111) << "after tick " << tick;
        EXPECT_EQ(game.below().left(), afterTick[tick - 1].back110) << "after tick " << tick;
        EXPECT_EQ(clicked.top(), 4860);
        // The hidden back stands out in half the cycle; then no shown card is out of the pile.
        const bool hiddenOneIsOut = clicked.left() != 6360;
        EXPECT_EQ(shownBacksOutOfPile(f), hiddenOneIsOut ? 0 : 1) << "after tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Backs, HiddenBackIsShaken,
                         ::testing::Values(HiddenCase{"Back111OnThePile", 111, 0},
                                           HiddenCase{"Back111OutAt5640", 111, 3},
                                           HiddenCase{"Back110OutAt5160", 110, 5}),
                         [](const ::testing::TestParamInfo<HiddenCase>& p) { return p.param.name; });

TEST(Shaking, TurnBackShowsTheBackWhereTheShakingHasPutIt)
{
    Gathered game;
    FrmZV& f = game.form;
    game.host.advance(25);  // so that the turn-back's tick falls between two shaking ticks
    ASSERT_TRUE(game.host.click(game.top()));
    const int64_t turnBack = game.host.nextTickOf(f.Tmr3) + 4 * 1000;
    game.host.advanceTo(turnBack - 1);
    ASSERT_FALSE(game.top().visible());
    const int leftBefore = game.top().left();
    game.host.advanceTo(turnBack);
    EXPECT_TRUE(game.top().visible());
    EXPECT_FALSE(f.Piccardkuva[111].visible());
    EXPECT_EQ(game.top().left(), leftBefore);
    EXPECT_EQ(leftBefore, 5400);  // 100 shaking ticks by then: the fourth tick of a cycle
    EXPECT_EQ(game.top().top(), 4860);
}

} // namespace
} // namespace zarvelle
