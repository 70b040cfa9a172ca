// Screen pixels as the tests read them back: rectangles, RGB images, and the looks of the game's text and buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

using Rgb = uint32_t;  // 0x00RRGGBB

constexpr Rgb rgb(int r, int g, int b)
{
    return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}
constexpr int red(Rgb c) { return static_cast<int>((c >> 16) & 0xff); }
constexpr int green(Rgb c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int blue(Rgb c) { return static_cast<int>(c & 0xff); }

inline constexpr Rgb black = rgb(0, 0, 0);

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr int right() const { return x + w; }   // exclusive
    constexpr int bottom() const { return y + h; }  // exclusive
    constexpr bool contains(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    constexpr bool contains(const Rect& o) const
    {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    constexpr Point centre() const { return {x + w / 2, y + h / 2}; }
    constexpr Rect inset(int by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
    constexpr Rect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    Rect intersected(const Rect& o) const;
    bool empty() const { return w <= 0 || h <= 0; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

std::string describe(const Rect& r);
std::string describe(Rgb c);

// A rectangle of pixels that remembers where it was taken: at() takes the coordinates of the place it came from.
class Image {
public:
    Image() = default;
    Image(Rect area, std::vector<Rgb> pixels);
    Image(Rect area, Rgb fill);

    const Rect& area() const { return m_area; }
    bool empty() const { return m_pixels.empty(); }
    Rgb at(int x, int y) const { return m_pixels[static_cast<size_t>((y - m_area.y) * m_area.w + (x - m_area.x))]; }
    // Row by row from the top-left pixel, for loops that must be quick.
    const std::vector<Rgb>& pixels() const { return m_pixels; }
    size_t indexOf(int x, int y) const { return static_cast<size_t>((y - m_area.y) * m_area.w + (x - m_area.x)); }
    void set(int x, int y, Rgb c) { m_pixels[static_cast<size_t>((y - m_area.y) * m_area.w + (x - m_area.x))] = c; }

    // The part inside r (r must lie within the image), keeping r's coordinates.
    Image crop(const Rect& r) const;
    // The same pixels placed at another origin.
    Image placedAt(Point origin) const;

    // Whether every pixel of `other` equals the pixel at the same place here.
    bool shows(const Image& other) const;
    // Whether every pixel of r has colour c.
    bool allOf(const Rect& r, Rgb c) const;
    int count(const Rect& r, Rgb c) const;
    uint64_t hash(const Rect& r) const;

    bool savePng(const std::string& path) const;

    friend bool operator==(const Image& a, const Image& b) { return a.m_area == b.m_area && a.m_pixels == b.m_pixels; }

private:
    Rect m_area;
    std::vector<Rgb> m_pixels;
};

// Text drawn in one colour on black, as its coverage (0..255) inside the bounding box of the drawn pixels.
struct Ink {
    int w = 0;
    int h = 0;
    std::vector<int> coverage;
    bool drawn() const { return w > 0; }
};

// The ink of text colour `colour` inside r. Pixels that are not a shade of that colour are counted in *stray.
Ink inkOf(const Image& img, const Rect& r, Rgb colour, int* stray = nullptr);
// Whether two renderings of text are the same glyphs; the colours may differ, the coverage may by a little.
bool sameText(const Ink& a, const Ink& b);

// A push button face: mostly its back colour, with a caption drawn in dark pixels inside the bevel.
struct ButtonLook {
    double share = 0;     // of the face in the back colour
    int captionPixels = 0;  // dark pixels inside the bevel
};
ButtonLook buttonLook(const Image& img, const Rect& r, Rgb back);

} // namespace e2e
