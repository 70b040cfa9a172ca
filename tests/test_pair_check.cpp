// The pair check: two cards are a pair when their picture indices are 2k and 2k + 1, in either order.
#include "play_helpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace zarvelle {
namespace {

using testing::blinkLength;
using testing::dealAGame;
using testing::faceDown;
using testing::faceUp;
using testing::findPairs;
using testing::Game;
using testing::slotOfPicture;
using testing::slotsOfPair;
using testing::turnDownLength;

struct PicturePair {
    int first;   // picture index of the card turned first
    int second;
    bool pair;
};

void PrintTo(const PicturePair& c, std::ostream* os)
{
    *os << "pictures " << c.first << " then " << c.second;
}

std::string caseName(const ::testing::TestParamInfo<PicturePair>& info)
{
    return "Pictures" + std::to_string(info.param.first) + "Then" + std::to_string(info.param.second);
}

// A dealt game in which one pair (pictures 40 and 41) has been found already, so that a blink has run to its
// last step and the turn-back timer is off.
class PairCheck : public ::testing::TestWithParam<PicturePair> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        ASSERT_NO_FATAL_FAILURE(findPairs(game, 20, 1));
        ASSERT_EQ(f.blinkstep, 11);
    }
    Game game;
    FrmZV& f = game.form;
};

TEST_P(PairCheck, JudgesByPictureIndex)
{
    const int16_t a = slotOfPicture(f, GetParam().first);
    const int16_t b = slotOfPicture(f, GetParam().second);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
    const int64_t turnBackDue = game.host.nextTickOf(f.Tmr3);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));

    EXPECT_EQ(f.facesup, 2);
    EXPECT_TRUE(faceUp(f, a));
    EXPECT_TRUE(faceUp(f, b));
    EXPECT_EQ(f.paircount, 1) << "a pair counts only at the end of its blink";
    EXPECT_EQ(f.Lblpairs2.caption(), " 1");
    EXPECT_EQ(f.pairfound, 0);
    if (GetParam().pair) {
        EXPECT_FALSE(f.Tmr3.enabled());
        EXPECT_EQ(f.blinkstep, 0);
        EXPECT_EQ(game.host.nextTickOf(f.Tmr4), game.host.now() + 200);
        EXPECT_EQ(f.waitcount, 5) << "the first card's count is left as it was";
    } else {
        EXPECT_EQ(f.waitcount, 2);
        EXPECT_EQ(game.host.nextTickOf(f.Tmr3), turnBackDue) << "the running turn-back keeps its beat";
        EXPECT_FALSE(f.Tmr4.enabled());
        EXPECT_FALSE(f.Tmr8.enabled());
        EXPECT_EQ(f.blinkstep, 11);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PicturePairs, PairCheck,
    ::testing::Values(PicturePair{0, 1, true},       // the first step of the scan
                      PicturePair{1, 0, true},       // the odd picture turned first
                      PicturePair{110, 111, true},   // the last step of the scan
                      PicturePair{111, 110, true},
                      PicturePair{54, 55, true},
                      PicturePair{1, 2, false},      // consecutive numbers of two faces
                      PicturePair{2, 1, false},
                      PicturePair{109, 110, false},
                      PicturePair{0, 2, false},      // one face apart
                      PicturePair{0, 111, false}),
    caseName);

TEST(PairCheckBeforeTheFirstDeal, EqualPictureIndicesAreNoPair)
{
    Game g;
    FrmZV& f = g.form;
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    g.host.advanceTo(start + turnDownLength);
    // Slots that show one pair on the title screen, and slots far apart; every entry of the deal table is 0.
    for (const auto& [a, b] : {std::pair<int16_t, int16_t>{0, 1}, {111, 110}, {7, 64}}) {
        SCOPED_TRACE("slots " + std::to_string(a) + " and " + std::to_string(b));
        ASSERT_EQ(f.facesup, 0);
        ASSERT_TRUE(g.host.click(f.Piccardtausta[a]));
        ASSERT_TRUE(g.host.click(f.Piccardtausta[b]));
        EXPECT_EQ(f.waitcount, 2);
        EXPECT_FALSE(f.Tmr4.enabled());
        g.host.advance(2000);
        // Both turned back, their backs shown wherever the animation has taken them.
        EXPECT_TRUE(faceDown(f, a));
        EXPECT_TRUE(faceDown(f, b));
    }
    EXPECT_EQ(f.paircount, 0);
}

TEST(PairCheckOfAPair, StopsTheFirstCardsTurnBackSoNeitherCardTurnsDownDuringTheBlink)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    const auto [a, b] = slotsOfPair(f, 7);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[a]));
    const int64_t first = g.host.now();
    g.host.advance(3500);  // the first card's count stands at 2
    ASSERT_TRUE(g.host.click(f.Piccardtausta[b]));
    // Its turn-back would have come at first + 5000, inside the blink.
    while (g.host.now() < first + 3500 + blinkLength) {
        g.host.advance(50);
        EXPECT_FALSE(f.Piccardtausta[a].visible()) << "at " << g.host.now() - first;
        EXPECT_FALSE(f.Piccardtausta[b].visible()) << "at " << g.host.now() - first;
    }
    EXPECT_EQ(f.paircount, 1);
    EXPECT_FALSE(f.Tmr3.enabled());

    // The next first card switches the turn-back on afresh: five whole seconds.
    const int16_t s = slotOfPicture(f, 60);
    g.host.advance(333);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[s]));
    const int64_t clicked = g.host.now();
    g.host.advanceTo(clicked + 4999);
    EXPECT_TRUE(faceUp(f, s));
    g.host.advanceTo(clicked + 5000);
    EXPECT_TRUE(faceDown(f, s));
}

} // namespace
} // namespace zarvelle
