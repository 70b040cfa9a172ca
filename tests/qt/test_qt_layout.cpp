// What the Qt host draws: where every control stands, what a box paints, and the title screen as shown.
#include "host_fixture.h"

#include "qt/button_widget.h"
#include "qt/card_table.h"
#include "window_table.h"

#include <QApplication>
#include <QLabel>
#include <QRegion>

namespace zarvelle::qt::testing {
namespace {

using toolkit::ControlKind;

constexpr QRgb black = 0x000000;

using LayoutTest = QtHostTest;

QRect slotPixels(int slot)
{
    return {px(slotLeft(static_cast<int16_t>(slot))), px(slotTop(static_cast<int16_t>(slot))), 57, 57};
}

// The picture a box holds, as built into the program.
QImage pictureOf(const toolkit::PictureBox& box)
{
    const toolkit::Picture picture = box.picture();
    const QString file = picture.isBack()
                             ? QStringLiteral(":/cards/back.bmp")
                             : QStringLiteral(":/cards/face_%1.bmp").arg(picture.faceNumber(), 2, 10, QLatin1Char('0'));
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QImage insideOf(const QImage& shot, int slot)
{
    return crop(shot, slotPixels(slot).adjusted(1, 1, -1, -1));
}


TEST_F(LayoutTest, windowClientAreaAndCardTableAre905By641Pixels)
{
    EXPECT_EQ(host.window()->size(), QSize(905, 641));
    EXPECT_EQ(host.cardTable()->geometry(), QRect(0, 0, 905, 641));
}

// What the window holds at the moment it is first shown: the title screen, never the start places.
class FirstShow : public QObject {
public:
    explicit FirstShow(const FrmZV& form) : m_form(form) {}
    bool seen = false;
    bool laidOut = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !seen) {
            seen = true;
            laidOut = true;
            for (int16_t i = 0; i < cardCount; ++i) {
                const toolkit::PictureBox& title = m_form.Piccard[i];
                const toolkit::PictureBox& back = m_form.Piccardtausta[i];
                laidOut = laidOut && title.visible() && title.left() == slotLeft(i) && title.top() == slotTop(i) &&
                          !back.visible() && back.left() == slotLeft(i) && back.top() == slotTop(i);
            }
        }
        return false;
    }

private:
    const FrmZV& m_form;
};

TEST(FirstShowTest, windowIsFirstShownWithTheTitleScreenLaidOut)
{
    GameRandom randomSource;
    FrmZV form(randomSource);
    QtHost host(form);
    FirstShow watcher(form);
    host.window()->installEventFilter(&watcher);
    ASSERT_FALSE(host.window()->isVisible());
    host.start();
    EXPECT_TRUE(host.window()->isVisible());
    ASSERT_TRUE(watcher.seen);
    EXPECT_TRUE(watcher.laidOut);
}

TEST_F(LayoutTest, everyLabelAndButtonStandsAtItsTwipsDividedBy15)
{
    for (const toolkit::ControlRow& row : windowTable()) {
        QWidget* widget = nullptr;
        if (row.kind == ControlKind::Label)
            widget = host.label(row.name);
        else if (row.kind == ControlKind::Button)
            widget = host.button(row.name);
        else
            continue;
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(widget->parentWidget(), host.window()) << row.name;
        EXPECT_EQ(widget->geometry(), pixelsOf(row.rect)) << row.name;
    }
    // Spot checks in plain numbers, so a slip in the conversion cannot hide behind the same slip here.
    EXPECT_EQ(host.label("Lblotsikko")->geometry(), QRect(128, -8, 649, 65));
    EXPECT_EQ(host.button("Cmdstart")->geometry(), QRect(328, 608, 249, 25));
    EXPECT_EQ(host.button("Cmdquit")->geometry(), QRect(392, 608, 121, 25));
}

// Each box alone on the card table: its painted pixels fill exactly its 57 by 57 rectangle, nothing outside.
TEST_F(LayoutTest, everyCardBoxPaintsExactlyItsRectangleInItsSlot)
{
    hideAllCardBoxes();
    for (toolkit::Control* control : form.stacking()) {
        if (control->kind() != ControlKind::PictureBox)
            continue;
        control->setVisible(true);
        const Painted painted = paintedByCards();
        const QRect expected = pixelsOf(control->rect());
        EXPECT_EQ(painted.bounds, expected) << nameOf(control);
        EXPECT_EQ(expected.size(), QSize(57, 57)) << nameOf(control);
        EXPECT_EQ(painted.count, 57 * 57) << nameOf(control) << " leaves holes in its rectangle";
        control->setVisible(false);
    }
}

struct Place {
    const char* name;
    int left;
    int top;
    QRect pixels;
};

void PrintTo(const Place& c, std::ostream* out)
{
    *out << c.name;
}

std::string placeName(const ::testing::TestParamInfo<Place>& param)
{
    return param.param.name;
}

class MovedBoxTest : public QtHostTest, public ::testing::WithParamInterface<Place> {};

TEST_P(MovedBoxTest, movedBackPaintsAtItsNewPlaceOnly)
{
    const Place& place = GetParam();
    hideAllCardBoxes();
    toolkit::PictureBox& back = form.Piccardtausta[111];
    back.setVisible(true);
    run([&] {
        back.setLeft(place.left);
        back.setTop(place.top);
    });
    const Painted painted = paintedByCards();
    EXPECT_EQ(painted.bounds, place.pixels);
    EXPECT_EQ(painted.count, 57 * 57);
}

INSTANTIATE_TEST_SUITE_P(Places, MovedBoxTest,
                         ::testing::Values(Place{"Pile", 6360, 4860, {424, 324, 57, 57}},
                                           Place{"FiveShakeStepsLeftOfThePile", 5160, 4860, {344, 324, 57, 57}},
                                           Place{"FirstSlot", 120, 1320, {8, 88, 57, 57}},
                                           Place{"LastSlot", 12600, 8040, {840, 536, 57, 57}}),
                         placeName);

TEST_F(LayoutTest, disabledCardBoxesPaintTheSamePixelsAsEnabledOnes)
{
    // Title pictures, backs and a face box side by side, as in the middle of the turn-down.
    turnDown(40);
    run([&] { form.Piccardkuva[70].setVisible(true); });
    const QImage enabled = grab();
    run([&] {
        for (toolkit::Control* control : form.stacking())
            if (control->kind() == ControlKind::PictureBox)
                control->setEnabled(false);
    });
    EXPECT_TRUE(grab() == enabled);
}

TEST_F(LayoutTest, gameEndDisablingTheBacksChangesNoPixelOfThem)
{
    runOutOfTime();
    const QImage disabled = grab();
    ASSERT_FALSE(form.Piccardtausta[0].enabled());
    run([&] {
        for (toolkit::PictureBox& back : form.Piccardtausta)
            back.setEnabled(true);
    });
    EXPECT_TRUE(grab() == disabled);
}

TEST_F(LayoutTest, titleScreenIsBlackWithAGreenStartAndAYellowTitle)
{
    const QImage shot = grab();
    // Margins, the gap between two slots and the band between the grid and the buttons.
    for (const QPoint p : {QPoint(3, 300), QPoint(902, 300), QPoint(68, 120), QPoint(450, 600), QPoint(900, 638)})
        EXPECT_EQ(rgbAt(shot, p.x(), p.y()), black) << p.x() << "," << p.y();

    // The face of "&Start" inside its two-pixel bevel, away from the caption.
    for (const QPoint p : {QPoint(332, 612), QPoint(572, 628), QPoint(340, 620)})
        EXPECT_EQ(rgbAt(shot, p.x(), p.y()), rgb(0, 255, 0)) << p.x() << "," << p.y();

    // "ZARVELLE": solid yellow strokes on the label's black, in the part of it inside the window.
    const QRect title(128, 0, 649, 57);
    int yellow = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            yellow += rgbAt(shot, x, y) == rgb(255, 255, 0);
    EXPECT_GT(yellow, 500);
    EXPECT_EQ(rgbAt(shot, title.left() + 1, title.top() + 1), black);
}

TEST_F(LayoutTest, titlePictureShowsTwoBlackPixelRingsAtItsSlot)
{
    // The box's border and the picture's own frame; then the field, which is never black.
    const QImage shot = grab();
    for (int16_t slot = 0; slot < cardCount; ++slot) {
        const QRect box(px(slotLeft(slot)), px(slotTop(slot)), 57, 57);
        int ringPixels = 0;
        int blackRingPixels = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const int depth = std::min({x - box.left(), y - box.top(), box.right() - x, box.bottom() - y});
                if (depth < 2) {
                    ++ringPixels;
                    blackRingPixels += rgbAt(shot, x, y) == black;
                }
            }
        EXPECT_EQ(blackRingPixels, ringPixels) << "slot " << slot;
        EXPECT_NE(rgbAt(shot, box.left() + 2, box.top() + 2), black) << "slot " << slot;
    }
}

