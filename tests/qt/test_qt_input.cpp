// Mouse clicks on the card table and Alt+letter keys on the window, delivered as the Qt host receives them.
#include "host_fixture.h"

#include "qt/button_widget.h"
#include "qt/card_table.h"
#include "toolkit/hit_test.h"

#include <QTest>

namespace zarvelle::qt::testing {
namespace {

// ---- Clicks where boxes overlap ----

using ClickTest = QtHostTest;

enum class PileStage { Gathering, Shaking };

struct PointCase {
    const char* name;
    PileStage stage;
    int ticks;               // of Tmr6 after the whole turn-down, or of Tmr7 after the whole gathering
    QPoint point;
    int back;                // element of Piccardtausta that takes the click, or -1 for none
};

void PrintTo(const PointCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface is used here because TestWithParam would bring in ::testing::Test a second
// time beside the one QtHostTest already derives from.
class OverlapClickTest : public QtHostTest, public ::testing::WithParamInterface<PointCase> {};

// Checks each point twice: first that the hit test names the expected back, then that a real click
// at the same point reaches that back alone and turns it.
TEST_P(OverlapClickTest, clickReachesTheBoxTheHitTestNames)
{
    const PointCase& c = GetParam();
    if (c.stage == PileStage::Gathering)
        gather(c.ticks);
    else
        shake(c.ticks);

    // An expected back of -1 becomes a null pointer, which nameOf reports as "nothing", the same
    // as a hit test that finds no box.
    const toolkit::Control* expected = c.back >= 0 ? &form.Piccardtausta[c.back] : nullptr;
    // Separates a wrong point in the table from a wrong click. Point (430, 330), for example, lies
    // both in slot 48 (392..448 across, 280..336 down) and in the pile (424..480 across, 324..380
    // down), so the stacking order has to settle it.
    ASSERT_EQ(nameOf(hitAt(c.point)), nameOf(expected)) << "the case's point is not where it means to be";

    clickAt(c.point);
    std::vector<const toolkit::Control*> want;
    if (expected)
        want.push_back(expected);
    // Comparing the whole log also catches a second click, or one that went to another box as
    // well; for a miss the log must stay empty.
    EXPECT_EQ(clicked, want) << "first clicked: " << nameOf(clicked.empty() ? nullptr : clicked.front());
    if (expected) {
        EXPECT_FALSE(form.Piccardtausta[c.back].visible()) << "the card did not turn";
    }
}

std::string pointCaseName(const ::testing::TestParamInfo<PointCase>& param)
{
    // Googletest appends this to the test's name, so each case name must be unique and hold only
    // letters and digits.
    return param.param.name;
}

// Pile: 424..480 across, 324..380 down. Slots 48/49 stand at 392/456 across, 280 down; 62/63 at 344 down.
INSTANTIATE_TEST_SUITE_P(
    Points, OverlapClickTest,
    ::testing::Values(
        PointCase{"PileCornerOverSlot48GoesToBack111", PileStage::Gathering, 1, {430, 330}, 111},
        PointCase{"PileCornerOverSlot49GoesToBack111", PileStage::Gathering, 1, {470, 330}, 111},
        PointCase{"PileCornerOverSlot62GoesToBack111", PileStage::Gathering, 1, {430, 350}, 111},
        PointCase{"PileCornerOverSlot63GoesToBack111", PileStage::Gathering, 1, {470, 350}, 111},
        PointCase{"Slot48BesideThePileGoesToBack48", PileStage::Gathering, 1, {400, 300}, 48},
        PointCase{"Slot49BesideThePileGoesToBack49", PileStage::Gathering, 1, {500, 330}, 49},
        PointCase{"PileCornerLaterInTheGatheringStillGoesToBack111", PileStage::Gathering, 60, {430, 330}, 111},
        PointCase{"Back111OutLeftOfThePile", PileStage::Shaking, 1, {410, 330}, 111},
        PointCase{"Back111WhereItOverlapsThePile", PileStage::Shaking, 1, {440, 330}, 111},
        PointCase{"PileBesideBack111GoesToBack110", PileStage::Shaking, 1, {470, 330}, 110},
        PointCase{"Back111FourStepsOut", PileStage::Shaking, 4, {370, 330}, 111},
        PointCase{"Back110OutLeftOfThePile", PileStage::Shaking, 5, {350, 330}, 110},
        PointCase{"PileWithBack110OutGoesToBack111", PileStage::Shaking, 5, {430, 330}, 111},
        PointCase{"GapBetweenBack110AndThePileReachesNothing", PileStage::Shaking, 5, {410, 330}, -1},
        PointCase{"Back110ComingBackStaysBeneathBack111", PileStage::Shaking, 8, {430, 330}, 111}),
    pointCaseName);

// ---- Clicks held while the shaking moves the cards ----

struct HeldCase {
    const char* name;
    int ticksBefore;         // of Tmr7 after the whole gathering, before the press
    QPoint press;
    int ticksHeld;           // of Tmr7 between the press and the release
    QPoint release;
    int back;                // element of Piccardtausta that takes the click, or -1 for none
};

void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeldClickTest : public QtHostTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldClickTest, pressedBackTakesTheClickIfReleasedWhereItStoodAtThePress)
{
    const HeldCase& c = GetParam();
    shake(c.ticksBefore);
    const toolkit::Control* expected = c.back >= 0 ? &form.Piccardtausta[c.back] : nullptr;
    QTest::mousePress(host.cardTable(), Qt::LeftButton, Qt::NoModifier, c.press);
    tick(form.Tmr7, c.ticksHeld);
    QTest::mouseRelease(host.cardTable(), Qt::LeftButton, Qt::NoModifier, c.release);
    EXPECT_EQ(nameOf(clicked.empty() ? nullptr : clicked.front()), nameOf(expected));
    EXPECT_LE(clicked.size(), 1u);
}

// Back 111 one step out covers 408..464 across; the pile 424..480; five steps out back 110 covers 344..400.
INSTANTIATE_TEST_SUITE_P(
    Shaking, HeldClickTest,
    ::testing::Values(
        HeldCase{"Back111HeldWhileItSlidesOnOut", 1, {460, 330}, 3, {460, 330}, 111},
        HeldCase{"Back111HeldWhileItJumpsBackOntoThePile", 1, {410, 330}, 4, {410, 330}, 111},
        HeldCase{"Back110HeldWhileItSlidesOutFromUnderBack111", 1, {470, 330}, 4, {470, 330}, 110},
        HeldCase{"Back110HeldWhileItComesBackUnderBack111", 5, {350, 330}, 4, {350, 330}, 110},
        HeldCase{"PileHeld300msWhileBack110GoesOutAndBack", 2, {476, 370}, 6, {476, 370}, 110},
        HeldCase{"ReleasedOutsideWhereThePressedBackStoodIsNoClick", 1, {460, 330}, 2, {400, 330}, -1}),
    [](const ::testing::TestParamInfo<HeldCase>& param) { return std::string(param.param.name); });

TEST_F(ClickTest, clickOnThePileReachesTheTopmostShownBack)
{
    // No tick of Tmr7, so the backs still lie together on the pile; (452, 352) is the middle of
    // its 424..480 by 324..380 square.
    shake(0);
    const QPoint pile(452, 352);
    clickAt(pile);  // back 111 turns face up in slot 111 and leaves the pile
    clickAt(pile);
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(nameOf(clicked[0]), "Piccardtausta(111)");
    EXPECT_EQ(nameOf(clicked[1]), "Piccardtausta(110)");
}

TEST_F(ClickTest, clickOnABackInPlayTurnsThatCard)
{
    deal();
    // The centre is read after the deal, when the back has left the pile for its own place.
    clickAt(centreOf(form.Piccardtausta[37]));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], &form.Piccardtausta[37]);
    EXPECT_FALSE(form.Piccardtausta[37].visible());
    EXPECT_TRUE(form.Piccardkuva[37].visible());
    // The form's own state must agree with the boxes: card 37 is remembered as the first of a
    // pair, and one card is face up.
    EXPECT_EQ(form.firstcard, 37);
    EXPECT_EQ(form.facesup, 1);
}

