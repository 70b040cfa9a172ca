// The committed card pictures: their file format, the back, and what each face group must show.
#include "picture_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace probe;

namespace {

constexpr int faceCount = 56;

// The 56 faces in number order, then the back: 57 names relative to the assets directory.
std::vector<QString> allPictureFiles()
{
    std::vector<QString> files;
    for (int k = 0; k < faceCount; ++k)
        files.push_back(faceFile(k));
    files.push_back(QStringLiteral("cards/back.bmp"));
    return files;
}

// Two extents agree on a centre when their edges sum alike; an even size sits half a pixel off.
bool centredOn27(int first, int last)
{
    // 54 is 27 twice. Columns 9 to 45 sum to 54 and are centred exactly; an even width such as 11
    // to 42 sums to 53 and still passes.
    return std::abs(first + last - 54) <= 1;
}

// The picture with every pixel outside `where` painted `fill`, to measure one part on its own.
QImage keep(const QImage& img, const std::function<bool(int x, int y)>& where, QRgb fill)
{
    // Works on a copy, so the caller's image keeps its pixels. The loops cover the field alone,
    // which leaves the black frame in the result.
    QImage part = img.copy();
    for (int y = fieldFirst; y <= fieldLast; ++y)
        for (int x = fieldFirst; x <= fieldLast; ++x)
            if (!where(x, y))
                part.setPixel(x, y, fill);
    return part;
}

// The same for a box, whose edges are inclusive like those extent() returns.
QImage keep(const QImage& img, const Extent& box, QRgb fill)
{
    return keep(img, [&](int x, int y) { return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom; },
                fill);
}

// ---- Format ---------------------------------------------------------------------------------

TEST(CardFormat, every_picture_is_a_55_pixel_square_24_bit_uncompressed_bmp)
{
    for (const QString& file : allPictureFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray b = readBytes(assetPath(file));
        // 54 bytes are the 14-byte file header and the 40-byte info header. ASSERT leaves the test
        // here when a file is missing or short, before the reads below, which reach up to byte 49.
        ASSERT_GE(b.size(), 54);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        // The size field in the file header has to match the real length, so a truncated or padded
        // file fails.
        EXPECT_EQ(le32(b, 2), static_cast<uint32_t>(b.size()));
        EXPECT_EQ(le32(b, 14), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(le32(b, 18), 55u);
        // A top-down bitmap stores a negative height, which read as unsigned would be a huge
        // number and not 55.
        EXPECT_EQ(le32(b, 22), 55u) << "bottom-up rows";
        EXPECT_EQ(le16(b, 28), 24u) << "bits per pixel";
        EXPECT_EQ(le32(b, 30), 0u) << "BI_RGB";
        EXPECT_EQ(le32(b, 46), 0u) << "no palette";
        // Rows are padded to a multiple of four bytes: 55 pixels take 165 bytes, and (165 + 3) / 4
        // * 4 makes that 168.
        const uint32_t rowBytes = (55 * 3 + 3) / 4 * 4;
        // The pixel data starts at the offset held at byte 10 and needs 168 * 55 = 9240 bytes from
        // there.
        EXPECT_GE(static_cast<uint32_t>(b.size()), le32(b, 10) + rowBytes * 55);
    }
}

TEST(CardFormat, every_picture_has_a_one_pixel_black_frame)
{
    for (const QString& file : allPictureFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QImage img = load(file);
        // Stops before any pixel is read from an image that failed to load or has another size.
        ASSERT_EQ(img.size(), QSize(55, 55));
        for (int i = 0; i < 55; ++i) {
            EXPECT_EQ(img.pixel(i, 0), black) << "row 0, column " << i;
            EXPECT_EQ(img.pixel(i, 54), black) << "row 54, column " << i;
            EXPECT_EQ(img.pixel(0, i), black) << "column 0, row " << i;
            EXPECT_EQ(img.pixel(54, i), black) << "column 54, row " << i;
        }
    }
}

TEST(CardFormat, the_56_faces_and_the_back_are_57_different_pictures)
{
    // Every picture is compared with each one after it, 57 * 56 / 2 = 1596 pairs. In a failure
    // message the index is the face number, and 56 means the back.
    std::vector<QImage> pictures;
    for (int k = 0; k < faceCount; ++k)
        pictures.push_back(face(k));
    pictures.push_back(back());
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_FALSE(samePixels(pictures[i], pictures[j])) << "pictures " << i << " and " << j;
}

// ---- The back -------------------------------------------------------------------------------

TEST(CardBack, is_light_grey_with_a_black_emblem_41_by_15_in_the_middle)
{
    const QImage img = back();
    // colours() leaves out the frame, so the black in this set has to come from the emblem itself.
    EXPECT_EQ(colours(img), (std::set<QRgb>{black, lightGrey}));
    const Extent e = extent(img, is(black));
    // Columns 7 to 47 are 41 wide and rows 20 to 34 are 15 high, and both pairs sum to 54, which
    // puts the emblem exactly in the middle.
    EXPECT_EQ(e.left, 7);
    EXPECT_EQ(e.right, 47);
    EXPECT_EQ(e.top, 20);
    EXPECT_EQ(e.bottom, 34);
}

// ---- Extents of every motif ----------------------------------------------------------------

struct ExtentCase {
    int face;
    const char* motif;
    int width, height;   // -1: not fixed
    int left = -1, top = -1;   // -1: centred on column or row 27
};

TEST(FaceExtents, each_motif_has_its_size_and_place)
{
    // A 43 by 43 motif placed at 6, 6 ends at column and row 48, which is centred as well. The
    // cloud at 21, 9 with size 32 by 27 covers columns 21 to 52 and rows 9 to 35, the box the
    // weather tests rely on.
    const std::vector<ExtentCase> cases = {
        {0, "heart", 37, 37},
        {1, "spade", 37, 40},
        {2, "club", 31, 39},
        {3, "diamond", 29, 38},
        {4, "arrow down", -1, 39},
        {5, "arrow right", 39, -1},
        {6, "four-way arrow", 49, 49},
        {7, "arrow left", 39, -1},
        {8, "arrow up", -1, 39},
        {9, "rising line", 43, 43, 6, 6},
        {10, "falling line", 43, 43, 6, 6},
        {11, "square outline", 43, 43, 6, 6},
        {12, "circle outline", 43, 43, 6, 6},
        {13, "X", 43, 43, 6, 6},
        {20, "smiling face", 43, 43, 6, 6},
        {21, "straight-mouthed face", 43, 43, 6, 6},
        {22, "face with tongue", 43, 43, 6, 6},
        {23, "grinning face", 43, 43, 6, 6},
        {24, "sad face", 43, 43, 6, 6},
        {25, "winking face", 43, 43, 6, 6},
        {26, "sun", 49, 49},
        {28, "cloud", 32, 27, 21, 9},
        {32, "I", -1, 33, -1, 11},
        {33, "II", -1, 33, -1, 11},
        {34, "III", 51, 33, -1, 11},
        {35, "IV", -1, 33, -1, 11},
        {36, "V", -1, 33, -1, 11},
        {37, "VI", -1, 33, -1, 11},
        {38, "no entry", 43, 43},
        {39, "stop sign", 47, 47},
        {40, "one-way street", 51, 23},
        {41, "no stopping", 43, 43},
        {42, "keep right", 43, 43},
        {43, "traffic lights ahead", 51, 40},
        {44, "grey gem", 47, 47, 4, 4},
        {47, "yellow gem", 47, 47, 4, 4},
        {49, "magenta gem", 47, 47, 4, 4},
        {50, "staff with quarter note", 43, 33, 6, 11},
        {52, "staff with eighth notes", 43, 33, 6, 11},
        {55, "staff with flagged note", 43, 33, 6, 11},
    };
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.face) + " " + c.motif);
        const QImage img = face(c.face);
        // The field's corner pixel supplies the background colour, so one rule serves white fields
        // and coloured skies alike. It requires a motif to leave that corner free; otherwise the
        // box would measure the background.
        const Extent e = extent(img, isNot(img.pixel(1, 1)));
        ASSERT_FALSE(e.empty());
        if (c.width >= 0) {
            EXPECT_EQ(e.width(), c.width);
        }
        if (c.height >= 0) {
            EXPECT_EQ(e.height(), c.height);
        }
        if (c.left >= 0) {
            EXPECT_EQ(e.left, c.left);
        } else {
            // With no fixed place the motif must be centred, within the half pixel an even size
            // needs.
            EXPECT_TRUE(centredOn27(e.left, e.right)) << "columns " << e.left << " to " << e.right;
        }
        if (c.top >= 0) {
            EXPECT_EQ(e.top, c.top);
        } else {
            EXPECT_TRUE(centredOn27(e.top, e.bottom)) << "rows " << e.top << " to " << e.bottom;
        }
    }
}

