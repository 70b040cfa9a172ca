// Turning cards face up with clicks on their backs, and the turn-back that turns them face down again.
#include "play_helpers.h"

#include "toolkit/hit_test.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zarvelle {
namespace {

using testing::aMiss;
using testing::centreX;
using testing::centreY;
using testing::dealAGame;
using testing::differences;
using testing::faceDown;
using testing::faceUp;
using testing::findPairs;
using testing::FormState;
using testing::Game;
using testing::gameLength;
using testing::slotOfPicture;
using testing::slotsOfPair;
using testing::snapshot;
using testing::toShaking;
using testing::turnDownLength;
using testing::turnPair;

// Names a case of a table after its name field.
template <typename Case>
std::string namedCase(const ::testing::TestParamInfo<Case>& p)
{
    // GoogleTest takes only letters, digits and underscores in such a name and needs it unique
    // within its suite, so the tables must keep to that.
    return p.param.name;
}

// Leaves every card up until downAt, and face down from downAt on.
void expectUpUntil(Game& g, const std::vector<int16_t>& slots, int64_t downAt)
{
    // Times are absolute host times. Stopping one millisecond short and then exactly on the moment
    // leaves no slack either way, so a turn-back that is early or late by 1 ms fails.
    g.host.advanceTo(downAt - 1);
    for (int16_t s : slots)
        EXPECT_TRUE(faceUp(g.form, s)) << "slot " << s << " one millisecond before its turn-back";
    g.host.advanceTo(downAt);
    for (int16_t s : slots)
        EXPECT_TRUE(faceDown(g.form, s)) << "slot " << s << " at its turn-back";
    // The count of cards up must drop with the cards, or the next click would be taken as a second
    // or third card.
    EXPECT_EQ(g.form.facesup, 0);
}

// A dealt game with no card turned yet.
struct Turning : ::testing::Test {
    // An ASSERT inside a helper only leaves the helper. This wrapper passes the failure on, so no
    // test body runs on a half-dealt game.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(dealAGame(game)); }
    Game game;
    // Declared after game because members are initialised in order and this one refers into it.
    FrmZV& f = game.form;
};

// ---- The state table, row by row ----

TEST_F(Turning, ClickOnABackWithNoCardUpTurnsAFirstCardWithACountOfFive)
{
    // Slots are looked up by picture number, since the deal decides where each picture lies.
    const int16_t s = slotOfPicture(f, 17);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    EXPECT_TRUE(faceUp(f, s));
    // The title boxes double as the store of pictures: picture number 17 is whatever Piccard[17]
    // shows.
    EXPECT_EQ(f.Piccardkuva[s].picture(), f.Piccard[17].picture());
    EXPECT_EQ(f.facesup, 1);
    EXPECT_EQ(f.firstcard, s);
    EXPECT_EQ(f.waitcount, 5);
    // The click switched the timer on from off, so its first tick is a full second away.
    EXPECT_EQ(game.host.nextTickOf(f.Tmr3), game.host.now() + 1000);
}

// The platform never delivers it, since no face box is shown then; the handler must still not act on it.
TEST_F(Turning, FaceClickWithNoCardUpDoesNotBringBackAFoundCard)
{
    ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, 1));
    const auto [a, b] = slotsOfPair(f, 0);
    const FormState before = snapshot(game);
    // Calls the handler directly, past the visibility check that would otherwise stop the click.
    f.Piccardkuva_Click(a);
    const FormState after = snapshot(game);
    EXPECT_EQ(before, after) << "changed: " << differences(game, before, after);
    // Both the back and the face of a found card are hidden, so a handler that blindly turned the
    // card down would put it back on the table.
    EXPECT_FALSE(f.Piccardtausta[a].visible());
    EXPECT_FALSE(f.Piccardtausta[b].visible());
}

TEST_F(Turning, ClickOnABackWithOneCardUpTurnsTheSecondCardAndChecksThePair)
{
    // Two slots whose pictures make no pair, so the turn ends in a miss.
    const auto [a, b] = aMiss(f);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
    ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));
    EXPECT_TRUE(faceUp(f, a));
    EXPECT_TRUE(faceUp(f, b));
    EXPECT_EQ(f.facesup, 2);
    // The second click must leave firstcard alone: the turn-back needs both slots to turn the
    // right cards down.
    EXPECT_EQ(f.firstcard, a);
    EXPECT_EQ(f.secondcard, b);
    EXPECT_EQ(f.waitcount, 2) << "the pair check set the miss's turn-back";
}

