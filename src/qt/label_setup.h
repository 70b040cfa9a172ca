// Fonts and colours of the window table, resolved to what this desktop has.
#pragma once

#include "toolkit/control_row.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace zarvelle::qt {

// A system colour comes from palette; an RGB colour is taken as it stands.
QColor colourOf(const toolkit::Colour& colour, const QPalette& palette);

// The table's heavy face at its size in points, converted at 96 dpi so the layout holds on any screen.
// "Arial Black" where it is installed, otherwise Lato Black, a real weight-900 face from Debian's fonts-lato,
// otherwise the heaviest sans-serif face installed, made smaller where the labels' texts would not fit it.
QFont labelFont(const toolkit::Font& font);

// An opaque, fixed-size label laid down as its row says; it takes no mouse events.
QLabel* makeLabel(const toolkit::ControlRow& row, QWidget* parent);

} // namespace zarvelle::qt
