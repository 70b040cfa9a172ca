// Which control a point or an accelerator key reaches: the one rule both hosts share.
#pragma once

#include "toolkit/controls.h"

#include <span>

namespace toolkit {

// stacking: every drawn control, topmost first.
// The topmost shown control whose pixel rectangle holds (x, y), enabled or not; nullptr for the background.
Control* controlAtPixel(std::span<Control* const> stacking, int x, int y);

// A click at a pixel: reaches the topmost shown control there, which ignores it when disabled.
bool clickAtPixel(std::span<Control* const> stacking, int x, int y);

// The topmost shown button whose accelerator is letter (any case); nullptr when none.
Button* buttonForAccelerator(std::span<Control* const> stacking, char letter);

// Alt+letter: presses that button at once, if there is one.
bool pressAccelerator(std::span<Control* const> stacking, char letter);

} // namespace toolkit
