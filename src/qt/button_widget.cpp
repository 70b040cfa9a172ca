// Painting of the game's push buttons, the same in every widget style.
#include "qt/button_widget.h"

#include "toolkit/controls.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zarvelle::qt {

ButtonWidget::ButtonWidget(const QString& caption, const QColor& back, QWidget* parent)
    : QAbstractButton(parent), m_back(back)
{
    // Mouse only: a focused button would also take Space, a key that presses no button in this game.
    setFocusPolicy(Qt::NoFocus);
    setCaption(caption);
}

void ButtonWidget::setCaption(const QString& caption)
{
    const toolkit::CaptionText split = toolkit::splitAccelerator(caption.toStdString());
    m_text = QString::fromStdString(split.text);
    m_underlined = split.underlined;
    setAccessibleName(m_text);
    update();
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, m_back);

    // A two-pixel bevel, raised at rest and sunk while pressed.
    const bool down = isDown();
    const QColor light = down ? Qt::black : Qt::white;
    const QColor dark = down ? Qt::white : Qt::black;
    const QColor lightInner = down ? m_back.darker(160) : m_back.lighter(140);
    const QColor darkInner = down ? m_back.lighter(140) : m_back.darker(160);
    const int r = face.right();
    const int b = face.bottom();
    painter.setPen(light);
    painter.drawLine(0, 0, r - 1, 0);
    painter.drawLine(0, 0, 0, b - 1);
    painter.setPen(dark);
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
    painter.setPen(lightInner);
    painter.drawLine(1, 1, r - 2, 1);
    painter.drawLine(1, 1, 1, b - 2);
    painter.setPen(darkInner);
    painter.drawLine(1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, 1, r - 1, b - 1);

    // The caption in one run, so its spacing is the font's own, and a line under the accelerator letter alone.
    const QFontMetrics metrics(font());
    const int offset = down ? 1 : 0;
    const int x = (face.width() - metrics.horizontalAdvance(m_text)) / 2 + offset;
    const int baseline = (face.height() + metrics.ascent() - metrics.descent()) / 2 + offset;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(x, baseline, m_text);
    if (m_underlined >= 0) {
        const int from = x + metrics.horizontalAdvance(m_text.left(m_underlined));
        const int width = metrics.horizontalAdvance(m_text.mid(m_underlined, 1));
        const int thickness = std::max(1, metrics.lineWidth());
        painter.fillRect(from, baseline + metrics.underlinePos(), width, thickness, palette().color(QPalette::ButtonText));
    }
}

} // namespace zarvelle::qt
