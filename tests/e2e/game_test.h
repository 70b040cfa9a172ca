// The fixture of the end-to-end tests: a fresh X server and game for each test, and what a player sees and does.
#pragma once

#include "artwork.h"
#include "image.h"
#include "layout.h"
#include "session.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

enum class Look { Empty, Back, Face, Other };
std::string describe(Look look);

struct SlotView {
    Look look = Look::Other;
    int face = -1;  // which face, for Look::Face
};

// How the box at `box` looks: all black, a back, a face of the artwork, or anything else.
SlotView viewOf(const Image& img, const Rect& box);

std::vector<Rect> allSlots();

enum class Press { Click, Keyboard };
std::string describe(Press how);
void PrintTo(Press how, std::ostream* os);
// Names the cases of a suite that runs once by mouse and once by key.
std::string pressName(const ::testing::TestParamInfo<Press>& info);

class GameTest : public ::testing::Test {
protected:
    // The tests run with no window manager unless their fixture asks for one.
    virtual WindowManager windowManager() const { return WindowManager::None; }
    void SetUp() override;
    // Closes the game as a player would and expects it to end cleanly, unless the test has already done so.
    void TearDown() override;

public:
    // The player's steps are public, so that tables of cases can take them.
    GameSession& game() { return *m_game; }
    const Artwork& art() const { return Artwork::get(); }

    // The window once two grabs 50 ms apart agree, so that nothing is caught half drawn.
    Image settledWindow();

    // The buttons, pressed with the mouse or with Alt and the caption's underlined letter.
    void press(const layout::Named& button, char accelerator, Press how);
    void pressStart(Press how) { press(layout::startButton, 's', how); }
    void pressStopShaking(Press how) { press(layout::stopButton, 's', how); }
    void pressQuit(Press how) { press(layout::quitButton, 'q', how); }
    void pressNewGame(Press how) { press(layout::newButton, 'n', how); }
    void clickSlot(int s) { game().click(layout::slot(s).centre()); }

    // From "&Start" to the moment "&Stop shaking" is shown.
    void waitForShaking();
    // From the title screen to a dealt game: "&Start", the animation, "&Stop shaking".
    void startAndDeal();
    bool waitForDealtGrid(Millis timeout);

    bool waitForLook(int s, Look look, Millis timeout);
    // Clicks the back of slot s and returns the face that comes up (-1 after a failure).
    int turnUp(int s);
    // Turns s up and at once face down again with a click on its face; returns the face seen.
    int peek(int s);
    // Peeks at cards from slot `from` on until two show the same face; returns their slots.
    std::pair<int, int> findPairByPeeking(int from = 0);

    ::testing::AssertionResult blackOutside(const Image& img, const std::vector<Rect>& shown);
    ::testing::AssertionResult buttonShown(const Image& img, const layout::Named& button, Rgb colour);
    ::testing::AssertionResult labelShown(const Image& img, const layout::Named& label, Rgb colour);
    ::testing::AssertionResult dealtGrid(const Image& img);

    // Closes the window as a window manager would and expects exit status 0 within `seconds`,
    // with no sanitizer report in the game's output.
    void expectCleanExitOnClose(double seconds);

private:
    std::unique_ptr<GameSession> m_game;
    bool m_ended = false;
};

} // namespace e2e
