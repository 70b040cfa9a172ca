// The deal: "&Stop shaking" gives the 112 pictures to the 112 slots from the one random sequence.
#include "stub_random.h"
#include "virtual_host.h"

#include "toolkit/tick_catch_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace zarvelle {
namespace {

using testing::centreX;
using testing::centreY;
using Game = testing::GuardedGame;
using testing::ScriptedRandom;
using testing::scriptForSlots;
using testing::valueForSlot;
using testing::VirtualHost;
using DealTable = std::array<int16_t, cardCount>;

constexpr int gatheringEnd = 112 * 20 + 112 * 10;  // "&Stop shaking" appears this long after "&Start"

// Presses "&Start" at startMs and "&Stop shaking" at stopMs, both measured from start-up.
void playToDeal(Game& g, int64_t startMs, int64_t stopMs)
{
    g.host.advanceTo(startMs);
    ASSERT_TRUE(g.host.click(g.form.Cmdstart));
    g.host.advanceTo(stopMs);
    ASSERT_TRUE(g.form.Cmdstop.visible());
    ASSERT_TRUE(g.host.click(g.form.Cmdstop));
}

void expectWholeDeal(FrmZV& f)
{
    std::array<int, cardCount> seen{};
    for (int16_t s = 0; s < cardCount; ++s) {
        const int16_t picture = f.slotpicture[static_cast<size_t>(s)];
        ASSERT_GE(picture, 0) << "slot " << s;
        ASSERT_LT(picture, cardCount) << "slot " << s;
        ++seen[static_cast<size_t>(picture)];
        EXPECT_EQ(f.slottaken[static_cast<size_t>(s)], 1) << "slot " << s;
        EXPECT_EQ(f.Piccardkuva[s].picture(), f.Piccard[picture].picture()) << "slot " << s;
        EXPECT_EQ(f.Piccardkuva[s].picture(), toolkit::Picture::face(static_cast<int16_t>(picture / 2))) << s;
    }
    for (int16_t i = 0; i < cardCount; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << "picture " << i << " dealt this many times";
}

int16_t slotOfPicture(const FrmZV& f, int16_t picture)
{
    const auto at = std::find(f.slotpicture.begin(), f.slotpicture.end(), picture);
    return static_cast<int16_t>(at - f.slotpicture.begin());
}

class DealOnTheGame : public ::testing::TestWithParam<int> {};

TEST_P(DealOnTheGame, EveryPictureGoesToExactlyOneSlotAndShowsInItsFaceBox)
{
    Game g;
    playToDeal(g, 0, GetParam());
    FrmZV& f = g.form;
    expectWholeDeal(f);
    EXPECT_FALSE(f.Tmr7.enabled());
    EXPECT_FALSE(f.Cmdstop.visible());
    EXPECT_GE(g.random.drawCount(), static_cast<uint64_t>(GetParam() / 2 + 112));

    // Tmr1 stirs on after the deal; the deal it made stays.
    const DealTable dealt = f.slotpicture;
    g.host.advance(10000);
    EXPECT_EQ(f.slotpicture, dealt);
}

INSTANTIATE_TEST_SUITE_P(StoppedAt, DealOnTheGame, ::testing::Values(3360, 3362, 20000, 123457));

TEST(Deal, GoldenDealAfter9999Draws)
{
    Game g;
    // "&Stop shaking" appears at 19998 ms, in the tick of Tmr1's 9999th draw.
    playToDeal(g, 19998 - gatheringEnd, 19998);
    FrmZV& f = g.form;
    ASSERT_EQ(g.host.tickCount(f.Tmr1), 9999);

    // The deal's first draw is std::mt19937's 10000th output, 4123659995 by the C++ standard; its top 24 bits,
    // 16108046, make 0.96012, and 112 times that is 107.53: picture 0 goes to slot 107.
    EXPECT_EQ(f.slotpicture[107], 0);

    const std::vector<int16_t> firstSixteen(f.slotpicture.begin(), f.slotpicture.begin() + 16);
    EXPECT_EQ(firstSixteen,
              (std::vector<int16_t>{34, 85, 94, 57, 46, 61, 2, 29, 13, 72, 68, 62, 110, 47, 56, 63}));
    EXPECT_EQ(g.random.drawCount() - 9999, 374u);  // draws the deal took, the rejected ones with them
}

struct Schedule {
    int64_t startMs;
    int64_t stopMs;
    bool sameAsReference;  // reference: "&Start" at 0 ms, "&Stop shaking" at 5000 ms, 2500 draws of Tmr1
};

class DealDependsOnDraws : public ::testing::TestWithParam<Schedule> {};

TEST_P(DealDependsOnDraws, TheSameNumberOfDrawsGivesTheSameDeal)
{
    const Schedule c = GetParam();
    Game reference;
    playToDeal(reference, 0, 5000);
    Game other;
    playToDeal(other, c.startMs, c.stopMs);
    EXPECT_EQ(other.form.slotpicture == reference.form.slotpicture, c.sameAsReference);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DealDependsOnDraws,
    ::testing::Values(Schedule{0, 5000, true},      // a second run of the program
                      Schedule{1500, 5000, true},   // when "&Start" came does not matter
                      Schedule{0, 5001, true},      // no tick of Tmr1 between 5000 and 5001 ms
                      Schedule{0, 5002, false},     // one draw more
                      Schedule{0, 4998, false}));   // one draw fewer

// A form with a scripted random source, on a virtual host, already loaded.
struct StubGame {
    ScriptedRandom random;
    FrmZV form{random};
    VirtualHost host{form};
    StubGame() { host.load(); }
    void toShaking()
    {
        ASSERT_TRUE(host.click(form.Cmdstart));
        host.advance(gatheringEnd);
        ASSERT_TRUE(form.Cmdstop.visible());
    }
};

TEST(Deal, RejectedDrawsAreRepeatedAndTheLastPictureTakesTheOneFreeSlot)
{
    StubGame g;
    g.toShaking();
    auto slotFor = [](int picture) { return (5 * picture) % 112; };  // 5 and 112 share no factor

    std::vector<float> script;
    script.push_back(valueForSlot(slotFor(0)));
    // Picture 1 lands twice on picture 0's slot first.
    script.push_back(valueForSlot(slotFor(0)));
    script.push_back(valueForSlot(slotFor(0)));
    script.push_back(valueForSlot(slotFor(1)));
    for (int i = 2; i <= 110; ++i)
        script.push_back(valueForSlot(slotFor(i)));
    // Picture 111 hits every one of the 111 taken slots before the free one.
    for (int i = 0; i <= 110; ++i)
        script.push_back(valueForSlot(slotFor(i)));
    script.push_back(valueForSlot(slotFor(111)));

    const uint64_t before = g.random.draws();
    g.random.play(script);
    ASSERT_NO_THROW(g.host.click(g.form.Cmdstop));
    EXPECT_EQ(g.random.left(), 0u);
    EXPECT_EQ(g.random.draws() - before, script.size());
    for (int16_t i = 0; i < cardCount; ++i)
        EXPECT_EQ(g.form.slotpicture[static_cast<size_t>(slotFor(i))], i) << "picture " << i;
    expectWholeDeal(g.form);
}

struct ValueCase {
    uint32_t top24;   // the draw is top24 / 2^24, as the game's source makes it
    int16_t slot;
};

// Every value from k/112 up to, but not including, (k+1)/112 is slot k: the edges of each part, and the ends.
std::vector<ValueCase> valueCases()
{
    std::vector<ValueCase> cases{{0, 0}, {(1u << 24) - 1, 111}};
    for (int64_t k = 1; k < 112; ++k) {
        const auto first = static_cast<uint32_t>((k * (int64_t{1} << 24) + 111) / 112);  // least value >= k/112
        cases.push_back({first - 1, static_cast<int16_t>(k - 1)});
        cases.push_back({first, static_cast<int16_t>(k)});
    }
    return cases;
}

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.top24 << " / 2^24 -> slot " << c.slot;
}

class ValueToSlot : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueToSlot, ADrawGoesToTheSlotOfItsPartOfTheUnitInterval)
{
    const ValueCase c = GetParam();
    ScriptedRandom random;
    FrmZV form{random};
    form.Load();
    // Picture 0 takes the value under test; the rest fill the free slots from the lowest up.
    std::vector<float> script{static_cast<float>(c.top24) * 0x1p-24f};
    for (int s = 0; s < 112; ++s)
        script.push_back(valueForSlot(s));
    random.play(script);
    ASSERT_NO_THROW(form.Cmdstop_Click());
    EXPECT_EQ(slotOfPicture(form, 0), c.slot) << "draw " << c.top24 << " / 2^24";
}

