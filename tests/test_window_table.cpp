// The window table: its controls, their start states and the stacking order the game relies on.
#include "game_form.h"
#include "window_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>
#include <string>

namespace zarvelle {
namespace {

using toolkit::ControlKind;
using toolkit::ControlRow;

// Position of a row in the stacking order: 0 is the topmost.
size_t depthOf(std::string_view name, int16_t index = -1)
{
    // Both name and index must match, because the 112 boxes of a card array share one name and
    // differ only in index.
    const auto table = windowTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name && table[i].index == index)
            return i;
    // This marks the running test as failed without ending it. The 0 returned next is just a value
    // to carry on with, and cannot turn the test green even if a later comparison accepts it.
    ADD_FAILURE() << "no row " << name << "(" << index << ")";
    return 0;
}

TEST(WindowTable, HoldsThreeCardArraysFourButtonsThirteenLabelsAndEightTimers)
{
    std::map<ControlKind, int> kinds;
    std::map<std::string, std::set<int>> arrays;
    for (const ControlRow& row : windowTable()) {
        ++kinds[row.kind];
        if (row.index >= 0)
            arrays[std::string(row.name)].insert(row.index);
    }
    // The total has to agree with the counts by kind: 3 arrays of 112 make 336 picture boxes, and
    // 336 + 4 + 13 + 8 = 361.
    EXPECT_EQ(windowTable().size(), 361u);
    EXPECT_EQ(kinds[ControlKind::PictureBox], 336);
    EXPECT_EQ(kinds[ControlKind::Button], 4);
    EXPECT_EQ(kinds[ControlKind::Label], 13);
    EXPECT_EQ(kinds[ControlKind::Timer], 8);
    ASSERT_EQ(arrays.size(), 3u);
    for (const auto& [name, indices] : arrays) {
        // A set drops duplicates, so 112 distinct indices with 0 as the smallest and 111 as the
        // largest leave no gap and no repeat.
        EXPECT_EQ(indices.size(), 112u) << name;
        EXPECT_EQ(*indices.begin(), 0) << name;
        EXPECT_EQ(*indices.rbegin(), 111) << name;
    }
}

TEST(WindowTable, WindowIsBlackAndNineHundredFiveBySixHundredFortyOnePixels)
{
    const toolkit::WindowRow& w = windowRow();
    EXPECT_EQ(w.caption, "Zarvelle");
    EXPECT_EQ(toolkit::twipsToPixels(w.clientWidth), 905);
    EXPECT_EQ(toolkit::twipsToPixels(w.clientHeight), 641);
    EXPECT_EQ(w.back, toolkit::Colour::rgb(0, 0, 0));
    EXPECT_TRUE(w.centred);
    EXPECT_EQ(w.startState, toolkit::WindowState::Normal);
}

TEST(WindowTable, OnlyTitleCornerLabelsAndStartAreShownAtCreationAndOnlyTmr1Runs)
{
    // Declared before the form that is built on it, so it is destroyed after the form.
    GameRandom random;
    FrmZV form(random);
    for (toolkit::Control* c : form.stacking()) {
        const bool shown = c->name() == "Lblotsikko" || c->name() == "Lblcopy" || c->name() == "Lblwritten" ||
                           c->name() == "Cmdstart";
        EXPECT_EQ(c->visible(), shown) << c->name() << "(" << c->index() << ")";
        // Labels are exempt: their enabled state is not pinned here, only their visibility.
        if (c->kind() != ControlKind::Label) {
            EXPECT_TRUE(c->enabled()) << c->name() << "(" << c->index() << ")";
        }
    }
    // Comparing the two booleans checks both directions: Tmr1 must be running and every other
    // timer must be stopped.
    for (toolkit::Timer* t : form.timers())
        EXPECT_EQ(t->enabled(), t->name() == "Tmr1") << t->name();
    for (int16_t s = 0; s < cardCount; ++s)
        EXPECT_TRUE(form.Piccardkuva[s].picture().isNone()) << s;
}

TEST(WindowTable, CardBoxesAreFiftySevenPixelsAndCarryTheirPictures)
{
    for (const ControlRow& row : windowTable()) {
        if (row.kind != ControlKind::PictureBox)
            continue;
        const toolkit::Rect px = toolkit::twipsToPixels(row.rect);
        EXPECT_EQ(px.width, 57);
        EXPECT_EQ(px.height, 57);
        if (row.name == "Piccard") {
            // Boxes 2k and 2k+1 carry the same face, which makes the pairs: indices 0 and 1 give
            // face 0, and 110 and 111 give face 55.
            EXPECT_EQ(row.picture, toolkit::Picture::face(static_cast<int16_t>(row.index / 2))) << row.index;
        } else if (row.name == "Piccardtausta") {
            EXPECT_EQ(row.picture, toolkit::Picture::back());
        } else {
            EXPECT_TRUE(row.picture.isNone());
        }
    }
    EXPECT_EQ(controlRow("Piccardkuva", 0).rect.left, 120);
    EXPECT_EQ(controlRow("Piccardkuva", 0).rect.top, 1320);
    // At 15 twips a pixel, 12600 is pixel 840. The 57 pixel box then ends at 897, 8 pixels short
    // of the 905 pixel window, matching the left margin of 120 twips.
    EXPECT_EQ(controlRow("Piccardkuva", 111).rect.left, 12600);
    EXPECT_EQ(controlRow("Piccardkuva", 111).rect.top, 8040);
}

TEST(WindowTable, Back111IsAboveEveryOtherBack)
{
    for (int16_t i = 0; i < 111; ++i)
        EXPECT_LT(depthOf("Piccardtausta", 111), depthOf("Piccardtausta", i)) << i;
}

TEST(WindowTable, FaceBoxesLieAboveBacksAndBacksAboveTitlePictures)
{
    // Depth grows downwards, so "lowest" means the largest depth and "highest" the smallest.
    // Maxima therefore start at 0 and minima at SIZE_MAX, so that the first card replaces both.
    size_t lowestFace = 0;
    size_t highestBack = SIZE_MAX;
    size_t lowestBack = 0;
    size_t highestTitle = SIZE_MAX;
    for (int16_t i = 0; i < cardCount; ++i) {
        lowestFace = std::max(lowestFace, depthOf("Piccardkuva", i));
        highestBack = std::min(highestBack, depthOf("Piccardtausta", i));
        lowestBack = std::max(lowestBack, depthOf("Piccardtausta", i));
        highestTitle = std::min(highestTitle, depthOf("Piccard", i));
    }
    // Comparing the extremes covers every pair: if the deepest face box is above the topmost back,
    // each face box is above each back.
    EXPECT_LT(lowestFace, highestBack);
    EXPECT_LT(lowestBack, highestTitle);
}

TEST(WindowTable, LabelsLieBeneathEveryButtonAndCardBox)
{
    size_t highestLabel = SIZE_MAX;
    size_t lowestOther = 0;
    const auto table = windowTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // Timer rows count on neither side, so they may stand anywhere in the table.
        if (table[i].kind == ControlKind::Label)
            highestLabel = std::min(highestLabel, i);
        else if (table[i].kind != ControlKind::Timer)
            lowestOther = std::max(lowestOther, i);
    }
    EXPECT_GT(highestLabel, lowestOther);
}

