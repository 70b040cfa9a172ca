// The Qt host's widgets, timers and event delivery.
#include "qt/qt_host.h"

#include "qt/button_widget.h"
#include "qt/card_pixmaps.h"
#include "qt/card_table.h"
#include "qt/label_setup.h"
#include "qt/pixel_geometry.h"
#include "qt/window_placement.h"
#include "toolkit/hit_test.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace zarvelle::qt {

namespace {

// The view need not end in a null character, so its length is passed along.
QString qstr(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

GameWindow::GameWindow(std::function<void(char)> onAccelerator) : m_onAccelerator(std::move(onAccelerator)) {}

void GameWindow::keyPressEvent(QKeyEvent* event)
{
    // Qt's letter codes run in order and ignore case, so the offset from Key_A yields the capital:
    // Alt+C is 2 past it, 'A' + 2 = 'C'. Shift held along with Alt makes no difference. A repeat
    // is accepted too, though it presses nothing.
    const int key = event->key();
    if ((event->modifiers() & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        event->accept();
        // A held key presses its button once, not once per repeat.
        if (!event->isAutoRepeat())
            m_onAccelerator(static_cast<char>('A' + (key - Qt::Key_A)));
        return;
    }
    QWidget::keyPressEvent(event);
}

QtHost::QtHost(FrmZV& form) : m_form(form)
{
    // elapsedMs() reads this clock, which gives no meaningful time until it is started.
    m_clock.start();
    m_window = std::make_unique<GameWindow>([this](char letter) {
        deliver([this, letter] { toolkit::pressAccelerator(m_form.stacking(), letter); });
    });
    buildWidgets();

    // Observed only once the widgets exist: controlChanged() looks them up with at(), which throws
    // for a label or button not yet entered.
    for (toolkit::Control* control : form.stacking())
        control->setObserver(this);
    for (toolkit::Timer* timer : form.timers()) {
        auto* qtimer = new QTimer(this);
        qtimer->setTimerType(Qt::PreciseTimer);
        qtimer->setInterval(timer->interval());
        connect(qtimer, &QTimer::timeout, this, [this, timer] { deliver([timer] { timer->tick(); }); });
        m_timers[timer] = qtimer;
        timer->setObserver(this);
        // A timer that is already on reports no switch, so its QTimer has to be started here.
        if (timer->enabled())
            qtimer->start();
    }
}

// The form must outlive the host: its controls and timers are told here to forget an observer that
// is about to go.
QtHost::~QtHost()
{
    for (toolkit::Control* control : m_form.stacking())
        control->setObserver(nullptr);
    for (toolkit::Timer* timer : m_form.timers())
        timer->setObserver(nullptr);
}

// Each widget is a child of the window, which deletes it; the maps and m_cards only point to them.
void QtHost::buildWidgets()
{
    const toolkit::WindowRow& row = windowRow();
    GameWindow* w = m_window.get();
    w->setWindowTitle(qstr(row.caption));
    w->setWindowIcon(windowIcon());
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colourOf(row.back, palette));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    const QSize client(toolkit::twipsToPixels(row.clientWidth), toolkit::twipsToPixels(row.clientHeight));
    w->resize(client);

    // Bottommost first, so that each widget lies above those made before it.
    const auto stacking = m_form.stacking();
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        toolkit::Control* control = *it;
        switch (control->kind()) {
        case toolkit::ControlKind::Label:
            m_labels[control] = makeLabel(control->row(), w);
            break;
        case toolkit::ControlKind::PictureBox:
            // One widget stands for all the picture boxes, made when the bottommost of them is
            // reached. Labels and buttons stacked below that box lie under the whole card table,
            // and the rest lie above every card.
            if (!m_cards) {
                m_cards = new CardTable(
                    stacking, [this](std::function<void()> event) { deliver(event); }, w);
                m_cards->setGeometry(0, 0, client.width(), client.height());
            }
            break;
        case toolkit::ControlKind::Button: {
            const toolkit::ControlRow& r = control->row();
            auto* button = new ButtonWidget(qstr(r.caption), colourOf(r.back, w->palette()), w);
            button->setObjectName(qstr(r.name));
            button->setGeometry(pixelRect(control->rect()));
            button->setVisible(control->visible());
            connect(button, &QAbstractButton::clicked, this, [this, control] { deliver([control] { control->click(); }); });
            m_buttons[control] = button;
            break;
        }
        case toolkit::ControlKind::Timer:
            break;
        }
    }
}

// From here on the timer's own QTimer stays stopped, since timerSwitched() turns to m_catchUp
// instead. The timer must be one of the form's, or at() throws.
void QtHost::catchUpTicksOf(toolkit::Timer& timer)
{
    m_timers.at(&timer)->stop();
    m_catchUp.emplace(timer, elapsedMs());
    m_catchUpTimer = new QTimer(this);
    m_catchUpTimer->setInterval(toolkit::TickCatchUp::longestOwedMs);
    connect(m_catchUpTimer, &QTimer::timeout, this, [this] { m_catchUp->catchUp(elapsedMs()); });
    if (timer.enabled())
        m_catchUpTimer->start();
}

// Load runs while the window is still hidden, so its changes are on the widgets before anything is
// seen. Placing comes before show() because placeCentred() expects a window not yet shown.
void QtHost::start()
{
    deliver([this] { m_form.Load(); });
    placeCentred(*m_window);
    m_window->show();
}

// Searches by the control's name and returns null when no label bears it.
QLabel* QtHost::label(std::string_view name) const
{
    for (const auto& [control, label] : m_labels)
        if (control->name() == name)
            return label;
    return nullptr;
}

ButtonWidget* QtHost::button(std::string_view name) const
{
    for (const auto& [control, button] : m_buttons)
        if (control->name() == name)
            return button;
    return nullptr;
}

// Owed ticks run first, so the event finds the form as it would be had they come on time. Until
// catchUpTicksOf() is called nothing is owed and the event runs directly.
void QtHost::deliver(const std::function<void()>& event)
{
    if (m_catchUp)
        m_catchUp->catchUp(elapsedMs());
    event();
}

// Labels and buttons take over the control's present state whole, whichever part changed. Only the
// card table needs the old rectangle and visibility, as it must repaint the place a box has left.
void QtHost::controlChanged(const toolkit::Control& control, const toolkit::Rect& before, bool wasVisible)
{
    switch (control.kind()) {
    case toolkit::ControlKind::PictureBox:
        m_cards->boxChanged(control, before, wasVisible);
        break;
    case toolkit::ControlKind::Label: {
        QLabel* label = m_labels.at(&control);
        label->setText(QString::fromStdString(static_cast<const toolkit::Label&>(control).caption()));
        label->setGeometry(pixelRect(control.rect()));
        label->setVisible(control.visible());
        break;
    }
    case toolkit::ControlKind::Button: {
        ButtonWidget* button = m_buttons.at(&control);
        button->setCaption(QString::fromStdString(static_cast<const toolkit::Button&>(control).caption()));
        button->setGeometry(pixelRect(control.rect()));
        button->setEnabled(control.enabled());
        button->setVisible(control.visible());
        break;
    }
    case toolkit::ControlKind::Timer:
        break;
    }
}

void QtHost::timerSwitched(toolkit::Timer& timer)
{
    // Tested before the lookup below, which would start the timer's own QTimer again and deliver
    // ticks on time besides the batched ones. The switch is passed on with its time, as ticks are
    // owed only for the time the timer is on.
    if (m_catchUp && &m_catchUp->timer() == &timer) {
        m_catchUp->switched(elapsedMs());
        if (timer.enabled())
            m_catchUpTimer->start();
        else
            m_catchUpTimer->stop();
        return;
    }
    QTimer* qtimer = m_timers.at(&timer);
    // Only called on a real change, so start() never restarts a running timer's interval.
    if (timer.enabled())
        qtimer->start();
    else
        qtimer->stop();
}

} // namespace zarvelle::qt
