// The window icon, the theme icons and the built-in resources: what they hold, read byte by
// byte and as Qt reads them.
#include "picture_probe.h"

#include <QGuiApplication>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace probe;

namespace {

// The order is part of the check: a pixel's number in the file picks its entry here, and the
// file's own table must equal this one entry for entry. qRgb gives alpha 255, so an entry also
// compares equal to a fully opaque pixel as Qt returns it.
constexpr std::array<QRgb, 16> standardPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0), qRgb(0, 0, 128),   qRgb(128, 0, 128),
    qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr int blackIndex = 0, oliveIndex = 3, yellowIndex = 11;

// Set during static initialisation, before main has built the application object.
const QString icoPath = assetPath(QStringLiteral("icons/zarvelle.ico"));

// One image of the ICO file as its bytes give it.
struct IcoImage {
    int size = 0;
    std::array<QRgb, 16> palette{};
    std::vector<int> index;   // palette index per pixel, rows from the top
    std::vector<bool> clear;  // AND mask: the desktop shows through
    // No bounds check: x and y must lie inside the image. Code that looks at neighbours asks
    // isClear first, which answers true outside.
    int at(int x, int y) const { return index[static_cast<size_t>(y * size + x)]; }
    bool isClear(int x, int y) const
    {
        // Outside the image counts as clear, so a disc pixel on the image's border is treated as
        // bordering the background. The range tests must come before the lookup, which they keep
        // in bounds.
        return x < 0 || y < 0 || x >= size || y >= size || clear[static_cast<size_t>(y * size + x)];
    }
};