// Labels may touch only along the one-pixel strips the layout was drawn with.
TEST(WindowTable, LabelsOverlapOnlyInTheKnownOnePixelStrips)
{
    // Each pair has the alphabetically smaller name first, the same order in which the keys below
    // are built. An entry written the other way round would never match.
    const std::set<std::pair<std::string_view, std::string_view>> expected = {
        {"Lblotsikko", "Lbltimesup"}, {"Lblotsikko", "Lblpairs1"}, {"Lblotsikko", "Lblpairs2"},
        {"Lbltime2", "Lbltime4"},     {"Lbltime3", "Lbltime5"},    {"Lblpairs1", "Lblpairs2"},
    };
    std::set<std::pair<std::string_view, std::string_view>> found;
    // The pointers are used after this loop ends, so the table's rows must outlive the call that
    // returned them.
    std::vector<const ControlRow*> labels;
    for (const ControlRow& row : windowTable())
        if (row.kind == ControlKind::Label)
            labels.push_back(&row);
    for (const ControlRow* a : labels) {
        for (const ControlRow* b : labels) {
            // Comparing row addresses skips a label against itself and visits each pair once,
            // which relies on the rows lying in one array.
            if (a >= b || !a->rect.intersects(b->rect))
                continue;
            // The overlap runs from the larger left edge to the smaller right edge: spans 0 to 100
            // and 85 to 200 share 15 twips, one pixel. Only the thinner direction must be one
            // pixel; the strip may be any length.
            const int across = std::min(a->rect.right(), b->rect.right()) - std::max(a->rect.left, b->rect.left);
            const int down = std::min(a->rect.bottom(), b->rect.bottom()) - std::max(a->rect.top, b->rect.top);
            EXPECT_EQ(std::min(across, down), toolkit::twipsPerPixel) << a->name << " and " << b->name;
            auto key = a->name < b->name ? std::pair(a->name, b->name) : std::pair(b->name, a->name);
            found.insert(key);
        }
    }
    // Equality works both ways: a new overlap fails, and so does a known one that has disappeared.
    EXPECT_EQ(found, expected);
}

