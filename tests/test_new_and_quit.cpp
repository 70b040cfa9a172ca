// "&New game" and "&Quit": back to the title screen, each with what it hides, leaves shown and leaves running.
#include "play_helpers.h"

#include "toolkit/hit_test.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace zarvelle {
namespace {

using testing::aMiss;
using testing::animationLength;
using testing::blinkLength;
using testing::centreX;
using testing::centreY;
using testing::dealAGame;
using testing::differences;
using testing::faceDown;
using testing::findPairs;
using testing::FormState;
using testing::Game;
using testing::gameLength;
using testing::slotOfPicture;
using testing::slotsOfPair;
using testing::snapshot;
using testing::turnDownLength;
using testing::turnPair;

// Both the visibility check and the caption check draw on this one list, so a label added here is
// covered by expectTitleScreen and by Kept alike. It returns pointers into the form, which must
// outlive the vector.
std::vector<toolkit::Label*> clockAndPairsLabels(FrmZV& f)
{
    return {&f.Lbltime1, &f.Lbltime2, &f.Lbltime3, &f.Lbltime4, &f.Lbltime5, &f.Lblpairs1, &f.Lblpairs2};
}

// The title screen either handler leaves: title pictures up in their slots, every back hidden, "&Start" below.
void expectTitleScreen(FrmZV& f)
{
    // Fourteen slots to a row, 960 twips apart both ways. Slot 15, for example, is column 1 of row
    // 1: left 120 + 960 = 1080, top 1320 + 960 = 2280.
    for (int16_t i = 0; i < cardCount; ++i) {
        EXPECT_TRUE(f.Piccard[i].visible()) << "title picture " << i;
        EXPECT_EQ(f.Piccard[i].left(), 120 + 960 * (i % 14)) << "title picture " << i;
        EXPECT_EQ(f.Piccard[i].top(), 1320 + 960 * (i / 14)) << "title picture " << i;
        EXPECT_FALSE(f.Piccardtausta[i].visible()) << "back " << i;
        // Position matters even for a hidden back: a turn-back that comes after the title screen
        // is up shows the back where it stands, and it has to cover its own slot.
        EXPECT_EQ(f.Piccardtausta[i].left(), f.Piccard[i].left()) << "back " << i;
        EXPECT_EQ(f.Piccardtausta[i].top(), f.Piccard[i].top()) << "back " << i;
    }
    EXPECT_TRUE(f.Cmdstart.visible());
    for (const toolkit::Label* l : clockAndPairsLabels(f))
        EXPECT_FALSE(l->visible()) << l->name();
}

// Copies the texts, so the result still holds the old captions after a handler has run and can be
// compared with a later call.
std::vector<std::string> labelCaptions(FrmZV& f)
{
    std::vector<std::string> out;
    for (const toolkit::Label* l : clockAndPairsLabels(f))
        out.push_back(l->caption());
    return out;
}

// What a handler must leave as it found it.
struct Kept {
    int paircount, minutesleft, secondsleft, hiscore, firstcard, secondcard, waitcount, blinkstep, animstep;
    std::array<int16_t, cardCount> slotpicture;
    std::vector<toolkit::Picture> faces;
    // Enabled states are kept per slot because both handlers must leave them alone: backs disabled
    // by a game end stay disabled until "&Start".
    std::vector<bool> backsEnabled;
    std::vector<std::string> captions;
    bool cmdstop, hi1, hi2;
    std::string hiText;