class HiddenControlsTest : public QtHostTest, public ::testing::WithParamInterface<Stage> {};

// Where a hidden label or button stands, only what lies there otherwise shows: black, or a shown box or button.
TEST_P(HiddenControlsTest, hiddenLabelsAndButtonsDrawNothing)
{
    reach(GetParam());
    const QImage shot = grab();
    QRegion shown;
    for (const toolkit::Control* control : form.stacking())
        if (control->visible())
            shown += pixelsOf(control->rect());

    int checked = 0;
    for (const toolkit::Control* control : form.stacking()) {
        if (control->visible() || control->kind() == ControlKind::PictureBox)
            continue;
        const QRegion uncovered = (QRegion(pixelsOf(control->rect())) - shown) & QRegion(shot.rect());
        for (const QRect& r : uncovered)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    ++checked;
                    ASSERT_EQ(rgbAt(shot, x, y), black) << nameOf(control) << " at " << x << "," << y;
                }
    }
    EXPECT_GT(checked, 0);
}

std::string stageCaseName(const ::testing::TestParamInfo<Stage>& param)
{
    return stageName(param.param);
}

INSTANTIATE_TEST_SUITE_P(Stages, HiddenControlsTest,
                         ::testing::Values(Stage::Title, Stage::Shaking, Stage::Play, Stage::TimeOut), stageCaseName);