// ---- Colours --------------------------------------------------------------------------------

struct PaletteCase {
    int face;
    std::set<QRgb> colours;
};

TEST(FaceColours, groups_with_fixed_colours_use_exactly_those)
{
    // The comparison below is for equal sets: an extra shade, such as one from smoothed edges,
    // fails just as a missing colour does.
    const std::set<QRgb> bw = {black, white};
    std::vector<PaletteCase> cases = {
        {0, {red, white}},
        {1, bw},
        {2, bw},
        {3, {red, white}},
        {20, {black, white, yellow}},
        {21, {black, white, yellow}},
        {22, {black, white, yellow, red}},
        {23, {black, white, yellow}},
        {24, {black, white, yellow}},
        {25, {black, white, yellow}},
        {38, {white, red, yellow}},
        {39, {white, red}},
        {40, {white, blue}},
        {41, {white, red, yellow, blue}},
        {42, {white, blue}},
        {43, {white, red, yellow, green, black}},
    };
    // The remaining pure black and white faces. Faces 26 to 31 and 44 to 49 are in neither list:
    // the weather and gem tests look at their colours.
    for (int k : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 32, 33, 34, 35, 36, 37, 50, 51, 52, 53,
                  54, 55})
        cases.push_back({k, bw});
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE("face " + std::to_string(c.face));
        EXPECT_EQ(colours(face(c.face)), c.colours);
    }
}

// ---- Card suits -----------------------------------------------------------------------------

TEST(Suits, heart_has_two_lobes_on_top_and_a_point_below)
{
    const QImage img = face(0);
    const Extent e = extent(img, is(red));
    // The extent guarantees red in its top row; two separate runs there mean that the lobes rise
    // on either side of a gap.
    EXPECT_EQ(rowRuns(img, e.top, is(red)).size(), 2u) << "a notch between the lobes";
    EXPECT_LE(rowRuns(img, e.bottom, is(red)).at(0).length(), 3) << "a point at the bottom";
}

TEST(Suits, spade_has_a_point_on_top_and_a_thin_stem_down_to_a_wider_block)
{
    const QImage img = face(1);
    const Extent e = extent(img, is(black));
    EXPECT_LE(rowRuns(img, e.top, is(black)).at(0).length(), 3);
    const int block = rowRuns(img, e.bottom, is(black)).at(0).length();
    // Starts above any possible run, since the field is 53 wide, so the first row measured
    // replaces it.
    int narrowest = 55;
    // The twelve rows just above the bottom one. at(0) throws when a row has no black, so a stem
    // with a gap fails the test as well.
    for (int y = e.bottom - 12; y < e.bottom; ++y)
        narrowest = std::min(narrowest, rowRuns(img, y, is(black)).at(0).length());
    EXPECT_LE(narrowest, 3) << "thin stem";
    EXPECT_GE(block, narrowest + 4) << "block wider than the stem";
}

TEST(Suits, club_stands_on_a_flat_foot_wider_than_its_stem)
{
    const QImage img = face(2);
    const Extent e = extent(img, is(black));
    const auto foot = rowRuns(img, e.bottom, is(black));
    ASSERT_EQ(foot.size(), 1u);
    // Two bottom rows of equal length make the foot flat, where a rounded one would grow from row
    // to row.
    EXPECT_EQ(rowRuns(img, e.bottom - 1, is(black)).at(0).length(), foot[0].length()) << "flat";
    EXPECT_GE(foot[0].length(), 11);
    EXPECT_LE(rowRuns(img, e.top, is(black)).at(0).length(), 9) << "a round leaf on top";
    // The stem, between the leaves and the foot, is narrower than both.
    EXPECT_LT(rowRuns(img, e.bottom - 10, is(black)).at(0).length(), foot[0].length());
    // Notches cut in between the top leaf and the side ones: some row crosses the three apart.
    bool apart = false;
    // One row with three runs is enough: the top leaf between the two side ones with white on both
    // sides. The search covers the first 16 rows of the club.
    for (int y = e.top; y < e.top + 16; ++y)
        apart |= rowRuns(img, y, is(black)).size() == 3;
    EXPECT_TRUE(apart) << "three leaves, not one lump";
}

TEST(Suits, diamond_has_points_at_top_and_bottom_and_is_widest_in_the_middle)
{
    const QImage img = face(3);
    const Extent e = extent(img, is(red));
    EXPECT_LE(rowRuns(img, e.top, is(red)).at(0).length(), 2);
    EXPECT_LE(rowRuns(img, e.bottom, is(red)).at(0).length(), 2);
    // The motif's whole extent is 29 wide, so a run of 29 in this row reaches from one side corner
    // to the other.
    EXPECT_EQ(rowRuns(img, 26, is(red)).at(0).length(), 29);
}

// ---- Arrows ---------------------------------------------------------------------------------

enum class Points { Down, Right, Left, Up };

// The pixels across the arrow at a distance `along` from its tail.
std::vector<Span> crossSection(const QImage& img, Points d, const Extent& e, int along)
{
    // Down and right arrows have their tail at the top or left edge and count forward; the other
    // two count back from the bottom or right edge. Callers can then use one distance for all four
    // directions, 0 at the tail and 38 at the tip.
    switch (d) {
    case Points::Down: return rowRuns(img, e.top + along, is(black));
    case Points::Up: return rowRuns(img, e.bottom - along, is(black));
    case Points::Right: return columnRuns(img, e.left + along, is(black));
    default: return columnRuns(img, e.right - along, is(black));
    }
}

