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
}

// A click is a press and a release over the same control, as with any button: the control pressed takes it
// if the pointer is still over it, even when a box above has moved in meanwhile (the shaking moves cards).
void CardTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    toolkit::Control* pressed = m_pressed;
    m_pressed = nullptr;
    const QPoint p = event->position().toPoint();
    if (!pressed || !pressed->visible() || !pixelRect(pressed->rect()).contains(p))
        return;
    m_deliver([pressed] { pressed->click(); });
}

} // namespace zarvelle::qt
