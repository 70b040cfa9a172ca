// From "&Start" to the dealt game: the turn-down, the gathering, the shaking and "&Stop shaking", timed from the screen.
#include "game_test.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace e2e {
namespace {

using StartAnimation = GameTest;
using Shaking = GameTest;
using Deal = GameTest;

// Where the pile and the card that the shaking moves out of it can stand.
constexpr Rect shakingBand{layout::shakeLefts.back(), layout::pile.y, layout::pile.right() - layout::shakeLefts.back(),
                           layout::boxSize};

// How many slots from slot 0 on show `look`, and whether every slot after them shows `rest`.
struct Prefix {
    int length = 0;
    bool clean = true;
    int firstStray = -1;
};

template <typename LookAt>
Prefix prefixOf(Look look, Look rest, LookAt lookAt)
{
    Prefix p;
    while (p.length < layout::slotCount && lookAt(p.length) == look)
        ++p.length;
    for (int s = p.length; s < layout::slotCount; ++s)
        if (lookAt(s) != rest) {
            p.clean = false;
            p.firstStray = s;
            break;
        }
    return p;
}

class StartButton : public GameTest, public ::testing::WithParamInterface<Press> {};

TEST_P(StartButton, StartsTheTurnDownOnceAndTheStopShakingKeyDeals)
{
    const Press how = GetParam();
    const auto turned = [&](const Image& img) {
        return prefixOf(Look::Back, Look::Face, [&](int s) { return viewOf(img, layout::slot(s)).look; });
    };
    const auto pressed = Clock::now();
    pressStart(how);
    ASSERT_TRUE(GameSession::waitUntil([&] { return turned(game().grabWindow()).length >= 1; }, Millis(3000)))
        << "slot 0 never turned face down";
    std::printf("[ measured ] %s on \"&Start\": first card face down after %.3f s\n", describe(how).c_str(),
                secondsSince(pressed));
    EXPECT_TRUE(game().grab(layout::startButton.rect).allOf(layout::startButton.rect, black))
        << "\"&Start\" still shown after it was pressed";

    // Pressed again half way: the button is hidden, so neither the mouse nor the key reaches it, and the
    // turn-down goes straight on instead of starting over.
    ASSERT_TRUE(GameSession::waitUntil([&] { return turned(game().grabWindow()).length >= 40; }, Millis(3000)));
    const int before = turned(game().grabWindow()).length;
    pressStart(how);
    const bool goesOn = GameSession::waitUntil(
        [&] {
            const Prefix p = turned(game().grabWindow());
            return p.clean && p.length >= before + 5;
        },
        Millis(600));
    EXPECT_TRUE(goesOn) << "the turn-down stalled after a second press of the hidden \"&Start\" at slot " << before;
    // "&Stop shaking" shares the key, but it is hidden until the shaking: the key must not deal early.
    EXPECT_FALSE(dealtGrid(game().grabWindow()));

    ASSERT_NO_FATAL_FAILURE(waitForShaking());
    pressStopShaking(how);
    EXPECT_TRUE(waitForDealtGrid(Millis(3000))) << dealtGrid(game().grabWindow()).message();
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndKey, StartButton, ::testing::Values(Press::Click, Press::Keyboard),
                         pressName);

TEST_F(StartAnimation, TurnsTheCardsDownInSlotOrderThenGathersThemFromSlot111DownToThePile)
{
    const Image title = settledWindow();
    const Image back = art().backBox();
    std::vector<double> turnedAt(layout::slotCount, -1), gatheredAt(layout::slotCount, -1);
    double stopShownAt = -1;
    int polls = 0;
    // Each slot is judged by its pixels that neither the pile, the card that the shaking moves out of it, nor
    // "&Stop shaking" ever covers, against its title picture, a back and an empty place. Worked out once, so
    // that a poll is quick even in a sanitizer build.
    const std::vector<Rect> overSlots{shakingBand, layout::stopButton.rect};
    struct Judged {
        std::vector<size_t> at;
        std::vector<Rgb> title, back;
    };
    std::vector<Judged> judged(layout::slotCount);
    for (int s = 0; s < layout::slotCount; ++s) {
        const Rect box = layout::slot(s);
        const Image backHere = boxAt(back, box);
        for (int y = box.y; y < box.bottom(); ++y)
            for (int x = box.x; x < box.right(); ++x) {
                if (std::any_of(overSlots.begin(), overSlots.end(), [&](const Rect& r) { return r.contains(x, y); }))
                    continue;
                judged[static_cast<size_t>(s)].at.push_back(title.indexOf(x, y));
                judged[static_cast<size_t>(s)].title.push_back(title.at(x, y));
                judged[static_cast<size_t>(s)].back.push_back(backHere.at(x, y));
            }
    }
    const auto lookAt = [&](const Image& img, int s) {
        const Judged& j = judged[static_cast<size_t>(s)];
        const std::vector<Rgb>& px = img.pixels();
        bool isTitle = true, isBack = true, isEmpty = true;
        for (size_t i = 0; i < j.at.size(); ++i) {
            const Rgb p = px[j.at[i]];
            isTitle = isTitle && p == j.title[i];
            isBack = isBack && p == j.back[i];
            isEmpty = isEmpty && p == black;
        }
        return isBack ? Look::Back : isTitle ? Look::Face : isEmpty ? Look::Empty : Look::Other;
    };

    const auto pressed = Clock::now();
    pressStart(Press::Click);
    // At every moment the backs in their slots are a run from slot 0; behind them stand either the title
    // pictures still to be turned (the turn-down) or the empty places of the backs gathered (the gathering).
    int turned = 0;
    int left = layout::slotCount;
    while (left > 0 || stopShownAt < 0) {
        const Image img = game().grabWindow();
        const double t = secondsSince(pressed);
        ++polls;
        ASSERT_LT(t, 15) << "the start animation did not finish";
        int backs = 0;
        while (backs < layout::slotCount && lookAt(img, backs) == Look::Back)
            ++backs;
        const Look rest = backs < layout::slotCount ? lookAt(img, backs) : Look::Empty;
        for (int s = backs; s < layout::slotCount; ++s)
            ASSERT_EQ(lookAt(img, s), rest) << "at " << t << " s, slot " << s << " after a run of " << backs
                                            << " backs and a slot that shows " << describe(rest);
        ASSERT_TRUE(rest == Look::Face || rest == Look::Empty)
            << "at " << t << " s, slot " << backs << " shows " << describe(rest);

        if (rest == Look::Face) {
            ASSERT_EQ(left, layout::slotCount) << "a title picture came back during the gathering";
            ASSERT_GE(backs, turned) << "a turned card came back face up";
        } else {
            ASSERT_LE(backs, left) << "a gathered back came back to its slot";
            for (int s = backs; s < left; ++s)
                gatheredAt[static_cast<size_t>(s)] = t;
            left = backs;
        }
        // Once the gathering has begun, every card has been turned, also those turned since the last poll.
        const int nowTurned = rest == Look::Empty ? layout::slotCount : backs;
        for (int s = turned; s < nowTurned; ++s)
            turnedAt[static_cast<size_t>(s)] = t;
        turned = nowTurned;

        const bool stopShown = bool(buttonShown(img, layout::stopButton, layout::buttonGreen));
        // Until the shaking moves its top card.
        if (left < layout::slotCount && !stopShown) {
            ASSERT_TRUE(img.shows(boxAt(back, layout::pile))) << "the pile does not show a whole back at " << t << " s";
        }
        // It comes in the tick that brings back 0; a frame may show back 1 still in place beside it.
        if (left > 1) {
            ASSERT_FALSE(stopShown) << "\"&Stop shaking\" shown with " << left << " backs still in their slots";
        }
        if (stopShown && stopShownAt < 0)
            stopShownAt = t;
        if (left == 0 && stopShownAt < 0) {
            ASSERT_LT(t - gatheredAt[0], 0.5) << "\"&Stop shaking\" did not follow the last back";
        }
    }

    const double turnDown = turnedAt[111];
    const double gathering = gatheredAt[0] - turnedAt[111];
    std::printf("[ measured ] %d polls; slot 0 face down at %.3f s, slot 111 at %.3f s; slot 111 gathered at %.3f s, "
                "slot 0 at %.3f s; \"&Stop shaking\" at %.3f s\n",
                polls, turnedAt[0], turnedAt[111], gatheredAt[111], gatheredAt[0], stopShownAt);
    // Nominally 112 ticks of 20 ms and then 112 of 10 ms; loose bounds, since exact timing is measured elsewhere.
    EXPECT_GE(turnDown, 1.9);
    EXPECT_LE(turnDown, 6.0);
    EXPECT_GE(gathering, 0.9);
    EXPECT_LE(gathering, 4.0);
    // A steady pace: the first half of the grid takes about half the time.
    const double half = turnedAt[55] / turnedAt[111];
    EXPECT_GT(half, 0.35);
    EXPECT_LT(half, 0.65);
}

TEST_F(Shaking, SlidesTheTopCardOutToTheLeftInSixteenPixelStepsAndBackUnderThePile)
{
    pressStart(Press::Click);
    ASSERT_NO_FATAL_FAILURE(waitForShaking());

    // One state a tick: the left edge of the card out of the pile, and whether it lies over the pile, which
    // shows as the card's grey field where the pile's own black left border otherwise is.
    struct State {
        int left = 0;
        bool over = false;
        double at = 0;
        bool operator==(const State& o) const { return left == o.left && over == o.over; }
    };
    const Rect band{320, 316, 180, 70};
    const int row = layout::pile.y + 11;  // a row of the card's grey field, above its emblem
    std::vector<State> seen;
    const auto begin = Clock::now();
    int polls = 0;
    while (secondsSince(begin) < 2.5) {
        const Image img = game().grab(band);
        ++polls;
        State s;
        s.at = secondsSince(begin);
        s.left = layout::pile.x;
        for (int x = band.x; x < layout::pile.x; ++x)
            if (img.at(x, row) != black) {
                s.left = x - 2;  // past the box's border and the picture's frame
                break;
            }
        s.over = img.at(layout::pile.x, row) != black;
        // The card keeps the pile's top edge: black above it, its border, its frame, then its field.
        if (s.left < layout::pile.x) {
            const int x = s.left + 10;
            ASSERT_EQ(img.at(x, layout::pile.y - 1), black) << "the card out of the pile is not at the pile's top";
            ASSERT_EQ(img.at(x, layout::pile.y + 2), layout::backGrey) << "the card out of the pile is not at the pile's top";
        }
        // The right edge of the pile, which no card out of it reaches, stays as it is.
        ASSERT_TRUE(img.shows(boxAt(art().backBox(), layout::pile).crop({466, 324, 15, 57})))
            << "the pile moved or lost its back at " << s.at << " s";
        if (seen.empty() || !(seen.back() == s))
            seen.push_back(s);
        std::this_thread::sleep_for(Millis(4));
    }

    // The cycle of eight ticks: out over the pile to the left, then back under its top card.
    const std::vector<State> cycle{{408, true},  {392, true},  {376, true},  {360, false},
                                   {344, false}, {360, false}, {392, false}, {408, false}};
    std::string trace;
    for (const State& s : seen)
        trace += std::to_string(s.left) + (s.over ? "o " : "u ");
    for (const State& s : seen) {
        const bool known = s == State{layout::pile.x, false} ||
                           std::find(cycle.begin(), cycle.end(), s) != cycle.end();
        ASSERT_TRUE(known) << "a card stood out of the pile at left " << s.left << (s.over ? " over" : " under")
                           << " the pile; seen: " << trace;
    }
    std::vector<double> starts;  // times at which a whole cycle began
    for (size_t i = 0; i + cycle.size() <= seen.size(); ++i)
        if (std::equal(cycle.begin(), cycle.end(), seen.begin() + static_cast<long>(i)))
            starts.push_back(seen[i].at);
    ASSERT_FALSE(starts.empty()) << "no whole cycle of the shaking seen; seen: " << trace;
    std::printf("[ measured ] %d polls, %zu states, %zu whole cycles seen\n", polls, seen.size(), starts.size());
    if (starts.size() >= 2) {
        const double period = (starts.back() - starts.front()) / static_cast<double>(starts.size() - 1);
        std::printf("[ measured ] shaking cycle %.3f s\n", period);
        EXPECT_GT(period, 0.3);  // nominally eight ticks of 50 ms
        EXPECT_LT(period, 1.0);
    }
}

// A face box shown before the first deal holds no picture: its black border around one plain colour.
bool blankBox(const Image& img, const Rect& box)
{
    const Rect inside = layout::picture(box);
    const Rgb fill = img.at(inside.x, inside.y);
    return fill != black && fill != layout::backGrey && img.allOf(inside, fill) &&
           img.count(box, black) == box.w * box.h - inside.w * inside.h;
}

TEST_F(Shaking, AClickOnThePileTurnsUpAnEmptyFaceBoxThatTheDealFillsAndTheTurnBackEnds)
{
    pressStart(Press::Click);
    ASSERT_NO_FATAL_FAILURE(waitForShaking());
    // The backs take clicks during the shaking too. The topmost back under the pointer is one of the last
    // three, depending on the phase, and its face box stands in its own slot at the end of the bottom row.
    const auto clicked = Clock::now();
    game().click(layout::pile.centre());
    int up = -1;
    ASSERT_TRUE(GameSession::waitUntil(
        [&] {
            const Image img = game().grabWindow();
            for (int s = 109; s < layout::slotCount; ++s)
                if (blankBox(img, layout::slot(s)))
                    up = s;
            return up >= 0;
        },
        Millis(2000)))
        << "no empty face box came up in slots 109 to 111";
    const Image img = game().grabWindow();
    EXPECT_TRUE(buttonShown(img, layout::stopButton, layout::buttonGreen));
    std::vector<Rect> shown{layout::slot(up), shakingBand, layout::stopButton.rect};
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    EXPECT_TRUE(blackOutside(img, shown)) << "with the face box of slot " << up << " up";

    // The deal gives that face box its picture and lays every back out beneath it: the card is face up in the
    // new game, and its turn-back, counting since the click, still comes five seconds after it.
    pressStopShaking(Press::Click);
    const bool dealt = GameSession::waitUntil(
        [&] {
            const Image now = game().grabWindow();
            for (int s = 0; s < layout::slotCount; ++s)
                if (viewOf(now, layout::slot(s)).look != (s == up ? Look::Face : Look::Back))
                    return false;
            return bool(buttonShown(now, layout::quitButton, layout::quitMagenta));
        },
        Millis(3000));
    ASSERT_TRUE(dealt) << "after the deal slot " << up << " shows "
                       << describe(viewOf(game().grabWindow(), layout::slot(up)).look) << ", or another slot no back";
    ASSERT_TRUE(waitForLook(up, Look::Back, Millis(9000))) << "the card in slot " << up << " stayed face up";
    const double down = secondsSince(clicked);
    std::printf("[ measured ] the card turned up on the pile went face down in slot %d after %.3f s\n", up, down);
    EXPECT_GT(down, 4.5);
    EXPECT_LT(down, 7.0);
}

TEST_F(Deal, StopShakingLaysTheCardsFaceDownWithTheClockThePairsAndQuit)
{
    pressStart(Press::Click);
    ASSERT_NO_FATAL_FAILURE(waitForShaking());
    const Image shaking = game().grabWindow();
    std::vector<Rect> shown{layout::stopButton.rect, shakingBand};
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    EXPECT_TRUE(blackOutside(shaking, shown)) << "during the shaking";

    pressStopShaking(Press::Click);
    const auto dealt = Clock::now();
    ASSERT_TRUE(waitForDealtGrid(Millis(3000))) << dealtGrid(game().grabWindow()).message();
    const Image img = game().grabWindow();
    const double firstSeen = secondsSince(dealt);

    // " 5" minutes and " 0" seconds; the seconds read like the pairs count, " 0", in another colour.
    const Ink minutes = inkOf(img, layout::minutesLeft.rect, layout::clockOrange);
    const Ink seconds = inkOf(img, layout::secondsLeft.rect, layout::clockOrange);
    const Ink pairs = inkOf(img, layout::pairsCount.rect, layout::pairsCyan);
    EXPECT_TRUE(sameText(seconds, pairs)) << "the seconds left and the pairs count do not both read \" 0\"";
    EXPECT_FALSE(sameText(minutes, seconds)) << "the minutes left read like the seconds left";

    // The first tick of the clock, a second after the deal, changes both numbers (to 4 and 59).
    const bool ticked = GameSession::waitUntil(
        [&] { return !sameText(inkOf(game().grab(layout::secondsLeft.rect), layout::secondsLeft.rect,
                                     layout::clockOrange),
                               seconds); },
        Millis(3000), Millis(5));
    const double tick = secondsSince(dealt);
    ASSERT_TRUE(ticked) << "the clock did not count down";
    const Image after = game().grabWindow();
    std::printf("[ measured ] grid seen %.3f s after the press, first clock tick seen at %.3f s\n", firstSeen, tick);
    EXPECT_GT(tick, 0.7);
    EXPECT_LT(tick, 2.0);
    EXPECT_FALSE(sameText(inkOf(after, layout::minutesLeft.rect, layout::clockOrange), minutes))
        << "the minutes left did not change at the first tick";
    EXPECT_TRUE(sameText(inkOf(after, layout::pairsCount.rect, layout::pairsCyan), pairs));
    EXPECT_TRUE(dealtGrid(after));
}

} // namespace
} // namespace e2e
