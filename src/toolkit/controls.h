// The toolkit's controls: plain state with the effects the form relies on, and a peer that mirrors them.
#pragma once

#include "toolkit/control_row.h"

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

class Control;
class Timer;

// Implemented by a host that shows the controls; told of every change after it happens.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    // before: the control's rectangle (twips) and visibility before the change.
    virtual void controlChanged(const Control& control, const Rect& before, bool wasVisible) = 0;
};

// Implemented by a host that runs the timers.
class TimerObserver {
public:
    virtual ~TimerObserver() = default;
    // Called only when the timer really goes from off to on or from on to off.
    virtual void timerSwitched(Timer& timer) = 0;
};

class Control {
public:
    explicit Control(const ControlRow& row);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    Control(Control&&) = default;

    const ControlRow& row() const { return *m_row; }
    ControlKind kind() const { return m_row->kind; }
    std::string_view name() const { return m_row->name; }
    int16_t index() const { return m_row->index; }

    const Rect& rect() const { return m_rect; }
    bool visible() const { return m_visible; }
    bool enabled() const { return m_enabled; }
    void setVisible(bool visible);
    void setEnabled(bool enabled);

    // A hidden or disabled control raises no Click. Returns whether a handler ran.
    virtual bool click() { return false; }

    void setObserver(ControlObserver* observer) { m_observer = observer; }

protected:
    void moveTo(int left, int top);
    void notify(const Rect& before, bool wasVisible);
    bool takesClicks() const { return m_visible && m_enabled; }

private:
    const ControlRow* m_row;
    Rect m_rect;
    bool m_visible;
    bool m_enabled;
    ControlObserver* m_observer = nullptr;
};

class PictureBox final : public Control {
public:
    explicit PictureBox(const ControlRow& row);

    int left() const { return rect().left; }
    int top() const { return rect().top; }
    void setLeft(int left) { moveTo(left, rect().top); }
    void setTop(int top) { moveTo(rect().left, top); }

    Picture picture() const { return m_picture; }
    void setPicture(Picture picture);

    // The handler gets the element index; a box without one ignores clicks.
    void setOnClick(std::function<void(int16_t)> handler) { m_onClick = std::move(handler); }
    bool click() override;

private:
    Picture m_picture;
    std::function<void(int16_t)> m_onClick;
};

class Label final : public Control {
public:
    explicit Label(const ControlRow& row);
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);

private:
    std::string m_caption;
};

class Button final : public Control {
public:
    explicit Button(const ControlRow& row);
    const std::string& caption() const { return m_caption; }
    // The upper-case letter after the caption's ampersand, or 0.
    char accelerator() const;

    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
    bool click() override;

private:
    std::string m_caption;
    std::function<void()> m_onClick;
};

class Timer final {
public:
    explicit Timer(const ControlRow& row);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    Timer(Timer&&) = default;

    std::string_view name() const { return m_row->name; }
    int interval() const { return m_row->interval; }
    bool enabled() const { return m_enabled; }
    // On from off starts the interval; on while on changes nothing; off stops it, also from its own handler.
    void setEnabled(bool enabled);

    void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }
    // Delivered by a host when an interval has run out; ignored while off.
    bool tick();

    void setObserver(TimerObserver* observer) { m_observer = observer; }

private:
    const ControlRow* m_row;
    bool m_enabled;
    std::function<void()> m_onTimer;
    TimerObserver* m_observer = nullptr;
};

// The caption with its accelerator ampersand removed, and the position of the underlined letter (or -1).
struct CaptionText {
    std::string text;
    int underlined = -1;
};
CaptionText splitAccelerator(std::string_view caption);

// Decimal text with a leading blank for 0 and above, a minus sign below: " 0", " 56", "-3".
std::string numberText(int value);

} // namespace toolkit
