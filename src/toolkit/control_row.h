// One row of a window table: everything a control is at creation.
#pragma once

#include "toolkit/colour.h"
#include "toolkit/geometry.h"
#include "toolkit/picture.h"

#include <cstdint>
#include <string_view>

namespace toolkit {

enum class ControlKind : uint8_t { PictureBox, Label, Button, Timer };
enum class Alignment : uint8_t { Left, Centre };

struct Font {
    std::string_view face;        // empty: the toolkit's default font
    int hundredthsOfPoint = 0;    // 14.25 pt is 1425
    int weight = 400;             // 100 to 900
    bool italic = false;
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

struct ControlRow {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    int16_t index = -1;           // element of a control array, or -1
    Rect rect;                    // twips, from the client area's top-left corner
    std::string_view caption;
    Colour back;
    Colour text;
    Font font;
    Alignment alignment = Alignment::Left;
    Picture picture;
    int interval = 0;             // milliseconds; timers only
    bool visible = false;
    bool enabled = true;
};

enum class WindowState : uint8_t { Normal, Minimised, Maximised };

struct WindowRow {
    std::string_view caption;
    int clientWidth = 0;          // twips
    int clientHeight = 0;         // twips
    Colour back;
    Colour foreColour;            // set in the table, drawn with by nothing
    Colour fillColour;            // likewise
    bool centred = true;
    WindowState startState = WindowState::Normal;
    std::string_view icon;        // name of the built-in icon
};

} // namespace toolkit
