// What a player does in the rules tests: deal a game, find cards by the deal, and whole-form snapshots.
#pragma once

#include "virtual_host.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zarvelle::testing {

// Nominal lengths, from the timers' intervals.
inline constexpr int64_t turnDownLength = 112 * 20;
inline constexpr int64_t animationLength = turnDownLength + 112 * 10;  // "&Start" until "&Stop shaking" shows
inline constexpr int64_t blinkLength = 6 * 200 + 5 * 100;              // second card of a pair until it counts
inline constexpr int64_t gameLength = 300 * 1000;                     // the deal until the 300th clock tick
inline constexpr int pairCount = 56;

// Clicks "&Start" and lets the start animation run until "&Stop shaking" shows.
void toShaking(Game& g);
// Then "&Stop shaking" at once: a fresh game, no tick of its clock yet.
void dealAGame(Game& g);

// The slot the last deal gave a picture index.
int16_t slotOfPicture(const FrmZV& f, int picture);
// The slots of the two cards of pair k (pictures 2k and 2k + 1) in the last deal, 2k's first.
std::pair<int16_t, int16_t> slotsOfPair(const FrmZV& f, int k);
// Two slots whose cards are not a pair in the last deal: the cards of pictures 0 and 2.
std::pair<int16_t, int16_t> aMiss(const FrmZV& f);

// A card is face up while its face box is shown and its back hidden, face down the other way round.
bool faceUp(const FrmZV& f, int16_t slot);
bool faceDown(const FrmZV& f, int16_t slot);

// Clicks the backs of both cards of pair k, each of which must take the click; the blink starts.
void turnPair(Game& g, int k);
// Turns pairs first, first + 1, ... first + count - 1, each after the blink of the one before has ended.
void findPairs(Game& g, int first, int count);

// Everything a player could see or the game could remember, at one instant.
struct FormState {
    struct Box {
        bool visible, enabled;
        toolkit::Rect rect;
        toolkit::Picture picture;
        std::string caption;
        friend bool operator==(const Box&, const Box&) = default;
    };
    std::vector<Box> controls;       // in stacking order
    std::vector<int64_t> timerDue;   // next tick of each timer, -1 while off
    std::vector<int> members;        // every integer member, then slottaken and slotpicture
    float randomslot = 0;
    uint64_t draws = 0;
    friend bool operator==(const FormState&, const FormState&) = default;
};
FormState snapshot(const Game& g);
// The names of what differs between two snapshots, for a failure message.
std::string differences(const Game& g, const FormState& before, const FormState& after);

} // namespace zarvelle::testing
