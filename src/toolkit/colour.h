// Colours of the window table: plain RGB, or one of the desktop's system colours.
#pragma once

#include <cstdint>

namespace toolkit {

enum class SystemColour : uint8_t { None, WindowBackground, WindowText, ButtonText };

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    SystemColour system = SystemColour::None;

    static constexpr Colour rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, SystemColour::None}; }
    static constexpr Colour of(SystemColour s) { return {0, 0, 0, s}; }
    constexpr bool isSystem() const { return system != SystemColour::None; }
    friend constexpr bool operator==(Colour, Colour) = default;
};

} // namespace toolkit
