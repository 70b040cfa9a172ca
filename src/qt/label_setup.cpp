// Builds the window's labels from their rows.
#include "qt/label_setup.h"

#include "qt/pixel_geometry.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

#include <cmath>

namespace zarvelle::qt {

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
    static const QString fallback = QStringLiteral("Lato");
    const QString wanted = QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size()));
    const QString family = QFontDatabase::hasFamily(wanted) ? wanted : fallback;

    QFont f(family);
    f.setPixelSize(static_cast<int>(std::lround(font.hundredthsOfPoint * 96.0 / 7200.0)));
    f.setWeight(static_cast<QFont::Weight>(font.weight));
    f.setItalic(font.italic);
    if (family == fallback)
        f.setStyleName(font.italic ? QStringLiteral("Black Italic") : QStringLiteral("Black"));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QLabel* makeLabel(const toolkit::ControlRow& row, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colourOf(row.back, palette));
    palette.setColor(QPalette::WindowText, colourOf(row.text, palette));
    label->setPalette(palette);
    const QFont font = labelFont(row.font);
    label->setFont(font);
    // The layout was drawn for Arial Black, whose tall ascent puts the text well below a label's top edge (the
    // title label even starts above the window). A stand-in face with a shorter ascent would cut the title's
    // tops off, so its text is lowered to the baseline Arial Black would have.
    const QString wanted = QString::fromUtf8(row.font.face.data(), static_cast<qsizetype>(row.font.face.size()));
    if (font.family() != wanted) {
        constexpr double arialBlackAscent = 2254.0 / 2048.0;  // of the em
        const int lower = static_cast<int>(std::lround(arialBlackAscent * font.pixelSize())) - QFontMetrics(font).ascent();
        label->setContentsMargins(0, std::max(lower, 0), 0, 0);
    }
    const Qt::Alignment across = row.alignment == toolkit::Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    label->setGeometry(pixelRect(row.rect));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setText(QString::fromUtf8(row.caption.data(), static_cast<qsizetype>(row.caption.size())));
    label->setVisible(row.visible);
    return label;
}

} // namespace zarvelle::qt