INSTANTIATE_TEST_SUITE_P(Edges, ValueToSlot, ::testing::ValuesIn(valueCases()),
                         [](const ::testing::TestParamInfo<ValueCase>& p) {
                             return "Value" + std::to_string(p.param.top24) + "ToSlot" +
                                    std::to_string(p.param.slot);
                         });

TEST(GameRandom, StartsAtTheStandardsFirstOutputOfMt19937)
{
    // std::mt19937's first output from its default seed is 3499211612; the game uses its top 24 bits.
    GameRandom random;
    EXPECT_EQ(random.draw(), static_cast<float>(3499211612u >> 8) * 0x1p-24f);
    EXPECT_EQ(random.drawCount(), 1u);
}

TEST(GameRandom, ItsTenThousandthValueIsTheStandardsTenThousandthOutput)
{
    GameRandom random;
    for (int i = 1; i < 10000; ++i)
        random.draw();
    EXPECT_EQ(random.draw(), static_cast<float>(4123659995u >> 8) * 0x1p-24f);
}

TEST(GameRandom, ValuesStayBelowOneAndReachEveryPartOfTheDeal)
{
    GameRandom random;
    std::array<int, cardCount> hits{};
    float largest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = random.draw();
        ASSERT_GE(v, 0.0f) << "draw " << i;
        ASSERT_LT(v, 1.0f) << "draw " << i;
        const float scaled = v * 0x1p24f;
        ASSERT_EQ(scaled, std::floor(scaled)) << "draw " << i << " is not a whole multiple of 2^-24";
        ++hits[static_cast<size_t>((static_cast<int64_t>(scaled) * 112) >> 24)];
        largest = std::max(largest, v);
    }
    for (size_t k = 0; k < hits.size(); ++k)
        EXPECT_GT(hits[k], 0) << "no value in part " << k;
    EXPECT_GT(largest, 0.9999f);
}

