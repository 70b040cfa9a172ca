// Reading the committed pictures and measuring what they show: extents, colours, runs and blobs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace probe {

// The side counts the black frame, so pixel coordinates run from 0 to 54 and the middle row and
// column are both 27.
constexpr int cardSize = 55;
// The field is everything inside the one-pixel frame.
constexpr int fieldFirst = 1, fieldLast = 53;

// qRgb sets alpha to 255 and a Format_RGB32 image reads back with alpha 255 too, so these
// constants can be compared with pixel() by plain equality.
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb yellow = qRgb(255, 255, 0);
constexpr QRgb green = qRgb(0, 255, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb lightGrey = qRgb(192, 192, 192);
constexpr QRgb midGrey = qRgb(128, 128, 128);

inline QString assetPath(const QString& relative)
{
    return QStringLiteral(ZARVELLE_ASSETS_DIR "/") + relative;
}

// The number is padded to two digits with zeros: 7 gives cards/face_07.bmp.
inline QString faceFile(int k)
{
    return QStringLiteral("cards/face_%1.bmp").arg(k, 2, 10, QLatin1Char('0'));
}

// A file that can't be opened gives an empty array, so a caller has to test the size before it
// reads fields out of the bytes.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Little-endian, low byte first: 0x28 0x01 gives 0x0128, or 296. Each char goes through uint8_t
// first, because a signed char of 0x80 or more would otherwise fill the upper bits with ones. The
// caller makes sure that at + 1 is inside the array.
inline uint32_t le16(const QByteArray& b, int at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

inline uint32_t le32(const QByteArray& b, int at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Converting to RGB32 lets pixel() be compared with the colour constants whatever the file's own
// depth.
inline QImage load(const QString& relative)
{
    return QImage(assetPath(relative)).convertToFormat(QImage::Format_RGB32);
}

inline QImage face(int k) { return load(faceFile(k)); }
inline QImage back() { return load(QStringLiteral("cards/back.bmp")); }

using PixelTest = std::function<bool(QRgb)>;

inline PixelTest is(QRgb c)
{
    return [c](QRgb p) { return p == c; };
}

inline PixelTest isNot(QRgb c)
{
    return [c](QRgb p) { return p != c; };
}

// All four edges are inclusive. The start values are inside out, so the box counts as empty until
// the first add(), which replaces all four: one point at (5, 9) gives a box 1 wide and 1 high.
struct Extent {
    int left = 1000, top = 1000, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The bounding box of the field's pixels that pass the test.
inline Extent extent(const QImage& img, const PixelTest& test)
{
    Extent e;
    for (int y = fieldFirst; y <= fieldLast; ++y)
        for (int x = fieldFirst; x <= fieldLast; ++x)
            if (test(img.pixel(x, y)))
                e.add(x, y);
    return e;
}

inline std::set<QRgb> colours(const QImage& img)
{
    std::set<QRgb> s;
    for (int y = fieldFirst; y <= fieldLast; ++y)
        for (int x = fieldFirst; x <= fieldLast; ++x)
            s.insert(img.pixel(x, y));
    return s;
}

inline int count(const QImage& img, const PixelTest& test)
{
    int n = 0;
    for (int y = fieldFirst; y <= fieldLast; ++y)
        for (int x = fieldFirst; x <= fieldLast; ++x)
            n += test(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// Both ends are inclusive, so a single pixel has length 1.
struct Span {
    int first, last;
    int length() const { return last - first + 1; }
};

// Stretches of passing pixels along one row (or column) of the field.
inline std::vector<Span> rowRuns(const QImage& img, int y, const PixelTest& test, int from = fieldFirst,
                                int to = fieldLast)
{
    std::vector<Span> runs;
    for (int x = from; x <= to; ++x) {
        if (!test(img.pixel(x, y)))
            continue;
        // A pixel extends the last run only when it directly follows it: passing pixels at 3, 4
        // and 7 give the runs 3 to 4 and 7 to 7. A run that crosses from or to is cut there.
        if (!runs.empty() && runs.back().last == x - 1)
            runs.back().last = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

inline std::vector<Span> columnRuns(const QImage& img, int x, const PixelTest& test, int from = fieldFirst,
                                   int to = fieldLast)
{
    std::vector<Span> runs;
    for (int y = from; y <= to; ++y) {
        if (!test(img.pixel(x, y)))
            continue;
        if (!runs.empty() && runs.back().last == y - 1)
            runs.back().last = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

struct Blob {
    Extent box;
    int pixels = 0;
    double cx = 0, cy = 0;   // mean pixel position
    bool touchesFrame = false;
    std::vector<std::pair<int, int>> points;
};

// Connected groups of passing field pixels, in the order of their first pixel (row by row).
inline std::vector<Blob> blobs(const QImage& img, const PixelTest& test, bool acrossCorners)
{
    // One entry per pixel, row by row: -1 until a blob claims the pixel, then that blob's index in
    // found.
    std::vector<int> label(cardSize * cardSize, -1);
    std::vector<Blob> found;
    for (int y0 = fieldFirst; y0 <= fieldLast; ++y0)
        for (int x0 = fieldFirst; x0 <= fieldLast; ++x0) {
            if (label[y0 * cardSize + x0] >= 0 || !test(img.pixel(x0, y0)))
                continue;
            Blob b;
            std::vector<std::pair<int, int>> stack = {{x0, y0}};
            label[y0 * cardSize + x0] = static_cast<int>(found.size());
            while (!stack.empty()) {
                // The point is copied out, not referenced, because pop_back() on the next line
                // ends the element's life.
                auto [x, y] = stack.back();
                stack.pop_back();
                b.box.add(x, y);
                b.points.push_back({x, y});
                ++b.pixels;
                b.cx += x;
                b.cy += y;
                b.touchesFrame |= x == fieldFirst || y == fieldFirst || x == fieldLast || y == fieldLast;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // With acrossCorners a pixel has eight neighbours, without it the four
                        // that share a side, so two pixels touching at a corner make one blob or
                        // two.
                        if ((dx == 0 && dy == 0) || (!acrossCorners && dx != 0 && dy != 0))
                            continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < fieldFirst || ny < fieldFirst || nx > fieldLast || ny > fieldLast)
                            continue;
                        if (label[ny * cardSize + nx] >= 0 || !test(img.pixel(nx, ny)))
                            continue;
                        // Marked when pushed, not when popped: several neighbours may reach the
                        // same pixel, and it must enter the stack once to be counted once.
                        label[ny * cardSize + nx] = static_cast<int>(found.size());
                        stack.push_back({nx, ny});
                    }
            }
            // Until here cx and cy are sums. The blob holds at least its first pixel, so the
            // division is never by zero.
            b.cx /= b.pixels;
            b.cy /= b.pixels;
            found.push_back(b);
        }
    return found;
}

// Compares the frame as well as the field, and expects both images to be at least 55 by 55.
inline bool samePixels(const QImage& a, const QImage& b)
{
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace probe
