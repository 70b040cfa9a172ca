// The toolkit's promises: timers, clicks on hidden or disabled controls, accelerators, number text.
#include "toolkit/controls.h"
#include "toolkit/hit_test.h"
#include "toolkit/tick_catch_up.h"
#include "virtual_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarvelle {
namespace {

using testing::Game;

// The blank stands in the place of the sign, so zero counts as non-negative and gets one too.
TEST(NumberText, HasALeadingBlankFromZeroUpAndAMinusBelow)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, " 0"}, {9, " 9"}, {56, " 56"}, {300, " 300"}, {-3, "-3"}, {-120, "-120"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(toolkit::numberText(value), text) << value;
}

// A doubled ampersand shows as one and marks nothing. The underlined index counts in the shown
// text, not in the caption: in "Fish & Chips" the C is at 7. It is -1 when there is no
// accelerator.
TEST(Captions, AmpersandMarksTheAcceleratorAndIsNotShown)
{
    struct Case {
        const char* caption;
        const char* text;
        int underlined;
    };
    const Case cases[] = {{"&Start", "Start", 0},      {"&Stop shaking", "Stop shaking", 0},
                          {"&New game", "New game", 0}, {"Fish && &Chips", "Fish & Chips", 7},
                          {"Plain", "Plain", -1}};
    for (const Case& c : cases) {
        const toolkit::CaptionText split = toolkit::splitAccelerator(c.caption);
        EXPECT_EQ(split.text, c.text) << c.caption;
        EXPECT_EQ(split.underlined, c.underlined) << c.caption;
    }
}

// A form's timer with a handler that counts its ticks, on the virtual host.
struct TimerFixture : ::testing::Test {
    Game game;
    toolkit::Timer& timer = game.form.Tmr2;  // 1000 ms; nothing else switches it on before a deal
    int ticks = 0;
    void SetUp() override
    {
        // Replaces the form's own handler, so ticks are counted and no game logic runs on them.
        timer.setOnTimer([this] { ++ticks; });
    }
};

// The odd 123 ms puts the switch-on off any round second: the interval runs from the switch-on,
// not from the host's start.
TEST_F(TimerFixture, SwitchedOnFromOffTicksOneIntervalLater)
{
    game.host.advance(123);
    timer.setEnabled(true);
    game.host.advance(999);
    EXPECT_EQ(ticks, 0);
    game.host.advance(1);
    EXPECT_EQ(ticks, 1);
    game.host.advance(2000);
    EXPECT_EQ(ticks, 3);
}

// 700 + 300 ms make one full interval. If the second switch-on restarted it, the first tick would
// come only at 1700 ms.
TEST_F(TimerFixture, SwitchedOnWhileOnKeepsItsInterval)
{
    timer.setEnabled(true);
    game.host.advance(700);
    timer.setEnabled(true);
    game.host.advance(300);
    EXPECT_EQ(ticks, 1);
}

// Switching off at 1500 ms drops the half interval already run, so the next tick needs a full 1000
// ms after the new switch-on.
TEST_F(TimerFixture, SwitchedOffItRaisesNoMoreTicksUntilSwitchedOnAgain)
{
    timer.setEnabled(true);
    game.host.advance(1500);
    timer.setEnabled(false);
    game.host.advance(5000);
    EXPECT_EQ(ticks, 1);
    timer.setEnabled(true);
    game.host.advance(999);
    EXPECT_EQ(ticks, 1);
    game.host.advance(1);
    EXPECT_EQ(ticks, 2);
}

// The timer goes off while its own tick is being handled. Ten ticks would fit into the 10 seconds,
// so the host must look at the timer again after each handler.
TEST_F(TimerFixture, HandlerThatSwitchesItsOwnTimerOffGetsNoFurtherTick)
{
    timer.setOnTimer([this] {
        ++ticks;
        timer.setEnabled(false);
    });
    timer.setEnabled(true);
    game.host.advance(10000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.enabled());
}

// The timer is still off here. A direct tick reports through its return value that no handler ran.
TEST_F(TimerFixture, TickDeliveredWhileOffRunsNoHandler)
{
    EXPECT_FALSE(timer.tick());
    EXPECT_EQ(ticks, 0);
}

TEST(Clicks, HiddenOrDisabledControlsRaiseNoClick)
{
    Game game;
    int clicks = 0;
    toolkit::PictureBox& back = game.form.Piccardtausta[5];
    back.setOnClick([&](int16_t) { ++clicks; });
    struct Case {
        bool visible;
        bool enabled;
        int expected;
    };
    // Both conditions must hold for a click to count, so only the last case expects one.
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{false, false, 0}, Case{true, true, 1}}) {
        clicks = 0;
        back.setVisible(c.visible);
        back.setEnabled(c.enabled);
        // Each case clicks twice, once on the control itself and once through the hit test at its
        // centre, hence the factor 2 below.
        game.host.click(back);
        game.host.clickAt(testing::centreX(back), testing::centreY(back));
        EXPECT_EQ(clicks, 2 * c.expected) << "visible " << c.visible << " enabled " << c.enabled;
    }
}

