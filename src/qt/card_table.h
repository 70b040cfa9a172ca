// One widget that paints all 336 card boxes in the window table's stacking order and takes their clicks.
#pragma once

#include "toolkit/controls.h"

#include <QWidget>

#include <functional>
#include <span>
#include <vector>

namespace zarvelle::qt {

class CardTable final : public QWidget {
public:
    // stacking: every drawn control of the form, topmost first. Clicks go to deliver, which runs them.
    CardTable(std::span<toolkit::Control* const> stacking, std::function<void(std::function<void()>)> deliver,
              QWidget* parent);

    // A box moved, showed, hid or changed picture: repaint where it was and where it is.
    void boxChanged(const toolkit::Control& box, const toolkit::Rect& before, bool wasVisible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::span<toolkit::Control* const> m_stacking;
    std::vector<const toolkit::PictureBox*> m_bottomUp;  // card boxes, bottommost first
    std::function<void(std::function<void()>)> m_deliver;
    toolkit::Control* m_pressed = nullptr;
    QRect m_pressedRect;  // where the pressed box stood at the press
};

} // namespace zarvelle::qt
