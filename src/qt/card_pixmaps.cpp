// Loads each built-in picture once; boxes that show the same picture share one pixmap.
#include "qt/card_pixmaps.h"

#include "window_table.h"

#include <QString>

#include <array>
#include <string_view>

namespace zarvelle::qt {

// Serves every picture from function-local statics filled on first request, so the returned
// reference stays valid after the call and a null pixmap means there is nothing to draw.
const QPixmap& pixmapFor(toolkit::Picture picture)
{
    static const QPixmap none;
    static std::array<QPixmap, toolkit::Picture::faceCount> faces;
    static QPixmap back;
    if (picture.isBack()) {
        if (back.isNull())
            back.load(QStringLiteral(":/cards/back.bmp"));
        return back;
    }
    if (!picture.isFace())
        return none;
    QPixmap& face = faces[static_cast<size_t>(picture.faceNumber())];
    // Null doubles as "not loaded yet". The number is padded to two digits: 7 reads face_07.bmp.
    if (face.isNull())
        face.load(QStringLiteral(":/cards/face_%1.bmp").arg(picture.faceNumber(), 2, 10, QLatin1Char('0')));
    return face;
}

QIcon windowIcon()
{
    const std::string_view name = windowRow().icon;
    return QIcon(QStringLiteral(":/icons/%1.ico").arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
}

} // namespace zarvelle::qt