// Decodes the file by hand, so that Qt's reader can later be checked against an independent
// result. Header mismatches use EXPECT, since ASSERT can't be used in a function that returns a
// value; they record a failure and decoding goes on.
std::vector<IcoImage> readIco(const QByteArray& b)
{
    std::vector<IcoImage> images;
    // The six-byte header is a zero word, the type (1 for icons) and the image count.
    if (b.size() < 6 || le16(b, 0) != 0 || le16(b, 2) != 1)
        return images;
    const int n = static_cast<int>(le16(b, 4));
    for (int i = 0; i < n; ++i) {
        // Directory entries are 16 bytes each and follow the header, so the second image's entry
        // starts at byte 22.
        const int entry = 6 + 16 * i;
        IcoImage img;
        img.size = static_cast<uint8_t>(b[entry]);
        EXPECT_EQ(static_cast<uint8_t>(b[entry + 1]), img.size) << "square";
        EXPECT_EQ(static_cast<uint8_t>(b[entry + 2]), 16) << "colours";
        EXPECT_EQ(le16(b, entry + 4), 1u) << "planes";
        EXPECT_EQ(le16(b, entry + 6), 4u) << "bits per pixel";
        const uint32_t bytes = le32(b, entry + 8);
        const int at = static_cast<int>(le32(b, entry + 12));
        EXPECT_EQ(le32(b, at), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(le32(b, at + 4), static_cast<uint32_t>(img.size));
        EXPECT_EQ(le32(b, at + 8), static_cast<uint32_t>(2 * img.size)) << "height counts the mask too";
        EXPECT_EQ(le16(b, at + 14), 4u);
        EXPECT_EQ(le32(b, at + 16), 0u) << "uncompressed";
        // Rows are padded to whole 4-byte units. At 32 pixels a colour row takes 16 bytes and a
        // mask row 4, giving 40 + 64 + 20 * 32 = 744 bytes in all; at 16 pixels they take 8 and 4,
        // giving 296. Half of each mask row is then padding.
        const int xorRow = (img.size * 4 + 31) / 32 * 4, andRow = (img.size + 31) / 32 * 4;
        EXPECT_EQ(bytes, static_cast<uint32_t>(40 + 16 * 4 + (xorRow + andRow) * img.size));
        // Pixel data running past the end of the file discards the images already decoded too, so
        // callers never see a partial list.
        if (at + static_cast<int>(bytes) > b.size())
            return {};
        for (int c = 0; c < 16; ++c) {
            // Colour table entries are four bytes: blue, green, red and one unused, hence the
            // reversed reads below.
            const int p = at + 40 + 4 * c;
            img.palette[static_cast<size_t>(c)] =
                qRgb(static_cast<uint8_t>(b[p + 2]), static_cast<uint8_t>(b[p + 1]), static_cast<uint8_t>(b[p]));
        }
        // The colour rows come straight after the 64-byte colour table, and the mask rows straight
        // after them.
        const int xorAt = at + 40 + 64, andAt = xorAt + xorRow * img.size;
        for (int y = 0; y < img.size; ++y) {
            const int row = img.size - 1 - y;   // stored bottom-up
            for (int x = 0; x < img.size; ++x) {
                const uint8_t pair = static_cast<uint8_t>(b[xorAt + row * xorRow + x / 2]);
                // Two pixels share a byte, the left one in the high half: 0xb0 is yellow (11)
                // followed by black (0).
                img.index.push_back(x % 2 == 0 ? pair >> 4 : pair & 0x0f);
                const uint8_t mask = static_cast<uint8_t>(b[andAt + row * andRow + x / 8]);
                // The leftmost pixel is the highest bit. For x = 10 that is byte 1, tested with
                // 0x80 >> 2 = 0x20.
                img.clear.push_back((mask & (0x80 >> (x % 8))) != 0);
            }
        }
        images.push_back(img);
    }
    return images;
}

// Decodes the file once and shares the result between tests, so a mismatch found while decoding is
// reported under whichever test calls this first. A rejected file gives an empty list, which the
// per-image loops pass over; the image count check in the first test reports it.
const std::vector<IcoImage>& icoImages()
{
    static const std::vector<IcoImage> images = readIco(readBytes(icoPath));
    return images;
}

// A connected group of black pixels. touchesClear tells the outline, which borders the background,
// from the eyes and mouth, which lie wholly within the face.
struct InkBlob {
    Extent box;
    std::vector<std::pair<int, int>> pixels;
    bool touchesClear = false;
};

// The black shapes on the face: the outline ring and whatever it encloses.
std::vector<InkBlob> blackBlobs(const IcoImage& img)
{
    // Flood fill with an explicit stack. Pixels are marked when pushed, not when popped, so none
    // enters a blob twice.
    std::vector<bool> seen(img.index.size(), false);
    std::vector<InkBlob> found;
    auto black = [&](int x, int y) { return !img.isClear(x, y) && img.at(x, y) == blackIndex; };
    for (int y0 = 0; y0 < img.size; ++y0)
        for (int x0 = 0; x0 < img.size; ++x0) {
            if (!black(x0, y0) || seen[static_cast<size_t>(y0 * img.size + x0)])
                continue;
            InkBlob blob;
            std::vector<std::pair<int, int>> stack = {{x0, y0}};
            seen[static_cast<size_t>(y0 * img.size + x0)] = true;
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                blob.box.add(x, y);
                blob.pixels.push_back({x, y});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // Diagonal neighbours count, and so do positions outside the image, which
                        // isClear reports as clear.
                        blob.touchesClear |= img.isClear(nx, ny);
                        // black must be tested first: it is false outside the image, which keeps
                        // the lookup in seen within bounds.
                        if (black(nx, ny) && !seen[static_cast<size_t>(ny * img.size + nx)]) {
                            seen[static_cast<size_t>(ny * img.size + nx)] = true;
                            stack.push_back({nx, ny});
                        }
                    }
            }
            found.push_back(blob);
        }
    return found;
}

TEST(WindowIcon, holds_a_32_and_a_16_pixel_image_with_the_standard_16_colours)
{
    const auto& images = icoImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].size, 32);
    EXPECT_EQ(images[1].size, 16);
    for (const IcoImage& img : images)
        EXPECT_EQ(img.palette, standardPalette) << img.size;
}

TEST(WindowIcon, is_a_yellow_disc_filling_the_image_with_a_black_outline_and_clear_corners)
{
    for (const IcoImage& img : icoImages()) {
        SCOPED_TRACE("size " + std::to_string(img.size));
        const int n = img.size, half = n / 2;
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
            EXPECT_TRUE(img.isClear(x, y)) << "corner " << x << "," << y;
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, half}, {n - 1, half}, {half, 0}, {half, n - 1}})
            EXPECT_FALSE(img.isClear(x, y)) << "the disc reaches the edge at " << x << "," << y;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (img.isClear(x, y)) {
                    // Transparent pixels carry black so that the screen shows through unchanged.
                    EXPECT_EQ(img.at(x, y), blackIndex) << x << "," << y;
                    continue;
                }
                // Only the four direct neighbours make a pixel an edge; one that meets the
                // background just at a corner may be yellow.
                const bool edge = img.isClear(x - 1, y) || img.isClear(x + 1, y) || img.isClear(x, y - 1)
                    || img.isClear(x, y + 1);
                if (edge) {
                    EXPECT_EQ(img.at(x, y), blackIndex) << "outline at " << x << "," << y;
                }
            }
        EXPECT_EQ(img.at(half, half), yellowIndex);
    }
}