TEST(Deal, ASecondDealStartsFromFreeSlotsAndOverwritesEveryEntry)
{
    StubGame g;
    g.toShaking();
    std::vector<int> identity(112), reversed(112);
    for (int i = 0; i < 112; ++i) {
        identity[static_cast<size_t>(i)] = i;
        reversed[static_cast<size_t>(i)] = 111 - i;
    }
    g.random.play(scriptForSlots(identity));
    ASSERT_NO_THROW(g.host.click(g.form.Cmdstop));
    ASSERT_EQ(g.random.left(), 0u);
    g.random.idle();

    ASSERT_TRUE(g.host.click(g.form.Cmdquit));
    g.toShaking();
    // Were the marks of the first deal still set, every draw would be refused and the script would run out.
    g.random.play(scriptForSlots(reversed));
    ASSERT_NO_THROW(g.host.click(g.form.Cmdstop));
    EXPECT_EQ(g.random.left(), 0u);
    for (int16_t s = 0; s < cardCount; ++s)
        EXPECT_EQ(g.form.slotpicture[static_cast<size_t>(s)], 111 - s) << "slot " << s;
    expectWholeDeal(g.form);
}

// Where a back has been, change by change, as a host's peer is told.
struct MoveLog final : toolkit::ControlObserver {
    std::vector<toolkit::Rect> places;
    void controlChanged(const toolkit::Control& control, const toolkit::Rect& before, bool) override
    {
        if (control.rect() != before)
            places.push_back(control.rect());
    }
};