    static Kept of(FrmZV& f)
    {
        // The two empty braces stand for faces and backsEnabled, which the loop below fills slot
        // by slot. Control states and captions are read at this moment, so of() has to run before
        // the click under test.
        Kept k{f.paircount, f.minutesleft, f.secondsleft, f.hiscore, f.firstcard, f.secondcard, f.waitcount,
               f.blinkstep, f.animstep, f.slotpicture, {}, {}, labelCaptions(f), f.Cmdstop.visible(), f.Lblhi1.visible(),
               f.Lblhi2.visible(), f.Lblhi2.caption()};
        for (int16_t s = 0; s < cardCount; ++s) {
            k.faces.push_back(f.Piccardkuva[s].picture());
            k.backsEnabled.push_back(f.Piccardtausta[s].enabled());
        }
        return k;
    }
    // The defaulted comparison takes in every field, so a new field is checked by all the tests as
    // soon as of() fills it.
    friend bool operator==(const Kept&, const Kept&) = default;
};

// A snapshot without Tmr1, whose stirring goes on whatever the game does.
FormState stillState(const Game& g)
{
    // Works on a copy of the snapshot. timerDue runs parallel to form.timers(), so the index at
    // which Tmr1 is found there is also the index of its due time.
    FormState s = snapshot(g);
    for (size_t i = 0; i < g.form.timers().size(); ++i)
        if (g.form.timers()[i] == &g.form.Tmr1)
            s.timerDue[i] = 0;
    // Each tick of Tmr1 draws a number, so the count of draws grows with time even on an idle
    // title screen and would make two equal states differ.
    s.draws = 0;
    return s;
}

// ---- "&New game" ----

TEST(NewGame, AfterAClearGivesAnEmptyTitleScreenAndKeepsTheHiScore)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    // Pairs 0 to 55 are all 112 cards, so the last blink ends in a clear and not in a time-out.
    ASSERT_NO_FATAL_FAILURE(findPairs(g, 0, 56));
    const Kept kept = Kept::of(f);
    const FormState before = snapshot(g);

    ASSERT_TRUE(g.host.click(f.Cmdnew));
    expectTitleScreen(f);
    for (int16_t s = 0; s < cardCount; ++s)
        EXPECT_FALSE(f.Piccardkuva[s].visible()) << "face box " << s;
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_FALSE(f.Cmdquit.visible());
    EXPECT_FALSE(f.Lbltimesup.visible());
    EXPECT_TRUE(f.Lblhi1.visible());
    EXPECT_TRUE(f.Lblhi2.visible());
    EXPECT_EQ(Kept::of(f), kept) << "a member, picture, caption or enabled state changed";
    // No time is advanced between the two snapshots, so the due time of Tmr1 can stay in this
    // comparison; stillState is needed only where time passes.
    EXPECT_EQ(snapshot(g).timerDue, before.timerDue) << "it switches no timer";
}

TEST(NewGame, AfterATimeOutHidesTimesUpAndTheBacksLeftOnTheBoard)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    ASSERT_NO_FATAL_FAILURE(findPairs(g, 0, 4));
    // Finding the four pairs has already used up some of the game, so a further full gameLength is
    // sure to pass the time-out.
    g.host.advance(gameLength);
    ASSERT_TRUE(f.Lbltimesup.visible());
    const Kept kept = Kept::of(f);

    ASSERT_TRUE(g.host.click(f.Cmdnew));
    expectTitleScreen(f);
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_FALSE(f.Lbltimesup.visible());
    EXPECT_EQ(Kept::of(f), kept);
    // A minute on the title screen must change nothing: a timer left running by the time-out or by
    // the click would show up as a difference here.
    const FormState settled = stillState(g);
    g.host.advance(60 * 1000);
    const FormState later = stillState(g);
    EXPECT_EQ(settled, later) << "changed on the title screen: " << differences(g, settled, later);
}

