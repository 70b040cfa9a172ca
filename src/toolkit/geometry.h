// Positions and sizes in twips, and the one conversion to screen pixels.
#pragma once

namespace toolkit {

// 1/1440 inch; 15 of them make one pixel at 96 dots per inch.
inline constexpr int twipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // Floor division, so that a control that starts above the client area (negative top) stays exact.
    return twips >= 0 ? twips / twipsPerPixel : -((-twips + twipsPerPixel - 1) / twipsPerPixel);
}

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }   // exclusive
    constexpr int bottom() const { return top + height; }  // exclusive
    constexpr bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    constexpr bool intersects(const Rect& o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect twipsToPixels(const Rect& r)
{
    return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height)};
}

} // namespace toolkit