TEST(Clicks, ReachTheTopmostShownControlAndStopThereWhenItIsDisabled)
{
    Game game;
    std::vector<int16_t> clicked;
    // Every back records its own index, so the list shows which one was reached and in what order.
    for (toolkit::PictureBox& back : game.form.Piccardtausta)
        back.setOnClick([&](int16_t i) { clicked.push_back(i); });
    // Two backs on one spot: 111 lies above 3.
    for (int16_t i : {int16_t(3), int16_t(111)}) {
        game.form.Piccardtausta[i].setLeft(pileLeft);
        game.form.Piccardtausta[i].setTop(pileTop);
        game.form.Piccardtausta[i].setVisible(true);
    }
    // Five pixels in from the corner is inside both boxes.
    const int x = toolkit::twipsToPixels(pileLeft) + 5;
    const int y = toolkit::twipsToPixels(pileTop) + 5;
    game.host.clickAt(x, y);
    game.form.Piccardtausta[111].setEnabled(false);
    game.host.clickAt(x, y);  // reaches the disabled 111, which ignores it: nothing falls through to 3
    // Hiding differs from disabling: the hit test passes over a hidden control, so this time the
    // click gets through to 3.
    game.form.Piccardtausta[111].setVisible(false);
    game.host.clickAt(x, y);
    EXPECT_EQ(clicked, (std::vector<int16_t>{111, 3}));
}

// At 15 twips to the pixel, slot 0 starts at 120 / 15 = 8 and 1320 / 15 = 88. The box is 57 pixels
// wide, so 64 is its last column and 65 is already outside.
TEST(Clicks, BoxEdgesAreExact)
{
    Game game;
    toolkit::PictureBox& back = game.form.Piccardtausta[0];  // slot 0: pixels 8..64, 88..144
    back.setVisible(true);
    EXPECT_EQ(toolkit::controlAtPixel(game.form.stacking(), 8, 88), &back);
    EXPECT_EQ(toolkit::controlAtPixel(game.form.stacking(), 64, 144), &back);
    EXPECT_NE(toolkit::controlAtPixel(game.form.stacking(), 65, 100), &back);
    EXPECT_NE(toolkit::controlAtPixel(game.form.stacking(), 7, 100), &back);
}

TEST(Accelerators, PressOnlyAShownButtonAndIgnoreCase)
{
    Game game;
    EXPECT_FALSE(game.host.pressKey('q'));  // Quit is hidden on the title screen
    EXPECT_FALSE(game.host.pressKey('n'));
    EXPECT_FALSE(game.host.pressKey('x'));  // no button has X
    // Start hides itself when pressed, and Stop is not shown yet, which leaves no button for the
    // next S.
    EXPECT_TRUE(game.host.pressKey('s'));
    EXPECT_FALSE(game.form.Cmdstart.visible());
    EXPECT_FALSE(game.host.pressKey('S'));  // both S buttons hidden now
}

// Start and Stop share the letter S. The search skips the hidden one instead of giving up at the
// first match.
TEST(Accelerators, SharedLetterGoesToTheShownButton)
{
    Game game;
    game.form.Cmdstart.setVisible(false);
    game.form.Cmdstop.setVisible(true);
    EXPECT_EQ(toolkit::buttonForAccelerator(game.form.stacking(), 's'), &game.form.Cmdstop);
}

TEST(CatchUp, DeliversEveryDueTickInOrderAndNoneEarly)
{
    GameRandom random;
    // This form has no virtual host, so its ticks come only from the catch-up object.
    FrmZV form(random);
    toolkit::Timer& tmr1 = form.Tmr1;
    int ticks = 0;
    tmr1.setOnTimer([&] { ++ticks; });
    // Counting starts at 1000 with an interval of 2 ms, so the first tick is due at 1002.
    toolkit::TickCatchUp catchUp(tmr1, 1000);
    EXPECT_EQ(catchUp.catchUp(1001), 0);
    EXPECT_EQ(catchUp.catchUp(1002), 1);
    EXPECT_EQ(catchUp.catchUp(1011), 4);  // due at 1004, 1006, 1008, 1010
    tmr1.setEnabled(false);
    // The catch-up has to be told of each switch and its time. While the timer is off, the long
    // gap up to 5000 builds up no ticks.
    catchUp.switched(1020);
    EXPECT_EQ(catchUp.catchUp(5000), 0);
    tmr1.setEnabled(true);
    // The due time starts afresh from 6000, so one tick falls at 6002 and none is owed for the
    // time spent off.
    catchUp.switched(6000);
    EXPECT_EQ(catchUp.catchUp(6003), 1);
    // 1 + 4 + 1: the handler ran exactly as often as the return values said.
    EXPECT_EQ(ticks, 6);
}

} // namespace
} // namespace zarvelle
