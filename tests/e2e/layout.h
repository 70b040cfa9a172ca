// Where the game's window shows what, in pixels of its client area, and in which colours.
#pragma once

#include "image.h"

#include <array>
#include <string_view>

namespace e2e::layout {

inline constexpr int screenWidth = 1280;
inline constexpr int screenHeight = 1024;
inline constexpr Rect client{0, 0, 905, 641};

inline constexpr int slotCount = 112;
inline constexpr int columns = 14;
inline constexpr int boxSize = 57;    // a card box: a 1-px black border around its 55x55 picture
inline constexpr int pictureSize = 55;

constexpr Rect slot(int s)
{
    return {8 + 64 * (s % columns), 88 + 64 * (s / columns), boxSize, boxSize};
}
constexpr Rect picture(const Rect& box)
{
    return box.inset(1);
}
inline constexpr Rect pile{424, 324, boxSize, boxSize};

// The left edges that the card out of the pile takes during the shaking, 16 px a step to the left of the pile.
inline constexpr std::array<int, 5> shakeLefts{408, 392, 376, 360, 344};

struct Named {
    std::string_view name;
    Rect rect;
};

inline constexpr Named startButton{"&Start", {328, 608, 249, 25}};
inline constexpr Named stopButton{"&Stop shaking", {328, 384, 249, 25}};
inline constexpr Named newButton{"&New game", {200, 608, 121, 25}};
inline constexpr Named quitButton{"&Quit", {392, 608, 121, 25}};

inline constexpr Named titleLabel{"ZARVELLE", {128, -8, 649, 65}};
inline constexpr Named copyLabel{"bottom left corner label", {8, 600, 145, 33}};
inline constexpr Named writtenLabel{"bottom right corner label", {640, 600, 257, 33}};
inline constexpr Named usedTime{"Used time", {8, 0, 105, 25}};
inline constexpr Named minutesCaption{"Min :", {8, 32, 49, 25}};
inline constexpr Named secondsCaption{"Sec :", {64, 32, 49, 25}};
inline constexpr Named minutesLeft{"minutes left", {8, 56, 49, 25}};
inline constexpr Named secondsLeft{"seconds left", {64, 56, 49, 25}};
inline constexpr Named pairsCaption{"Pairs correct :", {352, 56, 129, 25}};
inline constexpr Named pairsCount{"pairs count", {480, 56, 41, 25}};
inline constexpr Named hiScoreCaption{"Hi-Score", {792, 0, 105, 25}};
inline constexpr Named hiScore{"hi-score", {816, 32, 49, 25}};
inline constexpr Named timesUp{"Time's up!!!", {176, 56, 121, 25}};

inline constexpr std::array<Named, 5> clockLabels{usedTime, minutesCaption, secondsCaption, minutesLeft, secondsLeft};
inline constexpr std::array<Named, 2> pairsLabels{pairsCaption, pairsCount};
inline constexpr std::array<Named, 2> hiScoreLabels{hiScoreCaption, hiScore};
inline constexpr std::array<Named, 3> alwaysShownLabels{titleLabel, copyLabel, writtenLabel};
// Every label and button, for naming what a stray pixel belongs to.
inline constexpr std::array<Named, 17> everyControl{
    startButton, stopButton, newButton, quitButton, titleLabel, copyLabel, writtenLabel, usedTime, minutesCaption,
    secondsCaption, minutesLeft, secondsLeft, pairsCaption, pairsCount, hiScoreCaption, hiScore, timesUp};

inline constexpr Rgb buttonGreen = rgb(0, 255, 0);
inline constexpr Rgb newGameCyan = rgb(0, 255, 255);
inline constexpr Rgb quitMagenta = rgb(255, 0, 255);
inline constexpr Rgb clockOrange = rgb(255, 128, 0);
inline constexpr Rgb pairsCyan = rgb(0, 255, 255);
inline constexpr Rgb hiScoreRed = rgb(255, 0, 0);
inline constexpr Rgb titleYellow = rgb(255, 255, 0);
inline constexpr Rgb cornerGreen = rgb(0, 255, 0);
inline constexpr Rgb backGrey = rgb(192, 192, 192);

} // namespace e2e::layout
