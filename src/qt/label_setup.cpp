// Builds the window's labels from their rows.
#include "qt/label_setup.h"

#include "qt/pixel_geometry.h"
#include "window_table.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

namespace zarvelle::qt {

namespace {

QString qstr(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QString lato = QStringLiteral("Lato");

// The heaviest face of the families that this desktop's fontconfig counts as sans-serif, of the one it prefers
// on a tie; empty when none of them is installed. Fixed-pitch faces do not count.
QString heaviestSansFamily()
{
    std::vector<QString> sansFamilies;  // in fontconfig's order of preference
    if (FcPattern* generic = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))) {
        FcConfigSubstitute(nullptr, generic, FcMatchPattern);
        FcChar8* family = nullptr;
        for (int i = 0; FcPatternGetString(generic, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            sansFamilies.push_back(QString::fromUtf8(reinterpret_cast<const char*>(family)));
        FcPatternDestroy(generic);
    }

    QString best;
    int bestWeight = -1;
    size_t bestRank = sansFamilies.size();
    FcPattern* all = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SPACING, nullptr);
    FcFontSet* fonts = all && properties ? FcFontList(nullptr, all, properties) : nullptr;
    for (int f = 0; fonts && f < fonts->nfont; ++f) {
        const FcPattern* font = fonts->fonts[f];
        int spacing = FC_PROPORTIONAL;
        int weight = 0;
        FcChar8* family = nullptr;
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        if (spacing != FC_PROPORTIONAL || FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch ||
            FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        const auto at = std::find(sansFamilies.begin(), sansFamilies.end(), name);
        const auto rank = static_cast<size_t>(at - sansFamilies.begin());
        if (at == sansFamilies.end() || weight < bestWeight || (weight == bestWeight && rank >= bestRank))
            continue;
        best = name;
        bestWeight = weight;
        bestRank = rank;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (properties)
        FcObjectSetDestroy(properties);
    if (all)
        FcPatternDestroy(all);
    return best;
}

// Arial Black where it is installed; otherwise Lato Black, a real weight-900 face from Debian's fonts-lato;
// otherwise the heaviest sans face there is. Empty: Qt's own sans-serif default.
QString labelFamily(const QString& wanted)
{
    // Asked once per face: every label has the same, and the font database is slow to ask.
    static std::map<QString, QString> chosen;
    auto [it, added] = chosen.try_emplace(wanted);
    if (!added)
        return it->second;
    if (QFontDatabase::hasFamily(wanted))
        it->second = wanted;
    else if (QFontDatabase::styles(lato).contains(QStringLiteral("Black")))
        it->second = lato;
    else
        it->second = heaviestSansFamily();
    return it->second;
}

QFont faceAt(const toolkit::Font& font, const QString& family, int pixelSize)
{
    QFont f(family);
    if (family.isEmpty())
        f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(font.weight));
    f.setItalic(font.italic);
    if (family == lato)
        f.setStyleName(font.italic ? QStringLiteral("Black Italic") : QStringLiteral("Black"));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool isStandIn(const QFont& font, const toolkit::Font& wanted)
{
    return font.family() != qstr(wanted.face);
}

// The layout was drawn for Arial Black, whose tall ascent puts the text well below a label's top edge (the title
// label even starts above the window). A stand-in face with a shorter ascent would cut the title's tops off, so
// its text is lowered to the baseline Arial Black would have.
int textTop(const QFont& font, bool standIn)
{
    if (!standIn)
        return 0;
    constexpr double arialBlackAscent = 2254.0 / 2048.0;  // of the em
    const int lower = static_cast<int>(std::lround(arialBlackAscent * font.pixelSize())) - QFontMetrics(font).ascent();
    return std::max(lower, 0);
}

// The widest texts a number label shows: pairs and hi-score reach " 56", the seconds " 59".
constexpr std::string_view widestNumberTexts[] = {" 56", " 59"};

bool textFits(const QFont& font, bool standIn, const toolkit::ControlRow& row)
{
    const QFontMetrics metrics(font);
    const QRect area = pixelRect(row.rect);
    if (textTop(font, standIn) + metrics.height() > area.height())
        return false;
    const auto fitsAcross = [&](std::string_view text) {
        return metrics.horizontalAdvance(qstr(text)) <= area.width();
    };
    if (row.caption.starts_with(' '))
        return std::all_of(std::begin(widestNumberTexts), std::end(widestNumberTexts), fitsAcross);
    return fitsAcross(row.caption);
}

} // namespace

QColor colourOf(const toolkit::Colour& colour, const QPalette& palette)
{
    switch (colour.system) {
    case toolkit::SystemColour::WindowBackground:
        return palette.color(QPalette::Base);
    case toolkit::SystemColour::WindowText:
        return palette.color(QPalette::Text);
    case toolkit::SystemColour::ButtonText:
        return palette.color(QPalette::ButtonText);
    case toolkit::SystemColour::None:
        break;
    }
    return QColor(colour.red, colour.green, colour.blue);
}

QFont labelFont(const toolkit::Font& font)
{
    const QString family = labelFamily(qstr(font.face));
    const int tableSize = static_cast<int>(std::lround(font.hundredthsOfPoint * 96.0 / 7200.0));
    // A stand-in face may run wider or taller than Arial Black: it takes the largest size, up to the table's, at
    // which every label in this font has room for its text.
    constexpr int smallest = 6;
    for (int size = tableSize; size > smallest; --size) {
        const QFont f = faceAt(font, family, size);
        const bool standIn = isStandIn(f, font);
        const auto fits = [&](const toolkit::ControlRow& row) {
            return row.kind != toolkit::ControlKind::Label || row.font != font || textFits(f, standIn, row);
        };
        if (std::ranges::all_of(windowTable(), fits))
            return f;
    }
    return faceAt(font, family, smallest);
}

QLabel* makeLabel(const toolkit::ControlRow& row, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(qstr(row.name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colourOf(row.back, palette));
    palette.setColor(QPalette::WindowText, colourOf(row.text, palette));
    label->setPalette(palette);
    const QFont font = labelFont(row.font);
    label->setFont(font);
    label->setContentsMargins(0, textTop(font, isStandIn(font, row.font)), 0, 0);
    const Qt::Alignment across = row.alignment == toolkit::Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    label->setGeometry(pixelRect(row.rect));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setText(qstr(row.caption));
    label->setVisible(row.visible);
    return label;
}

} // namespace zarvelle::qt