TEST(WindowIcon, uses_yellow_and_black_only_but_for_two_olive_pixels_in_the_small_image)
{
    for (const IcoImage& img : icoImages()) {
        SCOPED_TRACE("size " + std::to_string(img.size));
        std::map<int, int> used;
        for (int y = 0; y < img.size; ++y)
            for (int x = 0; x < img.size; ++x)
                if (!img.isClear(x, y))
                    ++used[img.at(x, y)];
        // The black and yellow counts are copied from the image, so the comparison can't fail on
        // them; it fails on any other colour, or on an olive count other than two in the small
        // image.
        std::map<int, int> expected = {{blackIndex, used[blackIndex]}, {yellowIndex, used[yellowIndex]}};
        if (img.size == 16)
            expected[oliveIndex] = 2;
        EXPECT_EQ(used, expected);
        EXPECT_GT(used[yellowIndex], used[blackIndex]);
    }
}

TEST(WindowIcon, face_has_two_upright_oval_eyes_and_a_smile)
{
    for (const IcoImage& img : icoImages()) {
        SCOPED_TRACE("size " + std::to_string(img.size));
        std::vector<InkBlob> features;
        int outlines = 0;
        for (const InkBlob& b : blackBlobs(img)) {
            if (b.touchesClear)
                ++outlines;
            else
                features.push_back(b);
        }
        // Blobs join diagonally, so a ring that steps corner to corner is still one outline, while
        // a real gap would split it only if it left separate pieces.
        EXPECT_EQ(outlines, 1) << "one unbroken outline";
        ASSERT_EQ(features.size(), 3u) << "two eyes and a mouth";
        // Topmost first puts the eyes in the first two places and the mouth last.
        std::sort(features.begin(), features.end(), [](const InkBlob& a, const InkBlob& b) {
            return a.box.top != b.box.top ? a.box.top < b.box.top : a.box.left < b.box.left;
        });
        // Sorting by top alone would put a higher right eye first, so the sides are decided by the
        // left edges.
        const InkBlob& leftEye = features[0].box.left < features[1].box.left ? features[0] : features[1];
        const InkBlob& rightEye = features[0].box.left < features[1].box.left ? features[1] : features[0];
        const InkBlob& mouth = features[2];
        for (const InkBlob* eye : {&leftEye, &rightEye}) {
            EXPECT_LT(eye->box.bottom, img.size / 2) << "in the upper half";
            EXPECT_GT(eye->box.height(), eye->box.width()) << "upright";
        }
        // Mirroring maps column x to size - 1 - x. At 32 pixels a left eye starting at column 10
        // needs a right eye ending at column 21, since 10 + 21 = 31.
        EXPECT_EQ(leftEye.box.left + rightEye.box.right, img.size - 1) << "placed as mirror images";
        EXPECT_EQ(leftEye.box.top, rightEye.box.top);
        EXPECT_GE(mouth.box.top, img.size / 2) << "in the lower half";
        EXPECT_GT(mouth.box.width(), 2 * mouth.box.height());
        // A smile: the mouth's ends stand higher than its middle.
        int endTop = img.size, middleTop = img.size;
        for (auto [x, y] : mouth.pixels) {
            // y grows downwards, so the smallest y in a column is its highest point.
            if (x == mouth.box.left || x == mouth.box.right)
                endTop = std::min(endTop, y);
            if (x == img.size / 2)
                middleTop = std::min(middleTop, y);
        }
        EXPECT_LT(endTop, middleTop);

        if (img.size == 16) {
            // The two olive pixels sit together at one end of the mouth.
            std::vector<std::pair<int, int>> olive;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (!img.isClear(x, y) && img.at(x, y) == oliveIndex)
                        olive.push_back({x, y});
            ASSERT_EQ(olive.size(), 2u);
            EXPECT_EQ(olive[0].first < 8, olive[1].first < 8) << "the same end";
            for (auto [ox, oy] : olive) {
                bool touchesMouth = false;
                for (auto [x, y] : mouth.pixels)
                    touchesMouth |= std::abs(x - ox) <= 1 && std::abs(y - oy) <= 1;
                EXPECT_TRUE(touchesMouth) << ox << "," << oy;
            }
        }
    }
}

// What Qt's ICO reader makes of the file, image by image.
std::map<int, QImage> readWithQt()
{
    std::map<int, QImage> images;
    QImageReader reader(icoPath, "ico");
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage img = reader.read();
        // Keyed by width, which lets tests look images up by size whatever their order in the
        // file. One common format makes pixels from different sources comparable.
        images[img.width()] = img.convertToFormat(QImage::Format_ARGB32);
    }
    return images;
}

