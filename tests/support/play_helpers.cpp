// A player's steps on the virtual host, and snapshots that show what a step changed.
#include "play_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zarvelle::testing {

// Plays the game on its virtual host as a player would, and records the whole form so that a test
// can name what a step changed. The playing helpers build on one another: a deal runs the start
// animation and stops the shaking, and cards are then found through slotpicture, which that deal
// filled. Failures are fatal gtest assertions, which leave only the helper itself, so the tests
// wrap these calls in ASSERT_NO_FATAL_FAILURE. snapshot stores controls, timers and members by
// position, and differences turns a position back into a name, so both depend on the same order.
void toShaking(Game& g)
{
    const int64_t start = g.host.now();
    ASSERT_TRUE(g.host.click(g.form.Cmdstart)) << "\"&Start\" did not take the click";
    g.host.advanceTo(start + animationLength);
    ASSERT_TRUE(g.form.Cmdstop.visible()) << "the start animation did not end on time";
}

void dealAGame(Game& g)
{
    toShaking(g);
    ASSERT_TRUE(g.host.click(g.form.Cmdstop)) << "\"&Stop shaking\" did not take the click";
}

int16_t slotOfPicture(const FrmZV& f, int picture)
{
    const auto at = std::find(f.slotpicture.begin(), f.slotpicture.end(), picture);
    // A picture that no slot holds throws here; otherwise the result would be an index one past
    // the last slot, which callers use to pick a control.
    if (at == f.slotpicture.end())
        throw std::logic_error("no slot holds picture " + std::to_string(picture));
    return static_cast<int16_t>(std::distance(f.slotpicture.begin(), at));
}

std::pair<int16_t, int16_t> slotsOfPair(const FrmZV& f, int k)
{
    return {slotOfPicture(f, 2 * k), slotOfPicture(f, 2 * k + 1)};
}

std::pair<int16_t, int16_t> aMiss(const FrmZV& f)
{
    // Pictures 2k and 2k + 1 share a face, so 0 and 2 belong to pairs 0 and 1 and can never match.
    return {slotOfPicture(f, 0), slotOfPicture(f, 2)};
}

bool faceUp(const FrmZV& f, int16_t slot)
{
    // Both boxes are checked because a card can show neither: in the hide steps of a blink, faceUp
    // and faceDown are both false.
    return f.Piccardkuva[slot].visible() && !f.Piccardtausta[slot].visible();
}

bool faceDown(const FrmZV& f, int16_t slot)
{
    return !f.Piccardkuva[slot].visible() && f.Piccardtausta[slot].visible();
}

void turnPair(Game& g, int k)
{
    const auto [a, b] = slotsOfPair(g.form, k);
    ASSERT_TRUE(g.host.click(g.form.Piccardtausta[a])) << "back " << a << " of pair " << k;
    ASSERT_TRUE(g.host.click(g.form.Piccardtausta[b])) << "back " << b << " of pair " << k;
}

void findPairs(Game& g, int first, int count)
{
    for (int k = first; k < first + count; ++k) {
        turnPair(g, k);
        // A failed assertion in turnPair returns from turnPair alone, so without this check the
        // loop would go on to the next pair.
        if (::testing::Test::HasFatalFailure())
            return;
        // Clicks on backs change nothing while a pair blinks, so the next pair has to wait the
        // full 1700 ms. Finding 3 pairs therefore moves the clock on by 5100 ms.
        g.host.advance(blinkLength);
    }
}

namespace {

std::vector<int> membersOf(const FrmZV& f)
{
    // The order here must match memberNames entry for entry, or differences reports the wrong
    // member.
    std::vector<int> m = {f.facesup,     f.firstcard,  f.secondcard, f.waitcount,  f.blinkstep, f.paircount,
                          f.hiscore,     f.minutesleft, f.secondsleft, f.animstep, f.loopindex, f.rowtop,
                          f.slotleft,    f.slottop,    f.lowpicture, f.highpicture, f.pairfound};
    m.insert(m.end(), f.slottaken.begin(), f.slottaken.end());
    m.insert(m.end(), f.slotpicture.begin(), f.slotpicture.end());
    return m;
}

const char* const memberNames[] = {"facesup",     "firstcard",  "secondcard", "waitcount",  "blinkstep",
                                   "paircount",   "hiscore",    "minutesleft", "secondsleft", "animstep",
                                   "loopindex",   "rowtop",     "slotleft",   "slottop",    "lowpicture",
                                   "highpicture", "pairfound"};

std::string nameOf(const toolkit::Control& c)
{
    std::string name(c.name());
    if (c.index() >= 0)
        name += "(" + std::to_string(c.index()) + ")";
    return name;
}

} // namespace

FormState snapshot(const Game& g)
{
    FormState s;
    for (const toolkit::Control* c : g.form.stacking()) {
        FormState::Box box{c->visible(), c->enabled(), c->rect(), {}, {}};
        // The kind decides which downcast is valid. Controls of other kinds keep an empty picture
        // and caption, which compare equal.
        if (c->kind() == toolkit::ControlKind::PictureBox)
            box.picture = static_cast<const toolkit::PictureBox*>(c)->picture();
        else if (c->kind() == toolkit::ControlKind::Label)
            box.caption = static_cast<const toolkit::Label*>(c)->caption();
        else if (c->kind() == toolkit::ControlKind::Button)
            box.caption = static_cast<const toolkit::Button*>(c)->caption();
        s.controls.push_back(box);
    }
    for (const toolkit::Timer* t : g.form.timers())
        s.timerDue.push_back(g.host.nextTickOf(*t));
    s.members = membersOf(g.form);
    s.randomslot = g.form.randomslot;
    s.draws = g.random.drawCount();
    return s;
}

std::string differences(const Game& g, const FormState& before, const FormState& after)
{
    std::string out;
    auto add = [&out](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
    const auto stacking = g.form.stacking();
    for (size_t i = 0; i < before.controls.size() && i < after.controls.size(); ++i)
        if (!(before.controls[i] == after.controls[i]))
            add(nameOf(*stacking[i]));
    const auto timers = g.form.timers();
    for (size_t i = 0; i < before.timerDue.size() && i < after.timerDue.size(); ++i)
        if (before.timerDue[i] != after.timerDue[i])
            add(std::string(timers[i]->name()));
    for (size_t i = 0; i < before.members.size() && i < after.members.size(); ++i) {
        if (before.members[i] == after.members[i])
            continue;
        // With 17 names and 112 cards, index 20 is slottaken(3) and index 134 is slotpicture(5),
        // since 134 - 17 - 112 = 5.
        const size_t named = std::size(memberNames);
        if (i < named)
            add(memberNames[i]);
        else if (i < named + cardCount)
            add("slottaken(" + std::to_string(i - named) + ")");
        else
            add("slotpicture(" + std::to_string(i - named - cardCount) + ")");
    }
    if (before.randomslot != after.randomslot)
        add("randomslot");
    if (before.draws != after.draws)
        add("random draws");
    return out.empty() ? "nothing" : out;
}

} // namespace zarvelle::testing
