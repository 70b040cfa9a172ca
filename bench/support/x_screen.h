// One Xlib connection to a private X server: reads rectangles of the game window back and clicks with XTest.
#pragma once

#include "toolkit/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace zarvelle::bench {

// A rectangle in pixels of the game window's client area.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
Box pixelBox(const toolkit::Rect& twips);

struct Grab {
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
    double timeMs = 0;             // when the read came back
    uint64_t hash() const;
    bool allBlack() const;
    bool all(uint32_t rgb) const;
    bool any(uint32_t rgb) const;
};

class XScreen {
public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Where the client area's top-left corner stands on the screen.
    void setOrigin(int x, int y) { m_originX = x; m_originY = y; }
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }
    // The screen position of the shown top-level window of this size, if there is one.
    std::optional<std::pair<int, int>> findWindow(int width, int height) const;

    Grab grab(const Box& box) const;
    void click(int x, int y) const;     // left button, at a point of the client area
    void press(int x, int y) const;     // the left button down there, until release()
    void release() const;
    void moveTo(int x, int y) const;    // screen coordinates

private:
    Display* m_dpy = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
};

// Milliseconds on the monotonic clock since the first call.
double nowMs();
void sleepMs(double ms);

} // namespace zarvelle::bench
