// The labels on a desktop without either heavy face the layout knows: fontconfig is told to hide both.
#include "host_fixture.h"

#include "window_table.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include <set>

namespace zarvelle::qt::testing {
namespace {

using FallbackTest = QtHostTest;

TEST_F(FallbackTest, neitherHeavyFaceIsInstalledHere)
{
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Arial Black")));
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Lato")));
}

// Not the regular-weight serif that fontconfig offers for a family it does not have.
TEST_F(FallbackTest, everyLabelTakesOneBoldSansFace)
{
    std::set<QString> families;
    for (const toolkit::ControlRow& row : windowTable()) {
        if (row.kind != toolkit::ControlKind::Label)
            continue;
        const QFontInfo info(host.label(row.name)->font());
        families.insert(info.family());
        // The weight of the face drawn, not the one asked for, which QFontInfo reports when no face has it.
        EXPECT_GE(QFontDatabase::weight(info.family(), info.styleName()), QFont::Bold)
            << row.name << ": " << info.family().toStdString() << " " << info.styleName().toStdString();
        EXPECT_EQ(info.italic(), row.font.italic) << row.name;
    }
    ASSERT_EQ(families.size(), 1u);
    const QString family = *families.begin();
    EXPECT_FALSE(family.contains(QStringLiteral("Serif")) || family.contains(QStringLiteral("Roman")))
        << family.toStdString();
}

TEST_F(FallbackTest, everyLabelTextFitsItsLabel)
{
    expectEveryLabelTextFits();
}

} // namespace
} // namespace zarvelle::qt::testing