TEST_F(Turning, ClickOnTheLoneFaceTurnsItDownAtOnceAndLeavesTheCountRunning)
{
    const int16_t s = slotOfPicture(f, 30);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    // One tick has passed at 1000 ms, which takes the count from 5 to 4, and the next is half a
    // second away.
    game.host.advance(1500);
    ASSERT_EQ(f.waitcount, 4);
    const int64_t due = game.host.nextTickOf(f.Tmr3);

    // Turning the card down by hand touches neither the count nor the timer, so the next tick
    // keeps its time.
    ASSERT_TRUE(game.host.click(f.Piccardkuva[s]));
    EXPECT_TRUE(faceDown(f, s));
    EXPECT_EQ(f.facesup, 0);
    EXPECT_EQ(f.waitcount, 4);
    EXPECT_EQ(game.host.nextTickOf(f.Tmr3), due);

    // The count runs out with no card up and turns nothing.
    game.host.advance(4000);
    // The ticks at 2000, 3000, 4000 and 5000 ms take the 4 down to 0, all before the 5500 ms
    // reached here.
    EXPECT_EQ(f.waitcount, 0);
    EXPECT_TRUE(faceDown(f, s));
    EXPECT_TRUE(f.Tmr3.enabled());
}

TEST_F(Turning, AfterTheLoneFaceIsClickedAnyBackTurnsAFreshFirstCardItsOwnIncluded)
{
    const int16_t s = slotOfPicture(f, 30);
    const int16_t other = slotOfPicture(f, 80);
    // The second round starts with the timer still running from the first, so a fresh first card
    // is tried in both conditions.
    for (const int16_t next : {s, other}) {
        SCOPED_TRACE("next back " + std::to_string(next));
        ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
        // Lets some ticks pass, so that a count of 5 below can only come from the new click and
        // not from the old one.
        game.host.advance(2500);
        ASSERT_TRUE(game.host.click(f.Piccardkuva[s]));
        ASSERT_TRUE(game.host.click(f.Piccardtausta[next]));
        EXPECT_TRUE(faceUp(f, next));
        EXPECT_EQ(f.facesup, 1);
        EXPECT_EQ(f.firstcard, next);
        EXPECT_EQ(f.waitcount, 5);
        // Turns the card down again, so the next round also starts with none up.
        ASSERT_TRUE(game.host.click(f.Piccardkuva[next]));
    }
}

TEST_F(Turning, WithTwoCardsUpNoBackAndNoFaceTakesTheClick)
{
    const auto [a, b] = aMiss(f);
    const int16_t c = slotOfPicture(f, 50);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
    ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));
    const FormState before = snapshot(game);
    // The targets are a third back and the two faces that are up. The casts give the list one
    // element type, as backs and faces are handled here as plain controls.
    for (toolkit::Control* target : {static_cast<toolkit::Control*>(&f.Piccardtausta[c]),
                                     static_cast<toolkit::Control*>(&f.Piccardkuva[a]),
                                     static_cast<toolkit::Control*>(&f.Piccardkuva[b])}) {
        // The direct click tests the control's own refusal, the pixel click tests whatever the hit
        // test finds at that place. Neither may change anything.
        game.host.click(*target);
        game.host.clickAt(centreX(*target), centreY(*target));
        const FormState after = snapshot(game);
        EXPECT_EQ(before, after) << target->name() << " " << target->index() << " changed "
                                 << differences(game, before, after);
    }
}

TEST_F(Turning, LoneCardTurnsFaceDownOnTheFifthTick)
{
    const int16_t s = slotOfPicture(f, 3);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    // The count goes 4, 3, 2, 1 with the card still up. It reaches 0 on the fifth tick, and that
    // tick turns the card down.
    for (int tick = 1; tick <= 4; ++tick) {
        game.host.advanceToNextTick(f.Tmr3);
        EXPECT_TRUE(faceUp(f, s)) << "tick " << tick;
        EXPECT_EQ(f.waitcount, 5 - tick);
    }
    game.host.advanceToNextTick(f.Tmr3);
    EXPECT_TRUE(faceDown(f, s));
    EXPECT_EQ(f.facesup, 0);
    EXPECT_TRUE(f.Tmr3.enabled()) << "the turn-back never switches itself off";
}

