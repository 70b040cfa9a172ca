// Pixel rectangles, comparisons, PNG output and the looks of text and buttons.
#include "image.h"

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace e2e {

Rect Rect::intersected(const Rect& o) const
{
    const int l = std::max(x, o.x);
    const int t = std::max(y, o.y);
    const int r = std::min(right(), o.right());
    const int b = std::min(bottom(), o.bottom());
    // Clamping turns a missing overlap into a zero size: {0,0,10,10} and {20,0,5,5} give l = 20
    // and r = 10, so the width is 0, not -10.
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

std::string describe(const Rect& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + ")";
}

std::string describe(Rgb c)
{
    return "rgb(" + std::to_string(red(c)) + "," + std::to_string(green(c)) + "," + std::to_string(blue(c)) + ")";
}

Image::Image(Rect area, std::vector<Rgb> pixels) : m_area(area), m_pixels(std::move(pixels)) {}

Image::Image(Rect area, Rgb fill) : m_area(area), m_pixels(static_cast<size_t>(area.w * area.h), fill) {}

Image Image::crop(const Rect& r) const
{
    std::vector<Rgb> out;
    out.reserve(static_cast<size_t>(r.w * r.h));
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            out.push_back(at(x, y));
    // The crop keeps r as its area, so its pixels are still addressed by their old coordinates.
    // Callers that compare crops from different places must first move one with placedAt.
    return {r, std::move(out)};
}

Image Image::placedAt(Point origin) const
{
    return {{origin.x, origin.y, m_area.w, m_area.h}, m_pixels};
}

bool Image::shows(const Image& other) const
{
    const Rect& r = other.m_area;
    // The other image's own area says where it is looked for; the containment test keeps the loop
    // within this image.
    if (!m_area.contains(r))
        return false;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            if (at(x, y) != other.at(x, y))
                return false;
    return true;
}

bool Image::allOf(const Rect& r, Rgb c) const
{
    // An empty rectangle passes, as 0 equals 0.
    return count(r, c) == r.w * r.h;
}

int Image::count(const Rect& r, Rgb c) const
{
    int n = 0;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            n += at(x, y) == c ? 1 : 0;
    return n;
}

uint64_t Image::hash(const Rect& r) const
{
    // Whole pixels are mixed in, row by row, not single bytes. Neither position nor dimensions
    // enter the hash, so equal pixels hash alike wherever they stand.
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) {
            h ^= at(x, y);
            h *= 1099511628211ULL;
        }
    return h;
}

bool Image::savePng(const std::string& path) const
{
    QImage out(m_area.w, m_area.h, QImage::Format_RGB32);
    // m_pixels is indexed from zero whatever the area's origin. The alpha byte is set to opaque
    // because the stored colours lack it.
    for (int y = 0; y < m_area.h; ++y)
        for (int x = 0; x < m_area.w; ++x)
            out.setPixel(x, y, 0xff000000u | m_pixels[static_cast<size_t>(y * m_area.w + x)]);
    return out.save(QString::fromStdString(path), "PNG");
}

Ink inkOf(const Image& img, const Rect& r, Rgb colour, int* stray)
{
    const int want[3] = {red(colour), green(colour), blue(colour)};
    // The bounds start inside out, so that the first inked pixel sets all four and right < left
    // afterwards means that there was no ink.
    int left = r.right(), top = r.bottom(), right = r.x - 1, bottom = r.y - 1;
    int strays = 0;
    std::vector<int> cover(static_cast<size_t>(r.w * r.h), 0);
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) {
            const Rgb p = img.at(x, y);
            if (p == black)
                continue;
            const int have[3] = {red(p), green(p), blue(p)};
            // Coverage is read from the strongest channel of the text colour; antialiased text on black
            // scales every channel alike, so a channel that the colour lacks stays dark.
            int c = 0;
            int strongest = 0;
            // For the colour (200,100,0), a pixel (100,50,0) gives c = 100 * 255 / 200 = 127 from
            // red. The loop below then expects (99,49,0), well within the tolerance of 24.
            for (int i = 0; i < 3; ++i)
                if (want[i] > strongest) {
                    strongest = want[i];
                    c = have[i] * 255 / want[i];
                }
            for (int i = 0; i < 3; ++i) {
                const int expected = want[i] * c / 255;
                if (std::abs(have[i] - expected) > 24) {
                    ++strays;
                    // One bad channel is enough; leaving the loop counts the pixel once.
                    break;
                }
            }
            c = std::min(c, 255);
            // A pixel without the strongest channel can still count as a stray, but it adds no ink
            // and does not widen the bounds.
            if (c == 0)
                continue;
            cover[static_cast<size_t>((y - r.y) * r.w + (x - r.x))] = c;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Written before the early return, so the caller gets the count even when no ink was found.
    if (stray)
        *stray = strays;
    Ink ink;
    if (right < left)
        return ink;
    ink.w = right - left + 1;
    ink.h = bottom - top + 1;
    // Only the tight box around the ink is kept, so sameText can compare texts drawn at different
    // places.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink.coverage.push_back(cover[static_cast<size_t>((y - r.y) * r.w + (x - r.x))]);
    return ink;
}

bool sameText(const Ink& a, const Ink& b)
{
    // Two blank inks do not count as the same text. Equal sizes also keep the index below within
    // both coverage lists.
    if (!a.drawn() || a.w != b.w || a.h != b.h)
        return false;
    for (size_t i = 0; i < a.coverage.size(); ++i)
        if (std::abs(a.coverage[i] - b.coverage[i]) > 48)
            return false;
    return true;
}

ButtonLook buttonLook(const Image& img, const Rect& r, Rgb back)
{
    ButtonLook look;
    // r must not be empty, since its area is the divisor.
    look.share = static_cast<double>(img.count(r, back)) / (r.w * r.h);
    // The inset leaves out the two-pixel bevel, whose dark edges would otherwise count as caption.
    const Rect inside = r.inset(2);
    for (int y = inside.y; y < inside.bottom(); ++y)
        for (int x = inside.x; x < inside.right(); ++x) {
            const Rgb p = img.at(x, y);
            // All three channels must be dark: (95,95,95) counts as caption, while a pure green
            // (0,160,0) does not.
            if (red(p) < 96 && green(p) < 96 && blue(p) < 96)
                ++look.captionPixels;
        }
    return look;
}

} // namespace e2e
