// The game window's layout as data: the window itself and its 361 controls, topmost first.
#pragma once

#include "toolkit/control_row.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zarvelle {

inline constexpr int16_t cardCount = 112;          // elements in each card control array
inline constexpr int16_t gridColumns = 14;
inline constexpr int controlCount = 3 * cardCount + 4 + 13 + 8;

// Grid and pile geometry, in twips.
inline constexpr int16_t cardSize = 855;
inline constexpr int16_t slotPitch = 960;
inline constexpr int16_t gridLeft = 120;
inline constexpr int16_t gridTop = 1320;
inline constexpr int16_t pileLeft = 6360;
inline constexpr int16_t pileTop = 4860;

constexpr int16_t slotLeft(int16_t slot) { return static_cast<int16_t>(gridLeft + slotPitch * (slot % gridColumns)); }
constexpr int16_t slotTop(int16_t slot) { return static_cast<int16_t>(gridTop + slotPitch * (slot / gridColumns)); }

const toolkit::WindowRow& windowRow();

// Every control in stacking order, topmost first: the drawn ones, then the timers.
std::span<const toolkit::ControlRow> windowTable();

// The row of a named control (index: element of a control array, or -1). Throws when there is none.
const toolkit::ControlRow& controlRow(std::string_view name, int16_t index = -1);

} // namespace zarvelle