TEST_F(Turning, MissTurnsBothCardsFaceDownOnTheSecondTick)
{
    const auto [a, b] = aMiss(f);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
    ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));
    // The miss has set the count to 2, so this tick only brings it to 1.
    game.host.advanceToNextTick(f.Tmr3);
    EXPECT_TRUE(faceUp(f, a));
    EXPECT_TRUE(faceUp(f, b));
    game.host.advanceToNextTick(f.Tmr3);
    EXPECT_TRUE(faceDown(f, a));
    EXPECT_TRUE(faceDown(f, b));
    EXPECT_EQ(f.facesup, 0);
    EXPECT_TRUE(f.Tmr3.enabled());
}

TEST_F(Turning, TurnBackTimerLeftOnChangesNothingAndTheNextFirstCardCountsFive)
{
    const int16_t s = slotOfPicture(f, 3);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    game.host.advance(5000);
    ASSERT_TRUE(faceDown(f, s));
    // Sixty more ticks arrive with the count used up. It must stay at 0 and not run below, and no
    // card may move.
    game.host.advance(60 * 1000);
    EXPECT_EQ(f.waitcount, 0);
    EXPECT_EQ(f.facesup, 0);
    EXPECT_TRUE(faceDown(f, s));
    // The same card serves again: an earlier turn-back leaves nothing behind that shortens its
    // next turn.
    ASSERT_TRUE(game.host.click(f.Piccardtausta[s]));
    EXPECT_EQ(f.waitcount, 5);
}

// ---- Timing of the turn-back ----

struct TurnBackFromOff {
    const char* name;
    void (*prepare)(Game&);
};

// GoogleTest finds this by argument lookup and prints the name. Without it a failing case would
// show as raw bytes.
void PrintTo(const TurnBackFromOff& c, std::ostream* os)
{
    *os << c.name;
}

// Three histories that must end alike: no card turned yet, the timer switched off by a found pair,
// and a quit while a count was running.
const TurnBackFromOff fromOff[] = {
    {"FirstCardOfTheRun", [](Game& g) { dealAGame(g); }},
    {"FirstCardAfterAFoundPair",
     [](Game& g) {
         dealAGame(g);
         findPairs(g, 0, 1);
     }},
    {"FirstCardOfTheGameAfterAQuitWithACardUp",
     [](Game& g) {
         dealAGame(g);
         ASSERT_TRUE(g.host.click(g.form.Piccardtausta[slotOfPicture(g.form, 4)]));
         // Quits in the middle of the first second, with the card up and its count not yet touched
         // by a tick.
         g.host.advance(300);
         ASSERT_TRUE(g.host.click(g.form.Cmdquit));
         dealAGame(g);
     }},
};

class LoneCardFromOff : public ::testing::TestWithParam<TurnBackFromOff> {};

TEST_P(LoneCardFromOff, StaysUpExactlyFiveSecondsWhenItsClickSwitchesTheTurnBackOn)
{
    Game g;
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(g));
    // The precondition of the exact five seconds: with the timer already on, the first tick could
    // come sooner.
    ASSERT_FALSE(g.form.Tmr3.enabled());
    const int16_t s = slotOfPicture(g.form, 9);
    g.host.advance(137);  // any moment: the count starts with the click
    ASSERT_TRUE(g.host.click(g.form.Piccardtausta[s]));
    // Five ticks of 1000 ms, the first one a full second after the click.
    expectUpUntil(g, {s}, g.host.now() + 5000);
}

INSTANTIATE_TEST_SUITE_P(Turning, LoneCardFromOff, ::testing::ValuesIn(fromOff),
                         namedCase<TurnBackFromOff>);

// Milliseconds from a tick of the running turn-back timer to the click.
class LoneCardWhileOn : public ::testing::TestWithParam<int> {};

