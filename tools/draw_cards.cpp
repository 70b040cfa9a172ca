// Draws every built-in picture of Zarvelle from code: 56 card faces, the card back and the icon.
//
// Regenerate the committed artwork after changing a drawing (from the repository root):
//     build/tools/draw_cards --output-dir assets
//
// Every shape is rasterised here by testing pixel centres, and every file format is written
// byte by byte, so the output depends on this file alone: no fonts, image codecs or
// compression libraries of the machine come into it.
// Qt paints nothing but the contact sheet, which is a picture for people to look at.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char appId[] = "io.github.zarvelle.Zarvelle";
constexpr int cardSize = 55;
constexpr int faceCount = 56;
// The field's centre pixel is (27,27); in the continuous coordinates used below, where pixel i
// covers [i, i+1), that pixel's centre is 27.5.
constexpr double mid = 27.5;

// ---- Colours --------------------------------------------------------------------------------

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb red{255, 0, 0};
constexpr Rgb yellow{255, 255, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb lightGrey{192, 192, 192};
constexpr Rgb midGrey{128, 128, 128};
constexpr Rgb skyClear{171, 247, 246};
constexpr Rgb skyCloudy{237, 235, 235};
constexpr Rgb skyRain{227, 225, 225};
constexpr Rgb skyStorm{212, 212, 212};
constexpr Rgb gemShadow{64, 52, 52};

// ---- Masks: which pixels a shape covers -----------------------------------------------------

class Mask {
public:
    explicit Mask(int size = cardSize) : m_size(size), m_bits(static_cast<size_t>(size * size), 0) {}

    int size() const { return m_size; }
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_size && y < m_size && m_bits[index(x, y)] != 0;
    }
    void set(int x, int y, bool on = true)
    {
        if (x >= 0 && y >= 0 && x < m_size && y < m_size)
            m_bits[index(x, y)] = on ? 1 : 0;
    }

    Mask& operator|=(const Mask& o) { return combine(o, [](bool a, bool b) { return a || b; }); }
    Mask& operator&=(const Mask& o) { return combine(o, [](bool a, bool b) { return a && b; }); }
    Mask& operator-=(const Mask& o) { return combine(o, [](bool a, bool b) { return a && !b; }); }
    friend Mask operator|(Mask a, const Mask& b) { return a |= b; }
    friend Mask operator&(Mask a, const Mask& b) { return a &= b; }
    friend Mask operator-(Mask a, const Mask& b) { return a -= b; }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y * m_size + x); }
    template <class Op> Mask& combine(const Mask& o, Op op)
    {
        for (size_t i = 0; i < m_bits.size(); ++i)
            m_bits[i] = op(m_bits[i] != 0, o.m_bits[i] != 0) ? 1 : 0;
        return *this;
    }

    int m_size;
    std::vector<uint8_t> m_bits;
};

using Region = std::function<bool(double x, double y)>;