TEST(Arrows, shaft_is_3_wide_and_the_open_head_is_at_the_pointed_end)
{
    const std::vector<std::pair<int, Points>> cases = {
        {4, Points::Down}, {5, Points::Right}, {7, Points::Left}, {8, Points::Up}};
    for (auto [k, d] : cases) {
        SCOPED_TRACE("face " + std::to_string(k));
        const QImage img = face(k);
        const Extent e = extent(img, is(black));
        const int length = (d == Points::Down || d == Points::Up) ? e.height() : e.width();
        // The distances used below, 0, 19 and 30, suit a length of 39: the tail end, the exact
        // middle and eight pixels short of the tip.
        ASSERT_EQ(length, 39);
        const auto tail = crossSection(img, d, e, 0);
        ASSERT_EQ(tail.size(), 1u);
        // Columns or rows 26 to 28 put the shaft's middle on 27, depending on the arrow's
        // direction.
        EXPECT_EQ(tail[0].first, 26);
        EXPECT_EQ(tail[0].last, 28);
        EXPECT_EQ(crossSection(img, d, e, 19).at(0).length(), 3);
        // Near the tip the two arms of the V stand apart from the shaft: an open head.
        EXPECT_EQ(crossSection(img, d, e, 30).size(), 3u);
    }
}

TEST(Arrows, four_way_arrow_looks_the_same_turned_a_quarter)
{
    const QImage img = face(6);
    // (x, y) is compared with the point a quarter turn clockwise from it: (27, 0) goes to (54,
    // 27). Holding for all pixels, this covers the half and three-quarter turns too, so the checks
    // after the loop need to look at the top arm alone.
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_EQ(img.pixel(x, y), img.pixel(54 - y, x)) << x << "," << y;
    const Extent e = extent(img, is(black));
    EXPECT_EQ(rowRuns(img, e.top, is(black)).at(0).length(), 3) << "shafts run out to the tips";
    EXPECT_EQ(rowRuns(img, e.top + 8, is(black)).size(), 3u) << "an open head at each end";
}

// ---- Lines and outline shapes ---------------------------------------------------------------

TEST(Lines, diagonal_lines_are_5_pixels_wide_in_every_row_and_climb_the_right_way)
{
    for (auto [k, rising] : std::vector<std::pair<int, bool>>{{9, true}, {10, false}}) {
        SCOPED_TRACE("face " + std::to_string(k));
        const QImage img = face(k);
        // Outside the field on the side the line comes from, so the first row passes the order
        // check whatever its column.
        int previous = rising ? 55 : -1;
        for (int y = 6; y <= 48; ++y) {
            const auto runs = rowRuns(img, y, is(black));
            ASSERT_EQ(runs.size(), 1u) << "row " << y;
            EXPECT_EQ(runs[0].length(), 5) << "row " << y;
            // Reading down the rows, a rising line moves left and a falling one right.
            if (rising) {
                // Equal starts are allowed because they can't be avoided: the line has 42 steps
                // from row 6 to 48, but its left edge moves just 38 columns, from 44 to 6.
                EXPECT_LE(runs[0].first, previous);
            } else {
                EXPECT_GE(runs[0].first, previous);
            }
            previous = runs[0].first;
        }
        // In the last row the rising line lies at 6 to 10 and the falling one at 44 to 48, the two
        // bottom corners of the 43-pixel box.
        EXPECT_EQ(rowRuns(img, 48, is(black))[0].first, rising ? 6 : 44);
    }
}

TEST(Lines, x_is_both_diagonals)
{
    const QImage img = face(13);
    const QImage rising = face(9), falling = face(10);
    for (int y = 1; y <= 53; ++y)
        for (int x = 1; x <= 53; ++x) {
            // The X has to be the exact union of faces 9 and 10: black where either line is black
            // and nowhere else. Redrawing one of those faces means redrawing this one.
            const bool either = rising.pixel(x, y) == black || falling.pixel(x, y) == black;
            ASSERT_EQ(img.pixel(x, y) == black, either) << x << "," << y;
        }
}

TEST(Lines, square_outline_is_4_thick_and_hollow)
{
    const QImage img = face(11);
    // The first and last rows of the two horizontal bars: 6 to 9 and 45 to 48 are four rows each.
    for (int y : {6, 9, 45, 48})
        EXPECT_EQ(rowRuns(img, y, is(black)).at(0).length(), 43) << "row " << y;
    for (int y = 10; y <= 44; ++y) {
        const auto runs = rowRuns(img, y, is(black));
        // Exactly two runs per row leave columns 10 to 44 free of black, which is what makes the
        // square hollow.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].first, 6);
        EXPECT_EQ(runs[0].last, 9);
        EXPECT_EQ(runs[1].first, 45);
        EXPECT_EQ(runs[1].last, 48);
    }
}

TEST(Lines, circle_outline_is_about_4_thick_round_and_hollow)
{
    const QImage img = face(12);
    // The row and the column through the centre each cut the ring twice. From 6 to 48 the diameter
    // is 43 both ways, and the thickness may vary by one pixel around 4.
    for (const auto& runs : {rowRuns(img, 27, is(black)), columnRuns(img, 27, is(black))}) {
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].first, 6);
        EXPECT_EQ(runs[1].last, 48);
        for (const Span& r : runs) {
            EXPECT_GE(r.length(), 3);
            EXPECT_LE(r.length(), 5);
        }
    }
    // (8, 8) is about 27 pixels from the centre, beyond the ring's radius of 21.5, while the
    // square outline of face 11 is black there.
    EXPECT_EQ(img.pixel(8, 8), white) << "round, not square";
    EXPECT_EQ(img.pixel(27, 27), white);
}

// ---- Die faces ------------------------------------------------------------------------------

TEST(Dice, pips_are_13_across_and_stand_where_a_die_puts_them)
{
    using Centres = std::set<std::pair<int, int>>;
    // Centres are kept in a set, so the order in which the pips are found doesn't matter.
    // Neighbours on a diagonal come close: pips at 15 and 27 fill boxes 9 to 21 and 21 to 33,
    // which share the pixel (21, 21). They have to be rounded off there, or the search across
    // corners would join them into one blob.
    const std::vector<std::pair<int, Centres>> cases = {
        {14, {{27, 27}}},
        {15, {{15, 15}, {39, 39}}},
        {16, {{15, 15}, {27, 27}, {39, 39}}},
        {17, {{15, 15}, {39, 15}, {15, 39}, {39, 39}}},
        {18, {{15, 15}, {39, 15}, {27, 27}, {15, 39}, {39, 39}}},
        {19, {{12, 12}, {12, 27}, {12, 42}, {42, 12}, {42, 27}, {42, 42}}},
    };
    for (const auto& [k, expected] : cases) {
        SCOPED_TRACE("face " + std::to_string(k));
        Centres found;
        for (const Blob& b : blobs(face(k), is(black), true)) {
            EXPECT_EQ(b.box.width(), 13);
            EXPECT_EQ(b.box.height(), 13);
            // The middle of the bounding box: edges 9 and 21 give 15. With a width of 13 the
            // division leaves no remainder.
            found.insert({(b.box.left + b.box.right) / 2, (b.box.top + b.box.bottom) / 2});
        }
        EXPECT_EQ(found, expected);
    }
}

// ---- Cartoon faces --------------------------------------------------------------------------

enum class Mouth { Smile, Straight, Frown, Grin };

bool insideHead(int x, int y)
{
    // The head is 43 across, a radius of about 21.5, so a limit of 17 keeps the black outline out
    // of every measurement that uses this.
    return std::hypot(x - 27, y - 27) < 17;   // clear of the outline
}

// The mouth: black below the eyes, clear of the outline; with the top row of each column.
Extent mouthOf(const QImage& img, std::map<int, int>* topOfColumn = nullptr)
{
    Extent mouth;
    for (int y = 30; y <= 46; ++y)
        for (int x = 8; x <= 46; ++x)
            if (insideHead(x, y) && img.pixel(x, y) == black) {
                mouth.add(x, y);
                // Rows are scanned from top to bottom, so the first black pixel met in a column is
                // its highest, and later ones must not replace it.
                if (topOfColumn && !topOfColumn->count(x))
                    (*topOfColumn)[x] = y;
            }
    return mouth;
}