// A running timer keeps its rhythm when a new first card sets the count, so the first of the five
// seconds is cut short by the time since the last tick. A click 999 ms after a tick leaves the
// card up 4001 ms.
TEST_P(LoneCardWhileOn, StaysUpFourToFiveSecondsWhenTheTurnBackIsAlreadyOn)
{
    Game g;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    FrmZV& f = g.form;
    const int16_t earlier = slotOfPicture(f, 20);
    const int16_t s = slotOfPicture(f, 21);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[earlier]));
    // Turning the earlier card down by hand leaves the timer running with no card up, which is the
    // state needed here.
    ASSERT_TRUE(g.host.click(f.Piccardkuva[earlier]));
    // Stops exactly on a tick, so the parameter measures from a known point of the timer's rhythm.
    g.host.advanceToNextTick(f.Tmr3);
    const int64_t tick = g.host.now();
    g.host.advance(GetParam());
    const int64_t clicked = g.host.now();
    ASSERT_TRUE(g.host.click(f.Piccardtausta[s]));
    // The fifth tick after the one just delivered. With an offset of 0 that one is already past
    // and does not count, so the card stays up the full 5000 ms.
    const int64_t downAt = tick + 5000;
    EXPECT_GT(downAt - clicked, 4000);
    EXPECT_LE(downAt - clicked, 5000);
    expectUpUntil(g, {s}, downAt);
}

// The values sit at the ends of the interval: on the tick, just after it, halfway, and just before
// the next.
INSTANTIATE_TEST_SUITE_P(Turning, LoneCardWhileOn, ::testing::Values(0, 1, 500, 999));

// Places the second click by the ticks of the first count already gone and the time since the last
// of them. Ticks must stay below 5, or the first card is down again before the second click.
struct MissTiming {
    int ticksSinceFirstCard;  // ticks of the first card's count before the second click: 5 minus this is left
    int offset;               // milliseconds after that tick
};

void PrintTo(const MissTiming& c, std::ostream* os)
{
    *os << 5 - c.ticksSinceFirstCard << " of the count left, " << c.offset << " ms after a tick";
}

class MissTurnBack : public ::testing::TestWithParam<MissTiming> {};

// The miss sets the count to 2 whatever was left, but the timer keeps its rhythm. With 2 ticks
// gone and an offset of 500, the second click comes at 2500 ms and the cards go down at 4000 ms,
// after 1500 ms.
TEST_P(MissTurnBack, StaysUpOneToTwoSecondsWhateverWasLeftOfTheFirstCount)
{
    Game g;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    FrmZV& f = g.form;
    const auto [a, b] = aMiss(f);
    const int64_t first = g.host.now();
    ASSERT_TRUE(g.host.click(f.Piccardtausta[a]));
    g.host.advanceTo(first + 1000 * GetParam().ticksSinceFirstCard + GetParam().offset);
    // Checks that the table's tick number and the real count agree before the second click
    // overwrites the count.
    ASSERT_EQ(f.waitcount, 5 - GetParam().ticksSinceFirstCard);
    const int64_t second = g.host.now();
    ASSERT_TRUE(g.host.click(f.Piccardtausta[b]));
    // The second tick after the last one delivered. The offset is left out because it shifts the
    // click and not the ticks.
    const int64_t downAt = first + 1000 * (GetParam().ticksSinceFirstCard + 2);
    EXPECT_GT(downAt - second, 1000);
    EXPECT_LE(downAt - second, 2000);
    expectUpUntil(g, {a, b}, downAt);
}

// Covers every remaining count from 5 to 1, with clicks on a tick and just before the next one,
// where the two limits lie.
INSTANTIATE_TEST_SUITE_P(Turning, MissTurnBack,
                         ::testing::Values(MissTiming{0, 1}, MissTiming{0, 999}, MissTiming{1, 0}, MissTiming{2, 500},
                                           MissTiming{3, 999}, MissTiming{4, 0}, MissTiming{4, 999}),
                         [](const auto& p) {
                             // Builds a name from both numbers, so MissTiming{2, 500} becomes
                             // 3Left500msAfterATick.
                             return std::to_string(5 - p.param.ticksSinceFirstCard) + "Left" +
                                    std::to_string(p.param.offset) + "msAfterATick";
                         });