TEST(WindowIcon, qt_reads_both_images_with_their_transparency)
{
    QImageReader reader(icoPath, "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 2);
    const auto qtImages = readWithQt();
    ASSERT_EQ(qtImages.size(), 2u);
    for (const IcoImage& img : icoImages()) {
        SCOPED_TRACE("size " + std::to_string(img.size));
        ASSERT_TRUE(qtImages.count(img.size));
        const QImage& q = qtImages.at(img.size);
        ASSERT_EQ(q.size(), QSize(img.size, img.size));
        for (int y = 0; y < img.size; ++y)
            for (int x = 0; x < img.size; ++x) {
                const QRgb p = q.pixel(x, y);
                if (img.isClear(x, y)) {
                    // Only alpha matters here; the colour under a transparent pixel is left
                    // unchecked.
                    EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
                } else {
                    EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
                    EXPECT_EQ(p, standardPalette[static_cast<size_t>(img.at(x, y))]) << x << "," << y;
                }
            }
    }
}

QString themeIcon(int size)
{
    // arg replaces both %1 markers, so 16 gives the 16x16 directory. The application id macro has
    // to be a string literal, as it is joined to its neighbours at compile time.
    return assetPath(QStringLiteral("icons/hicolor/%1x%1/apps/" ZARVELLE_APP_ID ".png").arg(size));
}

TEST(ThemeIcons, small_theme_icons_are_the_window_icons_images)
{
    const auto qtImages = readWithQt();
    for (int size : {16, 32}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const QImage png = QImage(themeIcon(size)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), QSize(size, size));
        ASSERT_TRUE(qtImages.count(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = png.pixel(x, y), b = qtImages.at(size).pixel(x, y);
                // Two fully transparent pixels match whatever colour they carry. If only one is
                // transparent, the comparison below fails.
                if (qAlpha(a) == 0 && qAlpha(b) == 0)
                    continue;
                EXPECT_EQ(a, b) << x << "," << y;
            }
    }
}

TEST(ThemeIcons, large_theme_icon_is_the_same_face_drawn_at_48_pixels)
{
    const QImage big = QImage(themeIcon(48)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(big.size(), QSize(48, 48));
    // A missing 32-pixel image yields a null QImage here, which the size check then catches.
    const QImage small = readWithQt()[32];
    ASSERT_EQ(small.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(big.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(big.pixel(47, 47)), 0);
    EXPECT_EQ(big.pixel(24, 24), qRgb(255, 255, 0));
    // Dark where the 32-pixel face is black, yellow where it is yellow, nearly everywhere.
    int compared = 0, agreeing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Scales 48 down to 32: column 24 maps to 16 and column 47 to 31, so the lookup stays
            // inside the small image.
            const QRgb p = big.pixel(x, y), q = small.pixel(x * 2 / 3, y * 2 / 3);
            if (qAlpha(p) < 255 || qAlpha(q) < 255)
                continue;
            ++compared;
            // Yellow has red 255 and black has red 0, so the red channel alone separates them, and
            // blended shades fall to the nearer side.
            agreeing += (qRed(p) < 128) == (qRed(q) < 128) ? 1 : 0;
        }
    // Guards the ratio below against resting on a handful of opaque pixels, out of 2304 in the
    // image.
    ASSERT_GT(compared, 1000);
    EXPECT_GT(agreeing, compared * 9 / 10) << agreeing << " of " << compared;
}

TEST(Resources, the_game_finds_every_picture_under_its_resource_path)
{
    std::vector<QString> files = {QStringLiteral("cards/back.bmp"), QStringLiteral("icons/zarvelle.ico")};
    for (int k = 0; k < 56; ++k)
        files.push_back(faceFile(k));
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const QByteArray built = readBytes(QStringLiteral(":/") + f);
        ASSERT_FALSE(built.isEmpty()) << "missing from the resources";
        // The embedded copy must equal the file on disk byte for byte, so a stale resource build
        // fails here.
        EXPECT_EQ(built, readBytes(assetPath(f)));
    }
    // The loop compares bytes only; this also has Qt decode the last of the 56 faces from its
    // resource path.
    EXPECT_FALSE(QImage(QStringLiteral(":/cards/face_55.bmp")).isNull());
}

} // namespace

int main(int argc, char** argv)
{
    // The ICO reader is a plugin, which needs an application; that needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this is constructed, so the variable has to be set before it. A
    // value already in the environment is kept.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