TEST(CartoonFaces, eyes_and_mouth_tell_the_six_faces_apart)
{
    struct Case {
        int face;
        Mouth mouth;
        bool rightEyeOpen;
        bool tongue;
    };
    const std::vector<Case> cases = {
        {20, Mouth::Smile, true, false},    {21, Mouth::Straight, true, false}, {22, Mouth::Smile, true, true},
        {23, Mouth::Grin, true, false},     {24, Mouth::Frown, true, false},    {25, Mouth::Smile, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("face " + std::to_string(c.face));
        const QImage img = face(c.face);
        ASSERT_EQ(img.pixel(27, 10), yellow);

        // Eyes, left and right as the viewer sees them: an open eye shows white.
        auto whiteIn = [&](int x0, int x1) {
            // Counts white pixels in rows 12 to 28 between two columns, both inclusive, leaving
            // out the white field around the head.
            int n = 0;
            for (int y = 12; y <= 28; ++y)
                for (int x = x0; x <= x1; ++x)
                    n += insideHead(x, y) && img.pixel(x, y) == white ? 1 : 0;
            return n;
        };
        EXPECT_GT(whiteIn(12, 26), 10) << "left eye open";
        // An open eye is round, as tall as wide with no lone pixel sticking out of a side, and
        // its pupil stands free inside the white.
        int openEyes = 0;
        // All that isn't yellow falls into separate pieces: the field with the head's outline, the
        // eyes, the mouth. The first reaches the frame and the mouth reaches row 30 or lower, so
        // the next test leaves just the eyes.
        for (const Blob& b : blobs(img, isNot(yellow), true)) {
            if (b.touchesFrame || b.box.bottom >= 30)
                continue;
            // With everything outside the eye's box painted yellow, the runs and blobs below can't
            // pick up the outline, the mouth or the other eye.
            const QImage eye = keep(img, b.box, yellow);
            if (count(eye, is(white)) == 0)
                continue;   // the wink
            ++openEyes;
            SCOPED_TRACE("eye at column " + std::to_string(b.box.left));
            EXPECT_EQ(b.box.width(), b.box.height());
            for (const auto& edge : {rowRuns(eye, b.box.top, isNot(yellow)), rowRuns(eye, b.box.bottom, isNot(yellow)),
                                     columnRuns(eye, b.box.left, isNot(yellow)),
                                     columnRuns(eye, b.box.right, isNot(yellow))})
                EXPECT_GE(edge.at(0).length(), 3);
            // The search for black crosses corners and must still find two pieces, so the pupil
            // may not touch the outline even diagonally. The white below must hold together by
            // shared sides alone. Each check uses the stricter of the two kinds of neighbour.
            EXPECT_EQ(blobs(eye, is(black), true).size(), 2u) << "outline and pupil";
            EXPECT_EQ(blobs(eye, is(white), false).size(), 1u);
        }
        EXPECT_EQ(openEyes, c.rightEyeOpen ? 2 : 1);
        // No speck of yellow or red is caught in the black lines.
        for (int y = 8; y <= 46; ++y)
            for (int x = 8; x <= 46; ++x) {
                if (!insideHead(x, y) || (img.pixel(x, y) != yellow && img.pixel(x, y) != red))
                    continue;
                // Each comparison adds 0 or 1. Three or four black neighbours mean a pixel shut in
                // by lines; two are normal in a corner of the drawing.
                const int blackAround = (img.pixel(x - 1, y) == black) + (img.pixel(x + 1, y) == black)
                    + (img.pixel(x, y - 1) == black) + (img.pixel(x, y + 1) == black);
                EXPECT_LT(blackAround, 3) << x << "," << y;
            }
        if (c.rightEyeOpen) {
            EXPECT_GT(whiteIn(28, 42), 10) << "right eye open";
        } else {
            EXPECT_EQ(whiteIn(28, 42), 0) << "right eye shut";
            // The shut eye is measured by its black pixels in the same window where the open one
            // shows white.
            Extent dash;
            for (int y = 12; y <= 28; ++y)
                for (int x = 28; x <= 42; ++x)
                    if (insideHead(x, y) && img.pixel(x, y) == black)
                        dash.add(x, y);
            EXPECT_GT(dash.width(), 2 * dash.height()) << "a horizontal dash";
        }

        std::map<int, int> topOfColumn;
        const Extent mouth = mouthOf(img, &topOfColumn);
        ASSERT_FALSE(mouth.empty());
        EXPECT_TRUE(centredOn27(mouth.left, mouth.right)) << mouth.left << " to " << mouth.right;
        // Rows grow downwards, so a larger number is lower on the face. With the ends at row 33
        // and the middle at 38 the mouth is a smile; with the numbers exchanged it is a frown.
        const int middle = topOfColumn[27];
        // The smaller row belongs to the higher end. A frown is measured against it, so both ends
        // must hang at least three rows below the middle.
        const int ends = std::min(topOfColumn[mouth.left], topOfColumn[mouth.right]);
        int teeth = 0;
        // Teeth are white pieces that begin in row 30 or below with their middle inside the head,
        // which rules out the eyes and the field. Corners don't connect, so teeth that meet at a
        // corner are counted apart.
        for (const Blob& b : blobs(img, is(white), false))
            teeth += (b.box.top >= 30 && insideHead(static_cast<int>(b.cx), static_cast<int>(b.cy))) ? 1 : 0;
        switch (c.mouth) {
        case Mouth::Smile: EXPECT_GE(middle, ends + 3) << "ends curve up"; break;
        case Mouth::Frown: EXPECT_LE(middle, ends - 3) << "ends curve down"; break;
        case Mouth::Straight:
            EXPECT_EQ(middle, ends);
            EXPECT_LE(mouth.height(), 3);
            break;
        // No curve is required of a grin; the count of teeth below identifies it.
        case Mouth::Grin: break;
        }
        if (c.mouth == Mouth::Grin) {
            EXPECT_GE(teeth, 8) << "an upper and a lower row of teeth";
        } else {
            EXPECT_EQ(teeth, 0);
        }

        const Extent tongue = extent(img, is(red));
        EXPECT_EQ(!tongue.empty(), c.tongue);
        if (c.tongue) {
            // The leftmost red pixel is tested, so the whole tongue lies right of the middle
            // column.
            EXPECT_GT(tongue.left, 27) << "at the right end of the mouth";
            // Face 20 is the plain smile, and serves as the measure for how far down a mouth
            // without a tongue reaches.
            EXPECT_GT(tongue.bottom, mouthOf(face(20)).bottom) << "hanging below the smile";
            EXPECT_EQ(blobs(img, is(red), false).size(), 1u) << "one piece";
        }
    }
}

// ---- Weather --------------------------------------------------------------------------------

constexpr QRgb skyClear = qRgb(171, 247, 246);
constexpr QRgb skyCloudy = qRgb(237, 235, 235);
constexpr QRgb skyRain = qRgb(227, 225, 225);
constexpr QRgb skyStorm = qRgb(212, 212, 212);

TEST(Weather, each_field_is_its_sky_colour_to_the_corners)
{
    // Four corner pixels per face, each touching the frame on two sides, show that the sky runs
    // right up to it.
    const std::vector<std::pair<int, QRgb>> cases = {
        {26, skyClear}, {27, skyClear}, {28, skyCloudy}, {29, skyRain}, {30, skyRain}, {31, skyStorm}};
    for (auto [k, sky] : cases) {
        SCOPED_TRACE("face " + std::to_string(k));
        const QImage img = face(k);
        for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {53, 1}, {1, 53}, {53, 53}})
            EXPECT_EQ(img.pixel(x, y), sky) << x << "," << y;
    }
}