// ---- Turns outside a game: the start animation and the shaking ----

TEST(TurningBeforeTheFirstDeal, CardShowsAnEmptyFaceAndEveryTurnIsAMiss)
{
    Game g;
    FrmZV& f = g.form;
    // Taken before the click on Start, since the stages that follow are timed from that click.
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    g.host.advanceTo(start + turnDownLength);
    // Slots 0 and 1 held the title pictures of one pair; before a deal that makes no pair.
    ASSERT_TRUE(g.host.click(f.Piccardtausta[0]));
    ASSERT_TRUE(g.host.click(f.Piccardtausta[1]));
    for (const int16_t s : {int16_t{0}, int16_t{1}}) {
        EXPECT_TRUE(f.Piccardkuva[s].visible());
        // The pictures come with a deal. Without one both faces are empty, and two empty faces
        // must not pass for a pair.
        EXPECT_TRUE(f.Piccardkuva[s].picture().isNone()) << "slot " << s;
        EXPECT_EQ(f.Piccardkuva[s].left(), 120 + 960 * s);
        EXPECT_EQ(f.Piccardkuva[s].top(), 1320);
    }
    // Set by the pair check as for any miss, while the timer that a found pair starts stays off.
    EXPECT_EQ(f.waitcount, 2);
    EXPECT_FALSE(f.Tmr4.enabled());

    // Their turn-back comes in the shaking: the backs show again on the pile, where the gathering took them.
    g.host.advanceTo(start + turnDownLength + 2000);
    ASSERT_TRUE(f.Tmr7.enabled());
    for (const int16_t s : {int16_t{0}, int16_t{1}}) {
        EXPECT_FALSE(f.Piccardkuva[s].visible());
        EXPECT_TRUE(f.Piccardtausta[s].visible());
        // The turn-back only shows the back again and does not move it. If it set a position, the
        // back would jump out of the pile to its slot.
        EXPECT_EQ(f.Piccardtausta[s].left(), 6360);
        EXPECT_EQ(f.Piccardtausta[s].top(), 4860);
    }
}

TEST(TurningBeforeTheFirstDeal, ClickOnThePileTurnsItsTopShownBackAndShowsTheFaceInTheSlot)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(toShaking(g));
    g.host.advance(4 * 50);  // back 111 stands out to the left; back 110 tops the pile
    // The centre of the pile in pixels: (6360 + 427) / 15 = 452 and (4860 + 427) / 15 = 352. The
    // click goes by place, so the stacking picks the back.
    ASSERT_TRUE(g.host.clickAt((6360 + 855 / 2) / 15, (4860 + 855 / 2) / 15));
    EXPECT_EQ(f.firstcard, 110);
    EXPECT_FALSE(f.Piccardtausta[110].visible());
    EXPECT_TRUE(f.Piccardkuva[110].visible());
    // The face shows in slot 110, row 7 and column 12, although its back was clicked on the pile.
    EXPECT_EQ(f.Piccardkuva[110].left(), 120 + 960 * 12);
    EXPECT_EQ(f.Piccardkuva[110].top(), 1320 + 960 * 7);

    // The count for a lone card runs as it does in play, five seconds from the click.
    g.host.advance(5000);
    EXPECT_FALSE(f.Piccardkuva[110].visible());
    EXPECT_TRUE(f.Piccardtausta[110].visible());
    EXPECT_EQ(f.Piccardtausta[110].top(), 4860) << "shown again where the shaking has it";
}

