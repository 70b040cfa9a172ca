// The window table's data. Positions and sizes are twips; colours are RGB unless a system colour.
#include "window_table.h"

#include <stdexcept>
#include <string>

namespace zarvelle {
namespace {

using toolkit::Alignment;
using toolkit::Colour;
using toolkit::ControlKind;
using toolkit::ControlRow;
using toolkit::Font;
using toolkit::Picture;
using toolkit::SystemColour;

constexpr Colour black = Colour::rgb(0, 0, 0);
constexpr Colour yellow = Colour::rgb(255, 255, 0);
constexpr Colour green = Colour::rgb(0, 255, 0);
constexpr Colour cyan = Colour::rgb(0, 255, 255);
constexpr Colour magenta = Colour::rgb(255, 0, 255);
constexpr Colour orange = Colour::rgb(255, 128, 0);
constexpr Colour red = Colour::rgb(255, 0, 0);

constexpr std::string_view labelFace = "Arial Black";
constexpr int heavy = 900;

// Sizes are twips at 15 to the pixel, so the client area is 905 by 641 pixels.
constexpr toolkit::WindowRow theWindow{
    .caption = "Zarvelle",
    .clientWidth = 13575,
    .clientHeight = 9615,
    .back = black,
    .foreColour = Colour::rgb(192, 192, 192),
    .fillColour = Colour::rgb(64, 64, 64),
    .centred = true,
    .startState = toolkit::WindowState::Normal,
    .icon = "zarvelle",
};

// Builds one element of a card array: a square of 855 twips, or 57 pixels, that starts hidden but
// enabled, so showing it is enough to make it take clicks.
constexpr ControlRow cardBox(std::string_view name, int16_t index, int left, int top, Picture picture)
{
    return {.kind = ControlKind::PictureBox,
            .name = name,
            .index = index,
            .rect = {left, top, cardSize, cardSize},
            .caption = {},
            .back = Colour::of(SystemColour::WindowBackground),
            .text = Colour::of(SystemColour::WindowText),
            .font = {},
            .alignment = Alignment::Left,
            .picture = picture,
            .interval = 0,
            .visible = false,
            .enabled = true};
}

// The index of -1 marks a control outside any array and matches controlRow's default argument, so
// a button is found by name alone. The height is fixed at 375 twips, or 25 pixels.
constexpr ControlRow button(std::string_view name, std::string_view caption, int left, int top, int width,
                            Colour back, bool visible)
{
    return {.kind = ControlKind::Button,
            .name = name,
            .index = -1,
            .rect = {left, top, width, 375},
            .caption = caption,
            .back = back,
            .text = Colour::of(SystemColour::ButtonText),
            .font = {},
            .alignment = Alignment::Centre,
            .picture = {},
            .interval = 0,
            .visible = visible,
            .enabled = true};
}

// The font size is in hundredths of a point, so 1425 means 14.25 points and 3600 means 36.
constexpr ControlRow label(std::string_view name, std::string_view caption, int left, int top, int width, int height,
                           Colour text, int hundredthsOfPoint, bool italic, Alignment alignment, bool visible)
{
    return {.kind = ControlKind::Label,
            .name = name,
            .index = -1,
            .rect = {left, top, width, height},
            .caption = caption,
            .back = black,
            .text = text,
            .font = {labelFace, hundredthsOfPoint, heavy, italic},
            .alignment = alignment,
            .picture = {},
            .interval = 0,
            .visible = visible,
            .enabled = true};
}

// A timer has nothing to draw, so its rectangle stays empty and visible stays false; enabled
// carries whether it runs from the start.
constexpr ControlRow timer(std::string_view name, int interval, bool on)
{
    return {.kind = ControlKind::Timer,
            .name = name,
            .index = -1,
            .rect = {},
            .caption = {},
            .back = {},
            .text = {},
            .font = {},
            .alignment = Alignment::Left,
            .picture = {},
            .interval = interval,
            .visible = false,
            .enabled = on};
}

// Runs during compilation. The order of the statements is the stacking order, topmost first, so
// moving a row changes what covers what and which control a click reaches.
constexpr auto makeTable()
{
    std::array<ControlRow, controlCount> rows{};
    size_t n = 0;
    constexpr auto centre = Alignment::Centre;
    constexpr auto left = Alignment::Left;

    // Comes first because it overlaps the grid: it spans tops 5760 to 6135, while the fifth row of
    // slots spans 5160 to 6015.
    rows[n++] = button("Cmdstop", "&Stop shaking", 4920, 5760, 3735, green, false);
    // Counting down puts higher elements nearer the top. Element 111 lands in column 13 of row 7,
    // at left 12600 and top 8040. The index must be signed for the loop to end below 0.
    for (int16_t i = cardCount - 1; i >= 0; --i)
        rows[n++] = cardBox("Piccardkuva", i, slotLeft(i), slotTop(i), Picture());
    // The backs share one spot except element 111, which sits 120 twips, or 8 pixels, lower.
    for (int16_t i = cardCount - 1; i >= 0; --i)
        rows[n++] = cardBox("Piccardtausta", i, 8760, i == cardCount - 1 ? 8880 : 8760, Picture::back());
    // Cmdquit lies within the rectangle of Cmdstart and above it in the stacking order, but only
    // Cmdstart is visible at first.
    rows[n++] = button("Cmdnew", "&New game", 3000, 9120, 1815, cyan, false);
    rows[n++] = button("Cmdquit", "&Quit", 5880, 9120, 1815, magenta, false);
    rows[n++] = button("Cmdstart", "&Start", 4920, 9120, 3735, green, true);
    // Halving the index gives each face to two neighbouring elements: 0 and 1 get face 0, 110 and
    // 111 get face 55.
    for (int16_t i = cardCount - 1; i >= 0; --i)
        rows[n++] = cardBox("Piccard", i, 7800, 8760, Picture::face(static_cast<int16_t>(i / 2)));

    rows[n++] = label("Lblotsikko", "ZARVELLE", 1920, -120, 9735, 975, yellow, 3600, true, centre, true);
    rows[n++] = label("Lblcopy", "\u00a9 2026", 120, 9000, 2175, 495, green, 1425, true, left, true);
    rows[n++] = label("Lblwritten", "Zarvelle team", 9600, 9000, 3855, 495, green, 1425, true, left, true);
    rows[n++] = label("Lbltime1", "Used time", 120, 0, 1575, 375, orange, 1200, false, centre, false);
    rows[n++] = label("Lbltime2", "Min :", 120, 480, 735, 375, orange, 1200, false, centre, false);
    rows[n++] = label("Lbltime3", "Sec :", 960, 480, 735, 375, orange, 1200, false, centre, false);
    // The leading blank matches what numberText gives for 0 and above, so the starting text has
    // the same form as later numbers.
    rows[n++] = label("Lbltime4", " 0", 120, 840, 735, 375, orange, 1200, false, centre, false);
    rows[n++] = label("Lbltime5", " 0", 960, 840, 735, 375, orange, 1200, false, centre, false);
    rows[n++] = label("Lblpairs1", "Pairs correct :", 5280, 840, 1935, 375, cyan, 1200, false, left, false);
    rows[n++] = label("Lblpairs2", " 56", 7200, 840, 615, 375, cyan, 1200, false, centre, false);
    rows[n++] = label("Lblhi1", "Hi-Score", 11880, 0, 1575, 375, red, 1200, false, centre, false);
    rows[n++] = label("Lblhi2", " 0", 12240, 480, 735, 375, red, 1200, false, centre, false);
    rows[n++] = label("Lbltimesup", "Time's up!!!", 2640, 840, 1815, 375, red, 1425, false, left, false);

    rows[n++] = timer("Tmr1", 2, true);
    rows[n++] = timer("Tmr2", 1000, false);
    rows[n++] = timer("Tmr3", 1000, false);
    rows[n++] = timer("Tmr4", 200, false);
    rows[n++] = timer("Tmr5", 20, false);
    rows[n++] = timer("Tmr6", 10, false);
    rows[n++] = timer("Tmr7", 50, false);
    rows[n++] = timer("Tmr8", 100, false);

    // A throw cannot be part of a constant expression, so too few rows stop the build; too many
    // already fail at the array index. The total is 336 cards, 4 buttons, 13 labels and 8 timers,
    // or 361.
    if (n != rows.size())
        throw "window table row count does not match controlCount";
    return rows;
}

// Being a constant at namespace scope, the table lasts as long as the program, so spans and
// references handed out below stay valid.
constexpr auto table = makeTable();

} // namespace

const toolkit::WindowRow& windowRow()
{
    return theWindow;
}

std::span<const toolkit::ControlRow> windowTable()
{
    return table;
}

const toolkit::ControlRow& controlRow(std::string_view name, int16_t index)
{
    // Both name and index must match, since the 112 elements of a card array share one name.
    // Asking for "Piccard" with the default index of -1 therefore ends in the throw.
    for (const ControlRow& row : table) {
        if (row.name == name && row.index == index)
            return row;
    }
    throw std::out_of_range("no control " + std::string(name) + "(" + std::to_string(index) + ") in the window table");
}

} // namespace zarvelle