TEST(Weather, the_cloud_is_grey_in_the_upper_right_and_dark_in_the_storm)
{
    for (int k : {27, 28, 29, 30, 31}) {
        SCOPED_TRACE("face " + std::to_string(k));
        const QImage img = face(k);
        // In the storm the filling has the same grey as the outline, so there the two comparisons
        // in the next line test one colour. On the other faces both greys are needed to get the
        // cloud's full box.
        const QRgb fill = k == 31 ? midGrey : lightGrey;
        const Extent cloud = extent(img, [&](QRgb p) { return p == fill || p == midGrey; });
        // The same box on all five faces: the cloud never moves, which is what lets face 27 be
        // checked against face 28 pixel by pixel and raindrops be measured from row 35.
        EXPECT_EQ(cloud.left, 21);
        EXPECT_EQ(cloud.right, 52);
        EXPECT_EQ(cloud.top, 9);
        EXPECT_EQ(cloud.bottom, 35);
        EXPECT_EQ(img.pixel(40, 20), fill) << "filled";
        EXPECT_EQ(img.pixel(52, 22), midGrey) << "outlined";
    }
}

TEST(Weather, the_sun_is_even_and_yellow_and_the_part_cloudy_one_is_behind_the_cloud)
{
    const QImage sun = face(26), cloud = face(28), both = face(27);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x) {
            // Mirror and quarter turn together give the sun all eight symmetries of a square, so
            // one ray stands for every other straight or diagonal one.
            ASSERT_EQ(sun.pixel(x, y), sun.pixel(54 - x, y)) << "mirrored, at " << x << "," << y;
            ASSERT_EQ(sun.pixel(x, y), sun.pixel(54 - y, x)) << "turned a quarter, at " << x << "," << y;
        }
    // Whatever edges the disc and each ray, yellow is what most of each shows.
    const auto parts = blobs(sun, isNot(skyClear), true);
    // The search crosses corners, so a ray that touched the disc even diagonally would lower the
    // count from nine.
    ASSERT_EQ(parts.size(), 9u) << "the disc and eight rays";
    for (const Blob& b : parts) {
        int yellowPixels = 0;
        for (auto [x, y] : b.points)
            yellowPixels += sun.pixel(x, y) == yellow ? 1 : 0;
        // More than half, in whole numbers: 31 yellow pixels of 60 pass, 30 don't.
        EXPECT_GT(2 * yellowPixels, b.pixels) << "part at " << b.box.left << "," << b.box.top;
    }
    int hiddenSun = 0;
    for (int y = 1; y <= 53; ++y)
        for (int x = 1; x <= 53; ++x) {
            // Anything on face 28 that isn't sky belongs to the cloud. Face 27 must show exactly
            // that on top and the sun of face 26, with its clear sky, everywhere else.
            const bool cloudHere = cloud.pixel(x, y) != skyCloudy;
            ASSERT_EQ(both.pixel(x, y), cloudHere ? cloud.pixel(x, y) : sun.pixel(x, y)) << x << "," << y;
            hiddenSun += cloudHere && sun.pixel(x, y) == yellow ? 1 : 0;
        }
    // Without this, a sun lying clear of the cloud would satisfy the pixel comparison too.
    EXPECT_GT(hiddenSun, 50);
    // What the cloud covers is the sun's upper right: its upper-right ray is gone.
    EXPECT_EQ(sun.pixel(40, 14), yellow);
    EXPECT_NE(both.pixel(40, 14), yellow);
    // And it covers whole ends of rays: no crumb of one peeps out past its edge.
    for (const Blob& b : blobs(both, [](QRgb p) { return p != skyClear && p != lightGrey && p != midGrey; }, true))
        EXPECT_GE(b.pixels, 10) << "at " << b.box.left << "," << b.box.top;
}

TEST(Weather, raindrops_fall_below_the_cloud)
{
    for (auto [k, drops] : std::vector<std::pair<int, size_t>>{{26, 0}, {27, 0}, {28, 0}, {29, 1}, {30, 2}, {31, 1}}) {
        SCOPED_TRACE("face " + std::to_string(k));
        const auto found = blobs(face(k), is(blue), true);
        // ASSERT, since the cases below index into found and need the right number of drops.
        ASSERT_EQ(found.size(), drops);
        for (const Blob& b : found) {
            // The cloud's lowest row is 35, so a drop starts on row 36 at the earliest.
            EXPECT_GT(b.box.top, 35);
            EXPECT_GT(b.box.height(), b.box.width()) << "a teardrop, taller than wide";
        }
        if (k == 29) {
            // The cloud's columns 21 to 52 have their middle at 36.5, so the drop's mean column
            // may lie from 34.5 to 38.5.
            EXPECT_NEAR(found[0].cx, (21 + 52) / 2.0, 2.0) << "below the cloud's middle";
        }
        if (k == 30) {
            // Blobs come in the order of their first row, so found[0] is the higher drop and not
            // necessarily the left one. Comparing the mean columns settles which is which.
            const Blob& left = found[0].cx < found[1].cx ? found[0] : found[1];
            const Blob& right = found[0].cx < found[1].cx ? found[1] : found[0];
            EXPECT_NEAR(right.cx, (21 + 52) / 2.0, 2.0) << "the drop of face 29";
            EXPECT_LT(left.box.top, right.box.top) << "the other one higher";
        }
    }
}

TEST(Weather, the_bolt_strikes_from_under_the_cloud_to_the_bottom_of_the_field)
{
    const QImage img = face(31);
    const Extent bolt = extent(img, is(yellow));
    ASSERT_FALSE(bolt.empty());
    // Row 33 is still within the cloud's box, which ends at 35, so the bolt may start tucked into
    // its lower edge.
    EXPECT_GE(bolt.top, 33);
    // The division is in whole numbers: 73 / 2 is 36, so the yellow ends at column 35 or before.
    EXPECT_LT(bolt.right, (21 + 52) / 2) << "under the cloud's left part";
    const auto bottom = rowRuns(img, 53, isNot(skyStorm));
    ASSERT_EQ(bottom.size(), 1u) << "reaches row 53";
    // The run includes the bolt's edging, while its extent was measured on yellow alone; one pixel
    // more is allowed on each side.
    EXPECT_GE(bottom[0].first, bolt.left - 1);
    EXPECT_LE(bottom[0].last, bolt.right + 1);
    // Its edge, of whatever colour, leaves it reading yellow: three in five of its pixels.
    const int yellowPixels = count(img, is(yellow));
    // Whatever isn't sky, cloud or raindrop counts as bolt, so its edging is included without
    // naming a colour.
    const int boltPixels = count(img, [](QRgb p) { return p != skyStorm && p != midGrey && p != blue; });
    // Three fifths without fractions: 90 yellow pixels of 150 just pass, as 450 is not less than
    // 450.
    EXPECT_GE(5 * yellowPixels, 3 * boltPixels) << yellowPixels << " yellow of " << boltPixels;
}

// ---- Roman numerals -------------------------------------------------------------------------

