// Where the Qt host puts things on the screen: the window table's twips as the pixels of a widget's geometry.
#pragma once

#include "toolkit/geometry.h"

#include <QRect>

namespace zarvelle::qt {

// The pixel rectangle of a control: for a card box, its border and the picture inside.
inline QRect pixelRect(const toolkit::Rect& twips)
{
    const toolkit::Rect px = toolkit::twipsToPixels(twips);
    return {px.left, px.top, px.width, px.height};
}

} // namespace zarvelle::qt
