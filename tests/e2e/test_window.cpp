// The game's window as it first opens, and the title screen in it.
#include "game_test.h"

#include <cstdio>
#include <set>

namespace e2e {
namespace {

using Window = GameTest;
using TitleScreen = GameTest;

// The window as a window manager frames it.
class FramedWindow : public GameTest {
protected:
    WindowManager windowManager() const override { return WindowManager::Openbox; }
};

TEST_F(Window, OpensCentredOnTheScreenWithItsCaptionAndA905By641ClientArea)
{
    EXPECT_EQ(game().wmName(), "Zarvelle");
    EXPECT_EQ(game().netWmName(), "Zarvelle");
    const Rect at = game().windowGeometry();
    EXPECT_EQ(at.w, layout::client.w);
    EXPECT_EQ(at.h, layout::client.h);
    // Centred to the pixel: the margins either side differ by at most the odd pixel left over.
    EXPECT_LE(std::abs(at.x - (layout::screenWidth - at.right())), 1) << describe(at);
    EXPECT_LE(std::abs(at.y - (layout::screenHeight - at.bottom())), 1) << describe(at);
}

TEST_F(FramedWindow, OpensCentredFrameIncludedAndIsNotMovedOnceMapped)
{
    // Time for a late move, after the title screen is drawn, to show.
    settledWindow();
    const std::vector<Rect> places = game().topLevelPlaces();
    ASSERT_FALSE(places.empty()) << "the frame was never seen mapped";
    const Rect client = game().windowGeometry();
    // Else the manager did not frame the window, and the test would prove nothing.
    ASSERT_TRUE(places.back().contains(client) && places.back().h > client.h)
        << describe(places.back()) << " around " << describe(client);
    const Rect frame = places.front();
    std::printf("[ measured ] frame %s: its centre %+.1f, %+.1f px from the screen's\n", describe(frame).c_str(),
                frame.x + frame.w / 2.0 - layout::screenWidth / 2.0,
                frame.y + frame.h / 2.0 - layout::screenHeight / 2.0);
    EXPECT_LE(std::abs(frame.x - (layout::screenWidth - frame.right())), 1) << describe(frame);
    EXPECT_LE(std::abs(frame.y - (layout::screenHeight - frame.bottom())), 1) << describe(frame);
    std::string later;
    for (size_t i = 1; i < places.size(); ++i)
        later += " " + describe(places[i]);
    EXPECT_EQ(places.size(), 1u) << "mapped at " << describe(frame) << ", then at" << later;
}

TEST_F(Window, OffersAYellowSmilingFaceIconAt16And32Pixels)
{
    const std::vector<IconImage> icons = game().icons();
    std::set<int> sizes;
    for (const IconImage& icon : icons) {
        SCOPED_TRACE(std::to_string(icon.width) + "x" + std::to_string(icon.height));
        EXPECT_EQ(icon.width, icon.height);
        sizes.insert(icon.width);
        const int n = icon.width;
        auto pixel = [&](int x, int y) { return icon.argb[static_cast<size_t>(y * n + x)]; };
        // A disc that fills the image: its corners are transparent, its middle is not.
        for (const auto& [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
            EXPECT_LT(pixel(x, y) >> 24, 128u) << "corner (" << x << "," << y << ") is opaque";
        EXPECT_GE(pixel(n / 2, n / 2) >> 24, 128u) << "the middle is transparent";
        int yellow = 0, blackInk = 0, opaque = 0, other = 0;
        for (uint32_t p : icon.argb) {
            if ((p >> 24) < 128)
                continue;
            ++opaque;
            const Rgb c = p & 0xffffff;
            if (c == layout::titleYellow)
                ++yellow;
            else if (c == black)
                ++blackInk;
            else
                ++other;
        }
        // Yellow and black only; the small image may have two olive pixels at one end of its mouth.
        EXPECT_LE(other, n == 16 ? 2 : 0) << "pixels neither yellow nor black";
        EXPECT_GT(yellow, opaque / 2) << "the face is not mostly yellow";
        EXPECT_GT(blackInk, 0) << "no black outline, eyes or mouth";
    }
    EXPECT_TRUE(sizes.count(16)) << "no 16x16 icon offered";
    EXPECT_TRUE(sizes.count(32)) << "no 32x32 icon offered";
}

TEST_F(Window, ResizingShowsMoreBlackAndMovesNothing)
{
    const Image before = settledWindow();
    game().resizeWindow(1000, 780);  // still within the screen, which is where pixels are read
    const Rect larger{0, 0, 1000, 780};
    ASSERT_TRUE(GameSession::waitUntil([&] { return game().windowGeometry().w == 1000; }, Millis(3000)));
    Image after;
    const bool settled = GameSession::waitUntil(
        [&] {
            after = game().grab(larger);
            return after.shows(before) && after.allOf({905, 0, 95, 780}, black) &&
                   after.allOf({0, 641, 905, 139}, black);
        },
        Millis(3000), Millis(20));
    EXPECT_TRUE(settled) << "the layout moved or the new area is not black";

    game().resizeWindow(600, 400);
    ASSERT_TRUE(GameSession::waitUntil([&] { return game().windowGeometry().w == 600; }, Millis(3000)));
    const bool cut = GameSession::waitUntil(
        [&] { return game().grab({0, 0, 600, 400}).shows(before.crop({0, 0, 600, 400})); }, Millis(3000),
        Millis(20));
    EXPECT_TRUE(cut) << "a smaller window does not show the top-left part of the layout unchanged";
}

TEST_F(TitleScreen, ShowsEveryTitlePictureInItsOwnSlotInPairOrder)
{
    const Image img = settledWindow();
    for (int s = 0; s < layout::slotCount; ++s) {
        const SlotView view = viewOf(img, layout::slot(s));
        EXPECT_EQ(view.look, Look::Face) << "slot " << s << " shows " << describe(view.look);
        EXPECT_EQ(view.face, s / 2) << "slot " << s;
    }
    // The same on the screen's own evidence: the two cards of a pair alike, the 56 faces all different.
    std::set<uint64_t> faces;
    for (int k = 0; k < Artwork::faceCount; ++k) {
        const Rect left = layout::slot(2 * k);
        const Rect right = layout::slot(2 * k + 1);
        EXPECT_TRUE(img.crop(right).placedAt({left.x, left.y}) == img.crop(left))
            << "slots " << 2 * k << " and " << 2 * k + 1 << " differ";
        EXPECT_TRUE(faces.insert(img.hash(left)).second) << "slot " << 2 * k << " repeats an earlier face";
    }
}

TEST_F(TitleScreen, ShowsStartTheTitleAndTheCornerLabelsAndNothingElse)
{
    const Image img = settledWindow();
    EXPECT_TRUE(buttonShown(img, layout::startButton, layout::buttonGreen));
    EXPECT_TRUE(labelShown(img, layout::titleLabel, layout::titleYellow));
    EXPECT_TRUE(labelShown(img, layout::copyLabel, layout::cornerGreen));
    EXPECT_TRUE(labelShown(img, layout::writtenLabel, layout::cornerGreen));
    std::vector<Rect> shown = allSlots();
    shown.push_back(layout::startButton.rect);
    for (const auto& l : layout::alwaysShownLabels)
        shown.push_back(l.rect);
    // Black between the cards and wherever a hidden label or button stands.
    EXPECT_TRUE(blackOutside(img, shown));
}

TEST_F(TitleScreen, IgnoresClicksOnPicturesLabelsAndTheBackground)
{
    const Image before = settledWindow();
    for (const Point p : {layout::slot(0).centre(), layout::slot(57).centre(), layout::titleLabel.rect.moved(0, 8).centre(),
                          layout::copyLabel.rect.centre(), layout::usedTime.rect.centre(), Point{3, 320}}) {
        game().click(p);
    }
    EXPECT_TRUE(settledWindow() == before) << "a click changed the title screen";
}

} // namespace
} // namespace e2e