TEST(RomanNumerals, letters_read_left_to_right_with_5_pixel_strokes)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {32, "I"}, {33, "II"}, {34, "III"}, {35, "IV"}, {36, "V"}, {37, "VI"}};
    for (const auto& [k, expected] : cases) {
        SCOPED_TRACE("face " + std::to_string(k));
        const QImage img = face(k);
        auto letters = blobs(img, is(black), true);
        // Sorted by left edge, so that the string built below is spelled in reading order.
        std::sort(letters.begin(), letters.end(), [](const Blob& a, const Blob& b) { return a.box.left < b.box.left; });
        std::string read;
        for (const Blob& b : letters) {
            EXPECT_EQ(b.box.top, 11);
            EXPECT_EQ(b.box.bottom, 43);
            // Between the serifs an I is one stroke and a V two.
            const auto strokes = rowRuns(img, 20, is(black), b.box.left, b.box.right);
            for (const Span& r : strokes)
                EXPECT_EQ(r.length(), 5);
            // Each blob is one letter, so letters must not touch: two I's joined at their serifs
            // would be a single blob with two strokes and be taken for a V. Any other number of
            // strokes gives a question mark, which matches no expected numeral.
            read += strokes.size() == 1 ? "I" : strokes.size() == 2 ? "V" : "?";
            if (strokes.size() == 2) {
                const auto foot = rowRuns(img, 42, is(black), b.box.left, b.box.right);
                // Row 42 is one above the letter's last row. One run there confirms that two
                // strokes at row 20 really converge.
                EXPECT_EQ(foot.size(), 1u) << "a V meets itself at the bottom";
            } else {
                EXPECT_GT(rowRuns(img, 11, is(black), b.box.left, b.box.right).at(0).length(), 5) << "serifs";
            }
        }
        EXPECT_EQ(read, expected);
    }
}

// ---- Road signs -----------------------------------------------------------------------------

TEST(RoadSigns, no_entry_bar_is_yellow_27_by_5_across_the_middle)
{
    const Extent bar = extent(face(38), is(yellow));
    EXPECT_EQ(bar.width(), 27);
    EXPECT_EQ(bar.height(), 5);
    EXPECT_TRUE(centredOn27(bar.left, bar.right));
    EXPECT_TRUE(centredOn27(bar.top, bar.bottom));
    // The yellow pixels number exactly as many as the box holds, 135, so the bar is a solid
    // rectangle and there is no other yellow on the sign.
    EXPECT_EQ(count(face(38), is(yellow)), 27 * 5);
}

TEST(RoadSigns, stop_sign_is_an_octagon_with_a_white_inner_line_and_four_letters)
{
    const QImage img = face(39);
    // Flat sides: the edge rows and columns are straight runs, the corners cut.
    EXPECT_EQ(img.pixel(4, 4), white);
    // The sign is 47 across, from 4 to 50. Its left and top edges are red halfway along, while the
    // corner (4, 4) of the same box is white.
    EXPECT_EQ(img.pixel(4, 27), red);
    EXPECT_EQ(img.pixel(27, 4), red);
    EXPECT_GE(rowRuns(img, 4, is(red)).at(0).length(), 15);
    std::vector<Blob> inner;
    // White that reaches the frame is the field around the sign; what is left lies inside the
    // octagon.
    for (const Blob& b : blobs(img, is(white), true))
        if (!b.touchesFrame)
            inner.push_back(b);
    ASSERT_EQ(inner.size(), 5u) << "the inner line and S, T, O, P";
    // The line round the whole sign has the most pixels, so sorting by size puts it first and the
    // four letters behind it.
    std::sort(inner.begin(), inner.end(), [](const Blob& a, const Blob& b) { return a.pixels > b.pixels; });
    EXPECT_GE(inner[0].box.width(), 41) << "the line runs just inside the edge";
    Extent word;
    for (size_t i = 1; i < inner.size(); ++i) {
        // Adding two opposite corners of each letter's box stretches word over all four letters.
        word.add(inner[i].box.left, inner[i].box.top);
        word.add(inner[i].box.right, inner[i].box.bottom);
    }
    EXPECT_TRUE(centredOn27(word.left, word.right));
    EXPECT_TRUE(centredOn27(word.top, word.bottom));
}

TEST(RoadSigns, one_way_arrow_points_right)
{
    const QImage img = face(40);
    // Inside the white inner line, the tallest white column is the arrow's head.
    int tallest = 0, headColumn = 0;
    // Columns 6 to 48 and rows 20 to 34 lie inside the sign's thin white line, which would
    // otherwise be the tallest white column.
    for (int x = 6; x <= 48; ++x) {
        const auto runs = columnRuns(img, x, is(white), 20, 34);
        const int n = runs.empty() ? 0 : runs[0].length();
        // A strict comparison keeps the first of several equally tall columns, so the head is
        // judged by its leftmost tallest one.
        if (n > tallest) {
            tallest = n;
            headColumn = x;
        }
    }
    EXPECT_GT(headColumn, 27);
    EXPECT_EQ(rowRuns(img, 27, is(white), 6, 48).size(), 1u) << "shaft and head are one piece";
    EXPECT_EQ(img.pixel(3, 27), blue);
    EXPECT_EQ(img.pixel(4, 27), white) << "the thin line just inside the edge";
}

// A thin ring drawn evenly: one closed line whose pixels never have a neighbour both beside and
// above or below, which would thicken it there, and whose outermost rows and columns are runs,
// not one pixel stepping out at the compass points.
void expectEvenThinRing(const QImage& img, QRgb colour)
{
    // Between what the sign carries inside and the field outside.
    const QImage line = keep(img, [](int x, int y) {
        // Keeps a band between 17 and 21.5 pixels from the centre and paints the rest blue, so the
        // colour under test can't be blue itself.
        const double r = std::hypot(x - 27, y - 27);
        return r > 17 && r <= 21.5;
    }, blue);
    // Corners count as contact here, since a line one pixel thick has to step diagonally to go
    // round.
    EXPECT_EQ(blobs(line, is(colour), true).size(), 1u);
    for (int y = fieldFirst + 1; y < fieldLast; ++y)
        for (int x = fieldFirst + 1; x < fieldLast; ++x) {
            if (line.pixel(x, y) != colour)
                continue;
            // A pixel may continue sideways or up and down, but not both: an L of three pixels is
            // what makes a thin curve look thick. Diagonal neighbours are not counted.
            const bool beside = line.pixel(x - 1, y) == colour || line.pixel(x + 1, y) == colour;
            const bool aboveOrBelow = line.pixel(x, y - 1) == colour || line.pixel(x, y + 1) == colour;
            EXPECT_FALSE(beside && aboveOrBelow) << "thick at " << x << "," << y;
        }
    const Extent e = extent(line, is(colour));
    for (const auto& edge : {rowRuns(line, e.top, is(colour)), rowRuns(line, e.bottom, is(colour)),
                             columnRuns(line, e.left, is(colour)), columnRuns(line, e.right, is(colour))})
        EXPECT_GE(edge.at(0).length(), 3);
}

