// The title screen: title picture i and back i in slot i, whatever came before.
#include "virtual_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarvelle {
namespace {

using testing::Game;

// Holds what the layout sets for titles and backs. Each slot adds two entries to left and to top,
// the title picture's first and the back's second, so slot i sits at 2i and 2i + 1. Of the face
// boxes only the visibility is kept, so a moved face box goes unnoticed by a comparison.
struct Snapshot {
    std::vector<int> left, top;
    std::vector<bool> titleShown, backShown, faceShown;
    // Compares all five vectors, so one moved or toggled box is enough to make two snapshots
    // differ.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(FrmZV& f)
{
    Snapshot s;
    for (int16_t i = 0; i < cardCount; ++i) {
        s.left.push_back(f.Piccard[i].left());
        s.left.push_back(f.Piccardtausta[i].left());
        s.top.push_back(f.Piccard[i].top());
        s.top.push_back(f.Piccardtausta[i].top());
        s.titleShown.push_back(f.Piccard[i].visible());
        s.backShown.push_back(f.Piccardtausta[i].visible());
        s.faceShown.push_back(f.Piccardkuva[i].visible());
    }
    return s;
}

// Nothing calls Load here: a new Game already stands on the title screen.
TEST(TitleScreen, LoadPutsEveryTitlePictureAndBackIntoItsSlot)
{
    Game game;
    struct Case {
        int16_t index;
        int left;
        int top;
    };
    // Written-out corners of the 14-column grid pin the numbers without slotLeft and slotTop. Slot
    // 111 is row 7, column 13: left 120 + 13 * 960 = 12600, top 1320 + 7 * 960 = 8040.
    for (const Case c : {Case{0, 120, 1320}, Case{13, 12600, 1320}, Case{14, 120, 2280}, Case{111, 12600, 8040}}) {
        EXPECT_EQ(game.form.Piccard[c.index].left(), c.left) << c.index;
        EXPECT_EQ(game.form.Piccard[c.index].top(), c.top) << c.index;
        EXPECT_TRUE(game.form.Piccard[c.index].visible()) << c.index;
        EXPECT_EQ(game.form.Piccardtausta[c.index].left(), c.left) << c.index;
        EXPECT_EQ(game.form.Piccardtausta[c.index].top(), c.top) << c.index;
        EXPECT_FALSE(game.form.Piccardtausta[c.index].visible()) << c.index;
    }
    for (int16_t i = 0; i < cardCount; ++i) {
        EXPECT_EQ(game.form.Piccard[i].left(), slotLeft(i));
        EXPECT_EQ(game.form.Piccard[i].top(), slotTop(i));
        EXPECT_TRUE(game.form.Piccard[i].visible());
    }
    // The layout's working fields keep their end values: one past the last index, and the top of a
    // ninth row, 1320 + 8 * 960 = 9000.
    EXPECT_EQ(game.form.loopindex, 112);
    EXPECT_EQ(game.form.rowtop, 9000);
}

// Picture k stands in slots 2k and 2k + 1. A row has 14 slots, an even number, so no pair is split
// between two rows.
TEST(TitleScreen, PairsStandSideBySideInPictureOrder)
{
    Game game;
    for (int16_t k = 0; k < 56; ++k) {
        const toolkit::PictureBox& a = game.form.Piccard[2 * k];
        const toolkit::PictureBox& b = game.form.Piccard[2 * k + 1];
        EXPECT_EQ(a.picture(), b.picture()) << k;
        EXPECT_EQ(a.picture(), toolkit::Picture::face(k));
        EXPECT_EQ(a.top(), b.top()) << k;
        EXPECT_EQ(b.left() - a.left(), slotPitch) << k;
    }
}

// The title layout runs again after a quit: backs come home from the pile or the shaking, keeping their visibility.
TEST(TitleScreen, LayoutBringsBacksHomeFromThePileAndKeepsThemShownOrHidden)
{
    Game game;
    FrmZV& f = game.form;
    for (int16_t i = 0; i < cardCount; ++i) {
        f.Piccardtausta[i].setLeft(pileLeft);
        f.Piccardtausta[i].setTop(pileTop);
    }
    // Two backs stand out of line with the pile, as the shaking leaves them.
    f.Piccardtausta[111].setLeft(5400);
    f.Piccardtausta[110].setLeft(5160);
    f.Piccardtausta[110].setVisible(true);
    f.Piccardtausta[7].setVisible(true);
    // Called directly, since only the layout is under test and not the way back to the title
    // screen.
    f.Load();
    for (int16_t i = 0; i < cardCount; ++i) {
        EXPECT_EQ(f.Piccardtausta[i].left(), slotLeft(i)) << i;
        EXPECT_EQ(f.Piccardtausta[i].top(), slotTop(i)) << i;
        EXPECT_EQ(f.Piccardtausta[i].visible(), i == 110 || i == 7) << i;
    }
}

TEST(TitleScreen, LayoutTwiceEqualsLayoutOnce)
{
    Game game;
    // Shown before the first snapshot, so the comparison also catches a second layout that hides
    // it.
    game.form.Piccardtausta[42].setVisible(true);
    const Snapshot once = snapshot(game.form);
    game.form.Load();
    EXPECT_EQ(snapshot(game.form), once);
}

// The snapshot leaves out face positions, so they are checked here. Slot 30 is row 2, column 2.
TEST(TitleScreen, LayoutLeavesAShownFaceBoxShownInItsSlot)
{
    Game game;
    game.form.Piccardkuva[30].setVisible(true);
    game.form.Load();
    EXPECT_TRUE(game.form.Piccardkuva[30].visible());
    EXPECT_EQ(game.form.Piccardkuva[30].left(), slotLeft(30));
    EXPECT_EQ(game.form.Piccardkuva[30].top(), slotTop(30));
}

// On the title screen only Start takes a click: title pictures, labels and the background do nothing.
TEST(TitleScreen, OnlyStartTakesAClick)
{
    Game game;
    const Snapshot before = snapshot(game.form);
    int ran = 0;
    // A 7-pixel step is far smaller than a 57-pixel card box, so the sweep lands on every box
    // several times.
    for (int y = 0; y < 641; y += 7)
        for (int x = 0; x < 905; x += 7) {
            // Start is left out of the sweep because a click on it would leave the title screen
            // and spoil the rest.
            const bool onStart = toolkit::twipsToPixels(game.form.Cmdstart.rect()).contains(x, y);
            if (!onStart)
                ran += game.host.clickAt(x, y) ? 1 : 0;
        }
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(snapshot(game.form), before);
    EXPECT_TRUE(game.form.Cmdstart.visible());
    // Shows that the form does take clicks, so the zero above is not the result of a dead host.
    EXPECT_TRUE(game.host.clickAt(testing::centreX(game.form.Cmdstart), testing::centreY(game.form.Cmdstart)));
}

} // namespace
} // namespace zarvelle