TEST_F(LayoutTest, titleScreenShowsEachFaceTwiceSideBySideAndNoTwoFacesAlike)
{
    const QImage shot = grab();
    for (int k = 0; k < 56; ++k)
        EXPECT_TRUE(crop(shot, slotPixels(2 * k)) == crop(shot, slotPixels(2 * k + 1))) << "face " << k;
    for (int k = 0; k < 56; ++k)
        for (int m = k + 1; m < 56; ++m)
            EXPECT_FALSE(crop(shot, slotPixels(2 * k)) == crop(shot, slotPixels(2 * m)))
                << "faces " << k << " and " << m << " look alike";
}

TEST_F(LayoutTest, everyTitlePictureShowsItsFaceUnscaledInsideTheBorder)
{
    const QImage shot = grab();
    for (int slot = 0; slot < cardCount; ++slot) {
        const QString file = QStringLiteral(":/cards/face_%1.bmp").arg(slot / 2, 2, 10, QLatin1Char('0'));
        const QImage face = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(face.size(), QSize(55, 55)) << file.toStdString() << " is missing or not 55 by 55";
        EXPECT_TRUE(insideOf(shot, slot) == face) << "slot " << slot;
    }
}

TEST_F(LayoutTest, noFaceLooksLikeTheBack)
{
    turnDown(1);  // back 0 now stands in slot 0, every other title picture still shows
    const QImage shot = grab();
    const QImage back = crop(shot, slotPixels(0));
    const QImage backPicture = QImage(QStringLiteral(":/cards/back.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(backPicture.size(), QSize(55, 55)) << "the card back is missing or not 55 by 55";
    EXPECT_TRUE(insideOf(shot, 0) == backPicture);
    for (int k = 1; k < 56; ++k)
        EXPECT_FALSE(crop(shot, slotPixels(2 * k)) == back) << "face " << k;
}

// A card turned up during the shaking stays up through the deal, which shows its back in the same slot.
TEST_F(LayoutTest, faceBoxShowsAboveTheBackOfItsSlot)
{
    shake(0);
    clickAt({452, 352});  // the top of the pile: back 111, whose face box stands in slot 111
    run([&] { form.Cmdstop.click(); });
    ASSERT_TRUE(form.Piccardtausta[111].visible());
    ASSERT_TRUE(form.Piccardkuva[111].visible());
    const QImage face = pictureOf(form.Piccardkuva[111]);
    ASSERT_EQ(face.size(), QSize(55, 55));
    EXPECT_TRUE(insideOf(grab(), 111) == face);
}

// "&New game" leaves a turned card up over the title screen; the turn-back then shows its back there.
TEST_F(LayoutTest, leftoverFaceAndThenItsBackCoverTheTitlePictureOfTheirSlot)
{
    deal();
    int slot = 0;
    while (form.slotpicture[static_cast<size_t>(slot)] / 2 == slot / 2)  // a face unlike the title picture's
        ++slot;
    tick(form.Tmr2, 299);
    clickAt(centreOf(form.Piccardtausta[slot]));
    tick(form.Tmr2);
    ASSERT_TRUE(form.Cmdnew.visible());
    run([&] { form.Cmdnew.click(); });
    ASSERT_TRUE(form.Piccard[slot].visible());
    ASSERT_TRUE(form.Piccardkuva[slot].visible());
    EXPECT_TRUE(insideOf(grab(), slot) == pictureOf(form.Piccardkuva[slot])) << "slot " << slot;

    tick(form.Tmr3, 5);
    ASSERT_TRUE(form.Piccardtausta[slot].visible());
    ASSERT_FALSE(form.Piccardkuva[slot].visible());
    EXPECT_TRUE(insideOf(grab(), slot) == pictureOf(form.Piccardtausta[slot])) << "slot " << slot;
}

// A back clicked during the first turn-down shows a face box that no deal has given a picture yet.
TEST_F(LayoutTest, faceBoxBeforeTheFirstDealShowsTheWindowBackgroundColourInItsBorder)
{
    turnDown(1);
    clickAt(centreOf(form.Piccardtausta[0]));
    ASSERT_TRUE(form.Piccardkuva[0].visible());
    ASSERT_FALSE(form.Piccardtausta[0].visible());

    // The platform's colour for the inside of ordinary windows (Windows' COLOR_WINDOW), not the dialog face.
    const QRgb windowBackground = QApplication::palette().color(QPalette::Base).rgb() & 0xffffff;
    ASSERT_NE(windowBackground, black);
    const QImage shot = grab();
    const QRect box = slotPixels(0);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool border = x == box.left() || x == box.right() || y == box.top() || y == box.bottom();
            ASSERT_EQ(rgbAt(shot, x, y), border ? black : windowBackground) << x << "," << y;
        }
}

TEST_F(LayoutTest, buttonCaptionsShowWithoutTheirAmpersand)
{
    EXPECT_EQ(host.button("Cmdstart")->shownText(), QStringLiteral("Start"));
    EXPECT_EQ(host.button("Cmdstop")->shownText(), QStringLiteral("Stop shaking"));
    EXPECT_EQ(host.button("Cmdnew")->shownText(), QStringLiteral("New game"));
    EXPECT_EQ(host.button("Cmdquit")->shownText(), QStringLiteral("Quit"));
}

} // namespace
} // namespace zarvelle::qt::testing