struct OutCase {
    const char* name;
    int shakingTicks;
    int16_t outBack;
    int outLeft;
};

class StopWhileOut : public ::testing::TestWithParam<OutCase> {};

TEST_P(StopWhileOut, TheBackOutToTheLeftGoesBackOnThePileBeforeTheLayout)
{
    const OutCase c = GetParam();
    MoveLog log;
    Game g;
    ASSERT_TRUE(g.host.click(g.form.Cmdstart));
    g.host.advanceTo(gatheringEnd);
    for (int i = 0; i < c.shakingTicks; ++i)
        g.host.advanceToNextTick(g.form.Tmr7);
    toolkit::PictureBox& back = g.form.Piccardtausta[c.outBack];
    ASSERT_EQ(back.left(), c.outLeft);

    back.setObserver(&log);
    ASSERT_TRUE(g.host.click(g.form.Cmdstop));
    back.setObserver(nullptr);

    ASSERT_FALSE(log.places.empty());
    EXPECT_EQ(log.places.front().left, 6360);
    EXPECT_EQ(log.places.front().top, 4860);
    EXPECT_EQ(back.left(), 120 + 960 * (c.outBack % 14));
    EXPECT_EQ(back.top(), 8040);
}

INSTANTIATE_TEST_SUITE_P(Phases, StopWhileOut,
                         ::testing::Values(OutCase{"Back111At6120", 1, 111, 6120},
                                           OutCase{"Back111At5400", 4, 111, 5400},
                                           OutCase{"Back110At5160", 5, 110, 5160},
                                           OutCase{"Back110At6120", 8, 110, 6120}),
                         [](const ::testing::TestParamInfo<OutCase>& p) { return p.param.name; });

TEST(Deal, ACardFaceUpAtTheDealShowsItsNewPictureAndStaysUp)
{
    Game g;
    FrmZV& f = g.form;
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    g.host.advanceTo(200);
    ASSERT_TRUE(g.host.clickAt(centreX(f.Piccardtausta[5]), centreY(f.Piccardtausta[5])));
    ASSERT_TRUE(f.Piccardkuva[5].visible());
    EXPECT_TRUE(f.Piccardkuva[5].picture().isNone());  // no deal yet: an empty box

    g.host.advanceTo(gatheringEnd);
    ASSERT_TRUE(g.host.click(f.Cmdstop));
    EXPECT_TRUE(f.Piccardkuva[5].visible());
    EXPECT_EQ(f.Piccardkuva[5].picture(), f.Piccard[f.slotpicture[5]].picture());
    for (int16_t s = 0; s < cardCount; ++s)
        if (s != 5) {
            EXPECT_FALSE(f.Piccardkuva[s].visible()) << "face box " << s;
        }
}

