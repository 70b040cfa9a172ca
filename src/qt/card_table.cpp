// Card boxes: a flat black border around the picture, drawn alike whether the box is enabled or not.
#include "qt/card_table.h"

#include "qt/card_pixmaps.h"
#include "qt/pixel_geometry.h"
#include "toolkit/hit_test.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace zarvelle::qt {

CardTable::CardTable(std::span<toolkit::Control* const> stacking,
                     std::function<void(std::function<void()>)> deliver, QWidget* parent)
    : QWidget(parent), m_stacking(stacking), m_deliver(std::move(deliver))
{
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if ((*it)->kind() == toolkit::ControlKind::PictureBox)
            m_bottomUp.push_back(static_cast<const toolkit::PictureBox*>(*it));
    }
    // Only the boxes are painted; the window's black and the labels beneath show through elsewhere.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void CardTable::boxChanged(const toolkit::Control& box, const toolkit::Rect& before, bool wasVisible)
{
    if (wasVisible)
        update(pixelRect(before));
    if (box.visible())
        update(pixelRect(box.rect()));
}

void CardTable::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QColor empty = palette().color(QPalette::Base);
    for (const toolkit::PictureBox* box : m_bottomUp) {
        if (!box->visible())
            continue;
        const QRect outer = pixelRect(box->rect());
        if (!outer.intersects(dirty))
            continue;
        const QRect inner = outer.adjusted(1, 1, -1, -1);
        painter.fillRect(outer, Qt::black);
        const QPixmap& picture = pixmapFor(box->picture());
        if (picture.isNull())
            painter.fillRect(inner, empty);
        else
            painter.drawPixmap(inner.topLeft(), picture);  // unscaled, from the top-left of the inside
    }
}

void CardTable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_pressed = toolkit::controlAtPixel(m_stacking, p.x(), p.y());
    if (m_pressed)
        m_pressedRect = pixelRect(m_pressed->rect());
}

// A click is a press and a release within the box that was pressed, as with any button, judged by where the box
// stood at the press: the shaking moves a card 16 px every 50 ms, so a click held as long as a person holds one
// would otherwise miss the card it was aimed at. The box pressed takes it even when it has moved on meanwhile,
// or another box has moved in above.
void CardTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    toolkit::Control* pressed = m_pressed;
    m_pressed = nullptr;
    if (!pressed || !pressed->visible() || !m_pressedRect.contains(event->position().toPoint()))
        return;
    m_deliver([pressed] { pressed->click(); });
}

} // namespace zarvelle::qt