TEST_F(ClickTest, clickOnTheLoneFaceUpCardReachesItsFaceBox)
{
    deal();
    clickAt(centreOf(form.Piccardtausta[5]));
    // The first click has hidden back 5, so this one lands on the face shown in its place and
    // turns the card down again.
    clickAt(centreOf(form.Piccardkuva[5]));
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[1], &form.Piccardkuva[5]);
    EXPECT_TRUE(form.Piccardtausta[5].visible());
}

TEST_F(ClickTest, clickOnADisabledBackReachesNothing)
{
    runOutOfTime();
    // The back must still be shown; a hidden one would miss the click for another reason and prove
    // nothing about disabled boxes.
    ASSERT_TRUE(form.Piccardtausta[20].visible());
    clickAt(centreOf(form.Piccardtausta[20]));
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(form.Piccardtausta[20].visible());
    EXPECT_FALSE(form.Piccardkuva[20].visible());
}

// A disabled box still lies where it lies: the click stops there and does not fall through to the box beneath.
TEST_F(ClickTest, clickOnADisabledBackDoesNotFallThroughToTheBackBeneath)
{
    // After one tick back 111 stands partly left of the pile but still covers (440, 330); the
    // overlap cases above show that this same point reaches it while it is enabled.
    shake(1);
    // Changed inside run, so the host handles it as an event before the click arrives.
    run([&] { form.Piccardtausta[111].setEnabled(false); });
    clickAt({440, 330});  // where back 111 overlaps the pile of back 110 and below
    EXPECT_TRUE(clicked.empty()) << "reached " << nameOf(clicked.empty() ? nullptr : clicked.front());
}

