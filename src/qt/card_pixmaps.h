// The built-in card pictures and the window icon, loaded once from the compiled-in resources.
#pragma once

#include "toolkit/picture.h"

#include <QIcon>
#include <QPixmap>

namespace zarvelle::qt {

// A null pixmap for a box without a picture.
const QPixmap& pixmapFor(toolkit::Picture picture);

QIcon windowIcon();

} // namespace zarvelle::qt
