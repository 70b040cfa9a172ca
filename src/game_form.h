// FrmZV, the game's one window: its controls, the game state, one handler per event and three procedures.
#pragma once

#include "random_source.h"
#include "toolkit/controls.h"
#include "window_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zarvelle {

// A control array of picture boxes, reached by element index 0 to 111.
class ControlArray {
public:
    explicit ControlArray(std::string_view name);
    toolkit::PictureBox& operator[](int index) { return m_boxes.at(static_cast<size_t>(index)); }
    const toolkit::PictureBox& operator[](int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    auto begin() { return m_boxes.begin(); }
    auto end() { return m_boxes.end(); }

private:
    std::vector<toolkit::PictureBox> m_boxes;
};

class FrmZV {
public:
    explicit FrmZV(RandomSource& random);
    FrmZV(const FrmZV&) = delete;
    FrmZV& operator=(const FrmZV&) = delete;

    // Every drawn control, topmost first, and every timer: what a host shows and runs.
    std::span<toolkit::Control* const> stacking() const { return m_stacking; }
    std::span<toolkit::Timer* const> timers() const { return m_timers; }

    // Controls, as the window table lays them down.
    ControlArray Piccard;         // title pictures: face i div 2 in element i
    ControlArray Piccardkuva;     // face boxes: element s always stands in slot s
    ControlArray Piccardtausta;   // backs
    toolkit::Button Cmdstart, Cmdstop, Cmdnew, Cmdquit;
    toolkit::Label Lblotsikko, Lblcopy, Lblwritten;
    toolkit::Label Lbltime1, Lbltime2, Lbltime3, Lbltime4, Lbltime5;
    toolkit::Label Lblpairs1, Lblpairs2, Lblhi1, Lblhi2, Lbltimesup;
    toolkit::Timer Tmr1, Tmr2, Tmr3, Tmr4, Tmr5, Tmr6, Tmr7, Tmr8;

    // Events. The host raises Load once, before the window is first shown; the rest arrive through the controls.
    void Load();
    void Cmdstart_Click();
    void Cmdstop_Click();
    void Cmdnew_Click();
    void Cmdquit_Click();
    void Piccardtausta_Click(int16_t index);
    void Piccardkuva_Click(int16_t index);
    void Tmr1_Timer();
    void Tmr2_Timer();
    void Tmr3_Timer();
    void Tmr4_Timer();
    void Tmr5_Timer();
    void Tmr6_Timer();
    void Tmr7_Timer();
    void Tmr8_Timer();

    // Game state, shared by all handlers; all 0 when the form is created, and the game relies on it.
    int16_t facesup = 0;        // cards face up in this turn: 0, 1 or 2 (2 also while a pair blinks)
    int16_t firstcard = 0;      // slots turned up in this turn
    int16_t secondcard = 0;
    int16_t waitcount = 0;      // ticks of Tmr3 left before the turn's cards go face down
    int16_t blinkstep = 0;      // 0 to 11, steps of a found pair's blink
    int16_t paircount = 0;
    int16_t hiscore = 0;
    int16_t minutesleft = 0;    // the clock
    int16_t secondsleft = 0;
    int16_t animstep = 0;       // card index of the start animation, phase of the shaking
    int16_t loopindex = 0;      // the counter of every loop of the form
    int16_t rowtop = 0;
    int16_t slotleft = 0;
    int16_t slottop = 0;
    int16_t lowpicture = 0;
    int16_t highpicture = 0;
    int16_t pairfound = 0;
    float randomslot = 0.0f;
    std::array<int16_t, cardCount> slottaken{};
    std::array<int16_t, cardCount> slotpicture{};  // the deal: picture index dealt to each slot

private:
    void asetakortit();   // lays the dealt cards out face down and starts a game
    void tarkistus();     // judges the two cards of a turn
    void tarkistus2();    // ends the game at a clear or a time-out
    void titleLayout();
    void hiscoreUpdate();
    void disableBacks();
    void setClockLabelsVisible(bool visible);
    void setPairsLabelsVisible(bool visible);
    void bindEvents();

    RandomSource& m_random;
    std::vector<toolkit::Control*> m_stacking;
    std::vector<toolkit::Timer*> m_timers;
};

} // namespace zarvelle