// Cards left up at a time-out; "&New game" comes 100 ms after it.
struct CardsUpAtTheTimeOut {
    const char* name;
    std::vector<int> pictures;  // the first turned 2 s before the time-out, a second one 500 ms before it
    int downAfterNewGame;       // milliseconds from "&New game" to the turn-back, or -1: turned down by a click
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages in place of the raw bytes.
void PrintTo(const CardsUpAtTheTimeOut& c, std::ostream* os)
{
    *os << c.name;
}

class NewGameWithCardsUp : public ::testing::TestWithParam<CardsUpAtTheTimeOut> {};

TEST_P(NewGameWithCardsUp, TheirFacesStayOverTheTitlePicturesUntilTheTurnBackShowsTheirBacksThere)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    // The base for all the times below: the clock runs out at dealt + gameLength.
    const int64_t dealt = g.host.now();
    std::vector<int16_t> slots;
    // The deal decides where a picture lies, so the slots are looked up afresh once it is done.
    for (int p : GetParam().pictures)
        slots.push_back(slotOfPicture(f, p));
    g.host.advanceTo(dealt + gameLength - 2000);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[slots[0]]));
    if (slots.size() == 2) {
        g.host.advanceTo(dealt + gameLength - 500);
        ASSERT_TRUE(g.host.click(f.Piccardtausta[slots[1]]));
    }
    g.host.advanceTo(dealt + gameLength + 100);
    ASSERT_TRUE(f.Lbltimesup.visible());
    // Read before the click, so that the comparison below shows that the handler neither stops
    // Tmr3 nor restarts its interval.
    const int64_t due = g.host.nextTickOf(f.Tmr3);
    ASSERT_TRUE(g.host.click(f.Cmdnew));
    const int64_t pressed = g.host.now();

    EXPECT_EQ(g.host.nextTickOf(f.Tmr3), due) << "the turn-back runs on";
    for (int16_t s : slots) {
        EXPECT_TRUE(f.Piccardkuva[s].visible() && f.Piccard[s].visible()) << "slot " << s;
        // Both boxes are visible in the same place, so visibility alone can't tell which one the
        // player sees; the hit test goes by the stacking order.
        EXPECT_EQ(toolkit::controlAtPixel(f.stacking(), centreX(f.Piccard[s]), centreY(f.Piccard[s])),
                  &f.Piccardkuva[s])
            << "the face covers the title picture of slot " << s;
    }

    if (GetParam().downAfterNewGame < 0) {
        ASSERT_TRUE(g.host.click(f.Piccardkuva[slots[0]]));
    } else {
        // One millisecond short of the turn-back the faces must still be up, and on the
        // millisecond they must be down. Together the two checks pin the exact tick.
        g.host.advanceTo(pressed + GetParam().downAfterNewGame - 1);
        for (int16_t s : slots)
            EXPECT_TRUE(f.Piccardkuva[s].visible()) << "slot " << s;
        g.host.advanceTo(pressed + GetParam().downAfterNewGame);
    }
    for (int16_t s : slots) {
        EXPECT_TRUE(faceDown(f, s)) << "slot " << s;
        const int x = centreX(f.Piccard[s]);
        const int y = centreY(f.Piccard[s]);
        EXPECT_EQ(toolkit::controlAtPixel(f.stacking(), x, y), &f.Piccardtausta[s]) << "the back covers slot " << s;
        // The time-out disabled the backs and "&New game" does not enable them, so the back in
        // front is hit but takes no click, and clickAt returns false.
        EXPECT_FALSE(g.host.clickAt(x, y)) << "and takes no click";
    }
    EXPECT_EQ(f.facesup, 0);

    // "&Start" lets every back take clicks again.
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    EXPECT_TRUE(f.Piccardtausta[slots[0]].enabled());
}

// With the time-out at T, the first card turned at T - 2000 has ticks each second from T - 1000,
// the fifth at T + 3000. "&New game" comes at T + 100, which leaves 2900 ms. In the miss, the
// second card at T - 500 sets the count to 2 without moving the beat, so the ticks at T and T +
// 1000 use it up: 900 ms after the press.
INSTANTIATE_TEST_SUITE_P(NewGame, NewGameWithCardsUp,
                         ::testing::Values(CardsUpAtTheTimeOut{"LoneCardAtItsFifthTick", {70}, 2900},
                                           CardsUpAtTheTimeOut{"LoneCardAtAClickOnItsFace", {70}, -1},
                                           CardsUpAtTheTimeOut{"MissAtItsSecondTick", {70, 72}, 900}),
                         [](const auto& p) { return std::string(p.param.name); });

