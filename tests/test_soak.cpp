// A day of play in virtual time: memory stays flat and every counter stays in its range.
#include "play_helpers.h"
#include "virtual_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace zarvelle {
namespace {

using testing::Game;

constexpr int64_t second = 1000;
constexpr int64_t minute = 60 * second;
constexpr int64_t hour = 60 * minute;

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void expectInRange(const FrmZV& f)
{
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    ASSERT_TRUE(in(f.facesup, 0, 2)) << f.facesup;
    ASSERT_TRUE(in(f.waitcount, 0, 5)) << f.waitcount;
    ASSERT_TRUE(in(f.blinkstep, 0, 11)) << f.blinkstep;
    ASSERT_TRUE(in(f.firstcard, 0, 111) && in(f.secondcard, 0, 111));
    ASSERT_TRUE(in(f.minutesleft, 0, 5) && in(f.secondsleft, 0, 59));
    ASSERT_TRUE(in(60 * f.minutesleft + f.secondsleft, 0, 300));
    ASSERT_TRUE(in(f.animstep, 0, 111));
}

struct Soak : ::testing::Test {
    Game game;
    FrmZV& f = game.form;
    std::mt19937 choose{20261227};

    void clickCentre(toolkit::Control& c) { game.host.clickAt(testing::centreX(c), testing::centreY(c)); }

    void dealAfterShaking(int64_t shakeFor)
    {
        testing::toShaking(game);
        game.host.advance(shakeFor);
        clickCentre(f.Cmdstop);
        ASSERT_TRUE(f.Cmdquit.visible());
    }

    // Clicks shown backs at random, a card every half second, until the game ends.
    void playBlindUntilTheEnd()
    {
        while (!f.Cmdnew.visible()) {
            const auto slot = static_cast<int16_t>(choose() % cardCount);
            if (f.Piccardtausta[slot].visible())
                clickCentre(f.Piccardtausta[slot]);
            game.host.advance(500);
        }
    }

    // Turns each pair in turn, as a player who knows the deal would. A turn left from the last game (a card
    // still up at its time-out) runs on into this one, so the player waits for it to end first.
    void clear()
    {
        for (int k = 0; k < testing::pairCount; ++k) {
            for (int wait = 0; f.facesup != 0 && wait < 10; ++wait)
                game.host.advance(second);
            testing::turnPair(game, k);
            game.host.advance(testing::blinkLength);
        }
        ASSERT_TRUE(f.Cmdnew.visible()) << "pairs " << f.paircount << " facesup " << f.facesup << " at " << game.host.now();
    }
};

TEST_F(Soak, ADayOfGamesKeepsMemoryFlatAndCountersInRange)
{
    game.host.setAfterEvent([this] { expectInRange(f); });
    long afterFirstHour = 0;
    int games = 0;
    while (game.host.now() < 24 * hour) {
        game.host.advance(10 * minute);  // the title screen, idle
        dealAfterShaking(20 * minute);   // the shaking, left running
        playBlindUntilTheEnd();
        clickCentre(f.Cmdnew);
        dealAfterShaking(400);
        clear();
        clickCentre(f.Cmdnew);
        dealAfterShaking(50);
        game.host.advance(30 * second);
        clickCentre(f.Cmdquit);
        games += 3;
        if (afterFirstHour == 0 && game.host.now() >= hour)
            afterFirstHour = residentKiB();
        if (HasFatalFailure())
            return;
    }
    const long atTheEnd = residentKiB();
    std::printf("%d games in %lld virtual hours; resident %ld KiB after the first hour, %ld KiB at the end\n", games,
                static_cast<long long>(game.host.now() / hour), afterFirstHour, atTheEnd);
    EXPECT_GE(game.host.tickCount(f.Tmr1), 24 * hour / 2);
    EXPECT_LT(atTheEnd - afterFirstHour, 1024) << "memory grew over the day";
    EXPECT_EQ(f.hiscore, 56);
}

} // namespace
} // namespace zarvelle