TEST(RoadSigns, no_stopping_has_a_yellow_line_near_the_rings_edge_and_a_red_cross_on_blue)
{
    const QImage img = face(41);
    for (int y = 1; y <= 53; ++y)
        for (int x = 1; x <= 53; ++x)
            if (img.pixel(x, y) == yellow) {
                // The halves cancel out, so this is the distance from (27, 27), as in the other
                // tests. The lower limit also bars yellow from the cross and the blue.
                const double r = std::hypot(x + 0.5 - 27.5, y + 0.5 - 27.5);
                EXPECT_GT(r, 18.0) << x << "," << y;
                EXPECT_LT(r, 21.5) << x << "," << y;
            }
    EXPECT_EQ(img.pixel(27, 27), red) << "the arms of the X cross in the middle";
    // (20, 20) and (34, 20) lie on the two different arms, and the points straight above and left
    // of the centre fall between them.
    EXPECT_EQ(img.pixel(20, 20), red);
    EXPECT_EQ(img.pixel(34, 20), red);
    EXPECT_EQ(img.pixel(27, 16), blue);
    EXPECT_EQ(img.pixel(16, 27), blue);
    // Row 8 is 19 pixels from the centre, within the band allowed for yellow. As it is red, the
    // yellow line can cross this column on row 6 or 7 alone.
    EXPECT_EQ(img.pixel(27, 8), red) << "the ring";
    expectEvenThinRing(img, yellow);
}

TEST(RoadSigns, keep_right_arrow_points_down_to_the_right)
{
    const QImage img = face(42);
    Extent arrow;
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 1; y <= 53; ++y)
        for (int x = 1; x <= 53; ++x)
            if (img.pixel(x, y) == white && std::hypot(x - 27, y - 27) < 16) {
                arrow.add(x, y);
                sx += x;
                sy += y;
                ++n;
            }
    // Guards the divisions below, which need at least one white pixel.
    ASSERT_GT(n, 0);
    // The head carries more white than the tail end of the shaft.
    EXPECT_GT(sx / n, 27.5);
    // Both means past 27.5 put the weight of the white to the right and, as rows grow downwards,
    // to the bottom.
    EXPECT_GT(sy / n, 27.5);
    const QImage arrowOnly = keep(img, [](int x, int y) { return std::hypot(x - 27, y - 27) < 16; }, blue);
    EXPECT_EQ(blobs(arrowOnly, is(white), false).size(), 1u) << "shaft and head are one piece";
    EXPECT_EQ(img.pixel(27, 7), white) << "the white ring just inside the edge";
    expectEvenThinRing(img, white);
}

TEST(RoadSigns, traffic_lights_are_red_yellow_green_down_the_middle_of_a_bordered_triangle)
{
    const QImage img = face(43);
    // Runs of colour down column 27, from the apex to the base.
    std::vector<QRgb> seen;
    // Rows 7 to 46 are the sign's full height. A colour is added just when it differs from the one
    // above, so the list checks the order of the bands and not their thickness.
    for (int y = 7; y <= 46; ++y)
        if (seen.empty() || seen.back() != img.pixel(27, y))
            seen.push_back(img.pixel(27, y));
    const std::vector<QRgb> expected = {red, yellow, red, yellow, black, red, black, yellow,
                                        black, green, black, yellow, red, yellow, red};
    EXPECT_EQ(seen, expected) << "border with its line, field, three outlined lights, field, border";
    EXPECT_EQ(img.pixel(27, 7), red) << "pointing up";
    // The triangle's base fills its last row without a gap, 51 pixels from side to side.
    EXPECT_EQ(rowRuns(img, 46, isNot(white)).at(0).length(), 51);
}

// ---- Gem tiles ------------------------------------------------------------------------------

struct GemCase {
    int face;
    // The order matters: the test of the lighting takes index 1 as the lit shade.
    std::vector<QRgb> shades;   // light to dark
};

const std::vector<GemCase>& gemCases()
{
    // Built at the first call and then shared by the tests that loop over the tiles.
    static const std::vector<GemCase> cases = {
        {44, {qRgb(255, 255, 255), qRgb(237, 235, 235), qRgb(199, 195, 195), qRgb(183, 177, 177), qRgb(162, 160, 160), qRgb(92, 82, 82)}},
        {45, {qRgb(255, 111, 111), qRgb(255, 0, 0), qRgb(229, 1, 1), qRgb(192, 0, 0), qRgb(134, 0, 0), qRgb(118, 2, 2)}},
        {46, {qRgb(122, 135, 254), qRgb(54, 73, 250), qRgb(7, 29, 243), qRgb(5, 19, 201), qRgb(2, 8, 128), qRgb(0, 2, 92)}},
        {47, {qRgb(254, 255, 183), qRgb(254, 255, 125), qRgb(255, 255, 0), qRgb(204, 206, 0), qRgb(183, 185, 3), qRgb(154, 156, 2)}},
        {48, {qRgb(183, 255, 254), qRgb(101, 255, 253), qRgb(0, 255, 255), qRgb(0, 212, 210), qRgb(2, 172, 170), qRgb(2, 128, 127)}},
        {49, {qRgb(252, 173, 255), qRgb(252, 88, 254), qRgb(255, 0, 255), qRgb(211, 3, 213), qRgb(164, 4, 170), qRgb(124, 2, 132)}},
    };
    return cases;
}

constexpr QRgb gemShadow = qRgb(64, 52, 52);

TEST(Gems, each_tile_uses_its_six_shades_the_shared_shadow_and_grey_lines)
{
    for (const GemCase& c : gemCases()) {
        SCOPED_TRACE("face " + std::to_string(c.face));
        std::set<QRgb> expected(c.shades.begin(), c.shades.end());
        // The set merges duplicates. Five tiles come to 6 + 3 = 9 colours; the grey one has white
        // among its shades already and comes to 8.
        expected.insert({white, midGrey, gemShadow});
        EXPECT_EQ(colours(face(c.face)), expected);
    }
}

TEST(Gems, tiles_are_octagons_ruled_into_4_by_4_cells_lit_from_above)
{
    for (const GemCase& c : gemCases()) {
        SCOPED_TRACE("face " + std::to_string(c.face));
        const QImage img = face(c.face);
        EXPECT_EQ(img.pixel(5, 5), white) << "corner cut off";
        EXPECT_EQ(img.pixel(49, 49), white) << "corner cut off";
        // The middle lines run the full width and height of the tile.
        EXPECT_EQ(rowRuns(img, 27, is(midGrey)).at(0).length(), 47);
        EXPECT_EQ(columnRuns(img, 27, is(midGrey)).at(0).length(), 47);
        // Light falls from above: the lightest facets sit higher than the shadowed ones.
        double lightY = 0, darkY = 0;
        int lights = 0, darks = 0;
        for (int y = 5; y <= 49; ++y)
            for (int x = 5; x <= 49; ++x) {
                // Index 1 and not 0, because the grey tile's lightest shade is the same white as
                // the field showing at its cut corners.
                if (img.pixel(x, y) == c.shades[1]) {
                    lightY += y;
                    ++lights;
                }
                if (img.pixel(x, y) == gemShadow) {
                    darkY += y;
                    ++darks;
                }
            }
        // Both counts are divisors below, so a tile without one of the two colours has to stop
        // here.
        ASSERT_GT(lights, 0);
        ASSERT_GT(darks, 0);
        // Rows grow downwards: a mean above the middle of the tile is a number below 27.
        EXPECT_LT(lightY / lights, 27);
        EXPECT_GT(darkY / darks, 27);
    }
}

