// The form's timers as the Qt host runs them, in a real event loop and real time.
#include "host_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace zarvelle::qt::testing {
namespace {

using TimerTest = QtHostTest;

// The miss in a turn switches Tmr3 on again while it runs from the first card; its count relies on the ticks
// keeping their rhythm. Here with Tmr2's second: a restart half-way would put the first tick 500 ms late.
TEST_F(TimerTest, switchingOnATimerThatIsOnKeepsItsInterval)
{
    QEventLoop loop;
    QElapsedTimer clock;
    std::optional<qint64> firstTick;
    qint64 switchedAgainAt = -1;
    form.Tmr2.setOnTimer([&] {
        if (!firstTick)
            firstTick = clock.elapsed();
        loop.quit();
    });

    clock.start();
    run([&] { form.Tmr2.setEnabled(true); });
    QTimer::singleShot(500, [&] {
        switchedAgainAt = clock.elapsed();
        run([&] { form.Tmr2.setEnabled(true); });
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(firstTick.has_value()) << "no tick within 3 s";
    ASSERT_GE(switchedAgainAt, 0);
    EXPECT_GE(*firstTick, 950);
    // A restarted interval would end a full second after the second switch, no sooner.
    EXPECT_LT(*firstTick, switchedAgainAt + 1000 - 200) << "switched on again at " << switchedAgainAt;
}

TEST_F(TimerTest, handlerThatSwitchesItsOwnTimerOffGetsNoFurtherTick)
{
    int ticks = 0;
    form.Tmr6.setOnTimer([&] {
        ++ticks;
        form.Tmr6.setEnabled(false);
    });
    run([&] { form.Tmr6.setEnabled(true); });

    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);  // twenty of its 10 ms intervals
    loop.exec();
    EXPECT_EQ(ticks, 1);
}

// The blink's hand-over: each handler switches its own timer off and the other on, so ticks alternate.
TEST_F(TimerTest, timersThatHandOverToEachOtherTickInTurn)
{
    std::string order;
    form.Tmr5.setOnTimer([&] {
        order += '5';
        form.Tmr5.setEnabled(false);
        form.Tmr6.setEnabled(true);
    });
    form.Tmr6.setOnTimer([&] {
        order += '6';
        form.Tmr6.setEnabled(false);
        if (order.size() < 6)
            form.Tmr5.setEnabled(true);
    });
    run([&] { form.Tmr5.setEnabled(true); });

    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(order, "565656");
    EXPECT_FALSE(form.Tmr5.enabled());
    EXPECT_FALSE(form.Tmr6.enabled());
}

TEST_F(TimerTest, aTimerSwitchedOffFromOutsideTicksNoMore)
{
    int ticks = 0;
    int ticksWhenSwitchedOff = -1;
    form.Tmr7.setOnTimer([&] { ++ticks; });
    run([&] { form.Tmr7.setEnabled(true); });
    QEventLoop loop;
    QTimer::singleShot(130, [&] {
        ticksWhenSwitchedOff = ticks;
        run([&] { form.Tmr7.setEnabled(false); });
    });
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(ticksWhenSwitchedOff, 1);
    EXPECT_EQ(ticks, ticksWhenSwitchedOff);
}

// Tmr1's ticks are owed rather than scheduled; with no other event they must still be made within a second, or
// the next click after a long idle would wait for all of them.
TEST_F(TimerTest, owedTicksAreMadeOnceASecondWhenNoOtherEventComes)
{
    QElapsedTimer clock;
    clock.start();
    const uint64_t before = randomSource.drawCount();
    QEventLoop loop;
    QTimer::singleShot(toolkit::TickCatchUp::longestOwedMs + 300, &loop, &QEventLoop::quit);
    loop.exec();
    const auto made = static_cast<qint64>(randomSource.drawCount() - before);
    const qint64 dueBy = clock.elapsed() / form.Tmr1.interval();
    // All but those of the last second, at most.
    EXPECT_GE(made, dueBy - toolkit::TickCatchUp::longestOwedMs / form.Tmr1.interval() - 1)
        << made << " of the " << dueBy << " ticks due were made";
}

} // namespace
} // namespace zarvelle::qt::testing
