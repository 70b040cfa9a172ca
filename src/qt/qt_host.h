// The Qt host: builds the real window from the window table, mirrors every change of the form's controls onto it,
// and turns mouse clicks, Alt+letter keys and QTimer ticks into the form's events, one at a time.
#pragma once

#include "game_form.h"
#include "toolkit/controls.h"
#include "toolkit/tick_catch_up.h"

#include <QElapsedTimer>
#include <QObject>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

class QLabel;
class QTimer;

namespace zarvelle::qt {

class ButtonWidget;
class CardTable;

// The top-level window: black, resizable, with nothing in it that moves or scales when it is resized.
class GameWindow final : public QWidget {
public:
    explicit GameWindow(std::function<void(char)> onAccelerator);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(char)> m_onAccelerator;
};

class QtHost final : public QObject, public toolkit::ControlObserver, public toolkit::TimerObserver {
public:
    explicit QtHost(FrmZV& form);
    ~QtHost() override;

    // Ticks of this timer are delivered in one batch right before the next other event instead of on time, and
    // once a second when there is none, so that a fast timer whose ticks show nothing costs next to no wake-ups
    // while the game sits idle.
    void catchUpTicksOf(toolkit::Timer& timer);

    // Raises the form's Load and then shows the window, centred on the screen.
    void start();

    GameWindow* window() const { return m_window.get(); }
    CardTable* cardTable() const { return m_cards; }
    QLabel* label(std::string_view name) const;
    ButtonWidget* button(std::string_view name) const;

    // Runs one event of the form: first the ticks that catch-up owes, then the event itself.
    void deliver(const std::function<void()>& event);

    void controlChanged(const toolkit::Control& control, const toolkit::Rect& before, bool wasVisible) override;
    void timerSwitched(toolkit::Timer& timer) override;

private:
    void buildWidgets();
    int64_t elapsedMs() const { return m_clock.elapsed(); }

    FrmZV& m_form;
    std::unique_ptr<GameWindow> m_window;
    CardTable* m_cards = nullptr;
    std::map<const toolkit::Control*, QLabel*> m_labels;
    std::map<const toolkit::Control*, ButtonWidget*> m_buttons;
    std::map<const toolkit::Timer*, QTimer*> m_timers;
    QElapsedTimer m_clock;
    std::optional<toolkit::TickCatchUp> m_catchUp;
    QTimer* m_catchUpTimer = nullptr;  // on while the caught-up timer is on
};

} // namespace zarvelle::qt