TEST_F(ClickTest, clickOnATitlePictureTheTitleOrTheBackgroundRunsNothing)
{
    // One title picture, then three fixed points for the title and the background. The log is
    // checked after each, so a failure names its point.
    for (const QPoint p : {centreOf(form.Piccard[30]), QPoint(450, 20), QPoint(3, 300), QPoint(450, 600)}) {
        clickAt(p);
        EXPECT_TRUE(clicked.empty()) << p.x() << "," << p.y();
    }
    // The log covers only boxes and buttons that have a handler, so the form is checked too:
    // Cmdstart still shown and Tmr5 off mean that no game has begun.
    EXPECT_TRUE(form.Cmdstart.visible());
    EXPECT_FALSE(form.Tmr5.enabled());
}

TEST_F(ClickTest, pressOnOneBackAndReleaseOnAnotherClicksNeither)
{
    deal();
    // Press and release are sent separately because clickAt uses one point for both; a click
    // counts only when both fall on the same back.
    QTest::mousePress(host.cardTable(), Qt::LeftButton, Qt::NoModifier, centreOf(form.Piccardtausta[0]));
    QTest::mouseRelease(host.cardTable(), Qt::LeftButton, Qt::NoModifier, centreOf(form.Piccardtausta[1]));
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(form.facesup, 0);
}

TEST_F(ClickTest, rightOrMiddleButtonTurnsNoCard)
{
    deal();
    // Sent to a shown back in play, where the left button would turn the card, so the button alone
    // makes the difference.
    clickAt(centreOf(form.Piccardtausta[3]), Qt::RightButton);
    clickAt(centreOf(form.Piccardtausta[3]), Qt::MiddleButton);
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(form.Piccardtausta[3].visible());
}

TEST_F(ClickTest, mouseClickOnAButtonWidgetPressesItOnce)
{
    // Goes to the button's own widget, not through the card table as clickAt does.
    QTest::mouseClick(host.button("Cmdstart"), Qt::LeftButton);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], &form.Cmdstart);
    // Pressing start hides Cmdstart on the form, and the widget must follow.
    EXPECT_FALSE(host.button("Cmdstart")->isVisible());
}

// ---- Accelerator keys ----

