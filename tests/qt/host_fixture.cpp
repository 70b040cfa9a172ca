// The Qt host test fixture: a started game window whose handlers also log each click they receive.
#include "host_fixture.h"

#include "qt/card_table.h"
#include "toolkit/hit_test.h"
#include "window_table.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace zarvelle::qt::testing {

QRect pixelsOf(const toolkit::Rect& twips)
{
    return {px(twips.left), px(twips.top), px(twips.width), px(twips.height)};
}

// A null control reads "nothing", and a negative index marks a control outside an array: index 3
// of Piccardkuva gives "Piccardkuva(3)", index -1 the bare name.
std::string nameOf(const toolkit::Control* control)
{
    if (!control)
        return "nothing";
    std::string name(control->name());
    if (control->index() >= 0)
        name += "(" + std::to_string(control->index()) + ")";
    return name;
}

// The mask drops the alpha byte, so pixels compare by colour alone; callers must mask the other
// side too, as paintedArea does.
QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}

QImage crop(const QImage& image, const QRect& area)
{
    return image.copy(area);
}

// The result is the bounding box of every pixel that differs from the background, so it can
// enclose background pixels; the count tells how many really differ. With no differing pixel the
// box is null and the count 0. `count` may be null.
QRect paintedArea(const QImage& image, QColor background, int* count)
{
    const QRgb plain = background.rgb() & 0xffffff;
    QRect area;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rgbAt(image, x, y) != plain) {
                area |= QRect(x, y, 1, 1);
                ++n;
            }
    if (count)
        *count = n;
    return area;
}

const char* stageName(Stage stage)
{
    switch (stage) {
    case Stage::Title:
        return "Title";
    case Stage::Shaking:
        return "Shaking";
    case Stage::Play:
        return "Play";
    case Stage::TimeOut:
        return "TimeOut";
    }
    return "?";
}

// GoogleTest finds this overload by argument-dependent lookup and prints the stage's name in its
// messages.
void PrintTo(Stage stage, std::ostream* out)
{
    *out << stageName(stage);
}

// Each handler logs its control before it calls the form's own handler, so `clicked` keeps the
// order of arrival even if that handler sets off another click.
QtHostTest::QtHostTest()
{
    // The capture refers to the array element, not to the loop variable, so it stays valid for as
    // long as the form does.
    for (toolkit::PictureBox& back : form.Piccardtausta)
        back.setOnClick([this, &back](int16_t index) {
            clicked.push_back(&back);
            form.Piccardtausta_Click(index);
        });
    for (toolkit::PictureBox& face : form.Piccardkuva)
        face.setOnClick([this, &face](int16_t index) {
            clicked.push_back(&face);
            form.Piccardkuva_Click(index);
        });
    form.Cmdstart.setOnClick([this] {
        clicked.push_back(&form.Cmdstart);
        form.Cmdstart_Click();
    });
    form.Cmdstop.setOnClick([this] {
        clicked.push_back(&form.Cmdstop);
        form.Cmdstop_Click();
    });
    form.Cmdnew.setOnClick([this] {
        clicked.push_back(&form.Cmdnew);
        form.Cmdnew_Click();
    });
    form.Cmdquit.setOnClick([this] {
        clicked.push_back(&form.Cmdquit);
        form.Cmdquit_Click();
    });
    // As the program runs it: Tmr1's ticks are owed, not scheduled.
    host.catchUpTicksOf(form.Tmr1);
    // Started last, so that no event reaches a control before its logging handler is in place.
    host.start();
}

void QtHostTest::run(const std::function<void()>& event)
{
    host.deliver(event);
}

// The timer is ticked directly instead of waiting for its interval, and each tick is an event of
// its own for the host.
void QtHostTest::tick(toolkit::Timer& timer, int times)
{
    for (int i = 0; i < times; ++i)
        run([&timer] { timer.tick(); });
}

void QtHostTest::tickUntilOff(toolkit::Timer& timer)
{
    // A bound well beyond the longest stage (300 clock ticks), so a fault ends the test instead of hanging it.
    for (int i = 0; i < 1000 && timer.enabled(); ++i)
        tick(timer);
    ASSERT_FALSE(timer.enabled()) << timer.name() << " never switched itself off";
}

// The log is emptied afterwards, so a test sees only the clicks it makes itself.
void QtHostTest::pressStart()
{
    run([this] { form.Cmdstart.click(); });
    clicked.clear();
}