TEST(TurningInTheShaking, CardUpAtTheDealStaysUpWithItsNewFaceAndTheTurnGoesOn)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    // Goes through a whole deal and a quit first, so the boxes already hold faces of an old game
    // that the new deal has to replace.
    ASSERT_TRUE(g.host.click(f.Cmdquit));
    ASSERT_NO_FATAL_FAILURE(toShaking(g));
    const int16_t s = 5;
    ASSERT_TRUE(g.host.click(f.Piccardtausta[s]));
    // Kept to show that the deal does not restart or clear the running count.
    const int16_t waitcount = f.waitcount;

    // Stop ends the shaking and deals, with one card still up.
    ASSERT_TRUE(g.host.click(f.Cmdstop));
    EXPECT_TRUE(f.Piccardkuva[s].visible());
    EXPECT_TRUE(f.Piccardtausta[s].visible()) << "the layout shows every back";
    // The open face must follow the new deal, or the player would see a picture that the pair
    // check no longer uses.
    EXPECT_EQ(f.Piccardkuva[s].picture(), f.Piccard[f.slotpicture[s]].picture());
    // Face and back are both shown in one slot here. The face has to lie on top, so a click there
    // reaches the face and not the back under it.
    EXPECT_EQ(toolkit::controlAtPixel(f.stacking(), centreX(f.Piccardkuva[s]), centreY(f.Piccardkuva[s])),
              &f.Piccardkuva[s])
        << "the face covers its back";
    EXPECT_EQ(f.facesup, 1);
    EXPECT_EQ(f.waitcount, waitcount);

    // The next back is the turn's second card, judged by the new deal.
    const int16_t partner = slotOfPicture(f, f.slotpicture[s] ^ 1);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[partner]));
    EXPECT_EQ(f.secondcard, partner);
    EXPECT_TRUE(f.Tmr4.enabled()) << "a pair by the new deal";
}

// ---- Clicks and keys that reach no handler, in every stage ----

struct Stage {
    const char* name;
    void (*reach)(Game&);
};

void PrintTo(const Stage& c, std::ostream* os)
{
    *os << c.name;
}

// Each entry starts from a fresh Game and leaves it in the middle of its stage, so every control
// is tried under each mix of shown, hidden and disabled.
const Stage stages[] = {
    {"TitleScreenAtStartUp", [](Game&) {}},
    {"TurnDown",
     [](Game& g) {
         ASSERT_TRUE(g.host.click(g.form.Cmdstart));
         g.host.advance(1000);
     }},
    {"Gathering",
     [](Game& g) {
         ASSERT_TRUE(g.host.click(g.form.Cmdstart));
         // Past the turn-down and still short of the shaking. A change to the animation lengths
         // can move this moment into another stage.
         g.host.advance(2800);
     }},
    {"Shaking",
     [](Game& g) {
         toShaking(g);
         g.host.advance(120);
     }},
    {"PlayWithAPairFoundAndACardUp",
     [](Game& g) {
         dealAGame(g);
         findPairs(g, 0, 1);
         ASSERT_TRUE(g.host.click(g.form.Piccardtausta[slotOfPicture(g.form, 10)]));
     }},
    {"Blink",
     [](Game& g) {
         dealAGame(g);
         turnPair(g, 1);
         // The pair has been turned and its blink is under way, so this stage catches clicks while
         // the found cards are still on the table.
         g.host.advance(250);
     }},
    {"AfterAClear",
     [](Game& g) {
         dealAGame(g);
         // Finds all 56 pairs, which ends the game before its time is up.
         findPairs(g, 0, 56);
     }},
    {"AfterATimeOut",
     [](Game& g) {
         dealAGame(g);
         findPairs(g, 0, 2);
         g.host.advance(gameLength);
     }},
    {"TitleScreenAfterANewGame",
     [](Game& g) {
         dealAGame(g);
         // The whole game time passes without a turn. The New game button pressed next is shown
         // only once the game is over.
         g.host.advance(gameLength);
         ASSERT_TRUE(g.host.click(g.form.Cmdnew));
     }},
};

class NoHandler : public ::testing::TestWithParam<Stage> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(GetParam().reach(game)); }
    // Runs the event and expects it to have changed nothing at all.
    template <typename Event>
    void expectNoEffect(const std::string& what, Event event)
    {
        // Takes the state right before and right after the event with no time passing in between,
        // so any difference comes from the event and not from a timer.
        const FormState before = snapshot(game);
        event();
        const FormState after = snapshot(game);
        EXPECT_EQ(before, after) << what << " changed " << differences(game, before, after);
    }
    Game game;
    FrmZV& f = game.form;
};

