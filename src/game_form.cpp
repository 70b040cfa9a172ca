// FrmZV's handlers and procedures, each in the order of its steps.
#include "game_form.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zarvelle {

using toolkit::numberText;

namespace {

constexpr int16_t pairsInDeck = cardCount / 2;
constexpr int16_t lastCard = cardCount - 1;
constexpr int16_t lastRowStart = cardCount - gridColumns;
constexpr int16_t gridRows = cardCount / gridColumns;

// Left edges of the shaking: the pile and one to five steps of 240 twips to its left.
constexpr int16_t shakeStep = 240;
constexpr int16_t shake1 = pileLeft - 1 * shakeStep;
constexpr int16_t shake2 = pileLeft - 2 * shakeStep;
constexpr int16_t shake3 = pileLeft - 3 * shakeStep;
constexpr int16_t shake4 = pileLeft - 4 * shakeStep;
constexpr int16_t shake5 = pileLeft - 5 * shakeStep;

constexpr int16_t gameMinutes = 5;

} // namespace

ControlArray::ControlArray(std::string_view name)
{
    m_boxes.reserve(cardCount);
    for (int16_t i = 0; i < cardCount; ++i)
        m_boxes.emplace_back(controlRow(name, i));
}

FrmZV::FrmZV(RandomSource& random)
    : Piccard("Piccard"),
      Piccardkuva("Piccardkuva"),
      Piccardtausta("Piccardtausta"),
      Cmdstart(controlRow("Cmdstart")),
      Cmdstop(controlRow("Cmdstop")),
      Cmdnew(controlRow("Cmdnew")),
      Cmdquit(controlRow("Cmdquit")),
      Lblotsikko(controlRow("Lblotsikko")),
      Lblcopy(controlRow("Lblcopy")),
      Lblwritten(controlRow("Lblwritten")),
      Lbltime1(controlRow("Lbltime1")),
      Lbltime2(controlRow("Lbltime2")),
      Lbltime3(controlRow("Lbltime3")),
      Lbltime4(controlRow("Lbltime4")),
      Lbltime5(controlRow("Lbltime5")),
      Lblpairs1(controlRow("Lblpairs1")),
      Lblpairs2(controlRow("Lblpairs2")),
      Lblhi1(controlRow("Lblhi1")),
      Lblhi2(controlRow("Lblhi2")),
      Lbltimesup(controlRow("Lbltimesup")),
      Tmr1(controlRow("Tmr1")),
      Tmr2(controlRow("Tmr2")),
      Tmr3(controlRow("Tmr3")),
      Tmr4(controlRow("Tmr4")),
      Tmr5(controlRow("Tmr5")),
      Tmr6(controlRow("Tmr6")),
      Tmr7(controlRow("Tmr7")),
      Tmr8(controlRow("Tmr8")),
      m_random(random)
{
    toolkit::Control* const named[] = {&Cmdstart, &Cmdstop, &Cmdnew, &Cmdquit, &Lblotsikko, &Lblcopy, &Lblwritten,
                                       &Lbltime1, &Lbltime2, &Lbltime3, &Lbltime4, &Lbltime5, &Lblpairs1,
                                       &Lblpairs2, &Lblhi1, &Lblhi2, &Lbltimesup};
    toolkit::Timer* const timers[] = {&Tmr1, &Tmr2, &Tmr3, &Tmr4, &Tmr5, &Tmr6, &Tmr7, &Tmr8};

    for (const toolkit::ControlRow& row : windowTable()) {
        if (row.kind == toolkit::ControlKind::Timer) {
            for (toolkit::Timer* t : timers)
                if (t->name() == row.name)
                    m_timers.push_back(t);
            continue;
        }
        if (row.name == "Piccard")
            m_stacking.push_back(&Piccard[row.index]);
        else if (row.name == "Piccardkuva")
            m_stacking.push_back(&Piccardkuva[row.index]);
        else if (row.name == "Piccardtausta")
            m_stacking.push_back(&Piccardtausta[row.index]);
        else
            for (toolkit::Control* c : named)
                if (c->name() == row.name)
                    m_stacking.push_back(c);
    }
    if (m_stacking.size() + m_timers.size() != windowTable().size())
        throw std::logic_error("FrmZV does not hold every control of the window table");

    bindEvents();
}