// Where the game shows cards (the slots, the pile, the shaking's places), no label and no button but Cmdstop lies.
TEST(WindowTable, NoLabelOrButtonCoversAPlaceWhereCardsShow)
{
    std::vector<toolkit::Rect> places;
    for (int16_t s = 0; s < cardCount; ++s)
        places.push_back({slotLeft(s), slotTop(s), cardSize, cardSize});
    // Six places, from pileLeft to pileLeft - 1200 inclusive, each 240 twips (16 pixels) left of
    // the one before.
    for (int left = pileLeft; left >= pileLeft - 5 * 240; left -= 240)
        places.push_back({left, pileTop, cardSize, cardSize});
    for (const ControlRow& row : windowTable()) {
        if (row.kind != ControlKind::Label && row.kind != ControlKind::Button)
            continue;
        if (row.name == "Cmdstop")
            continue;
        for (const toolkit::Rect& place : places)
            EXPECT_FALSE(row.rect.intersects(place)) << row.name << " at " << place.left << "," << place.top;
    }
}

TEST(WindowTable, QuitLiesWithinStart)
{
    const toolkit::Rect quit = controlRow("Cmdquit").rect;
    const toolkit::Rect start = controlRow("Cmdstart").rect;
    // Shared edges are allowed; Cmdquit just may not stick out on any side.
    EXPECT_GE(quit.left, start.left);
    EXPECT_GE(quit.top, start.top);
    EXPECT_LE(quit.right(), start.right());
    EXPECT_LE(quit.bottom(), start.bottom());
}

TEST(WindowTable, EveryPositionIsAWholePixel)
{
    for (const ControlRow& row : windowTable()) {
        EXPECT_EQ(row.rect.left % toolkit::twipsPerPixel, 0) << row.name;
        EXPECT_EQ(row.rect.top % toolkit::twipsPerPixel, 0) << row.name;
        EXPECT_EQ(row.rect.width % toolkit::twipsPerPixel, 0) << row.name;
        EXPECT_EQ(row.rect.height % toolkit::twipsPerPixel, 0) << row.name;
    }
    // Positions left of or above the origin must convert with their sign kept.
    EXPECT_EQ(toolkit::twipsToPixels(-120), -8);
}

} // namespace
} // namespace zarvelle