// The pixels whose centres lie in the region.
Mask cover(const Region& inside, int size = cardSize)
{
    Mask m(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            m.set(x, y, inside(x + 0.5, y + 0.5));
    return m;
}

// Pixels given by inclusive pixel bounds.
Mask box(int x0, int y0, int x1, int y1, int size = cardSize)
{
    Mask m(size);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m.set(x, y);
    return m;
}

// Peels off the pixels that touch the outside: across an edge only (a thin staircase outline
// when subtracted from the original) or across a corner too (a solid one).
Mask eroded(const Mask& m, int times = 1, bool acrossCorners = false)
{
    Mask cur = m;
    for (int t = 0; t < times; ++t) {
        Mask next(m.size());
        for (int y = 0; y < m.size(); ++y)
            for (int x = 0; x < m.size(); ++x) {
                bool keep = cur.at(x, y) && cur.at(x - 1, y) && cur.at(x + 1, y) && cur.at(x, y - 1)
                    && cur.at(x, y + 1);
                if (acrossCorners)
                    keep = keep && cur.at(x - 1, y - 1) && cur.at(x + 1, y - 1) && cur.at(x - 1, y + 1)
                        && cur.at(x + 1, y + 1);
                next.set(x, y, keep);
            }
        cur = next;
    }
    return cur;
}

// A quarter turn clockwise about the centre of the square.
Mask turned(const Mask& m, int quarterTurns)
{
    Mask cur = m;
    const int last = m.size() - 1;
    for (int t = 0; t < ((quarterTurns % 4) + 4) % 4; ++t) {
        Mask next(m.size());
        for (int y = 0; y < m.size(); ++y)
            for (int x = 0; x < m.size(); ++x)
                if (cur.at(x, y))
                    next.set(last - y, x);
        cur = next;
    }
    return cur;
}

Mask mirrored(const Mask& m)
{
    Mask out(m.size());
    for (int y = 0; y < m.size(); ++y)
        for (int x = 0; x < m.size(); ++x)
            out.set(m.size() - 1 - x, y, m.at(x, y));
    return out;
}

// A bitmap written as text: '#' marks a pixel, anything else leaves it clear.
Mask glyph(const std::vector<std::string_view>& rows, int left, int top)
{
    Mask m;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#')
                m.set(left + static_cast<int>(c), top + static_cast<int>(r));
    return m;
}

// ---- Regions in continuous coordinates ------------------------------------------------------

struct Pt {
    double x, y;
};

Region disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Region polygon(std::vector<Pt> pts)
{
    return [pts = std::move(pts)](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt& a = pts[i];
            const Pt& b = pts[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    };
}

double distanceToSegment(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// A stroke with round ends.
Region stroke(Pt a, Pt b, double width)
{
    return [=](double x, double y) { return distanceToSegment({x, y}, a, b) <= width / 2; };
}

// A stroke with square ends that stop at its end points.
Region bar(Pt a, Pt b, double width)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    return [=](double x, double y) {
        const double along = ((x - a.x) * dx + (y - a.y) * dy) / len;
        const double across = ((x - a.x) * dy - (y - a.y) * dx) / len;
        return along >= 0 && along <= len && std::abs(across) <= width / 2;
    };
}

// The point where a line from p touches the circle (c, r); side picks one of the two.
Pt tangentPoint(Pt c, double r, Pt p, int side)
{
    const double dx = p.x - c.x, dy = p.y - c.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double base = std::atan2(dy, dx);
    const double a = base + side * std::acos(r / d);
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// A stroke along a cubic Bezier curve, as wide as 2 * r0 at its start and 2 * r1 at its end.
Mask taperedStroke(const std::array<Pt, 4>& p, double r0, double r1)
{
    constexpr int steps = 200;
    Mask m;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        const Pt at{a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
        m |= cover(disc(at.x, at.y, r0 + (r1 - r0) * t));
    }
    return m;
}

// ---- A card picture -------------------------------------------------------------------------

class Card {
public:
    explicit Card(Rgb field = white) : m_pixels(static_cast<size_t>(cardSize * cardSize), field) {}

    Rgb at(int x, int y) const { return m_pixels[static_cast<size_t>(y * cardSize + x)]; }
    void set(int x, int y, Rgb c)
    {
        if (x >= 0 && y >= 0 && x < cardSize && y < cardSize)
            m_pixels[static_cast<size_t>(y * cardSize + x)] = c;
    }
    void paint(const Mask& m, Rgb c)
    {
        for (int y = 0; y < cardSize; ++y)
            for (int x = 0; x < cardSize; ++x)
                if (m.at(x, y))
                    set(x, y, c);
    }
    void paint(const Region& r, Rgb c) { paint(cover(r), c); }
    // Fills a shape and draws its edge pixels in another colour.
    void paintOutlined(const Mask& m, Rgb fill, Rgb edge, int width = 1, bool acrossCorners = false)
    {
        paint(m, edge);
        paint(eroded(m, width, acrossCorners), fill);
    }
    void frame()
    {
        for (int i = 0; i < cardSize; ++i) {
            set(i, 0, black);
            set(i, cardSize - 1, black);
            set(0, i, black);
            set(cardSize - 1, i, black);
        }
    }

private:
    std::vector<Rgb> m_pixels;
};

// ---- Card suits -----------------------------------------------------------------------------

// Two round lobes joined by tangents to a point: the heart, and upside down the spade's blade.
Mask lobedShape(double lobeY, double lobeR, double lobeDx, Pt tip)
{
    const Pt left{mid - lobeDx, lobeY}, right{mid + lobeDx, lobeY};
    const bool pointsDown = tip.y > lobeY;
    const Pt tl = tangentPoint(left, lobeR, tip, pointsDown ? 1 : -1);
    const Pt tr = tangentPoint(right, lobeR, tip, pointsDown ? -1 : 1);
    return cover(disc(left.x, left.y, lobeR)) | cover(disc(right.x, right.y, lobeR))
        | cover(polygon({tip, tl, left, right, tr}));
}

Card heart()
{
    Card c;
    // 37 by 37: columns and rows 9 to 45.
    c.paint(lobedShape(18.5, 9.5, 9.0, {mid, 46.0}), red);
    return c;
}

Card spade()
{
    Card c;
    // 37 by 40: columns 9 to 45, rows 8 to 47. The blade takes rows 8 to 36.
    Mask m = lobedShape(27.5, 9.5, 9.0, {mid, 8.0});
    // The thin stem flares just above the block, so stem and block read as one foot.
    m |= cover(polygon({{mid - 1.5, 30}, {mid + 1.5, 30}, {mid + 1.5, 38}, {mid + 3.5, 41},
                        {mid - 3.5, 41}, {mid - 1.5, 38}}));
    m |= box(23, 41, 31, 47);
    c.paint(m, black);
    return c;
}

Card club()
{
    Card c;
    // 31 by 39: columns 12 to 42, rows 8 to 46. The leaves stand just clear of each other, joined
    // by the triangle between their centres, so deep notches part them and the three read as
    // round leaves. Their centres are pixel centres, so each is as tall as it is wide.
    const double r = 6.6;
    const Pt top{mid, 14.5}, left{mid - 9.0, 25.5}, right{mid + 9.0, 25.5};
    Mask m = cover(disc(top.x, top.y, r)) | cover(disc(left.x, left.y, r)) | cover(disc(right.x, right.y, r));
    m |= cover(polygon({top, right, left}));
    // A thick stem that widens into a flat foot. It is wider where it joins the leaves, so the
    // notches under them open out instead of leaving a thin crack of white.
    m |= cover(polygon({{mid - 3.5, 24}, {mid + 3.5, 24}, {mid + 3.5, 30}, {mid + 2.5, 32}, {mid + 2.5, 36},
                        {mid + 7.5, 44}, {mid - 7.5, 44}, {mid - 2.5, 36}, {mid - 2.5, 32}, {mid - 3.5, 30}}));
    m |= box(20, 44, 34, 46);
    c.paint(m, black);
    return c;
}

Card diamond()
{
    Card c;
    // 29 by 38: columns 13 to 41, rows 8 to 45.
    c.paint([](double x, double y) { return std::abs(x - mid) / 14.5 + std::abs(y - 27.0) / 19.0 <= 1.0; },
            red);
    return c;
}

// ---- Arrows ---------------------------------------------------------------------------------

// An arrow pointing down whose shaft runs from row `tail` to row `tip`, with an open head of
// two arms `arm` pixels long.
Mask downArrow(int tail, int tipRow, double arm)
{
    Mask m = box(26, tail, 28, tipRow);
    const Pt joint{mid, tipRow - 0.5};
    m |= cover(stroke(joint, {mid - arm, joint.y - arm}, 3.2));
    m |= cover(stroke(joint, {mid + arm, joint.y - arm}, 3.2));
    // The arms' round ends must not poke out past the shaft's end.
    return m - box(0, tipRow + 1, cardSize - 1, cardSize - 1);
}

Card arrow(int quarterTurns)
{
    Card c;
    // Shaft 39 long: rows 8 to 46.
    c.paint(turned(downArrow(8, 46, 11.0), quarterTurns), black);
    return c;
}

Card fourWayArrow()
{
    Card c;
    // 49 by 49: columns and rows 3 to 51.
    const Mask half = downArrow(27, 51, 9.0);
    c.paint(half | turned(half, 1) | turned(half, 2) | turned(half, 3), black);
    return c;
}

// ---- Lines and outline shapes ---------------------------------------------------------------

// A band 5 pixels wide in every row, climbing from columns 6-10 in row 48 to 44-48 in row 6.
Mask risingBand()
{
    Mask m;
    for (int y = 6; y <= 48; ++y) {
        const int start = 6 + ((48 - y) * 38 + 21) / 42;
        for (int x = start; x < start + 5; ++x)
            m.set(x, y);
    }
    return m;
}

Card risingLine()
{
    Card c;
    c.paint(risingBand(), black);
    return c;
}

Card fallingLine()
{
    Card c;
    c.paint(mirrored(risingBand()), black);
    return c;
}

Card squareOutline()
{
    Card c;
    c.paint(box(6, 6, 48, 48) - box(10, 10, 44, 44), black);
    return c;
}

Card circleOutline()
{
    Card c;
    c.paint(cover(disc(mid, mid, 21.5)) - cover(disc(mid, mid, 17.6)), black);
    return c;
}

Card cross()
{
    Card c;
    c.paint(risingBand() | mirrored(risingBand()), black);
    return c;
}

// ---- Die faces ------------------------------------------------------------------------------

Card die(const std::vector<std::pair<int, int>>& pips)
{
    Card c;
    for (auto [px, py] : pips)
        c.paint(disc(px + 0.5, py + 0.5, 6.55), black);
    return c;
}

Card dieFace(int n)
{
    constexpr int lo = 15, md = 27, hi = 39;
    switch (n) {
    case 1: return die({{md, md}});
    case 2: return die({{lo, lo}, {hi, hi}});
    case 3: return die({{lo, lo}, {md, md}, {hi, hi}});
    case 4: return die({{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}});
    case 5: return die({{lo, lo}, {hi, lo}, {md, md}, {lo, hi}, {hi, hi}});
    default: return die({{12, 12}, {12, 27}, {12, 42}, {42, 12}, {42, 27}, {42, 42}});
    }
}

// ---- Cartoon faces --------------------------------------------------------------------------

constexpr double eyeY = 21.5;
constexpr double leftEyeX = 20.5;
constexpr double rightEyeX = 34.5;

void cartoonHead(Card& c)
{
    c.paint(disc(mid, mid, 21.5), black);
    c.paint(disc(mid, mid, 18.6), yellow);
}

// A round eye 9 across: a white disc in a one-pixel black outline, its pupil a little down and
// towards the nose, which gives the faces a friendly focus. The radius puts five pixels
// in every edge row and column, so no single pixel sticks out at the middle of a side.
void openEye(Card& c, double x)
{
    c.paintOutlined(cover(disc(x, eyeY, 4.6)), white, black);
    const double inward = x < mid ? 0.5 : -0.5;
    c.paint(disc(x + inward, eyeY + 0.5, 2.0), black);
}

Mask smileArc()
{
    Mask m = cover(disc(mid, 25.0, 12.6)) - cover(disc(mid, 25.0, 10.4));
    return m & box(0, 31, cardSize - 1, cardSize - 1);
}

Card cartoon(int kind)
{
    Card c;
    cartoonHead(c);
    openEye(c, leftEyeX);
    if (kind == 25) {
        c.paint(box(30, 21, 38, 22), black);   // the wink, on the viewer's right, as wide as an eye
    } else {
        openEye(c, rightEyeX);
    }
    switch (kind) {
    case 20:
    case 25:
        c.paint(smileArc(), black);
        break;
    case 21:
        c.paint(box(19, 35, 36, 36), black);
        break;
    case 22: {
        // The tongue hangs from the mouth's right end, with a round tip. Cut off at the inner
        // edge of the smile and drawn first, the mouth line then covers its top, so no red
        // shows above the line and no yellow is caught between the two.
        const Mask tongue = glyph({"######.", "#######", "#######", "#######", "#######", "#######",
                                   "#######", ".#####.", "..###.."},
                                  32, 33)
            - cover(disc(mid, 25.0, 10.4));
        c.paintOutlined(tongue, red, black);
        c.paint(smileArc(), black);
        break;
    }
    case 23: {
        // A wide open grin: a flat-topped mouth with an upper and a lower row of teeth.
        const Mask mouth = cover(disc(mid, 26.5, 14.5)) & box(0, 30, cardSize - 1, cardSize - 1);
        c.paintOutlined(mouth, white, black, 1, true);
        c.paint(box(13, 35, 42, 35) & mouth, black);
        for (int x : {18, 23, 27, 31, 36})
            c.paint(box(x, 31, x, 41) & mouth, black);
        break;
    }
    case 24: {
        const Mask frown = cover(disc(mid, 47.0, 12.6)) - cover(disc(mid, 47.0, 10.4));
        c.paint(frown & box(0, 0, cardSize - 1, 40), black);
        break;
    }
    default:
        break;
    }
    return c;
}

// ---- Weather --------------------------------------------------------------------------------

// The cloud: a larger upper lobe on the right and a smaller lower one on the left, on a flat
// base; 32 by 27, columns 21 to 52, rows 9 to 35.
Mask cloudShape()
{
    Mask m = cover(disc(40.0, 22.0, 13.0)) | cover(disc(28.5, 28.5, 7.5));
    m |= cover([](double x, double y) { return x >= 28.5 && x <= 40.0 && y >= 28.5 && y <= 36.0; });
    return m;
}

void cloud(Card& c, Rgb fill)
{
    c.paintOutlined(cloudShape(), fill, midGrey);
}

// The sun, 49 by 49 (columns and rows 3 to 51): a disc and eight rays of one length, all plain
// yellow, since an edge of another colour would outweigh the yellow of rays this thin.
Mask sunShape()
{
    Mask east, southEast;
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x) {
            // Offsets from the centre pixel are whole numbers, so no test here falls on a tie.
            const int dx = x - 27, dy = y - 27;
            // 3 wide out to the square's edge; one pixel at each end rounds the ray off, and at
            // the tip keeps face 27's cloud from leaving a corner of the ray showing.
            east.set(x, y, dx >= 14 && dx <= 24 && std::abs(dy) <= (dx == 14 || dx == 24 ? 0 : 1));
            // Along the diagonal, dx + dy and dx - dy are the distances along and across,
            // times the square root of 2.
            const int along = dx + dy, across = std::abs(dx - dy);
            southEast.set(x, y, along >= 20 && along <= 34 && across <= (along == 20 || along == 34 ? 0 : 2));
        }
    // Turning one ray of each kind gives all eight the same pixels.
    Mask m = cover(disc(mid, mid, 10.6));
    for (int t = 0; t < 4; ++t)
        m |= turned(east, t) | turned(southEast, t);
    return m;
}

// A teardrop 7 wide and 10 tall, its point at column x, row top.
Mask raindrop(int x, int top)
{
    return glyph({"...#...", "...#...", "..###..", "..###..", ".#####.", "#######", "#######", "#######",
                  ".#####.", "..###.."},
                 x - 3, top);
}

Card weather(int kind)
{
    switch (kind) {
    case 26: {
        Card c(skyClear);
        c.paint(sunShape(), yellow);
        return c;
    }
    case 27: {
        Card c(skyClear);
        c.paint(sunShape(), yellow);
        cloud(c, lightGrey);
        return c;
    }
    case 28: {
        Card c(skyCloudy);
        cloud(c, lightGrey);
        return c;
    }
    case 29: {
        Card c(skyRain);
        cloud(c, lightGrey);
        c.paint(raindrop(37, 38), blue);
        return c;
    }
    case 30: {
        Card c(skyRain);
        cloud(c, lightGrey);
        c.paint(raindrop(37, 38), blue);
        c.paint(raindrop(26, 36), blue);
        return c;
    }
    default: {
        Card c(skyStorm);
        cloud(c, midGrey);
        // The bolt starts under the cloud's left part and strikes down into the frame, which
        // then cuts its point off. It is broad enough that its one-pixel edge stays well short
        // of half its pixels, so it reads yellow.
        const Mask bolt = cover(polygon({{27.5, 33}, {36, 33}, {31, 41.5}, {36, 41.5}, {22, 60},
                                         {26.5, 46}, {21, 46}}));
        c.paintOutlined(bolt, yellow, Rgb{160, 120, 0});
        c.paint(raindrop(41, 38), blue);
        return c;
    }
    }
}

// ---- Roman numerals -------------------------------------------------------------------------

// Capitals 33 pixels tall (rows 11 to 43) with strokes 5 wide and bracketed slab serifs.
constexpr int romanTop = 11, romanBottom = 43;

// An I whose left edge is at `left`; 15 wide.
Mask romanI(int left)
{
    Mask m = box(left + 5, romanTop, left + 9, romanBottom);
    m |= box(left, romanTop, left + 14, romanTop + 2);
    m |= box(left, romanBottom - 2, left + 14, romanBottom);
    // Brackets soften the corners where the serifs meet the stem.
    m |= box(left + 4, romanTop + 3, left + 10, romanTop + 3);
    m |= box(left + 4, romanBottom - 3, left + 10, romanBottom - 3);
    return m;
}

// A V whose left edge is at `left`; 27 wide.
Mask romanV(int left)
{
    const double l = left;
    const double bottom = romanBottom + 1;
    Mask m = cover(polygon({{l + 3, romanTop}, {l + 8, romanTop}, {l + 16.5, bottom}, {l + 11.5, bottom}}));
    m |= cover(polygon({{l + 19, romanTop}, {l + 24, romanTop}, {l + 15.5, bottom}, {l + 10.5, bottom}}));
    m |= box(left, romanTop, left + 10, romanTop + 2);
    m |= box(left + 16, romanTop, left + 26, romanTop + 2);
    m |= box(left + 2, romanTop + 3, left + 8, romanTop + 3);
    m |= box(left + 18, romanTop + 3, left + 24, romanTop + 3);
    return m;
}

Card roman(int value)
{
    Card c;
    Mask m;
    switch (value) {
    case 1: m = romanI(20); break;
    case 2: m = romanI(11) | romanI(29); break;
    case 3: m = romanI(2) | romanI(20) | romanI(38); break;   // 51 wide
    case 4: m = romanI(5) | romanV(23); break;
    case 5: m = romanV(14); break;
    default: m = romanV(5) | romanI(35); break;
    }
    c.paint(m, black);
    return c;
}

// ---- Road signs -----------------------------------------------------------------------------

Card noEntry()
{
    Card c;
    c.paint(disc(mid, mid, 21.5), red);
    c.paint(box(14, 25, 40, 29), yellow);
    return c;
}

// A regular octagon 47 across, shrunk by d on every side: |dx| and |dy| up to h, and
// |dx| + |dy| up to k, which cuts each corner of the square along a diagonal.
Region octagon(double d)
{
    const double half = 23.5;
    const double cut = 2 * half / (2 + std::numbers::sqrt2);   // what a regular octagon cuts off
    const double h = half - d;
    const double k = 2 * half - cut - d * std::numbers::sqrt2;
    return [=](double x, double y) {
        const double ax = std::abs(x - mid), ay = std::abs(y - mid);
        return ax <= h && ay <= h && ax + ay <= k;
    };
}

Card stopSign()
{
    Card c;
    c.paint(octagon(0), red);
    c.paint(cover(octagon(2)) - cover(octagon(3)), white);
    // Bold capitals 6 wide and 11 tall, drawn pixel by pixel so no font is needed.
    const std::vector<std::string_view> s = {
        " #### ", "######", "##  ##", "##    ", "##### ", " #####", "    ##", "    ##", "##  ##", "######", " #### "};
    const std::vector<std::string_view> t = {
        "######", "######", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  "};
    const std::vector<std::string_view> o = {
        " #### ", "######", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "######", " #### "};
    const std::vector<std::string_view> p = {
        "##### ", "######", "##  ##", "##  ##", "##  ##", "######", "##### ", "##    ", "##    ", "##    ", "##    "};
    c.paint(glyph(s, 12, 22) | glyph(t, 20, 22) | glyph(o, 28, 22) | glyph(p, 36, 22), white);
    return c;
}

Card oneWay()
{
    Card c;
    // 51 by 23: columns 2 to 52, rows 16 to 38.
    c.paint(box(2, 16, 52, 38), blue);
    c.paint(box(4, 18, 50, 36) - box(5, 19, 49, 35), white);
    c.paint(box(9, 25, 34, 29), white);
    c.paint(polygon({{33, 20}, {46.5, 27.5}, {33, 35}}), white);
    return c;
}

// The pixels of a shape that touch its outside across an edge: a line one pixel thin that
// steps only diagonally, so it looks equally thick all the way round a circle.
Mask edgeLine(const Mask& m)
{
    return m - eroded(m);
}

Card noStopping()
{
    Card c;
    const Mask sign = cover(disc(mid, mid, 21.5));
    c.paint(sign, red);
    // The yellow line is the second line of pixels in from the edge, so one pixel of red stays
    // outside it everywhere.
    c.paint(edgeLine(eroded(sign)), yellow);
    const Mask inner = cover(disc(mid, mid, 15.2));
    c.paint(inner, blue);
    const Mask x = cover(bar({mid - 16, mid - 16}, {mid + 16, mid + 16}, 5.0))
        | cover(bar({mid - 16, mid + 16}, {mid + 16, mid - 16}, 5.0));
    c.paint(x & inner, red);
    return c;
}

Card keepRight()
{
    Card c;
    const Mask sign = cover(disc(mid, mid, 21.5));
    c.paint(sign, blue);
    // The white ring is the second line of pixels in from the edge, so one pixel of blue stays
    // outside it everywhere.
    c.paint(edgeLine(eroded(sign)), white);
    // A filled arrow along the falling diagonal, its head towards the lower right. In whole
    // pixels from the centre, dx + dy runs along the arrow and dx - dy across it.
    Mask arrow;
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x) {
            const int dx = x - 27, dy = y - 27;
            // The shaft, 5 wide, runs on into the head so the two are one piece.
            const bool shaft = dx + dy >= -21 && dx + dy <= 10 && std::abs(dx - dy) <= 3;
            // The head: a right-angled triangle whose point is the corner of a row and a column.
            const bool head = dx <= 11 && dy <= 11 && dx + dy >= 9;
            arrow.set(x, y, shaft || head);
        }
    c.paint(arrow, white);
    return c;
}

Card trafficLights()
{
    Card c;
    // Triangle 51 wide and 40 tall: columns 2 to 52, rows 7 to 46.
    const Pt apex{mid, 7.0};
    const double base = 47.0;
    const double slope = std::hypot(25.5, 40.0);
    // Distance inside the triangle from its nearest edge (negative outside).
    auto depth = [=](double x, double y) {
        const double left = ((x - apex.x) * 40.0 + (y - apex.y) * 25.5) / slope;
        const double right = (-(x - apex.x) * 40.0 + (y - apex.y) * 25.5) / slope;
        return std::min({left, right, base - y});
    };
    c.paint([=](double x, double y) { return depth(x, y) >= 0; }, red);
    c.paint([=](double x, double y) { return depth(x, y) >= 1.5 && depth(x, y) < 2.5; }, yellow);
    c.paint([=](double x, double y) { return depth(x, y) >= 4.5; }, yellow);
    // Three lights, one above the other, clear of the border.
    const std::array<std::pair<double, Rgb>, 3> lights = {{{23.5, red}, {30.5, yellow}, {37.5, green}}};
    for (auto [y, colour] : lights)
        c.paintOutlined(cover(disc(mid, y, 3.6)), colour, black);
    return c;
}

// ---- Faceted gem tile -----------------------------------------------------------------------

// Shades of one gem colour from light to dark.
using Shades = std::array<Rgb, 6>;

bool corner(int col, int row)
{
    return (col == 0 || col == 3) && (row == 0 || row == 3);
}

Card gem(const Shades& s, bool grey)
{
    Card c;
    // A 47 pixel square from 4 to 50, ruled every 11 pixels into 4 by 4 square cells 10 pixels
    // inside; its edge is two lines thick so that the pale facets stand apart from the field.
    constexpr std::array<int, 5> lines = {5, 16, 27, 38, 49};
    auto cellOf = [&](int v) {
        for (int i = 0; i < 4; ++i)
            if (v > lines[static_cast<size_t>(i)] && v < lines[static_cast<size_t>(i) + 1])
                return i;
        return -1;   // on a line
    };
    // The darkest facets of the grey tile turn to the mid-grey of its lines.
    const Rgb deep = grey ? midGrey : s[5];
    for (int y = 4; y <= 50; ++y)
        for (int x = 4; x <= 50; ++x) {
            // Corners are cut along the outer diagonal of each corner cell, two pixels thick
            // like the edge.
            const int ax = std::min(x - 4, 50 - x), ay = std::min(y - 4, 50 - y);
            if (ax + ay < 12)
                continue;
            const int col = cellOf(x), row = cellOf(y);
            if (ax + ay <= 13 || col < 0 || row < 0) {
                c.set(x, y, midGrey);
                continue;
            }
            const int x0 = lines[static_cast<size_t>(col)], y0 = lines[static_cast<size_t>(row)];
            const int n = lines[static_cast<size_t>(col) + 1] - x0;   // the cell with one of its lines
            const int u = x - x0, v = y - y0;                           // 1 .. n-1 inside
            const bool middle = (col == 1 || col == 2) && (row == 1 || row == 2);
            Rgb colour{};
            if (middle) {
                // A small pyramid: four triangles about the two diagonals, lit from above.
                if (u == v || u + v == n) {
                    c.set(x, y, midGrey);
                    continue;
                }
                const bool aboveFalling = v < u, aboveRising = u + v < n;
                if (aboveFalling && aboveRising)
                    colour = s[0];
                else if (!aboveFalling && aboveRising)
                    colour = s[2];
                else if (aboveFalling && !aboveRising)
                    colour = s[3];
                else
                    colour = s[5];
            } else if (corner(col, row)) {
                // What the cut leaves of a corner cell: one triangle, lit by where it faces.
                colour = row == 0 ? (col == 0 ? s[0] : s[2]) : (col == 0 ? s[4] : gemShadow);
            } else {
                // An edge cell: split by the diagonal that runs from the corner nearer the
                // tile's corner towards the middle of the tile's side.
                const bool topOrBottom = row == 0 || row == 3;
                const bool falling = topOrBottom ? ((col == 1) == (row == 0)) : ((row == 1) == (col == 0));
                if (falling ? u == v : u + v == n) {
                    c.set(x, y, midGrey);
                    continue;
                }
                const bool upper = falling ? v < u : u + v < n;   // the part above the diagonal
                if (row == 0)
                    colour = upper ? s[1] : s[2];
                else if (row == 3)
                    colour = upper ? s[4] : gemShadow;
                else if (col == 0)
                    colour = upper ? s[1] : s[3];
                else
                    colour = upper ? s[3] : deep;
            }
            c.set(x, y, colour);
        }
    return c;
}

Card gemFace(int k)
{
    static const std::array<Shades, 6> shades = {{
        {{{255, 255, 255}, {237, 235, 235}, {199, 195, 195}, {183, 177, 177}, {162, 160, 160}, {92, 82, 82}}},
        {{{255, 111, 111}, {255, 0, 0}, {229, 1, 1}, {192, 0, 0}, {134, 0, 0}, {118, 2, 2}}},
        {{{122, 135, 254}, {54, 73, 250}, {7, 29, 243}, {5, 19, 201}, {2, 8, 128}, {0, 2, 92}}},
        {{{254, 255, 183}, {254, 255, 125}, {255, 255, 0}, {204, 206, 0}, {183, 185, 3}, {154, 156, 2}}},
        {{{183, 255, 254}, {101, 255, 253}, {0, 255, 255}, {0, 212, 210}, {2, 172, 170}, {2, 128, 127}}},
        {{{252, 173, 255}, {252, 88, 254}, {255, 0, 255}, {211, 3, 213}, {164, 4, 170}, {124, 2, 132}}},
    }};
    return gem(shades[static_cast<size_t>(k - 44)], k == 44);
}

// ---- Music notes ----------------------------------------------------------------------------

constexpr std::array<int, 5> staffRows = {11, 19, 27, 35, 43};

void staff(Card& c)
{
    for (int y : staffRows)
        c.paint(box(6, y, 48, y), black);
}

// Note heads, 9 by 7, tilted as engravers draw them; left edge at `left`, top at `top`.
Mask noteHead(int left, int top, bool hollow)
{
    static const std::vector<std::string_view> filled = {
        "....####.",
        "..#######",
        ".########",
        "#########",
        "########.",
        "#######..",
        ".####....",
    };
    static const std::vector<std::string_view> open = {
        "....####.",
        "..##...##",
        ".##....##",
        "##.....##",
        "##....##.",
        "##...##..",
        ".####....",
    };
    return glyph(hollow ? open : filled, left, top);
}

Card music(int kind)
{
    Card c;
    staff(c);
    const int low = staffRows[3] + 1, high = staffRows[0] + 1;   // top rows of the outer spaces
    const int bottomLine = staffRows[4], topLine = staffRows[0];
    switch (kind) {
    case 50:
    case 51:
        // Head and stem together are centred: columns 23 to 31.
        c.paint(noteHead(23, low, kind == 51), black);
        c.paint(box(31, topLine, 31, low + 2), black);
        break;
    case 52:
        c.paint(noteHead(8, low, false) | noteHead(38, low, false), black);
        c.paint(box(16, topLine, 16, low + 2) | box(46, topLine, 46, low + 2), black);
        c.paint(box(16, topLine + 1, 46, topLine + 4), black);
        break;
    case 53:
    case 54:
        c.paint(noteHead(23, high, kind == 54), black);
        c.paint(box(23, high + 4, 23, bottomLine), black);
        break;
    default: {
        // Head, stem and flag together are centred: columns 19 to 36.
        c.paint(noteHead(19, low, false), black);
        const int stemX = 27;
        c.paint(box(stemX, topLine, stemX, low + 2), black);
        // The flag: a stroke that leaves the top of the stem, swells out to the right and curls
        // down, thinning to a point two rows clear of the middle line. Only where it hangs from
        // the stem and where it crosses the second line does it meet the staff.
        Mask flag = taperedStroke({{{28.5, 13.0}, {34.5, 14.5}, {37.5, 19.5}, {34.0, 25.0}}}, 2.5, 0.7);
        // Nothing of it left of the stem or above its top.
        flag -= box(0, 0, stemX, cardSize - 1) | box(0, 0, cardSize - 1, topLine - 1);
        c.paint(flag, black);
        break;
    }
    }
    return c;
}

// ---- The faces in face order, and the back -------------------------------------------------

Card face(int k)
{
    Card c;
    if (k == 0)
        c = heart();
    else if (k == 1)
        c = spade();
    else if (k == 2)
        c = club();
    else if (k == 3)
        c = diamond();
    else if (k == 4)
        c = arrow(0);
    else if (k == 5)
        c = arrow(3);
    else if (k == 6)
        c = fourWayArrow();
    else if (k == 7)
        c = arrow(1);
    else if (k == 8)
        c = arrow(2);
    else if (k == 9)
        c = risingLine();
    else if (k == 10)
        c = fallingLine();
    else if (k == 11)
        c = squareOutline();
    else if (k == 12)
        c = circleOutline();
    else if (k == 13)
        c = cross();
    else if (k <= 19)
        c = dieFace(k - 13);
    else if (k <= 25)
        c = cartoon(k);
    else if (k <= 31)
        c = weather(k);
    else if (k <= 37)
        c = roman(k - 31);
    else if (k == 38)
        c = noEntry();
    else if (k == 39)
        c = stopSign();
    else if (k == 40)
        c = oneWay();
    else if (k == 41)
        c = noStopping();
    else if (k == 42)
        c = keepRight();
    else if (k == 43)
        c = trafficLights();
    else if (k <= 49)
        c = gemFace(k);
    else
        c = music(k);
    c.frame();
    return c;
}

// The back's emblem: a hollow lozenge with a solid heart, flanked by smaller lozenges on a
// thread; 41 by 15 in columns 7 to 47 and rows 20 to 34.
Card back()
{
    Card c(lightGrey);
    auto lozenge = [](int cx, int cy, int r) {
        Mask m;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (std::abs(x - cx) + std::abs(y - cy) <= r)
                    m.set(x, y);
        return m;
    };
    Mask m = lozenge(27, 27, 7) - lozenge(27, 27, 5);
    m |= lozenge(27, 27, 3);
    m |= lozenge(15, 27, 4) | lozenge(39, 27, 4);
    m |= lozenge(9, 27, 2) | lozenge(45, 27, 2);
    m |= box(7, 27, 47, 27);
    c.paint(m, black);
    c.frame();
    return c;
}

// ---- The icon -------------------------------------------------------------------------------

// Colours the icon is painted in: indices into the standard 16-colour palette.
enum IconInk : uint8_t { Clear = 255, Ink = 0, Olive = 3, Yellow = 11 };

constexpr std::array<Rgb, 16> vgaPalette = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
    {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
    {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

struct IconImage {
    int size = 0;
    std::vector<uint8_t> ink;   // IconInk per pixel, row by row from the top
    uint8_t at(int x, int y) const { return ink[static_cast<size_t>(y * size + x)]; }
};

// Which ink the smiling face has at a point, in units of the icon's size (0 to 1 across).
uint8_t smileyInkAt(double u, double v, double outline)
{
    const double du = u - 0.5, dv = v - 0.5;
    const double r = std::sqrt(du * du + dv * dv);
    if (r > 0.5)
        return Clear;
    if (r > 0.5 - outline)
        return Ink;
    // Upright oval eyes.
    for (double ex : {0.5 - 0.155, 0.5 + 0.155}) {
        const double eu = (u - ex) / 0.058, ev = (v - 0.37) / 0.115;
        if (eu * eu + ev * ev <= 1.0)
            return Ink;
    }
    // The smile: a band along the lower part of a circle about a point above the centre.
    const double mu = u - 0.5, mv = v - 0.44;
    const double mr = std::sqrt(mu * mu + mv * mv);
    if (mv > 0.12 && std::abs(mr - 0.27) <= 0.036)
        return Ink;
    return Yellow;
}

// The face at a size where pixel-centre sampling draws it well; the outline is peeled off the
// disc's edge so it keeps one width all the way round.
IconImage drawnIcon(int size, int outlinePx)
{
    const Mask discMask = cover([=](double x, double y) { return smileyInkAt(x / size, y / size, 0) != Clear; }, size);
    const Mask inner = eroded(discMask, outlinePx);
    IconImage img{size, std::vector<uint8_t>(static_cast<size_t>(size * size), Clear)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t ink = Clear;
            if (inner.at(x, y))
                ink = smileyInkAt((x + 0.5) / size, (y + 0.5) / size, 0);
            else if (discMask.at(x, y))
                ink = Ink;
            img.ink[static_cast<size_t>(y * size + x)] = ink;
        }
    return img;
}

// At 16 pixels every pixel counts, so the small face is placed by hand; the two olive pixels
// round off the right end of the mouth.
IconImage smallIcon()
{
    static const std::array<std::string_view, 16> rows = {
        ".....KKKKKK.....",
        "...KKYYYYYYKK...",
        "..KYYYYYYYYYYK..",
        ".KYYYYYYYYYYYYK.",
        ".KYYKKYYYYKKYYK.",
        "KYYYKKYYYYKKYYYK",
        "KYYYKKYYYYKKYYYK",
        "KYYYYYYYYYYYYYYK",
        "KYYYYYYYYYYYYYYK",
        "KYYKYYYYYYYYKYYK",
        "KYYYKYYYYYYKOYYK",
        ".KYYYKKKKKKOYYK.",
        ".KYYYYYYYYYYYYK.",
        "..KYYYYYYYYYYK..",
        "...KKYYYYYYKK...",
        ".....KKKKKK.....",
    };
    IconImage img{16, std::vector<uint8_t>(256, Clear)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            img.ink[static_cast<size_t>(y * 16 + x)] =
                ch == 'K' ? Ink : ch == 'Y' ? Yellow : ch == 'O' ? Olive : Clear;
        }
    return img;
}

// ---- File formats ---------------------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

void put32be(Bytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<uint8_t>((v >> shift) & 0xff));
}

void putBitmapInfoHeader(Bytes& b, int width, int height, int bits, uint32_t imageSize)
{
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);                               // planes
    put16(b, static_cast<uint32_t>(bits));
    put32(b, 0);                               // BI_RGB: uncompressed
    put32(b, imageSize);
    put32(b, 0);                               // no resolution recorded
    put32(b, 0);
    put32(b, 0);                               // colours used: all that the depth allows
    put32(b, 0);
}

// A 24-bit uncompressed BMP, rows bottom-up, each padded to 4 bytes.
Bytes bmpFile(const Card& card)
{
    const uint32_t rowBytes = (cardSize * 3 + 3) / 4 * 4;
    const uint32_t imageSize = rowBytes * cardSize;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 14 + 40 + imageSize);
    put32(b, 0);
    put32(b, 14 + 40);
    putBitmapInfoHeader(b, cardSize, cardSize, 24, imageSize);
    for (int y = cardSize - 1; y >= 0; --y) {
        for (int x = 0; x < cardSize; ++x) {
            const Rgb c = card.at(x, y);
            b.push_back(static_cast<uint8_t>(c.b));
            b.push_back(static_cast<uint8_t>(c.g));
            b.push_back(static_cast<uint8_t>(c.r));
        }
        for (uint32_t pad = cardSize * 3; pad < rowBytes; ++pad)
            b.push_back(0);
    }
    return b;
}

// One image of an ICO file: header with the height doubled for the mask, the palette, the
// 4-bit colour bitmap, then the 1-bit AND mask (set where the desktop shows through).
Bytes icoImage(const IconImage& img)
{
    const int n = img.size;
    const uint32_t xorRow = static_cast<uint32_t>((n * 4 + 31) / 32 * 4);
    const uint32_t andRow = static_cast<uint32_t>((n + 31) / 32 * 4);
    Bytes b;
    putBitmapInfoHeader(b, n, n * 2, 4, (xorRow + andRow) * static_cast<uint32_t>(n));
    for (Rgb c : vgaPalette) {
        b.push_back(static_cast<uint8_t>(c.b));
        b.push_back(static_cast<uint8_t>(c.g));
        b.push_back(static_cast<uint8_t>(c.r));
        b.push_back(0);
    }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(xorRow, 0);
        for (int x = 0; x < n; ++x) {
            // Transparent pixels carry black, so the screen XOR black leaves the screen.
            const uint8_t ink = img.at(x, y) == Clear ? 0 : img.at(x, y);
            row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 == 0 ? ink << 4 : ink);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(andRow, 0);
        for (int x = 0; x < n; ++x)
            if (img.at(x, y) == Clear)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

Bytes icoFile(const std::vector<IconImage>& images)
{
    Bytes b;
    put16(b, 0);
    put16(b, 1);   // an icon, not a cursor
    put16(b, static_cast<uint32_t>(images.size()));
    std::vector<Bytes> bodies;
    for (const IconImage& img : images)
        bodies.push_back(icoImage(img));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        b.push_back(static_cast<uint8_t>(images[i].size));
        b.push_back(static_cast<uint8_t>(images[i].size));
        b.push_back(16);   // colours in the palette
        b.push_back(0);
        put16(b, 1);
        put16(b, 4);
        put32(b, static_cast<uint32_t>(bodies[i].size()));
        put32(b, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const Bytes& body : bodies)
        b.insert(b.end(), body.begin(), body.end());
    return b;
}

uint32_t crc32(const uint8_t* data, size_t len, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < len; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void pngChunk(Bytes& out, const char* type, const Bytes& data)
{
    put32be(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32be(out, crc32(body.data(), body.size()));
}

// An 8-bit RGBA PNG whose image data is stored, not compressed: the icons are tiny, and so the
// bytes depend on nothing but the pixels.
Bytes pngFile(int width, int height, const std::vector<std::array<uint8_t, 4>>& rgba)
{
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);   // no filter
        for (int x = 0; x < width; ++x) {
            const auto& p = rgba[static_cast<size_t>(y * width + x)];
            raw.insert(raw.end(), p.begin(), p.end());
        }
    }
    Bytes z = {0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t len = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        put16(z, static_cast<uint32_t>(len));
        put16(z, static_cast<uint32_t>(~len & 0xffff));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, (b << 16) | a);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    put32be(ihdr, static_cast<uint32_t>(width));
    put32be(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});   // 8 bits, RGBA, deflate, no filter set, no interlace
    pngChunk(out, "IHDR", ihdr);
    pngChunk(out, "IDAT", z);
    pngChunk(out, "IEND", {});
    return out;
}

std::vector<std::array<uint8_t, 4>> iconRgba(const IconImage& img)
{
    std::vector<std::array<uint8_t, 4>> px;
    for (uint8_t ink : img.ink) {
        if (ink == Clear) {
            px.push_back({0, 0, 0, 0});
        } else {
            const Rgb c = vgaPalette[ink];
            px.push_back({static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
        }
    }
    return px;
}

// The large desktop icon: the same face drawn at 48 pixels with soft edges, from 8 by 8
// samples a pixel.
std::vector<std::array<uint8_t, 4>> largeIconRgba(int size, double outlinePx)
{
    constexpr int samples = 8;
    std::vector<std::array<uint8_t, 4>> px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int opaque = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const uint8_t ink = smileyInkAt((x + (sx + 0.5) / samples) / size,
                                                    (y + (sy + 0.5) / samples) / size, outlinePx / size);
                    if (ink == Clear)
                        continue;
                    const Rgb c = vgaPalette[ink];
                    ++opaque;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            if (opaque == 0) {
                px.push_back({0, 0, 0, 0});
                continue;
            }
            auto avg = [&](int sum) { return static_cast<uint8_t>((sum + opaque / 2) / opaque); };
            px.push_back({avg(r), avg(g), avg(b),
                          static_cast<uint8_t>((opaque * 255 + samples * samples / 2) / (samples * samples))});
        }
    return px;
}

// ---- Output ---------------------------------------------------------------------------------

bool writeFile(const QString& path, const Bytes& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "draw_cards: cannot write %s\n", qPrintable(path));
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return f.error() == QFileDevice::NoError;
}

QImage toImage(const Card& c)
{
    QImage img(cardSize, cardSize, QImage::Format_RGB32);
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x) {
            const Rgb p = c.at(x, y);
            img.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    return img;
}

QImage toImage(int size, const std::vector<std::array<uint8_t, 4>>& rgba)
{
    QImage img(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto& p = rgba[static_cast<size_t>(y * size + x)];
            img.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
        }
    return img;
}

struct Artwork {
    std::vector<Card> faces;
    Card back;
    IconImage icon32, icon16;
    std::vector<std::array<uint8_t, 4>> icon48;
};

Artwork drawAll()
{
    Artwork art;
    for (int k = 0; k < faceCount; ++k)
        art.faces.push_back(face(k));
    art.back = back();
    art.icon32 = drawnIcon(32, 2);
    art.icon16 = smallIcon();
    art.icon48 = largeIconRgba(48, 2.4);
    return art;
}

bool writeAssets(const Artwork& art, const QString& dir)
{
    bool ok = true;
    for (int k = 0; k < faceCount; ++k)
        ok &= writeFile(QStringLiteral("%1/cards/face_%2.bmp").arg(dir).arg(k, 2, 10, QLatin1Char('0')),
                        bmpFile(art.faces[static_cast<size_t>(k)]));
    ok &= writeFile(dir + QStringLiteral("/cards/back.bmp"), bmpFile(art.back));
    ok &= writeFile(dir + QStringLiteral("/icons/zarvelle.ico"), icoFile({art.icon32, art.icon16}));
    const QString theme = dir + QStringLiteral("/icons/hicolor/%1x%1/apps/") + QLatin1String(appId)
        + QStringLiteral(".png");
    ok &= writeFile(theme.arg(16), pngFile(16, 16, iconRgba(art.icon16)));
    ok &= writeFile(theme.arg(32), pngFile(32, 32, iconRgba(art.icon32)));
    ok &= writeFile(theme.arg(48), pngFile(48, 48, art.icon48));
    return ok;
}

// Every picture at its own size and four times larger, with its face number, in a card box's
// black border as the game shows it; the icons at the end.
bool writeContactSheet(const Artwork& art, const QString& path)
{
    constexpr int zoom = 4, columns = 6, pad = 14;
    constexpr int big = (cardSize + 2) * zoom;
    constexpr int cellW = big + pad + cardSize + 2 + 70, cellH = big + pad;
    const int rows = (faceCount + 1 + columns - 1) / columns + 1;
    QImage sheet(columns * cellW + pad, rows * cellH + pad, QImage::Format_RGB32);
    sheet.fill(QColor(96, 96, 96));
    QPainter p(&sheet);
    QFont font(QStringLiteral("Lato"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);

    auto boxed = [](const QImage& picture) {
        QImage framed(cardSize + 2, cardSize + 2, QImage::Format_RGB32);
        framed.fill(Qt::black);
        QPainter fp(&framed);
        fp.drawImage(1, 1, picture);
        return framed;
    };
    for (int i = 0; i <= faceCount; ++i) {
        const bool isBack = i == faceCount;
        const QImage framed = boxed(toImage(isBack ? art.back : art.faces[static_cast<size_t>(i)]));
        const int x = pad + (i % columns) * cellW, y = pad + (i / columns) * cellH;
        p.drawImage(x, y, framed.scaled(big, big, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        p.drawImage(x + big + pad, y, framed);
        p.drawText(QRect(x + big + pad, y + cardSize + 8, 90, 60), Qt::AlignLeft | Qt::AlignTop,
                   isBack ? QStringLiteral("back") : QStringLiteral("face %1\n%2, %3").arg(i).arg(2 * i).arg(2 * i + 1));
    }
    const int iy = pad + ((faceCount + columns) / columns) * cellH;
    int ix = pad;
    const std::array<QImage, 3> icons = {toImage(16, iconRgba(art.icon16)), toImage(32, iconRgba(art.icon32)),
                                         toImage(48, art.icon48)};
    for (const QImage& icon : icons) {
        QImage onGrey(icon.size(), QImage::Format_RGB32);
        onGrey.fill(QColor(96, 96, 96));
        QPainter ip(&onGrey);
        ip.drawImage(0, 0, icon);
        ip.end();
        const int scale = 192 / icon.width();
        p.drawImage(ix, iy, onGrey.scaled(icon.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        p.drawImage(ix + 192 + pad, iy, onGrey);
        ix += 192 + pad + 48 + 3 * pad;
    }
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!sheet.save(path, "PNG")) {
        std::fprintf(stderr, "draw_cards: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: draw_cards [--output-dir DIR] [--contact-sheet FILE.png]\n"
                 "  --output-dir DIR         write cards/, icons/zarvelle.ico and icons/hicolor/ into DIR\n"
                 "  --contact-sheet FILE     write every picture at 1x and 4x into one PNG\n");
}

} // namespace

int main(int argc, char** argv)
{
    QString outputDir, sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--output-dir" && i + 1 < argc) {
            outputDir = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--contact-sheet" && i + 1 < argc) {
            sheetPath = QString::fromLocal8Bit(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }
    if (outputDir.isEmpty() && sheetPath.isEmpty()) {
        usage();
        return 2;
    }

    const Artwork art = drawAll();
    bool ok = true;
    if (!outputDir.isEmpty())
        ok &= writeAssets(art, outputDir);
    if (!sheetPath.isEmpty()) {
        // Only the sheet's labels need fonts, hence an application, which needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        ok &= writeContactSheet(art, sheetPath);
    }
    return ok ? 0 : 1;
}
