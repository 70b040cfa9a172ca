// A whole game played to the end by a player that remembers every face it has seen.
#include "game_test.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <thread>

namespace e2e {
namespace {

// What the player does once the board is clear.
enum class Ending { CloseTheWindow, NewGameByKey };

std::string endingName(const ::testing::TestParamInfo<Ending>& info)
{
    return info.param == Ending::CloseTheWindow ? "ThenTheWindowIsClosed" : "ThenAltNLeadsToTheTitleScreen";
}

void PrintTo(Ending ending, std::ostream* os)
{
    *os << (ending == Ending::CloseTheWindow ? "close the window" : "Alt+N");
}

class FullGame : public GameTest, public ::testing::WithParamInterface<Ending> {};

Ink pairsInk(const Image& img)
{
    return inkOf(img, layout::pairsCount.rect, layout::pairsCyan);
}

TEST_P(FullGame, AMemoryPlayerClearsTheBoardAndTheGameEndsWithTheHiScoreAt56)
{
    ASSERT_NO_FATAL_FAILURE(startAndDeal());
    const auto dealt = Clock::now();

    // The player knows faces only by their pixels: a hash of the 55x55 picture it saw in a slot.
    auto turnAndLook = [&](int s) -> uint64_t {
        if (turnUp(s) < 0)
            return 0;
        const Rect inside = layout::picture(layout::slot(s));
        return game().grab(inside).hash(inside);
    };
    std::set<int> unseen;
    for (int s = 0; s < layout::slotCount; ++s)
        unseen.insert(s);
    std::map<uint64_t, std::set<int>> known;  // faces seen and still on the board
    Ink counted = pairsInk(game().grabWindow());
    int pairs = 0, turns = 0, misses = 0;

    while (pairs < Artwork::faceCount) {
        ASSERT_LT(secondsSince(dealt), 290) << "the player is too slow to beat the clock; " << pairs << " pairs";
        ++turns;
        int a = -1, b = -1;
        for (const auto& [face, slots] : known)
            if (slots.size() == 2) {
                a = *slots.begin();
                b = *slots.rbegin();
                break;
            }
        uint64_t fa = 0, fb = 0;
        if (a >= 0) {
            fa = turnAndLook(a);
            fb = turnAndLook(b);
        } else {
            a = *unseen.begin();
            unseen.erase(a);
            fa = turnAndLook(a);
            ASSERT_NE(fa, 0u);
            if (const auto it = known.find(fa); it != known.end() && !it->second.empty()) {
                b = *it->second.begin();
            } else {
                ASSERT_FALSE(unseen.empty()) << "a face with no partner left on the board";
                b = *unseen.begin();
                unseen.erase(b);
            }
            fb = turnAndLook(b);
        }
        ASSERT_NE(fa, 0u);
        ASSERT_NE(fb, 0u);

        if (fa != fb) {
            ++misses;
            known[fa].insert(a);
            known[fb].insert(b);
            ASSERT_TRUE(waitForLook(a, Look::Back, Millis(3000)) && waitForLook(b, Look::Back, Millis(500)))
                << "the miss of slots " << a << " and " << b << " did not turn face down";
            continue;
        }
        // A pair: it blinks, then both slots stay empty and the pairs count moves on.
        const bool gone = GameSession::waitUntil(
            [&] {
                const Image img = game().grabWindow();
                const Ink now = pairsInk(img);
                if (viewOf(img, layout::slot(a)).look != Look::Empty ||
                    viewOf(img, layout::slot(b)).look != Look::Empty || sameText(now, counted))
                    return false;
                counted = now;
                return true;
            },
            Millis(4000), Millis(5));
        ASSERT_TRUE(gone) << "the pair in slots " << a << " and " << b << " was not taken off and counted";
        known.erase(fa);
        ++pairs;
    }
    const double played = secondsSince(dealt);
    std::printf("[ measured ] cleared in %.1f s: %d turns, %d misses\n", played, turns, misses);

    // The game end: "&New game" in place of "&Quit", the stopped clock still shown, the hi-score shown,
    // reading 56 like the pairs count.
    Image end;
    const bool ended = GameSession::waitUntil(
        [&] {
            end = game().grabWindow();
            return bool(buttonShown(end, layout::newButton, layout::newGameCyan));
        },
        Millis(2000));
    ASSERT_TRUE(ended) << buttonShown(end, layout::newButton, layout::newGameCyan).message();
    end = settledWindow();
    for (const auto& l : layout::clockLabels)
        EXPECT_TRUE(labelShown(end, l, layout::clockOrange));
    for (const auto& l : layout::pairsLabels)
        EXPECT_TRUE(labelShown(end, l, layout::pairsCyan));
    for (const auto& l : layout::hiScoreLabels)
        EXPECT_TRUE(labelShown(end, l, layout::hiScoreRed));
    EXPECT_TRUE(sameText(inkOf(end, layout::hiScore.rect, layout::hiScoreRed), pairsInk(end)))
        << "the hi-score does not read like the pairs count, \" 56\"";
    std::vector<Rect> shown{layout::newButton.rect};
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    for (const auto& l : layout::clockLabels)
        shown.push_back(l.rect);
    for (const auto& l : layout::pairsLabels)
        shown.push_back(l.rect);
    for (const auto& l : layout::hiScoreLabels)
        shown.push_back(l.rect);
    // An empty board, no "&Quit", no "Time's up!!!".
    EXPECT_TRUE(blackOutside(end, shown));

    // The clock has stopped with the time that was left.
    const Ink seconds = inkOf(end, layout::secondsLeft.rect, layout::clockOrange);
    std::this_thread::sleep_for(Millis(1500));
    EXPECT_TRUE(sameText(inkOf(game().grab(layout::secondsLeft.rect), layout::secondsLeft.rect, layout::clockOrange),
                         seconds))
        << "the clock still runs after the clear";

    if (GetParam() == Ending::CloseTheWindow) {
        expectCleanExitOnClose(3.0);
        return;
    }

    // "&New game": the title screen again, with the hi-score of the run beside it and the game's labels gone.
    pressNewGame(Press::Keyboard);
    const auto titleShown = [&](const Image& img) {
        for (int s = 0; s < layout::slotCount; ++s)
            if (viewOf(img, layout::slot(s)).face != s / 2)
                return false;
        return bool(buttonShown(img, layout::startButton, layout::buttonGreen));
    };
    ASSERT_TRUE(GameSession::waitUntil([&] { return titleShown(game().grabWindow()); }, Millis(3000)))
        << "Alt+N did not bring back the title screen";
    const Image title = settledWindow();
    EXPECT_TRUE(sameText(inkOf(title, layout::hiScore.rect, layout::hiScoreRed), pairsInk(end)))
        << "the hi-score on the title screen does not read \" 56\"";
    shown = allSlots();
    shown.push_back(layout::startButton.rect);
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    for (const auto& l : layout::hiScoreLabels)
        shown.push_back(l.rect);
    EXPECT_TRUE(blackOutside(title, shown));
}

INSTANTIATE_TEST_SUITE_P(AndAfterwards, FullGame,
                         ::testing::Values(Ending::CloseTheWindow, Ending::NewGameByKey), endingName);

} // namespace
} // namespace e2e