TEST(Deal, APairStillBlinkingAtTheDealBlinksOnWithItsNewPictures)
{
    Game g;
    FrmZV& f = g.form;
    playToDeal(g, 0, gatheringEnd);
    const int16_t a = slotOfPicture(f, 0);
    const int16_t b = slotOfPicture(f, 1);
    ASSERT_TRUE(g.host.click(f.Cmdquit));

    // Both backs are turned up in their slots at the end of the turn-down: a pair by the last deal.
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(f.Cmdstart));
    g.host.advanceTo(start + 112 * 20);
    ASSERT_TRUE(g.host.click(f.Piccardtausta[a]));
    ASSERT_TRUE(g.host.click(f.Piccardtausta[b]));
    ASSERT_TRUE(f.Tmr4.enabled());
    const int64_t pairAt = g.host.now();

    g.host.advanceTo(start + gatheringEnd);
    const bool shownBefore = f.Piccardkuva[a].visible();
    const int16_t stepBefore = f.blinkstep;
    ASSERT_TRUE(g.host.click(f.Cmdstop));
    EXPECT_EQ(f.Piccardkuva[a].visible(), shownBefore);
    EXPECT_EQ(f.Piccardkuva[b].visible(), shownBefore);
    EXPECT_EQ(f.blinkstep, stepBefore);
    EXPECT_TRUE(f.Tmr4.enabled() || f.Tmr8.enabled());
    EXPECT_EQ(f.Piccardkuva[a].picture(), f.Piccard[f.slotpicture[static_cast<size_t>(a)]].picture());
    EXPECT_EQ(f.Piccardkuva[b].picture(), f.Piccard[f.slotpicture[static_cast<size_t>(b)]].picture());

    // The fifth showing of the blink, 1200 ms after the pair was turned, shows the new faces.
    g.host.advanceTo(pairAt + 1200);
    EXPECT_TRUE(f.Piccardkuva[a].visible());
    EXPECT_TRUE(f.Piccardkuva[b].visible());
    g.host.advanceTo(pairAt + 1700);
    EXPECT_FALSE(f.Piccardkuva[a].visible());
    EXPECT_FALSE(f.Piccardkuva[b].visible());
}

// The same game with Tmr1's ticks delivered by catch-up, the way the Qt host runs it: in one batch right before
// each other event, instead of on time. The virtual host never hears of Tmr1.
struct CatchUpGame final : toolkit::TimerObserver {
    testing::GuardedRandom random;
    FrmZV form{random};
    std::optional<VirtualHost> host;
    std::optional<toolkit::TickCatchUp> catchUp;

    CatchUpGame()
    {
        form.Tmr1.setEnabled(false);  // while the host is built, so that it never schedules Tmr1
        host.emplace(form);
        catchUp.emplace(form.Tmr1, host->now());
        form.Tmr1.setObserver(this);
        form.Tmr1.setEnabled(true);
        host->load();
    }
    void timerSwitched(toolkit::Timer&) override { catchUp->switched(host->now()); }

    // Lets time run to t, catching up every `every` ms (0: not at all) as other events would make it.
    void runTo(int64_t t, int64_t every)
    {
        while (every > 0 && host->now() + every < t) {
            host->advance(every);
            catchUp->catchUp(host->now());
        }
        host->advanceTo(t);
    }
    void click(toolkit::Control& control)
    {
        catchUp->catchUp(host->now());
        host->click(control);
    }
};

struct CatchUpCase {
    int64_t stopMs;
    int64_t catchUpEvery;
};

class CatchUpDelivery : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(CatchUpDelivery, DealsTheSameAsOnTimeTicksForTheSameElapsedPeriods)
{
    const CatchUpCase c = GetParam();
    Game onTime;
    playToDeal(onTime, 0, c.stopMs);

    CatchUpGame late;
    late.click(late.form.Cmdstart);
    late.runTo(c.stopMs, c.catchUpEvery);
    ASSERT_TRUE(late.form.Cmdstop.visible());
    late.click(late.form.Cmdstop);
    ASSERT_FALSE(late.form.Cmdstop.visible());

    EXPECT_EQ(onTime.random.drawCount(), late.random.drawCount());
    EXPECT_EQ(late.form.slotpicture, onTime.form.slotpicture);
    expectWholeDeal(late.form);
}

INSTANTIATE_TEST_SUITE_P(Batches, CatchUpDelivery,
                         ::testing::Values(CatchUpCase{3360, 0}, CatchUpCase{3361, 0}, CatchUpCase{3362, 0},
                                           CatchUpCase{10001, 7}, CatchUpCase{10002, toolkit::TickCatchUp::longestOwedMs},
                                           CatchUpCase{65536, 3}, CatchUpCase{65536, 0}));

} // namespace
} // namespace zarvelle
