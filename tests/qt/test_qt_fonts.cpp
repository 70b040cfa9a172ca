// The labels' heavy face at its sizes, their alignment, and the buttons' captions with the underlined letter.
#include "host_fixture.h"

#include "qt/button_widget.h"
#include "window_table.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

namespace zarvelle::qt::testing {
namespace {

using FontTest = QtHostTest;

// Points at 96 dots per inch, rounded: the sizes the layout was drawn for on any screen.
int expectedPixelSize(int hundredthsOfPoint)
{
    switch (hundredthsOfPoint) {
    case 3600:
        return 48;
    case 1425:
        return 19;
    case 1200:
        return 16;
    default:
        return -1;
    }
}

TEST_F(FontTest, everyLabelUsesARealBlackWeightFaceAtItsPixelSize)
{
    int labels = 0;
    for (const toolkit::ControlRow& row : windowTable()) {
        if (row.kind != toolkit::ControlKind::Label)
            continue;
        ++labels;
        const QFontInfo info(host.label(row.name)->font());
        const QString family = info.family();
        const QString style = info.styleName();
        const QString expectedStyle = row.font.italic ? QStringLiteral("Black Italic") : QStringLiteral("Black");
        // A face drawn at weight 900, not a lighter one made bold or slanted by the renderer.
        const bool arialBlack = family == QStringLiteral("Arial Black");
        const bool latoBlack = family.startsWith(QStringLiteral("Lato")) && style == expectedStyle;
        EXPECT_TRUE(arialBlack || latoBlack) << row.name << ": " << family.toStdString() << " / " << style.toStdString();
        EXPECT_EQ(info.weight(), 900) << row.name;
        EXPECT_EQ(info.italic(), row.font.italic) << row.name;
        EXPECT_EQ(info.pixelSize(), expectedPixelSize(row.font.hundredthsOfPoint)) << row.name;
        // Asked for in pixels, so a screen of another resolution draws the same size.
        EXPECT_EQ(host.label(row.name)->font().pixelSize(), expectedPixelSize(row.font.hundredthsOfPoint)) << row.name;
    }
    EXPECT_EQ(labels, 13);
}

TEST_F(FontTest, everyLabelTextFitsItsLabel)
{
    expectEveryLabelTextFits();
}

TEST_F(FontTest, labelTextIsCentredOrLeftAlignedAsItsRowSays)
{
    for (const toolkit::ControlRow& row : windowTable()) {
        if (row.kind != toolkit::ControlKind::Label)
            continue;
        QLabel* label = host.label(row.name);
        label->show();  // hidden ones too: how they would look once shown
        const QRect ink = paintedArea(label->grab().toImage().convertToFormat(QImage::Format_RGB32), Qt::black);
        ASSERT_FALSE(ink.isEmpty()) << row.name;
        // A number text's leading blank is part of what is centred, and takes room without ink.
        const QString text = label->text();
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
            ++blanks;
        const int blankWidth = QFontMetrics(label->font()).horizontalAdvance(text.left(blanks));
        const int leftMargin = ink.left() - blankWidth;
        const int rightMargin = label->width() - 1 - ink.right();
        if (row.alignment == toolkit::Alignment::Centre) {
            EXPECT_LE(std::abs(leftMargin - rightMargin), 3) << row.name << " " << leftMargin << "/" << rightMargin;
        } else {
            EXPECT_LE(leftMargin, 3) << row.name;
        }
        // Text hangs from the label's top, as the layout expects: it starts in the upper half.
        EXPECT_LT(ink.top(), label->height() / 2) << row.name;
    }
}

TEST_F(FontTest, buttonCaptionsUseTheDefaultFont)
{
    const QFontInfo standard(QApplication::font());
    for (const char* name : {"Cmdstart", "Cmdstop", "Cmdnew", "Cmdquit"}) {
        const QFontInfo info(host.button(name)->font());
        EXPECT_EQ(info.family(), standard.family()) << name;
        EXPECT_EQ(info.pixelSize(), standard.pixelSize()) << name;
        EXPECT_EQ(info.weight(), standard.weight()) << name;
    }
}

struct CaptionCase {
    const char* name;
    const char* caption;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnderlineTest : public ::testing::TestWithParam<CaptionCase> {};

QImage drawn(ButtonWidget& button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Caption ink on the green face: the black of the button text, whole or blended.
bool inkAt(const QImage& image, int x, int y)
{
    return qGreen(image.pixel(x, y)) < 200;
}

// The same caption drawn with and without its ampersand: under the first letter the marked one gains a line of
// at most three rows, and in those rows the rest of the caption carries no more ink than without. (The letters
// after the first may stand a pixel apart in the two drawings, so rows are compared by their ink, not pixel by
// pixel.)
TEST_P(UnderlineTest, onlyTheAcceleratorLetterIsUnderlined)
{
    const QString caption = QString::fromUtf8(GetParam().caption);
    const QString plainCaption = QString(caption).remove(QLatin1Char('&'));
    ButtonWidget marked(caption, QColor(0, 255, 0), nullptr);
    ButtonWidget plain(plainCaption, QColor(0, 255, 0), nullptr);
    marked.resize(249, 25);
    plain.resize(249, 25);

    const QImage withLine = drawn(marked);
    const QImage without = drawn(plain);
    const QRect face(2, 2, 245, 21);  // inside the two-pixel bevel
    QRect ink;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
            if (inkAt(without, x, y))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());

    const int letterWidth = QFontMetrics(marked.font()).horizontalAdvance(plainCaption.left(1));
    const int letterLeft = ink.left();
    const int letterRight = ink.left() + letterWidth - 1;
    const auto inkIn = [](const QImage& image, int y, int from, int to) {
        int n = 0;
        for (int x = from; x <= to; ++x)
            n += inkAt(image, x, y);
        return n;
    };
    int lineRows = 0;
    for (int y = face.top(); y <= face.bottom(); ++y) {
        if (inkIn(withLine, y, letterLeft, letterRight) - inkIn(without, y, letterLeft, letterRight) < letterWidth / 2)
            continue;
        ++lineRows;
        const int restWith = inkIn(withLine, y, letterRight + 3, face.right());
        const int restWithout = inkIn(without, y, letterRight + 3, face.right());
        EXPECT_LE(restWith, restWithout + 3) << "the line runs on under the rest of the caption in row " << y;
    }
    EXPECT_GE(lineRows, 1) << "the first letter is not underlined";
    EXPECT_LE(lineRows, 3) << "more than a line changed under the first letter";
}

std::string captionCaseName(const ::testing::TestParamInfo<CaptionCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Captions, UnderlineTest,
                         ::testing::Values(CaptionCase{"Start", "&Start"}, CaptionCase{"StopShaking", "&Stop shaking"},
                                           CaptionCase{"NewGame", "&New game"}, CaptionCase{"Quit", "&Quit"}),
                         captionCaseName);

} // namespace
} // namespace zarvelle::qt::testing