struct KeyCase {
    // Used as the test's name, so it must be unique and purely alphanumeric.
    const char* name;
    Stage stage;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* presses;     // the button whose Click runs, or nullptr
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class AcceleratorTest : public QtHostTest, public ::testing::WithParamInterface<KeyCase> {};

// Brings the game to the stage, sends one key to the active window, and looks at the log twice:
// straight after the key, and again after a wait.
TEST_P(AcceleratorTest, altLetterPressesOnlyAShownButtonAtOnceAndOnce)
{
    const KeyCase& c = GetParam();
    reach(c.stage);

    // The player types into the active window; only there would a widget's own shortcut compete for the key.
    host.window()->activateWindow();
    // Waiting for activation lets events run, so the log is cleared only afterwards, just before
    // the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
    clicked.clear();

    // Sent to the window itself and not to a button, so the window has to find the button for the
    // letter.
    QTest::keyClick(host.window(), c.key, c.modifiers);
    // At once: the handler has run when the key has been handled, with no event loop in between.
    const std::string now = clicked.empty() ? "nothing" : nameOf(clicked.front());
    // A null entry in the table reads as "nothing", the same word used for an empty log.
    EXPECT_EQ(now, c.presses ? c.presses : "nothing");
    if (c.presses) {
        // Each button named in the table disappears when its handler runs, so a hidden widget
        // shows that the press took effect and was not just logged.
        EXPECT_FALSE(host.button(c.presses)->isVisible()) << "the button's handler did not run";
    }

    // Once: nothing arrives later either (a mnemonic's animated click would come about 100 ms on).
    QTest::qWait(250);
    // The count is taken over the whole time since the key: exactly one press where a button is
    // named, none otherwise.
    EXPECT_EQ(clicked.size(), c.presses ? 1u : 0u);
}

std::string keyCaseName(const ::testing::TestParamInfo<KeyCase>& param)
{
    return param.param.name;
}

// The same letter depends on the stage: Alt+S presses Cmdstart on the title, Cmdstop while
// shaking, and nothing in play or at time-out. Q and N are tried both where their button is shown
// and where it is hidden. Shift held with Alt makes no difference, but S without Alt does nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, AcceleratorTest,
    ::testing::Values(KeyCase{"AltSOnTitlePressesStart", Stage::Title, Qt::Key_S, Qt::AltModifier, "Cmdstart"},
                      KeyCase{"AltShiftSOnTitlePressesStart", Stage::Title, Qt::Key_S,
                              Qt::AltModifier | Qt::ShiftModifier, "Cmdstart"},
                      KeyCase{"PlainSOnTitlePressesNothing", Stage::Title, Qt::Key_S, Qt::NoModifier, nullptr},
                      KeyCase{"AltQOnTitlePressesNothing", Stage::Title, Qt::Key_Q, Qt::AltModifier, nullptr},
                      KeyCase{"AltNOnTitlePressesNothing", Stage::Title, Qt::Key_N, Qt::AltModifier, nullptr},
                      KeyCase{"AltSWhileShakingPressesStopShaking", Stage::Shaking, Qt::Key_S, Qt::AltModifier,
                              "Cmdstop"},
                      KeyCase{"AltQWhileShakingPressesNothing", Stage::Shaking, Qt::Key_Q, Qt::AltModifier,
                              nullptr},
                      KeyCase{"AltQInPlayPressesQuit", Stage::Play, Qt::Key_Q, Qt::AltModifier, "Cmdquit"},
                      KeyCase{"AltSInPlayPressesNothing", Stage::Play, Qt::Key_S, Qt::AltModifier, nullptr},
                      KeyCase{"AltNInPlayPressesNothing", Stage::Play, Qt::Key_N, Qt::AltModifier, nullptr},
                      KeyCase{"AltNAtTimeOutPressesNewGame", Stage::TimeOut, Qt::Key_N, Qt::AltModifier,
                              "Cmdnew"},
                      KeyCase{"AltQAtTimeOutPressesNothing", Stage::TimeOut, Qt::Key_Q, Qt::AltModifier,
                              nullptr},
                      KeyCase{"AltSAtTimeOutPressesNothing", Stage::TimeOut, Qt::Key_S, Qt::AltModifier,
                              nullptr}),
    keyCaseName);

} // namespace
} // namespace zarvelle::qt::testing
