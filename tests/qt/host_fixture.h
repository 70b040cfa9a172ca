// A game window on the Qt host, the player's ways to each stage of a game, and a log of the clicks that land.
#pragma once

#include "game_form.h"
#include "qt/qt_host.h"
#include "random_source.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zarvelle::qt::testing {

// Every place and size the game uses is a whole number of pixels, so plain division is exact.
constexpr int px(int twips)
{
    return twips / 15;
}
QRect pixelsOf(const toolkit::Rect& twips);

// "Piccardtausta(111)", "Cmdstart", or "nothing".
std::string nameOf(const toolkit::Control* control);

// A colour as rgbAt reports it: red, green and blue, no alpha.
constexpr QRgb rgb(int red, int green, int blue)
{
    return static_cast<QRgb>((red << 16) | (green << 8) | blue);
}
QRgb rgbAt(const QImage& image, int x, int y);
QImage crop(const QImage& image, const QRect& area);
// The smallest rectangle that holds every pixel not of the given colour, and how many such pixels there are.
QRect paintedArea(const QImage& image, QColor background, int* count = nullptr);

// Stages at which a test can look at the window, each reached as a player reaches it.
enum class Stage { Title, Shaking, Play, TimeOut };
const char* stageName(Stage stage);
void PrintTo(Stage stage, std::ostream* out);

class QtHostTest : public ::testing::Test {
protected:
    QtHostTest();

    // Runs as the host runs an event: owed catch-up ticks first, then this.
    void run(const std::function<void()>& event);
    void tick(toolkit::Timer& timer, int times = 1);
    void tickUntilOff(toolkit::Timer& timer);

    // Stages of a game, each reached the way the player reaches it; each clears the click log.
    void pressStart();
    void turnDown(int ticks);
    void gather(int ticks);            // after the whole turn-down
    void shake(int ticks);             // after the whole gathering
    void deal();                       // "&Stop shaking" after the gathering
    void runOutOfTime();               // a dealt game left alone until "Time's up!!!"
    void reach(Stage stage);           // the shaking: three ticks into it

    QImage grab() const;
    // The pixels the card table paints, told from those it leaves alone by painting it over two colours.
    struct Painted {
        QRect bounds;
        int count = 0;
    };
    Painted paintedByCards() const;
    void hideAllCardBoxes();

    // With whichever face stands in for Arial Black, the longest text each label shows fits it, across and down.
    void expectEveryLabelTextFits() const;

    QPoint centreOf(const toolkit::Control& control) const;
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton);
    const toolkit::Control* hitAt(QPoint point) const;

    GameRandom randomSource;
    FrmZV form{randomSource};
    QtHost host{form};
    // Every box and button whose Click ran, in order; title pictures handle no click and are not logged.
    std::vector<const toolkit::Control*> clicked;
};

} // namespace zarvelle::qt::testing
