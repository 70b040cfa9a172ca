// Closing the window, as a window manager asks it to, ends the game cleanly in every stage.
#include "game_test.h"

#include <functional>
#include <ostream>
#include <thread>

namespace e2e {
namespace {

// Runs one close test against a table of stages, each pairing a name with a function that drives a
// newly opened game there. GoogleTest makes one test per entry; its body calls the function first
// and then asks for a clean exit. Stages that pass by themselves are recognised from two slots,
// one already changed and one not yet.
struct Stage {
    const char* name;
    // Brings a freshly opened game to the stage.
    std::function<void(GameTest&)> reach;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the object's
// raw bytes.
void PrintTo(const Stage& stage, std::ostream* os)
{
    *os << stage.name;
}

class ClosingTheWindow : public GameTest, public ::testing::WithParamInterface<Stage> {};

const Stage stages[] = {
    {"TitleScreen", [](GameTest&) {}},
    {"TurnDown",
     [](GameTest& c) {
         c.pressStart(Press::Click);
         ASSERT_TRUE(c.waitForLook(20, Look::Back, Millis(3000)));
         // Slot 20 shows its back while slot 100 still shows its face, so the turn-down is under
         // way.
         ASSERT_EQ(viewOf(c.game().grab(layout::slot(100)), layout::slot(100)).look, Look::Face)
             << "the turn-down is already over";
     }},
    {"Gathering",
     [](GameTest& c) {
         c.pressStart(Press::Click);
         ASSERT_TRUE(c.waitForLook(100, Look::Empty, Millis(8000)));
         // Slot 100 is already empty but slot 0 is not, so the gathering is still going on.
         ASSERT_EQ(viewOf(c.game().grab(layout::slot(0)), layout::slot(0)).look, Look::Back)
             << "the gathering is already over";
     }},
    {"Shaking",
     [](GameTest& c) {
         c.pressStart(Press::Click);
         ASSERT_NO_FATAL_FAILURE(c.waitForShaking());
         std::this_thread::sleep_for(Millis(300));
     }},
    {"PlayWithACardUp",
     [](GameTest& c) {
         ASSERT_NO_FATAL_FAILURE(c.startAndDeal());
         ASSERT_GE(c.turnUp(60), 0);
     }},
    {"Blink",
     [](GameTest& c) {
         ASSERT_NO_FATAL_FAILURE(c.startAndDeal());
         const auto [a, b] = c.findPairByPeeking();
         ASSERT_GE(b, 0);
         ASSERT_GE(c.turnUp(a), 0);
         ASSERT_GE(c.turnUp(b), 0);
         std::this_thread::sleep_for(Millis(500));  // within the blink's 1.7 s
     }},
};

std::string stageName(const ::testing::TestParamInfo<Stage>& info)
{
    return info.param.name;
}

TEST_P(ClosingTheWindow, EndsTheGameAtOnceWithExitStatusZero)
{
    // A failed ASSERT inside a stage function leaves only that function, so it is checked here
    // before closing.
    ASSERT_NO_FATAL_FAILURE(GetParam().reach(*this));
    expectCleanExitOnClose(3.0);
}

INSTANTIATE_TEST_SUITE_P(InEveryStage, ClosingTheWindow, ::testing::ValuesIn(stages),
                         stageName);

} // namespace
} // namespace e2e
