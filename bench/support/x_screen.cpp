// Reading the screen with XGetImage and moving and pressing the pointer with XTest.
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace zarvelle::bench {

Box pixelBox(const toolkit::Rect& twips)
{
    const toolkit::Rect px = toolkit::twipsToPixels(twips);
    return {px.left, px.top, px.width, px.height};
}

// The start is fixed by whichever call comes first, so that call returns roughly 0 and later
// values share its zero point.
double nowMs()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void sleepMs(double ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// Each step mixes in one whole pixel, and the multiply makes the result depend on order: the same
// colours in other places normally hash differently. An empty grab returns the starting value.
uint64_t Grab::hash() const
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

bool Grab::allBlack() const
{
    return all(0);
}

bool Grab::all(uint32_t rgb) const
{
    for (uint32_t p : pixels)
        if (p != rgb)
            return false;
    // An empty grab, which is what a failed read gives, must not pass for a uniformly coloured
    // one.
    return !pixels.empty();
}

bool Grab::any(uint32_t rgb) const
{
    for (uint32_t p : pixels)
        if (p == rgb)
            return true;
    return false;
}

XScreen::XScreen(const std::string& display)
{
    m_dpy = XOpenDisplay(display.c_str());
    if (!m_dpy)
        throw std::runtime_error("cannot open display " + display);
    m_width = DisplayWidth(m_dpy, DefaultScreen(m_dpy));
    m_height = DisplayHeight(m_dpy, DefaultScreen(m_dpy));
}

XScreen::~XScreen()
{
    if (m_dpy)
        XCloseDisplay(m_dpy);
}

// Looks only at direct children of the root, so a.x and a.y are already screen coordinates, as
// setOrigin() takes them. XQueryTree lists the children bottom to top, so of several matches the
// lowest one wins.
std::optional<std::pair<int, int>> XScreen::findWindow(int width, int height) const
{
    Window root = DefaultRootWindow(m_dpy), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<std::pair<int, int>> found;
    if (!XQueryTree(m_dpy, root, &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_dpy, children[i], &a) && a.map_state == IsViewable && a.width == width &&
            a.height == height)
            found = std::make_pair(a.x, a.y);
    }
    if (children)
        XFree(children);
    return found;
}

// The box is shifted by the origin: with origin (100, 50), a box at (10, 20) is read from (110,
// 70). It must lie wholly on the screen, or XGetImage raises BadMatch.
Grab XScreen::grab(const Box& box) const
{
    Grab g;
    XImage* image = XGetImage(m_dpy, DefaultRootWindow(m_dpy), m_originX + box.x, m_originY + box.y,
                              static_cast<unsigned>(box.w), static_cast<unsigned>(box.h), AllPlanes, ZPixmap);
    // Stamped after the round trip and before the copying, so the conversion time doesn't count; a
    // failed read carries a time too.
    g.timeMs = nowMs();
    if (!image)
        return g;
    g.pixels.resize(static_cast<size_t>(box.w) * static_cast<size_t>(box.h));
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < box.h; ++y) {
        // Rows are stepped by bytes_per_line, since they may be padded. The mask drops the unused
        // top byte, which would upset comparisons with 0xRRGGBB.
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < box.w; ++x)
            g.pixels[static_cast<size_t>(y * box.w + x)] =
                static_cast<uint32_t>(direct ? row[x] : XGetPixel(image, x, y)) & 0xFFFFFFu;
    }
    XDestroyImage(image);
    return g;
}

void XScreen::click(int x, int y) const
{
    press(x, y);
    release();
}

void XScreen::press(int x, int y) const
{
    // The motion is queued before the button, so the press lands at the new point.
    XTestFakeMotionEvent(m_dpy, -1, m_originX + x, m_originY + y, CurrentTime);
    XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
    XFlush(m_dpy);
}

void XScreen::release() const
{
    XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
    XFlush(m_dpy);
}

void XScreen::moveTo(int x, int y) const
{
    XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime);
    // Waits until the server has processed the move, where XFlush would only send it.
    XSync(m_dpy, False);
}

} // namespace zarvelle::bench