void FrmZV::bindEvents()
{
    for (toolkit::PictureBox& back : Piccardtausta)
        back.setOnClick([this](int16_t index) { Piccardtausta_Click(index); });
    for (toolkit::PictureBox& face : Piccardkuva)
        face.setOnClick([this](int16_t index) { Piccardkuva_Click(index); });
    // Title pictures, labels and the window handle no click.
    Cmdstart.setOnClick([this] { Cmdstart_Click(); });
    Cmdstop.setOnClick([this] { Cmdstop_Click(); });
    Cmdnew.setOnClick([this] { Cmdnew_Click(); });
    Cmdquit.setOnClick([this] { Cmdquit_Click(); });
    Tmr1.setOnTimer([this] { Tmr1_Timer(); });
    Tmr2.setOnTimer([this] { Tmr2_Timer(); });
    Tmr3.setOnTimer([this] { Tmr3_Timer(); });
    Tmr4.setOnTimer([this] { Tmr4_Timer(); });
    Tmr5.setOnTimer([this] { Tmr5_Timer(); });
    Tmr6.setOnTimer([this] { Tmr6_Timer(); });
    Tmr7.setOnTimer([this] { Tmr7_Timer(); });
    Tmr8.setOnTimer([this] { Tmr8_Timer(); });
}

// ---- Title screen ----

void FrmZV::Load()
{
    titleLayout();
}

// Puts title picture i and back i into slot i and shows the title pictures; backs keep their visibility.
void FrmZV::titleLayout()
{
    for (loopindex = 0; loopindex < gridColumns; ++loopindex) {
        const auto left = static_cast<int16_t>(slotPitch * loopindex + gridLeft);
        for (int16_t k = 0; k < gridRows; ++k)
            Piccard[loopindex + gridColumns * k].setLeft(left);
        for (int16_t k = 0; k < gridRows; ++k)
            Piccardtausta[loopindex + gridColumns * k].setLeft(left);
    }
    rowtop = gridTop;
    for (loopindex = 0; loopindex <= lastRowStart; loopindex += gridColumns) {
        for (int16_t j = 0; j < gridColumns; ++j)
            Piccard[loopindex + j].setTop(rowtop);
        for (int16_t j = 0; j < gridColumns; ++j)
            Piccardtausta[loopindex + j].setTop(rowtop);
        rowtop += slotPitch;
    }
    for (loopindex = 0; loopindex <= lastCard; ++loopindex)
        Piccard[loopindex].setVisible(true);
}

// ---- Start animation and shaking ----

void FrmZV::Cmdstart_Click()
{
    Cmdstart.setVisible(false);
    for (loopindex = 0; loopindex <= lastCard; ++loopindex)
        Piccardtausta[loopindex].setEnabled(true);
    animstep = 0;
    Tmr5.setEnabled(true);
}

// The turn-down: one title picture a tick turns face down, in slot order.
void FrmZV::Tmr5_Timer()
{
    Piccard[animstep].setVisible(false);
    Piccardtausta[animstep].setVisible(true);
    animstep += 1;
    if (animstep == cardCount) {
        Tmr5.setEnabled(false);
        animstep = lastCard;
        Tmr6.setEnabled(true);
    }
}

// The gathering: one back a tick jumps onto the pile, from back 111 down to back 0.
void FrmZV::Tmr6_Timer()
{
    Piccardtausta[animstep].setLeft(pileLeft);
    Piccardtausta[animstep].setTop(pileTop);
    animstep -= 1;
    if (animstep == -1) {
        animstep = 0;
        Cmdstop.setVisible(true);
        Tmr6.setEnabled(false);
        Tmr7.setEnabled(true);
    }
}

// The shaking: nine tests, each on the phase as it stands when made, so phases 0 and 1 share a tick.
void FrmZV::Tmr7_Timer()
{
    toolkit::PictureBox& top = Piccardtausta[lastCard];
    toolkit::PictureBox& below = Piccardtausta[lastCard - 1];
    if (animstep == 0) {
        for (loopindex = 0; loopindex <= lastCard; ++loopindex)
            Piccardtausta[loopindex].setLeft(pileLeft);
        animstep = 1;
    }
    if (animstep == 8) {
        below.setLeft(shake1);
        animstep = 0;
    }
    if (animstep == 7) {
        below.setLeft(shake2);
        animstep = 8;
    }
    if (animstep == 6) {
        below.setLeft(shake4);
        animstep = 7;
    }
    if (animstep == 5) {
        top.setLeft(shake5);
        below.setLeft(shake5);
        top.setLeft(pileLeft);
        animstep = 6;
    }
    if (animstep == 4) {
        top.setLeft(shake4);
        animstep = 5;
    }
    if (animstep == 3) {
        top.setLeft(shake3);
        animstep = 4;
    }
    if (animstep == 2) {
        top.setLeft(shake2);
        animstep = 3;
    }
    if (animstep == 1) {
        top.setLeft(shake1);
        animstep = 2;
    }
}

// ---- The deal and the start of a game ----

// Stirs the sequence: each tick draws one value and discards it.
void FrmZV::Tmr1_Timer()
{
    m_random.draw();
}