// A repeated time-out before "&Start" leaves "&New game" shown into the next game, whose backs take clicks.
struct GameWithNewGameShown : ::testing::Test {
    // The pair turned 600 ms before the time-out is still blinking when "&New game" is pressed 700
    // ms later. A further blinkLength covers the rest of the blink, whose end brings "&New game"
    // back. The second deal then starts with that button still shown, and the setup ends with two
    // pairs found and picture 50 lying face up alone.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        const int64_t dealt = game.host.now();
        const auto [a, b] = slotsOfPair(f, 9);
        game.host.advanceTo(dealt + gameLength - 600);
        ASSERT_TRUE(game.host.click(f.Piccardtausta[a]));
        ASSERT_TRUE(game.host.click(f.Piccardtausta[b]));
        game.host.advanceTo(dealt + gameLength + 100);
        ASSERT_TRUE(game.host.click(f.Cmdnew));
        game.host.advance(blinkLength);
        ASSERT_TRUE(f.Cmdnew.visible()) << "the repeated time-out";
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        ASSERT_TRUE(f.Cmdnew.visible() && f.Cmdquit.visible());
        ASSERT_NO_FATAL_FAILURE(findPairs(game, 0, 2));
        ASSERT_TRUE(game.host.click(f.Piccardtausta[slotOfPicture(f, 50)]));
    }
    Game game;
    // Must stay declared after game: members are initialised in declaration order, and this
    // reference binds to the form inside it.
    FrmZV& f = game.form;
};

TEST_F(GameWithNewGameShown, NewGameInARunningGameLeavesTheClockAndQuitRunningOnTheTitleScreen)
{
    // The due time is compared rather than the enabled state, since a clock that was stopped and
    // started again would also be enabled.
    const int64_t clockDue = game.host.nextTickOf(f.Tmr2);
    ASSERT_TRUE(game.host.click(f.Cmdnew));
    expectTitleScreen(f);
    EXPECT_FALSE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Cmdquit.visible());
    EXPECT_EQ(game.host.nextTickOf(f.Tmr2), clockDue);
    EXPECT_TRUE(f.Piccardkuva[slotOfPicture(f, 50)].visible()) << "the card up stays up";

    // Left alone, the clock's last tick runs the time-out on the title screen.
    game.host.advance(gameLength);
    EXPECT_TRUE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());
    EXPECT_FALSE(f.Cmdquit.visible());
    EXPECT_TRUE(f.Cmdstart.visible());
    // The two pairs found in SetUp, counted by the time-out although the title screen was already
    // up.
    EXPECT_EQ(f.hiscore, 2);
}

TEST_F(GameWithNewGameShown, QuitLeavesNewGameAndTimesUpAsTheyStand)
{
    ASSERT_TRUE(f.Lbltimesup.visible());
    ASSERT_TRUE(game.host.click(f.Cmdquit));
    EXPECT_TRUE(f.Cmdnew.visible());
    EXPECT_TRUE(f.Lbltimesup.visible());
    EXPECT_TRUE(f.Cmdstart.visible());
}

TEST_F(GameWithNewGameShown, QuitPressedAfterItWorksAsInAGame)
{
    ASSERT_TRUE(game.host.click(f.Cmdnew));
    ASSERT_TRUE(game.host.click(f.Cmdquit));
    // Comparing the two truth values checks both directions at once: Tmr1 must be running and
    // every other timer must be off.
    for (const toolkit::Timer* t : f.timers())
        EXPECT_EQ(t->enabled(), t == &f.Tmr1) << t->name();
    EXPECT_EQ(f.hiscore, 2);
    // Unlike "&New game", which leaves the card up, "&Quit" hides the face.
    EXPECT_FALSE(f.Piccardkuva[slotOfPicture(f, 50)].visible());
}

// ---- "&Quit" ----

struct QuitCase {
    const char* name;
    // Plain function pointer, so the lambdas in the table can't capture and reach the game through
    // their argument. It runs after the deal and before "&Quit".
    void (*play)(Game&);
    int hiscore;
};