void QtHostTest::turnDown(int ticks)
{
    pressStart();
    tick(form.Tmr5, ticks);
}

void QtHostTest::gather(int ticks)
{
    pressStart();
    tickUntilOff(form.Tmr5);
    tick(form.Tmr6, ticks);
}

// Each earlier stage must run until its timer switches itself off before the next timer is ticked.
// With 0 ticks the form stands at the very start of the shaking, which is where deal() presses
// Cmdstop.
void QtHostTest::shake(int ticks)
{
    pressStart();
    tickUntilOff(form.Tmr5);
    tickUntilOff(form.Tmr6);
    tick(form.Tmr7, ticks);
}

void QtHostTest::deal()
{
    shake(0);
    run([this] { form.Cmdstop.click(); });
    clicked.clear();
}

void QtHostTest::runOutOfTime()
{
    deal();
    tickUntilOff(form.Tmr2);
    ASSERT_TRUE(form.Cmdnew.visible());
}

// Every stage but Title is replayed from the press of Cmdstart, so call this once, on a freshly
// started form.
void QtHostTest::reach(Stage stage)
{
    switch (stage) {
    case Stage::Title:
        break;
    case Stage::Shaking:
        shake(3);
        break;
    case Stage::Play:
        deal();
        break;
    case Stage::TimeOut:
        runOutOfTime();
        break;
    }
}

QImage QtHostTest::grab() const
{
    return host.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QtHostTest::Painted QtHostTest::paintedByCards() const
{
    // The cards are drawn once over black and once over white. A pixel that is the same in both
    // was painted opaquely; one left alone is black in the first image and white in the second, so
    // it is not counted.
    CardTable* cards = host.cardTable();
    const auto render = [cards](QColor background) {
        QImage image(cards->size(), QImage::Format_RGB32);
        image.fill(background);
        // Empty render flags leave out the window background and the child widgets, which would
        // otherwise count as painted.
        cards->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QImage overBlack = render(Qt::black);
    const QImage overWhite = render(Qt::white);
    Painted painted;
    for (int y = 0; y < overBlack.height(); ++y)
        for (int x = 0; x < overBlack.width(); ++x)
            if (overBlack.pixel(x, y) == overWhite.pixel(x, y)) {
                painted.bounds |= QRect(x, y, 1, 1);
                ++painted.count;
            }
    return painted;
}

void QtHostTest::hideAllCardBoxes()
{
    for (toolkit::Control* control : form.stacking())
        if (control->kind() == toolkit::ControlKind::PictureBox)
            control->setVisible(false);
}

void QtHostTest::expectEveryLabelTextFits() const
{
    for (const toolkit::ControlRow& row : windowTable()) {
        if (row.kind != toolkit::ControlKind::Label)
            continue;
        const QLabel* label = host.label(row.name);
        const QFontMetrics metrics(label->font());
        // The number labels show at most two digits after their blank: " 56" pairs, " 59" seconds.
        const QStringList texts = row.caption.front() == ' ' ? QStringList{QStringLiteral(" 56"), QStringLiteral(" 59")}
                                                             : QStringList{label->text()};
        for (const QString& text : texts)
            EXPECT_LE(metrics.horizontalAdvance(text), label->contentsRect().width())
                << row.name << ": \"" << text.toStdString() << "\" in " << label->font().family().toStdString();
        EXPECT_LE(metrics.height(), label->contentsRect().height()) << row.name << " cuts off its descenders";
    }
}

// QRect::center() rounds down for an even size: a box 10 pixels wide at x 0 has its centre at x 4.
QPoint QtHostTest::centreOf(const toolkit::Control& control) const
{
    return pixelsOf(control.rect()).center();
}

// The press and release go through the card table's own mouse handling, unlike pressStart(), which
// calls click() on the control. The point is in the card table's coordinates.
void QtHostTest::clickAt(QPoint point, Qt::MouseButton button)
{
    QTest::mousePress(host.cardTable(), button, Qt::NoModifier, point);
    QTest::mouseRelease(host.cardTable(), button, Qt::NoModifier, point);
}

// This asks the toolkit's hit test directly, without sending an event, so nothing is logged and
// the form does not change.
const toolkit::Control* QtHostTest::hitAt(QPoint point) const
{
    return toolkit::controlAtPixel(form.stacking(), point.x(), point.y());
}

} // namespace zarvelle::qt::testing