void FrmZV::Cmdstop_Click()
{
    Tmr7.setEnabled(false);
    Cmdstop.setVisible(false);
    for (loopindex = 0; loopindex <= lastCard; ++loopindex) {
        Piccardtausta[loopindex].setLeft(pileLeft);
        slottaken[static_cast<size_t>(loopindex)] = 0;
    }
    for (loopindex = 0; loopindex <= lastCard; ++loopindex) {
        // Every draw takes the next value of the sequence, a rejected one too. The product is taken in double
        // precision, where it is exact: in single precision a value just below k/112 can round up into slot k.
        do {
            randomslot = static_cast<float>(std::floor(static_cast<double>(cardCount) * static_cast<double>(m_random.draw())));
        } while (slottaken[static_cast<size_t>(randomslot)] == 1);
        const auto slot = static_cast<int16_t>(randomslot);
        slottaken[static_cast<size_t>(slot)] = 1;
        Piccardkuva[slot].setPicture(Piccard[loopindex].picture());
        slotpicture[static_cast<size_t>(slot)] = loopindex;
    }
    asetakortit();
}

void FrmZV::asetakortit()
{
    for (loopindex = 0; loopindex <= lastCard; ++loopindex) {
        slotleft = slotLeft(loopindex);
        slottop = slotTop(loopindex);
        Piccardkuva[loopindex].setLeft(slotleft);
        Piccardkuva[loopindex].setTop(slottop);
        Piccardtausta[loopindex].setLeft(slotleft);
        Piccardtausta[loopindex].setTop(slottop);
        Piccardtausta[loopindex].setVisible(true);
    }
    minutesleft = gameMinutes;
    secondsleft = 0;
    paircount = 0;
    Lbltime4.setCaption(numberText(minutesleft));
    Lbltime5.setCaption(numberText(secondsleft));
    setClockLabelsVisible(true);
    Lblpairs2.setCaption(numberText(paircount));
    setPairsLabelsVisible(true);
    Tmr2.setEnabled(true);
    Cmdquit.setVisible(true);
}

// ---- Turning cards ----

void FrmZV::Piccardtausta_Click(int16_t index)
{
    if (facesup >= 2)
        return;
    if (facesup == 1) {
        secondcard = index;
        Piccardtausta[index].setVisible(false);
        Piccardkuva[index].setVisible(true);
        facesup = 2;
        tarkistus();
    } else {
        firstcard = index;
        Piccardtausta[index].setVisible(false);
        Piccardkuva[index].setVisible(true);
        facesup = 1;
        waitcount = 5;
        Tmr3.setEnabled(true);
    }
}

// Only the lone face-up card turns face down on a click; Tmr3 and its count run on.
void FrmZV::Piccardkuva_Click(int16_t index)
{
    if (facesup != 1)
        return;
    Piccardkuva[index].setVisible(false);
    Piccardtausta[index].setVisible(true);
    facesup = 0;
}

// The turn-back. It never switches Tmr3 off: a count of 0 just makes the tick do nothing.
void FrmZV::Tmr3_Timer()
{
    if (waitcount == 0)
        return;
    waitcount -= 1;
    if (waitcount == 0 && facesup == 1) {
        Piccardkuva[firstcard].setVisible(false);
        Piccardtausta[firstcard].setVisible(true);
        facesup = 0;
    }
    if (waitcount == 0 && facesup == 2) {
        Piccardkuva[firstcard].setVisible(false);
        Piccardtausta[firstcard].setVisible(true);
        Piccardkuva[secondcard].setVisible(false);
        Piccardtausta[secondcard].setVisible(true);
        facesup = 0;
    }
}

// Pictures 2k and 2k+1 make pair k, in whichever order they were turned.
void FrmZV::tarkistus()
{
    pairfound = 0;
    const int16_t a = slotpicture[static_cast<size_t>(firstcard)];
    const int16_t b = slotpicture[static_cast<size_t>(secondcard)];
    if (a < b) {
        lowpicture = a;
        highpicture = b;
    } else {
        highpicture = a;
        lowpicture = b;
    }
    for (loopindex = 0; loopindex <= lastCard - 1; loopindex += 2) {
        if (loopindex == lowpicture && loopindex + 1 == highpicture)
            pairfound = 1;
    }
    if (pairfound == 1) {
        pairfound = 0;
        Tmr3.setEnabled(false);
        blinkstep = 0;
        Tmr4.setEnabled(true);
    } else {
        waitcount = 2;
        Tmr3.setEnabled(true);
    }
}

// ---- Blink of a found pair: Tmr4 hides, Tmr8 shows, five times; Tmr4's sixth tick counts the pair ----

