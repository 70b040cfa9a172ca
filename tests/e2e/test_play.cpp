// Playing a dealt game: turning cards, the turn-back, a found pair's blink, and "&Quit".
#include "game_test.h"

#include <cstdio>
#include <ostream>
#include <thread>

namespace e2e {
namespace {

using Turning = GameTest;
using Quit = GameTest;

Ink pairsInk(const Image& img)
{
    return inkOf(img, layout::pairsCount.rect, layout::pairsCyan);
}

TEST_F(Turning, ALoneCardTurnsFaceDownAgainFiveSecondsAfterItsClick)
{
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const int s = 30;
    const auto clicked = Clock::now();
    const int face = turnUp(s);
    ASSERT_GE(face, 0);
    const double up = secondsSince(clicked);
    const Image img = game().grabWindow();
    for (int other = 0; other < layout::slotCount; ++other) {
        if (other != s) {
            EXPECT_EQ(viewOf(img, layout::slot(other)).look, Look::Back) << "slot " << other;
        }
    }

    ASSERT_TRUE(waitForLook(s, Look::Back, Millis(9000))) << "the lone card stayed face up";
    const double down = secondsSince(clicked);
    std::printf("[ measured ] lone card face up after %.3f s, face down again after %.3f s\n", up, down);
    // The first card of the run switches the turn-back's one-second timer on: five ticks.
    EXPECT_GT(down, 4.5);
    EXPECT_LT(down, 7.0);
}

TEST_F(Turning, AClickOnTheLoneFaceTurnsItFaceDownAtOnceAndItsBackCanBeTurnedAfresh)
{
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const int s = 40;
    const int face = turnUp(s);
    ASSERT_GE(face, 0);
    const auto clicked = Clock::now();
    clickSlot(s);
    ASSERT_TRUE(waitForLook(s, Look::Back, Millis(1000)));
    const double down = secondsSince(clicked);
    std::printf("[ measured ] face down %.3f s after the click on it\n", down);
    EXPECT_LT(down, 0.5);

    // Its own back again at once: a new first card, with the same face and a count of five ticks
    // of the timer that is still running, so down again after four to five seconds.
    const auto again = Clock::now();
    EXPECT_EQ(turnUp(s), face);
    ASSERT_TRUE(waitForLook(s, Look::Back, Millis(9000)));
    const double stayed = secondsSince(again);
    std::printf("[ measured ] turned again, face down after %.3f s\n", stayed);
    EXPECT_GT(stayed, 3.5);
    EXPECT_LT(stayed, 6.5);
}

TEST_F(Turning, AMissTurnsBothCardsFaceDownWithinTwoSecondsAndNoThirdCardTurnsMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    // Two cards that are not a pair; a chance pair on the way is simply taken off.
    int first = -1, second = -1;
    for (int a = 0; a + 1 < layout::slotCount && second < 0; a += 2) {
        const int fa = turnUp(a);
        const int fb = turnUp(a + 1);
        ASSERT_GE(fa, 0);
        ASSERT_GE(fb, 0);
        if (fa != fb) {
            first = a;
            second = a + 1;
        } else {
            ASSERT_TRUE(waitForLook(a + 1, Look::Empty, Millis(4000)) && waitForLook(a, Look::Empty, Millis(500)));
        }
    }
    ASSERT_GE(second, 0);
    const auto missed = Clock::now();

    const int third = 100;
    clickSlot(third);
    bool thirdStayedDown = true;
    const bool back = GameSession::waitUntil(
        [&] {
            const Image img = game().grabWindow();
            thirdStayedDown = thirdStayedDown && viewOf(img, layout::slot(third)).look == Look::Back;
            return viewOf(img, layout::slot(first)).look == Look::Back &&
                   viewOf(img, layout::slot(second)).look == Look::Back;
        },
        Millis(5000), Millis(5));
    const double down = secondsSince(missed);
    ASSERT_TRUE(back) << "the two cards of a miss stayed face up";
    std::printf("[ measured ] the miss turned face down %.3f s after the second card\n", down);
    EXPECT_TRUE(thirdStayedDown) << "a third card turned while two were face up";
    EXPECT_GT(down, 0.8);  // the second tick of a running one-second timer: one to two seconds
    EXPECT_LT(down, 2.6);

    // The turn is over: the next click turns a first card.
    EXPECT_GE(turnUp(third), 0);
}

TEST_F(Turning, AFoundPairBlinksFiveTimesThenLeavesTwoEmptySlotsAndCountsOnePair)
{
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const auto [a, b] = findPairByPeeking();
    ASSERT_GE(b, 0);
    const Ink noPairs = pairsInk(game().grabWindow());
    ASSERT_GE(turnUp(a), 0);
    ASSERT_GE(turnUp(b), 0);
    const auto paired = Clock::now();

    // Each slot's face comes and goes; a hide is a step from a face to an empty box.
    struct Track {
        Look last = Look::Face;
        int hides = 0;
        double lastHide = 0;
    };
    Track tracks[2];
    double counted = -1;
    bool thirdClicked = false, thirdStayedDown = true;
    const int third = a == 0 || b == 0 ? 111 : 0;
    while (secondsSince(paired) < 4.0) {
        const double t = secondsSince(paired);
        int i = 0;
        for (const int s : {a, b}) {
            Track& track = tracks[i++];
            const Look look = viewOf(game().grab(layout::slot(s)), layout::slot(s)).look;
            ASSERT_TRUE(look == Look::Face || look == Look::Empty)
                << "slot " << s << " shows " << describe(look) << " during the blink at " << t << " s";
            if (track.last == Look::Face && look == Look::Empty) {
                ++track.hides;
                track.lastHide = t;
            }
            track.last = look;
        }
        if (counted < 0 && !sameText(pairsInk(game().grab(layout::pairsCount.rect)), noPairs))
            counted = t;
        // Clicks while the pair blinks change nothing, on another back as on the pair's own slots.
        if (!thirdClicked && t > 0.5) {
            clickSlot(third);
            clickSlot(a);
            thirdClicked = true;
        }
        if (thirdClicked)
            thirdStayedDown = thirdStayedDown && viewOf(game().grab(layout::slot(third)), layout::slot(third)).look ==
                                                     Look::Back;
        std::this_thread::sleep_for(Millis(2));
    }
    std::printf("[ measured ] blink: %d and %d hides, last at %.3f and %.3f s; the pair counted at %.3f s\n",
                tracks[0].hides, tracks[1].hides, tracks[0].lastHide, tracks[1].lastHide, counted);
    for (const Track& track : tracks) {
        EXPECT_EQ(track.hides, 6) << "five gaps, then gone";
        EXPECT_EQ(track.last, Look::Empty);
        EXPECT_GT(track.lastHide, 1.4);  // nominally 1.7 s
        EXPECT_LT(track.lastHide, 3.0);
    }
    EXPECT_TRUE(thirdStayedDown) << "a card turned during the blink";
    ASSERT_GT(counted, 0) << "the pairs count did not change";
    EXPECT_GT(counted, std::max(tracks[0].lastHide, tracks[1].lastHide) - 0.05)
        << "the pair was counted before the blink ended";

    // The empty slots take no clicks; the turn is over, so another card turns up.
    clickSlot(a);
    std::this_thread::sleep_for(Millis(200));
    EXPECT_EQ(viewOf(game().grab(layout::slot(a)), layout::slot(a)).look, Look::Empty);
    EXPECT_GE(turnUp(third), 0);
}

class QuitButton : public GameTest, public ::testing::WithParamInterface<Press> {};

TEST_P(QuitButton, BringsBackTheTitleScreenWithNothingOfTheGameLeftRunning)
{
    const Image title = settledWindow();
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const int s = 50;
    const auto turned = Clock::now();
    ASSERT_GE(turnUp(s), 0);
    pressQuit(GetParam());
    ASSERT_TRUE(GameSession::waitUntil([&] { return game().grabWindow() == title; }, Millis(3000)))
        << "the window after \"&Quit\" is not the title screen it opened with";

    // The lone card's turn-back would have come five seconds after its click; it does not come.
    while (secondsSince(turned) < 5.6) {
        ASSERT_TRUE(game().grabWindow() == title) << "the title screen changed after \"&Quit\"";
        std::this_thread::sleep_for(Millis(100));
    }

    // "&Start" lies under "&Quit": the same place now starts a new turn-down from slot 0.
    game().click(layout::quitButton.rect.centre());
    EXPECT_TRUE(waitForLook(0, Look::Back, Millis(2000))) << "the click where \"&Quit\" was did not press \"&Start\"";
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndKey, QuitButton, ::testing::Values(Press::Click, Press::Keyboard),
                         pressName);

// A blink hands over between two timers: 200 ms with the faces shown, 100 ms with them hidden.
struct BlinkMoment {
    const char* name;
    Millis after;  // from the second card
};

void PrintTo(const BlinkMoment& moment, std::ostream* os)
{
    *os << moment.name;
}

class QuitDuringABlink : public GameTest, public ::testing::WithParamInterface<BlinkMoment> {};

std::string momentName(const ::testing::TestParamInfo<BlinkMoment>& info)
{
    return info.param.name;
}

TEST_P(QuitDuringABlink, StopsItAtOnceAndCountsNoPair)
{
    const Image title = settledWindow();
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const auto [a, b] = findPairByPeeking();
    ASSERT_GE(b, 0);
    ASSERT_GE(turnUp(a), 0);
    ASSERT_GE(turnUp(b), 0);
    const auto paired = Clock::now();
    std::this_thread::sleep_for(GetParam().after);
    pressQuit(Press::Click);
    // The title screen as it opened: no face blinks on over it, and with no pair counted there is no hi-score.
    ASSERT_TRUE(GameSession::waitUntil([&] { return game().grabWindow() == title; }, Millis(3000)));
    while (secondsSince(paired) < 3.0) {
        ASSERT_TRUE(game().grabWindow() == title) << "the title screen changed after \"&Quit\" stopped the blink";
        std::this_thread::sleep_for(Millis(20));
    }
}

INSTANTIATE_TEST_SUITE_P(InBothHalves, QuitDuringABlink,
                         ::testing::Values(BlinkMoment{"FacesShown", Millis(420)},
                                           BlinkMoment{"FacesHidden", Millis(250)}),
                         momentName);

TEST_F(Quit, AfterAFoundPairLeavesTheHiScoreShownOnTheTitleScreen)
{
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const Ink none = pairsInk(game().grabWindow());
    const auto [a, b] = findPairByPeeking();
    ASSERT_GE(b, 0);
    ASSERT_GE(turnUp(a), 0);
    ASSERT_GE(turnUp(b), 0);
    Ink one;
    ASSERT_TRUE(GameSession::waitUntil(
        [&] {
            one = pairsInk(game().grab(layout::pairsCount.rect));
            return one.drawn() && !sameText(one, none);
        },
        Millis(4000)))
        << "the pair was not counted";

    pressQuit(Press::Click);
    const auto titleBack = [&](const Image& img) {
        for (int s = 0; s < layout::slotCount; ++s)
            if (viewOf(img, layout::slot(s)).face != s / 2)
                return false;
        return true;
    };
    ASSERT_TRUE(GameSession::waitUntil([&] { return titleBack(game().grabWindow()); }, Millis(3000)));
    const Image img = settledWindow();
    EXPECT_TRUE(labelShown(img, layout::hiScoreCaption, layout::hiScoreRed));
    EXPECT_TRUE(labelShown(img, layout::hiScore, layout::hiScoreRed));
    EXPECT_TRUE(sameText(inkOf(img, layout::hiScore.rect, layout::hiScoreRed), one))
        << "the hi-score does not read like the pairs count of the game that was quit, \" 1\"";
    std::vector<Rect> shown = allSlots();
    shown.push_back(layout::startButton.rect);
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    for (const auto& l : layout::hiScoreLabels)
        shown.push_back(l.rect);
    EXPECT_TRUE(blackOutside(img, shown)) << "the clock, the pairs labels or \"&Quit\" stayed on the title screen";
}

} // namespace
} // namespace e2e
