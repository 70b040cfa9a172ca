// Where the game's window opens: centred on its screen, the window manager's frame included.
#pragma once

class QWidget;

namespace zarvelle::qt {

// Places the top-level `window`, not yet shown, so that it opens centred on its screen with its frame, mapped
// there at once rather than moved after it is seen. With no window manager the client area is centred.
void placeCentred(QWidget& window);

} // namespace zarvelle::qt