void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << c.name;
}

const QuitCase quitCases[] = {
    {"RightAfterTheDeal", [](Game&) {}, 0},
    {"WithALoneCardUp",
     [](Game& g) {
         ASSERT_TRUE(g.host.click(g.form.Piccardtausta[slotOfPicture(g.form, 20)]));
         // Two of the five one-second ticks have passed, so the card is still up when "&Quit"
         // comes.
         g.host.advance(2500);
     },
     0},
    {"AfterAMiss",
     [](Game& g) {
         const auto [a, b] = aMiss(g.form);
         ASSERT_TRUE(g.host.click(g.form.Piccardtausta[a]));
         ASSERT_TRUE(g.host.click(g.form.Piccardtausta[b]));
         // Before the first tick of the turn-back, so both cards of the miss are still up.
         g.host.advance(500);
     },
     0},
    {"DuringABlink",
     [](Game& g) {
         findPairs(g, 0, 2);
         turnPair(g, 2);
         // Inside the blink of the third pair, which counts only when its blink ends; hence the
         // expected hi-score is 2 and not 3.
         g.host.advance(850);
     },
     2},
    {"AfterThreePairs", [](Game& g) { findPairs(g, 0, 3); }, 3},
};

class Quit : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dealAGame(game));
        game.host.advance(4321);
        // An ASSERT inside a play function returns from that function alone; this wrapper carries
        // the failure on and ends the setup.
        ASSERT_NO_FATAL_FAILURE(GetParam().play(game));
    }
    Game game;
    FrmZV& f = game.form;
};

TEST_P(Quit, BringsBackTheTitleScreenWithEveryStageStopped)
{
    // Not const, because "&Quit" may rightly change the hi-score fields, which are overwritten
    // below before the comparison.
    Kept kept = Kept::of(f);
    const bool cmdnew = f.Cmdnew.visible();
    const bool timesup = f.Lbltimesup.visible();
    ASSERT_TRUE(game.host.click(f.Cmdquit));

    expectTitleScreen(f);
    for (int16_t s = 0; s < cardCount; ++s)
        EXPECT_FALSE(f.Piccardkuva[s].visible()) << "face box " << s;
    EXPECT_FALSE(f.Cmdquit.visible());
    EXPECT_EQ(f.facesup, 0);
    for (const toolkit::Timer* t : f.timers())
        EXPECT_EQ(t->enabled(), t == &f.Tmr1) << t->name();
    EXPECT_EQ(f.Cmdnew.visible(), cmdnew);
    EXPECT_EQ(f.Lbltimesup.visible(), timesup);
    EXPECT_EQ(f.hiscore, GetParam().hiscore);
    EXPECT_EQ(f.Lblhi1.visible(), GetParam().hiscore > 0);
    EXPECT_EQ(f.Lblhi2.visible(), GetParam().hiscore > 0);
    // These four fields take their values from after the click, so the comparison covers
    // everything except the hi-score and its labels. The number and the visibility were checked
    // against the case just above.
    kept.hiscore = f.hiscore;
    kept.hi1 = f.Lblhi1.visible();
    kept.hi2 = f.Lblhi2.visible();
    kept.hiText = f.Lblhi2.caption();
    EXPECT_EQ(Kept::of(f), kept) << "a member, picture, caption or enabled state changed";

    // No turn-back, blink step or clock tick of the abandoned game comes later.
    const FormState settled = stillState(game);
    game.host.advance(60 * 1000);
    const FormState later = stillState(game);
    EXPECT_EQ(settled, later) << "changed on the title screen: " << differences(game, settled, later);
}