TEST(Gems, facets_are_four_triangles_in_each_middle_cell_and_two_in_each_outer_one)
{
    // The grey tile paints some facets in the lines' own grey, so count on the coloured ones.
    for (int k = 45; k <= 49; ++k) {
        SCOPED_TRACE("face " + std::to_string(k));
        int facets = 0;
        // The grey lines separate the facets. Corners must not connect, or facets facing each
        // other where lines cross could run together. The white round the tile reaches the frame
        // and is left out.
        for (const Blob& b : blobs(face(k), isNot(midGrey), false))
            facets += b.touchesFrame ? 0 : 1;
        // The four middle cells give 16, the eight along the sides 16 and the four corner cells 4,
        // together 36.
        EXPECT_EQ(facets, 4 * 4 + 8 * 2 + 4) << "corner cells keep one triangle each";
    }
}

// ---- Music notes ----------------------------------------------------------------------------

constexpr int staffRows[] = {11, 19, 27, 35, 43};

bool onStaffLine(int y)
{
    // Rows 11, 19, 27, 35 and 43 are eight apart, which leaves seven free rows in each space.
    return std::find(std::begin(staffRows), std::end(staffRows), y) != std::end(staffRows);
}

// Black pixels of a head, beam or flag: those with a black neighbour across, which a stem and
// the staff lines' rows don't give.
Extent wideInk(const QImage& img, int top, int bottom, int left = 6, int right = 48)
{
    // Skipping the staff rows matters as much as the neighbour test: a staff line is black all the
    // way across and would stretch the box to its full width.
    Extent e;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (!onStaffLine(y) && img.pixel(x, y) == black
                && (img.pixel(x - 1, y) == black || img.pixel(x + 1, y) == black))
                e.add(x, y);
    return e;
}

TEST(Music, staff_has_five_lines_43_long_on_their_rows)
{
    for (int k = 50; k <= 55; ++k) {
        SCOPED_TRACE("face " + std::to_string(k));
        const QImage img = face(k);
        std::vector<int> lines;
        for (int y = 1; y <= 53; ++y) {
            const auto runs = rowRuns(img, y, is(black));
            // The first run must be exactly columns 6 to 48, 43 pixels. Heads, beam and stems give
            // shorter runs, so other rows don't count as lines.
            if (!runs.empty() && runs[0].first == 6 && runs[0].last == 48)
                lines.push_back(y);
        }
        EXPECT_EQ(lines, std::vector<int>(std::begin(staffRows), std::end(staffRows)));
        EXPECT_EQ(img.pixel(5, 11), white);
        EXPECT_EQ(img.pixel(49, 43), white);
    }
}

TEST(Music, heads_stems_beam_and_flag_stand_where_each_note_has_them)
{
    enum Space { Lowest, Top };
    struct Case {
        int face;
        Space head;
        bool hollow;
        bool stemUp;
        size_t heads;
        bool beam, flag;
    };
    const std::vector<Case> cases = {
        {50, Lowest, false, true, 1, false, false}, {51, Lowest, true, true, 1, false, false},
        {52, Lowest, false, true, 2, true, false},  {53, Top, false, false, 1, false, false},
        {54, Top, true, false, 1, false, false},    {55, Lowest, false, true, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("face " + std::to_string(c.face));
        const QImage img = face(c.face);
        // The lowest space is rows 36 to 42 and the top one rows 12 to 18; spaceTop is the one
        // with the head and otherTop the one at the stem's far end.
        const int spaceTop = c.head == Lowest ? 36 : 12;
        const int otherTop = c.head == Lowest ? 12 : 36;

        // Heads: filled or hollow ovals about 9 by 7 filling their space.
        std::vector<Extent> headBoxes;
        // The staff is searched in two halves, columns 6 to 27 and 28 to 48, so that the two heads
        // of face 52 get a box each.
        for (const Extent& e : {wideInk(img, spaceTop, spaceTop + 6, 6, 27), wideInk(img, spaceTop, spaceTop + 6, 28, 48)})
            if (!e.empty())
                headBoxes.push_back(e);
        // A single head lying across columns 27 and 28 is found as two pieces, which are joined
        // here into one box.
        if (c.heads == 1 && headBoxes.size() == 2) {
            headBoxes[0].add(headBoxes[1].left, headBoxes[1].top);
            headBoxes[0].add(headBoxes[1].right, headBoxes[1].bottom);
            headBoxes.pop_back();
        }
        // Must hold before front() and, for the beam, headBoxes[1] are used.
        ASSERT_EQ(headBoxes.size(), c.heads);
        for (const Extent& h : headBoxes) {
            EXPECT_GE(h.width(), 8);
            EXPECT_LE(h.width(), 10);
            EXPECT_EQ(h.height(), 7);
            // The fourth of the head's seven rows: a filled head crosses it in one run, a hollow
            // one in two with white between.
            const auto middle = rowRuns(img, h.top + 3, is(black), h.left, h.right);
            EXPECT_EQ(middle.size(), c.hollow ? 2u : 1u) << (c.hollow ? "hollow" : "filled");
        }

        // Stems: one pixel wide, from the head across the staff to the outer line.
        const Extent& head = headBoxes.front();
        // An upward stem stands in the head's rightmost column, a downward one in its leftmost.
        const int stemX = c.stemUp ? head.right : head.left;
        const auto stem = columnRuns(img, stemX, is(black));
        bool spans = false;
        for (const Span& r : stem)
            spans |= c.stemUp ? (r.first == 11 && r.last >= head.top) : (r.first <= head.bottom && r.last == 43);
        EXPECT_TRUE(spans) << "stem on the " << (c.stemUp ? "right" : "left") << " side, column " << stemX;
        // Row 23 lies between the staff lines at 19 and 27 and away from the heads, so white on
        // both sides here shows that the stem is one pixel wide.
        EXPECT_EQ(img.pixel(stemX - 1, 23), white);
        EXPECT_EQ(img.pixel(stemX + 1, 23), white);

        // The far space holds only what joins or hangs from the stems.
        const Extent far = wideInk(img, otherTop, otherTop + 6);
        if (c.beam) {
            // The beam runs from the first stem to the second, both included. With stems in
            // columns 18 and 42 that would be 42 - 18 + 1 = 25 pixels.
            for (int y = 12; y <= 15; ++y)
                EXPECT_EQ(rowRuns(img, y, is(black)).at(0).length(), headBoxes[1].right - headBoxes[0].right + 1) << "beam row " << y;
            // One row further down just the two stems are left.
            EXPECT_EQ(rowRuns(img, 16, is(black)).size(), 2u) << "beam 4 thick";
        } else if (c.flag) {
            ASSERT_FALSE(far.empty());
            // The stem's own pixel counts as wide ink where the flag joins it, so the box may
            // begin in the stem's column but not before it.
            EXPECT_GE(far.left, stemX) << "the flag hangs on the stem's right";
            EXPECT_GT(far.right, stemX + 3);
            EXPECT_EQ(far.top, 12);
            // Below the far space it curls down and back in, its tip clear of the middle line.
            const Extent lower = wideInk(img, 20, 26, stemX + 1, 48);
            ASSERT_FALSE(lower.empty());
            // Row 26 is the last one above the middle line at 27 and has to stay free of the flag.
            EXPECT_LT(lower.bottom, 26) << "a white row between the tip and the line";
            const auto tip = rowRuns(img, lower.bottom, is(black), stemX + 1, 48);
            // The last run in the flag's lowest row must end at least two columns short of the
            // furthest point the flag reaches in either space.
            EXPECT_LE(tip.back().last, std::max(far.right, lower.right) - 2) << "curls back toward the stem";
        } else {
            // Without a beam or flag the far space may hold the bare stem, which wideInk() doesn't
            // see.
            EXPECT_TRUE(far.empty());
        }
    }
}

} // namespace