TEST_P(NoHandler, ClicksOnTitlePicturesLabelsAndTheBackgroundDoNothing)
{
    for (int16_t i = 0; i < cardCount; ++i) {
        // The direct click ignores what lies on top, so it reaches the title picture in every
        // stage, shown or not.
        expectNoEffect("title picture " + std::to_string(i), [&] { EXPECT_FALSE(game.host.click(f.Piccard[i])); });
        const int x = centreX(f.Piccard[i]);
        const int y = centreY(f.Piccard[i]);
        // A pixel click is tried only where the title picture is on top. Elsewhere it would reach
        // a back or a face, which may rightly react.
        if (toolkit::controlAtPixel(f.stacking(), x, y) == &f.Piccard[i])
            expectNoEffect("a click on title picture " + std::to_string(i), [&] { game.host.clickAt(x, y); });
    }
    // Labels get their pixel click without that check, so no control that reacts to a click may
    // cover the centre of a label in any stage.
    for (toolkit::Label* label : {&f.Lblotsikko, &f.Lblcopy, &f.Lblwritten, &f.Lbltime1, &f.Lbltime2, &f.Lbltime3,
                                  &f.Lbltime4, &f.Lbltime5, &f.Lblpairs1, &f.Lblpairs2, &f.Lblhi1, &f.Lblhi2,
                                  &f.Lbltimesup}) {
        const std::string name(label->name());
        expectNoEffect(name, [&] { EXPECT_FALSE(game.host.click(*label)); });
        expectNoEffect("a click on " + name, [&] { game.host.clickAt(centreX(*label), centreY(*label)); });
    }
    // Between the first two columns of the top row, the top-left corner, the bottom-right corner.
    for (const auto& [x, y] : {std::pair{68, 100}, std::pair{3, 3}, std::pair{902, 638}}) {
        // Makes sure the points really are bare: the first column ends at pixel 64 and the second
        // starts at 1080 / 15 = 72, so 68 lies in the gap.
        ASSERT_EQ(toolkit::controlAtPixel(f.stacking(), x, y), nullptr);
        expectNoEffect("background " + std::to_string(x) + "," + std::to_string(y),
                       [&] { EXPECT_FALSE(game.host.clickAt(x, y)); });
    }
}

TEST_P(NoHandler, HiddenAndDisabledControlsTakeNoClick)
{
    for (toolkit::Control* c : f.stacking()) {
        // Which controls are tried depends on the stage, so a control shown in one stage is tested
        // in another where it is hidden or disabled.
        if (c->visible() && c->enabled())
            continue;
        const std::string name = std::string(c->name()) + " " + std::to_string(c->index());
        expectNoEffect(name, [&] { EXPECT_FALSE(game.host.click(*c)); });
        // A hidden control cannot be hit by place, so only a shown and disabled one is clicked
        // there, and only if nothing covers it.
        if (c->visible() && toolkit::controlAtPixel(f.stacking(), centreX(*c), centreY(*c)) == c)
            expectNoEffect("a click on disabled " + name, [&] { game.host.clickAt(centreX(*c), centreY(*c)); });
    }
}

TEST_P(NoHandler, KeysThatPressNoShownButtonDoNothing)
{
    std::string keys;
    for (char c = 'A'; c <= 'Z'; ++c) {
        // S belongs to two buttons, so it counts as taken when either is shown. A button with a
        // new letter must be added here, or its key is expected to do nothing.
        const bool pressesAShownButton = ((c == 'S') && (f.Cmdstart.visible() || f.Cmdstop.visible())) ||
                                         (c == 'N' && f.Cmdnew.visible()) || (c == 'Q' && f.Cmdquit.visible());
        if (pressesAShownButton)
            continue;
        keys += c;
        // The lower-case twin goes in as well, because accelerators ignore case.
        keys += static_cast<char>(c - 'A' + 'a');
    }
    // A digit, a blank and the ampersand that marks accelerators in captions: none of them is a
    // letter of a button.
    keys += "1 &";
    for (const char key : keys)
        expectNoEffect(std::string("key ") + key, [&] { EXPECT_FALSE(game.host.pressKey(key)); });
}

// Runs the three tests above in each of the nine stages, named after the stage, which makes 27
// tests.
INSTANTIATE_TEST_SUITE_P(EveryStage, NoHandler, ::testing::ValuesIn(stages),
                         namedCase<Stage>);

} // namespace
} // namespace zarvelle
