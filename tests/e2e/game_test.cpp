// The end-to-end fixture: starting and closing the game, pressing its buttons, reading cards off the screen.
#include "game_test.h"

#include <cstdio>
#include <map>
#include <thread>

namespace e2e {

// The switch has no default, so a compiler can warn when a Look is added without a text. Other
// shares the last return with any value outside the enum.
std::string describe(Look look)
{
    switch (look) {
    case Look::Empty:
        return "empty";
    case Look::Back:
        return "a back";
    case Look::Face:
        return "a face";
    case Look::Other:
        break;
    }
    return "neither empty, a back nor a face";
}

// The texts also end up in test names through pressName, and GoogleTest wants only letters and
// digits there, so keep spaces and punctuation out.
std::string describe(Press how)
{
    return how == Press::Click ? "Click" : "AltKey";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Press;
// without it a failing parameter prints as raw bytes.
void PrintTo(Press how, std::ostream* os)
{
    *os << describe(how);
}

std::string pressName(const ::testing::TestParamInfo<Press>& info)
{
    return describe(info.param);
}

// Classifies one card box by exact pixels, going from the cheapest test to the artwork lookup. The
// box is in window coordinates even when img is a grab of that box alone.
SlotView viewOf(const Image& img, const Rect& box)
{
    // This must come first: a wholly black box would also pass the border checks below and then be
    // looked up as a picture.
    if (img.allOf(box, black))
        return {Look::Empty};
    const Rect inside = layout::picture(box);
    // One border pixel that isn't black makes the box Other, so a half-drawn card never counts as
    // a back or a face.
    for (int x = box.x; x < box.right(); ++x)
        if (img.at(x, box.y) != black || img.at(x, box.bottom() - 1) != black)
            return {Look::Other};
    for (int y = box.y; y < box.bottom(); ++y)
        if (img.at(box.x, y) != black || img.at(box.right() - 1, y) != black)
            return {Look::Other};
    const Image picture = img.crop(inside);
    const Artwork& art = Artwork::get();
    if (art.isBack(picture))
        return {Look::Back};
    if (const auto face = art.faceOf(picture))
        return {Look::Face, *face};
    return {Look::Other};
}

std::vector<Rect> allSlots()
{
    std::vector<Rect> slots;
    for (int s = 0; s < layout::slotCount; ++s)
        slots.push_back(layout::slot(s));
    return slots;
}

void GameTest::SetUp()
{
    // A fatal failure here skips the test body, but TearDown still runs, with m_game still null.
    ASSERT_TRUE(art().complete()) << art().problem();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    try {
        m_game = std::make_unique<GameSession>(name, windowManager());
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    ASSERT_TRUE(game().waitForTitleScreen()) << "the title screen was never drawn";
}

void GameTest::TearDown()
{
    // Skips the close when the game was never created, when the test already closed it through
    // expectCleanExitOnClose, or when it is no longer running.
    if (m_game && !m_ended && m_game->gameRunning())
        expectCleanExitOnClose(10.0);
    m_game.reset();
}

// Returns the first grab that equals the one before it, taken at least 50 ms earlier. An animation
// that holds still for longer than that counts as settled.
Image GameTest::settledWindow()
{
    Image last = game().grabWindow();
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(Millis(50));
        Image now = game().grabWindow();
        if (now == last)
            return now;
        last = std::move(now);
    }
    // 40 rounds of 50 ms make the two seconds. The failure is not fatal, so the caller still gets
    // the latest grab.
    ADD_FAILURE() << "the window kept changing for two seconds";
    return last;
}

void GameTest::press(const layout::Named& button, char accelerator, Press how)
{
    if (how == Press::Click) {
        game().click(button.rect.centre());
        return;
    }
    // Keys go to the window under the pointer; with no window manager, that is how it gets the focus.
    game().moveTo({3, 320});
    game().pressAlt(accelerator);
}

// The assertion only returns from this helper, so callers need ASSERT_NO_FATAL_FAILURE to stop as
// well.
void GameTest::waitForShaking()
{
    const bool shaking = GameSession::waitUntil(
        [this] { return buttonShown(game().grab(layout::stopButton.rect), layout::stopButton, layout::buttonGreen); },
        Millis(15000), Millis(10));
    ASSERT_TRUE(shaking) << "\"&Stop shaking\" never appeared";
}

void GameTest::startAndDeal()
{
    pressStart(Press::Click);
    ASSERT_NO_FATAL_FAILURE(waitForShaking());
    pressStopShaking(Press::Click);
    // The message is built only after a timeout, from a fresh grab, because waitForDealtGrid keeps
    // just the yes or no of each check.
    ASSERT_TRUE(waitForDealtGrid(Millis(5000))) << dealtGrid(game().grabWindow()).message();
}

bool GameTest::waitForDealtGrid(Millis timeout)
{
    return GameSession::waitUntil([this] { return bool(dealtGrid(game().grabWindow())); }, timeout, Millis(10));
}

bool GameTest::waitForLook(int s, Look look, Millis timeout)
{
    const Rect box = layout::slot(s);
    return GameSession::waitUntil([&] { return viewOf(game().grab(box), box).look == look; }, timeout, Millis(2));
}

// Expects a slot that shows a back. Returns the face index, or -1 after recording a failure.
int GameTest::turnUp(int s)
{
    clickSlot(s);
    const Rect box = layout::slot(s);
    // Lives outside the lambda so that the last look seen is still there for the return value and
    // the failure text.
    SlotView view;
    const bool up = GameSession::waitUntil(
        [&] {
            view = viewOf(game().grab(box), box);
            return view.look == Look::Face;
        },
        Millis(3000), Millis(2));
    if (!up) {
        ADD_FAILURE() << "slot " << s << " did not turn face up; it shows " << describe(view.look);
        return -1;
    }
    return view.face;
}

// Leaves the slot as it found it, provided no other card is face up: the second click has to land
// on a lone face.
int GameTest::peek(int s)
{
    const int face = turnUp(s);
    if (face < 0)
        return face;
    clickSlot(s);
    if (!waitForLook(s, Look::Back, Millis(1000))) {
        ADD_FAILURE() << "a click on the lone face in slot " << s << " did not turn it face down";
        return -1;
    }
    return face;
}

// Peeks at slots in order until a face repeats. If slots 0, 1 and 2 hold faces 7, 3 and 7, the map
// has 7 at 0 and 3 at 1 when slot 2 matches, giving {0, 2}. Both cards are face down again on
// return.
std::pair<int, int> GameTest::findPairByPeeking(int from)
{
    std::map<int, int> slotOfFace;
    for (int s = from; s < layout::slotCount; ++s) {
        const int face = peek(s);
        if (face < 0)
            break;
        if (const auto it = slotOfFace.find(face); it != slotOfFace.end())
            return {it->second, s};
        slotOfFace[face] = s;
    }
    // Also reached when a peek fails, so that case records two failures.
    ADD_FAILURE() << "no two cards from slot " << from << " on showed the same face";
    return {-1, -1};
}

::testing::AssertionResult GameTest::blackOutside(const Image& img, const std::vector<Rect>& shown)
{
    const Rect& c = layout::client;
    std::vector<char> mask(static_cast<size_t>(c.w * c.h), 0);
    for (const Rect& r : shown) {
        // Clipping keeps the mask index in range for rectangles that reach past the client area.
        // The index y * c.w + x also relies on the client starting at (0,0).
        const Rect in = r.intersected(c);
        for (int y = in.y; y < in.bottom(); ++y)
            for (int x = in.x; x < in.right(); ++x)
                mask[static_cast<size_t>(y * c.w + x)] = 1;
    }
    for (int y = c.y; y < c.bottom(); ++y)
        for (int x = c.x; x < c.right(); ++x) {
            if (mask[static_cast<size_t>(y * c.w + x)] || img.at(x, y) == black)
                continue;
            // Later matches overwrite earlier ones, so a slot wins over a control that covers the
            // same pixel.
            std::string where = "no control's place";
            for (const layout::Named& n : layout::everyControl)
                if (n.rect.contains(x, y))
                    where = "the place of hidden " + std::string(n.name);
            for (int s = 0; s < layout::slotCount; ++s)
                if (layout::slot(s).contains(x, y))
                    where = "slot " + std::to_string(s);
            if (layout::pile.contains(x, y))
                where += " (the pile)";
            return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << describe(img.at(x, y))
                                                 << ", not black, in " << where;
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameTest::buttonShown(const Image& img, const layout::Named& button, Rgb colour)
{
    // Both limits matter: a plain filled rectangle has the colour but no caption, and stray pixels
    // on black lack the share. A share of 0.5 fails and is reported as 50%.
    const ButtonLook look = buttonLook(img, button.rect, colour);
    // The face is the back colour but for a two-pixel bevel and the caption.
    if (look.share < 0.6 || look.captionPixels < 15)
        return ::testing::AssertionFailure() << "\"" << button.name << "\" is not shown in " << describe(colour)
                                             << ": " << int(look.share * 100) << "% of its face in that colour, "
                                             << look.captionPixels << " caption pixels";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameTest::labelShown(const Image& img, const layout::Named& label, Rgb colour)
{
    int stray = 0;
    const Ink ink = inkOf(img, label.rect.intersected(layout::client), colour, &stray);
    // Checked before the stray pixels so that a missing label gets its own message.
    if (!ink.drawn())
        return ::testing::AssertionFailure() << "label \"" << label.name << "\" shows no text";
    if (stray > 0)
        return ::testing::AssertionFailure() << "label \"" << label.name << "\" has " << stray
                                             << " pixels that are not a shade of " << describe(colour);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameTest::dealtGrid(const Image& img)
{
    for (int s = 0; s < layout::slotCount; ++s) {
        const Look look = viewOf(img, layout::slot(s)).look;
        if (look != Look::Back)
            return ::testing::AssertionFailure() << "slot " << s << " shows " << describe(look) << ", not a back";
    }
    // Collects every place allowed to be non-black. The always-shown labels are only excused,
    // while the clock and pairs labels and the quit button must first pass their own check.
    std::vector<Rect> shown = allSlots();
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    for (const auto& l : layout::clockLabels) {
        if (auto r = labelShown(img, l, layout::clockOrange); !r)
            return r;
        shown.push_back(l.rect);
    }
    for (const auto& l : layout::pairsLabels) {
        if (auto r = labelShown(img, l, layout::pairsCyan); !r)
            return r;
        shown.push_back(l.rect);
    }
    if (auto r = buttonShown(img, layout::quitButton, layout::quitMagenta); !r)
        return r;
    shown.push_back(layout::quitButton.rect);
    // Any control not collected above must therefore be hidden, down to the last pixel.
    return blackOutside(img, shown);
}

void GameTest::expectCleanExitOnClose(double seconds)
{
    // Set before anything can fail, so TearDown doesn't close the game a second time.
    m_ended = true;
    game().requestClose();
    const Exit exit = game().waitForExit(Millis(static_cast<int>(seconds * 1000)));
    std::printf("[ measured ] closing the window ended the game after %.3f s\n", exit.seconds);
    EXPECT_TRUE(exit.ended) << "the game still ran " << seconds << " s after its window was closed";
    if (exit.ended) {
        // The status is a signal number when the exit was not normal and an exit code otherwise,
        // so a killed game fails both expectations.
        EXPECT_TRUE(exit.normal) << "the game was killed by signal " << exit.status;
        EXPECT_EQ(exit.status, 0) << "exit status";
    } else {
        game().kill();
    }
    // Read only once the game has ended or been killed, so that reports printed during shutdown
    // are included.
    std::string reports;
    for (const std::string& line : sanitizerReports(game().gameOutput()))
        reports += line + "\n";
    EXPECT_TRUE(reports.empty()) << "sanitizer reports in " << game().logPath() << ":\n" << reports;
}

} // namespace e2e
