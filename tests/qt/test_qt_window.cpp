// The real top-level window on an X server: its size, title, place, resizing, icon and a real mouse click.
#include "host_fixture.h"

#include "qt/button_widget.h"
#include "qt/card_table.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace zarvelle::qt::testing {
namespace {

// Output of one of the X utilities, run on this test's own display.
QString x11Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also makes waitForFinished return false, so it lands here
    // like one that runs past ten seconds. The failures are recorded without ending the test, and
    // the caller still gets whatever was printed, perhaps an empty string. The wait delivers no
    // window events, so callers that need the window's reaction go through waitFor afterwards.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << program.toStdString() << " did not finish";
    else if (process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number after "key:" in xwininfo's report, or -1.
int fieldOf(const QString& report, const QString& key)
{
    // The first match counts and case matters: "Width" finds "Width: 905" but passes over "Border
    // width: 0". The key is escaped so that punctuation such as the hyphen in "upper-left" is
    // taken literally.
    const QRegularExpression pattern(QRegularExpression::escape(key) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Tests the condition before the clock, so one that already holds returns at once. The pauses
// between tests run the event loop, which is what lets clicks, keys and resizes reach the window.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

class WindowTest : public QtHostTest {
protected:
    void SetUp() override
    {
        // Window ids are X ids only on this platform, and the command line tools depend on them. A
        // failed assertion here keeps the test body from running.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window()));
        // Let the first paint reach the server before anything reads it back.
        QTest::qWait(100);
    }

    QString id() const { return QString::number(host.window()->winId()); }
    QString windowInfo() const { return x11Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id()}); }
    QString property(const QString& name) const
    {
        return x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id(), name});
    }
    // What the X server shows of the window, read back from it.
    QImage onScreen() const
    {
        // The fixed format lets two read-backs be compared with == and pixels be read as plain
        // RGB.
        return QGuiApplication::primaryScreen()->grabWindow(host.window()->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    std::map<std::string, QRect> childGeometries() const
    {
        std::map<std::string, QRect> geometries;
        // Class and object name together form the key, so a label and a button of the same name
        // stay apart. The map sorts by key, which makes two snapshots comparable whatever order
        // the children come in.
        for (const QWidget* child : host.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            geometries[child->metaObject()->className() + std::string(":") + child->objectName().toStdString()] =
                child->geometry();
        return geometries;
    }
};

TEST_F(WindowTest, clientAreaIs905By641AndTheTitleIsZarvelle)
{
    const QString info = windowInfo();
    EXPECT_EQ(fieldOf(info, QStringLiteral("Width")), 905) << info.toStdString();
    EXPECT_EQ(fieldOf(info, QStringLiteral("Height")), 641) << info.toStdString();
    EXPECT_EQ(host.window()->windowTitle(), QStringLiteral("Zarvelle"));
    // xprop puts the property's type between its name and the value, so the search starts at the
    // equals sign. The closing quote rules out a longer title.
    EXPECT_TRUE(property(QStringLiteral("_NET_WM_NAME")).contains(QStringLiteral("= \"Zarvelle\"")));
    EXPECT_TRUE(property(QStringLiteral("WM_NAME")).contains(QStringLiteral("= \"Zarvelle\"")));
    EXPECT_EQ(host.window()->windowState(), Qt::WindowNoState);
}

TEST_F(WindowTest, windowIsCentredOnTheScreen)
{
    const QString root = x11Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    const int screenWidth = fieldOf(root, QStringLiteral("Width"));
    const int screenHeight = fieldOf(root, QStringLiteral("Height"));
    ASSERT_EQ(screenWidth, 1280) << "not the screen xvfb-run was asked for";
    ASSERT_EQ(screenHeight, 1024);

    const QString info = windowInfo();
    // Doubling the position avoids halves. On a 1280 wide screen the exact left edge would be
    // 187.5: 187 gives 374 + 905 - 1280 = -1 and 188 gives 1, and both pass.
    const int left = fieldOf(info, QStringLiteral("Absolute upper-left X"));
    const int top = fieldOf(info, QStringLiteral("Absolute upper-left Y"));
    // An odd leftover pixel may go to either side.
    EXPECT_LE(std::abs(2 * left + 905 - screenWidth), 1) << "left edge " << left;
    EXPECT_LE(std::abs(2 * top + 641 - screenHeight), 1) << "top edge " << top;
}

struct NewSize {
    const char* name;
    QSize size;
};

void PrintTo(const NewSize& c, std::ostream* out)
{
    *out << c.name;
}

class ResizeTest : public WindowTest, public ::testing::WithParamInterface<NewSize> {};

TEST_P(ResizeTest, resizingMovesAndScalesNothing)
{
    const QSize size = GetParam().size;
    const QImage before = onScreen();
    ASSERT_EQ(before.size(), QSize(905, 641));
    // A point four pixels inside the start button at (328, 608). An all-black read-back would
    // otherwise agree with itself before and after and pass the comparisons below.
    ASSERT_EQ(rgbAt(before, 332, 612), rgb(0, 255, 0)) << "the read-back does not show the window";
    const auto geometries = childGeometries();
    ASSERT_GE(geometries.size(), 18u);  // the card table, 13 labels and 4 buttons

    // From outside, as a window manager or the user would.
    x11Tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), id(), QString::number(size.width()),
                                        QString::number(size.height())});
    // The tool only asks for the new size; Qt's own size follows once the X server's notice has
    // been handled in the event loop.
    ASSERT_TRUE(waitFor([&] { return host.window()->size() == size; })) << "the window kept its size";
    // Leaves time for repainting at the new size before the pixels are read back.
    QTest::qWait(200);