TEST_P(Quit, AClickWhereQuitWasPressesStart)
{
    // Taken once and used for both clicks: the first hides "&Quit" and shows "&Start", and the
    // second must find "&Start" under the same pixel.
    const int x = centreX(f.Cmdquit);
    const int y = centreY(f.Cmdquit);
    ASSERT_TRUE(game.host.clickAt(x, y));
    ASSERT_TRUE(f.Cmdstart.visible());
    ASSERT_TRUE(game.host.clickAt(x, y));
    EXPECT_FALSE(f.Cmdstart.visible());
    EXPECT_TRUE(f.Tmr5.enabled());
    EXPECT_EQ(f.animstep, 0);
}

TEST_P(Quit, TheNextBackTurnedInTheStartAnimationIsAFirstCardWithAFullCount)
{
    ASSERT_TRUE(game.host.click(f.Cmdquit));
    const int64_t start = game.host.now();
    ASSERT_TRUE(game.host.click(f.Cmdstart));
    // Late enough in the start animation for the backs to be up and clickable.
    game.host.advanceTo(start + turnDownLength + 10);
    ASSERT_TRUE(game.host.click(f.Piccardtausta[42]));
    EXPECT_EQ(f.facesup, 1);
    EXPECT_EQ(f.firstcard, 42);
    // After a miss the count stood at 2 or less, and a lone card had used up part of its five. A
    // full 5, with the next tick a whole second away, shows that nothing is carried over from the
    // game that was quit.
    EXPECT_EQ(f.waitcount, 5);
    EXPECT_EQ(game.host.nextTickOf(f.Tmr3), game.host.now() + 1000) << "the turn-back starts afresh";
}

INSTANTIATE_TEST_SUITE_P(Quit, Quit, ::testing::ValuesIn(quitCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(QuitWithAPairBlinking, MakesTheHiScoreUpdateWithoutThatPair)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    ASSERT_NO_FATAL_FAILURE(findPairs(g, 0, 10));
    ASSERT_TRUE(g.host.click(f.Cmdquit));
    ASSERT_EQ(f.hiscore, 10);

    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    ASSERT_NO_FATAL_FAILURE(findPairs(g, 0, 10));
    ASSERT_NO_FATAL_FAILURE(turnPair(g, 10));
    // One millisecond before the pair would count. Had it counted, paircount and the hi-score
    // would both read 11.
    g.host.advance(blinkLength - 1);
    ASSERT_TRUE(g.host.click(f.Cmdquit));
    EXPECT_EQ(f.hiscore, 10);
    EXPECT_EQ(f.Lblhi2.caption(), " 10");
    EXPECT_EQ(f.paircount, 10);
}

TEST(QuitAndStartAgain, TheNextGameStartsFromTitlePictureZeroAtFiveMinutesWithNoPairs)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_NO_FATAL_FAILURE(dealAGame(g));
    ASSERT_NO_FATAL_FAILURE(findPairs(g, 0, 3));
    // Moves the clock well away from 5:00, so the values checked at the end can only come from a
    // reset.
    g.host.advance(20 * 1000);
    ASSERT_TRUE(g.host.click(f.Cmdquit));
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    // The first step of the animation swaps title picture 0 for its back and leaves picture 1
    // alone, so the animation did not resume at a later slot.
    g.host.advanceToNextTick(f.Tmr5);
    EXPECT_FALSE(f.Piccard[0].visible());
    EXPECT_TRUE(f.Piccardtausta[0].visible());
    EXPECT_TRUE(f.Piccard[1].visible());
    g.host.advance(animationLength);
    // Pressing this button ends the animation and deals, which is when the clock and the pair
    // count are set afresh.
    ASSERT_TRUE(g.host.click(f.Cmdstop));
    EXPECT_EQ(f.minutesleft, 5);
    EXPECT_EQ(f.secondsleft, 0);
    EXPECT_EQ(f.paircount, 0);
    EXPECT_EQ(f.Lblpairs2.caption(), " 0");
    EXPECT_TRUE(f.Lblpairs2.visible());
    // The hi-score outlives the new deal, while the pair count beside it returns to 0.
    EXPECT_EQ(f.hiscore, 3);
    EXPECT_EQ(f.Lblhi2.caption(), " 3");
}

} // namespace
} // namespace zarvelle