void FrmZV::Tmr4_Timer()
{
    if (blinkstep == 10) {
        blinkstep = 11;
        Piccardkuva[firstcard].setVisible(false);
        Piccardkuva[secondcard].setVisible(false);
        Tmr4.setEnabled(false);
        paircount += 1;
        Lblpairs2.setCaption(numberText(paircount));
        facesup = 0;
        tarkistus2();
        return;
    }
    if (blinkstep == 0 || blinkstep == 2 || blinkstep == 4 || blinkstep == 6 || blinkstep == 8) {
        Piccardkuva[firstcard].setVisible(false);
        Piccardkuva[secondcard].setVisible(false);
        blinkstep += 1;
    }
    Tmr4.setEnabled(false);
    Tmr8.setEnabled(true);
}

void FrmZV::Tmr8_Timer()
{
    if (blinkstep == 1 || blinkstep == 3 || blinkstep == 5 || blinkstep == 7 || blinkstep == 9) {
        Piccardkuva[firstcard].setVisible(true);
        Piccardkuva[secondcard].setVisible(true);
        blinkstep += 1;
    }
    Tmr8.setEnabled(false);
    Tmr4.setEnabled(true);
}

// ---- The game clock: counts the time left down, once a second ----

void FrmZV::Tmr2_Timer()
{
    secondsleft -= 1;
    if (secondsleft == -1) {
        secondsleft = 59;
        minutesleft -= 1;
    }
    Lbltime4.setCaption(numberText(minutesleft));
    Lbltime5.setCaption(numberText(secondsleft));
    if (secondsleft == 0 && minutesleft == 0) {
        tarkistus2();
        Tmr2.setEnabled(false);
    }
}

// ---- Game end and hi-score ----

// Both tests are made in every call, whatever the first found or the stage of the game.
void FrmZV::tarkistus2()
{
    if (paircount == pairsInDeck) {
        Tmr2.setEnabled(false);
        Cmdnew.setVisible(true);
        Cmdquit.setVisible(false);
        disableBacks();
        hiscoreUpdate();
    }
    if (secondsleft == 0 && minutesleft == 0) {
        Tmr2.setEnabled(false);
        Cmdnew.setVisible(true);
        Cmdquit.setVisible(false);
        Lbltimesup.setVisible(true);
        setClockLabelsVisible(false);
        disableBacks();
        hiscoreUpdate();
    }
}

void FrmZV::disableBacks()
{
    for (loopindex = 0; loopindex <= lastCard; ++loopindex)
        Piccardtausta[loopindex].setEnabled(false);
}

// Strictly greater: an equal score changes nothing.
void FrmZV::hiscoreUpdate()
{
    if (paircount > hiscore) {
        hiscore = paircount;
        Lblhi2.setCaption(numberText(hiscore));
        Lblhi1.setVisible(true);
        Lblhi2.setVisible(true);
    }
}

// The clock labels, and the pairs labels, are always shown and hidden together, in this order.
void FrmZV::setClockLabelsVisible(bool visible)
{
    Lbltime1.setVisible(visible);
    Lbltime2.setVisible(visible);
    Lbltime3.setVisible(visible);
    Lbltime4.setVisible(visible);
    Lbltime5.setVisible(visible);
}

void FrmZV::setPairsLabelsVisible(bool visible)
{
    Lblpairs1.setVisible(visible);
    Lblpairs2.setVisible(visible);
}

// ---- Back to the title screen ----

// Stops no timer and hides no face box: a turn-back or blink under way runs on over the title screen.
void FrmZV::Cmdnew_Click()
{
    for (loopindex = 0; loopindex <= lastCard; ++loopindex)
        Piccardtausta[loopindex].setVisible(false);
    Cmdnew.setVisible(false);
    Lbltimesup.setVisible(false);
    titleLayout();
    setClockLabelsVisible(false);
    setPairsLabelsVisible(false);
    Cmdstart.setVisible(true);
}

void FrmZV::Cmdquit_Click()
{
    Cmdquit.setVisible(false);
    hiscoreUpdate();
    Tmr2.setEnabled(false);
    Tmr3.setEnabled(false);
    Tmr4.setEnabled(false);
    Tmr5.setEnabled(false);
    Tmr6.setEnabled(false);
    Tmr7.setEnabled(false);
    Tmr8.setEnabled(false);
    setClockLabelsVisible(false);
    setPairsLabelsVisible(false);
    facesup = 0;
    for (loopindex = 0; loopindex <= lastCard; ++loopindex) {
        Piccardkuva[loopindex].setVisible(false);
        Piccardtausta[loopindex].setVisible(false);
    }
    titleLayout();
    Cmdstart.setVisible(true);
}

} // namespace zarvelle
