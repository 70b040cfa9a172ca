// The toolkit's controls: only state changes, each passed on to the host's peer.
#include "toolkit/controls.h"

#include <cctype>

namespace toolkit {

// Each setter ignores an unchanged value, otherwise stores the new one and then notifies the
// observer, if there is one. Events run the other way: click and tick call the form's handler and
// return whether it ran. A control keeps a pointer to its row, which must outlive it.
Control::Control(const ControlRow& row)
    : m_row(&row), m_rect(row.rect), m_visible(row.visible), m_enabled(row.enabled)
{
}

void Control::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    const Rect before = m_rect;
    m_visible = visible;
    // The early return leaves only a real change, so the old visibility is the opposite of the
    // new.
    notify(before, !visible);
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    notify(m_rect, m_visible);
}

void Control::moveTo(int left, int top)
{
    if (left == m_rect.left && top == m_rect.top)
        return;
    // Copied before the move so that the host can also repaint the area the control leaves.
    const Rect before = m_rect;
    m_rect.left = left;
    m_rect.top = top;
    notify(before, m_visible);
}

void Control::notify(const Rect& before, bool wasVisible)
{
    if (m_observer)
        m_observer->controlChanged(*this, before, wasVisible);
}

PictureBox::PictureBox(const ControlRow& row) : Control(row), m_picture(row.picture) {}

void PictureBox::setPicture(Picture picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    notify(rect(), visible());
}

bool PictureBox::click()
{
    if (!takesClicks() || !m_onClick)
        return false;
    m_onClick(index());
    return true;
}

Label::Label(const ControlRow& row) : Control(row), m_caption(row.caption) {}

void Label::setCaption(std::string caption)
{
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    notify(rect(), visible());
}

Button::Button(const ControlRow& row) : Control(row), m_caption(row.caption) {}

char Button::accelerator() const
{
    const CaptionText split = splitAccelerator(m_caption);
    if (split.underlined < 0)
        return 0;
    // The cast matters: toupper is undefined for a negative char.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(split.text[static_cast<size_t>(split.underlined)])));
}

bool Button::click()
{
    if (!takesClicks() || !m_onClick)
        return false;
    m_onClick();
    return true;
}

Timer::Timer(const ControlRow& row) : m_row(&row), m_enabled(row.enabled) {}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Notified after the flag is stored, because the host reads enabled() to choose between start
    // and stop.
    if (m_observer)
        m_observer->timerSwitched(*this);
}

bool Timer::tick()
{
    // A tick that arrives while the timer is disabled is dropped.
    if (!m_enabled || !m_onTimer)
        return false;
    m_onTimer();
    return true;
}

CaptionText splitAccelerator(std::string_view caption)
{
    CaptionText out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // "&New" gives "New" with index 0, and "A && B" gives "A & B" with none. Only the first
        // mark counts, and a final lone ampersand stays as text.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && out.underlined < 0)
                out.underlined = static_cast<int>(out.text.size());
        }
        out.text += caption[i];
    }
    return out;
}

std::string numberText(int value)
{
    // The leading space stands in the sign's place: 7 gives " 7", -7 gives "-7".
    return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

} // namespace toolkit