    EXPECT_EQ(fieldOf(windowInfo(), QStringLiteral("Width")), size.width());
    EXPECT_EQ(childGeometries(), geometries);

    const QImage after = onScreen();
    ASSERT_EQ(after.size(), size);
    // The part seen at both sizes: 905 by 641 for "Larger", 600 by 400 for "Smaller", 905 by 500
    // for "WiderButLower".
    const QRect common = QRect(QPoint(0, 0), size) & QRect(0, 0, 905, 641);
    EXPECT_TRUE(after.copy(common) == before.copy(common)) << "the layout changed where both sizes show it";
    int notBlack = 0;
    // Counts rather than asserting per pixel, so a wrong background gives one message.
    // "WiderButLower" has a strip 95 pixels wide and 500 high to check; "Smaller" has nothing
    // beyond the common part, so its count stays 0.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (!common.contains(x, y) && rgbAt(after, x, y) != 0)
                ++notBlack;
    EXPECT_EQ(notBlack, 0) << "the room beyond the layout is not plain black";
}

// GoogleTest appends this to the test's name, so the names must be unique and free of spaces and
// punctuation.
std::string newSizeName(const ::testing::TestParamInfo<NewSize>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest,
                         ::testing::Values(NewSize{"Larger", {1200, 900}}, NewSize{"Smaller", {600, 400}},
                                           NewSize{"WiderButLower", {1000, 500}}),
                         newSizeName);

TEST_F(WindowTest, windowIconOffers16And32PixelImages)
{
    const QList<QSize> sizes = host.window()->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16))) << sizes.size() << " sizes";
    EXPECT_TRUE(sizes.contains(QSize(32, 32))) << sizes.size() << " sizes";
    // What the X server hands to a task bar or window list.
    const QString icon = property(QStringLiteral("_NET_WM_ICON"));
    // xprop heads each image with its size. The message is cut to 200 characters because the
    // pixels follow in the same output.
    EXPECT_TRUE(icon.contains(QStringLiteral("Icon (16 x 16)"))) << icon.left(200).toStdString();
    EXPECT_TRUE(icon.contains(QStringLiteral("Icon (32 x 32)"))) << icon.left(200).toStdString();
}

// As the program runs: the application's loop, which closing its one window ends.
TEST_F(WindowTest, closingTheWindowEndsTheRun)
{
    // Only the timeout below clears this, so it stays true when the loop ends by itself.
    bool endedByClose = true;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        endedByClose = false;
        QCoreApplication::quit();
    });
    giveUp.start(5000);
    // Queued so that the close happens inside the running loop; a quit requested before exec
    // starts would not end it.
    QTimer::singleShot(0, host.window(), [this] { host.window()->close(); });
    QApplication::exec();
    giveUp.stop();
    EXPECT_TRUE(endedByClose);
    EXPECT_FALSE(host.window()->isVisible());
}

TEST_F(WindowTest, realMouseClickOnStartStartsTheTurnDown)
{
    // With --window the tool takes coordinates relative to the window, so layout pixels serve
    // unchanged. The button's rectangle (328, 608, 249, 25) gives (452, 620).
    const QPoint start = pixelsOf(form.Cmdstart.rect()).center();
    x11Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), id(),
                                        QString::number(start.x()), QString::number(start.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([&] { return !clicked.empty(); })) << "the click never arrived";
    EXPECT_EQ(nameOf(clicked.front()), "Cmdstart");
    EXPECT_FALSE(form.Cmdstart.visible());
    // The two blink timers switch each other on in turn, so either may be the running one by now.
    EXPECT_TRUE(form.Tmr5.enabled() || form.Tmr6.enabled());
}

// Through the X server's keyboard: the key codes and the Alt modifier as a real keyboard sends them.
TEST_F(WindowTest, realAltSPressesStartOnce)
{
    // The key goes to whichever window has the focus, as no window id is passed to the tool.
    host.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
    x11Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+s")});
    ASSERT_TRUE(waitFor([&] { return !clicked.empty(); })) << "the key never arrived";
    // Gives a second click time to turn up; without the pause the count of one could be read too
    // early.
    QTest::qWait(250);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(nameOf(clicked.front()), "Cmdstart");
}

TEST_F(WindowTest, realMouseClickOnABackTurnsThatCard)
{
    deal();
    // The place is read after the deal, when the back stands in its slot.
    const QPoint slot = centreOf(form.Piccardtausta[50]);
    x11Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), id(),
                                        QString::number(slot.x()), QString::number(slot.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([&] { return !clicked.empty(); })) << "the click never arrived";
    EXPECT_EQ(nameOf(clicked.front()), "Piccardtausta(50)");
    EXPECT_TRUE(form.Piccardkuva[50].visible());
}

} // namespace
} // namespace zarvelle::qt::testing
