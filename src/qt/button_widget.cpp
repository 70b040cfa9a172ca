// Painting of the game's push buttons, the same in every widget style.
#include "qt/button_widget.h"

#include "toolkit/controls.h"

#include <QFontMetrics>
#include <QPainter>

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

    // The caption in three runs, so that only the accelerator letter is underlined.
    QFont plain = font();
    QFont underlined = plain;
    underlined.setUnderline(true);
    const QFontMetrics metrics(plain);
    const QString before = m_underlined >= 0 ? m_text.left(m_underlined) : m_text;
    const QString letter = m_underlined >= 0 ? m_text.mid(m_underlined, 1) : QString();
    const QString after = m_underlined >= 0 ? m_text.mid(m_underlined + 1) : QString();
    const int width = metrics.horizontalAdvance(m_text);
    const int offset = down ? 1 : 0;
    int x = (face.width() - width) / 2 + offset;
    const int baseline = (face.height() + metrics.ascent() - metrics.descent()) / 2 + offset;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(plain);
    painter.drawText(x, baseline, before);
    x += metrics.horizontalAdvance(before);
    painter.setFont(underlined);
    painter.drawText(x, baseline, letter);
    x += metrics.horizontalAdvance(letter);
    painter.setFont(plain);
    painter.drawText(x, baseline, after);
}

} // namespace zarvelle::qt
