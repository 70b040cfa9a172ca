// Loading the card artwork and telling a picture on screen by its pixels.
#include "artwork.h"

#include "layout.h"
#include "session.h"

#include <QImage>

#include <cstdio>

namespace e2e {

namespace {

// The picture file framed by the box's black border, at (0,0).
Image boxed(const QImage& picture)
{
    // Filling with black first leaves the border in place: the copy is shifted by (1,1), so it
    // never touches the outer row or column. The mask drops QImage's alpha byte, leaving 24-bit
    // colours that can be compared with black.
    Image box({0, 0, layout::boxSize, layout::boxSize}, black);
    for (int y = 0; y < layout::pictureSize; ++y)
        for (int x = 0; x < layout::pictureSize; ++x)
            box.set(x + 1, y + 1, picture.pixel(x, y) & 0xffffff);
    return box;
}

} // namespace

const Artwork& Artwork::get()
{
    static const Artwork artwork;
    return artwork;
}

Artwork::Artwork()
{
    // A bad file adds to m_problem instead of throwing, so one run names every missing or
    // malformed picture.
    auto load = [this](const std::string& file) -> std::optional<Image> {
        const std::string path = paths().cards + "/" + file;
        QImage picture(QString::fromStdString(path));
        if (picture.isNull()) {
            m_problem += "cannot read " + path + "; ";
            return std::nullopt;
        }
        if (picture.width() != layout::pictureSize || picture.height() != layout::pictureSize) {
            m_problem += path + " is not 55x55; ";
            return std::nullopt;
        }
        return boxed(picture.convertToFormat(QImage::Format_RGB32));
    };
    if (auto back = load("back.bmp"))
        m_back = *back;
    for (int k = 0; k < faceCount; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "face_%02d.bmp", k);
        if (auto face = load(name)) {
            m_faces[static_cast<size_t>(k)] = *face;
            // The hash covers only the inner picture and ignores its position, so faceOf gets the
            // same value from a crop taken anywhere on screen.
            m_byHash[face->hash(layout::picture(face->area()))] = k;
        }
    }
}

std::optional<int> Artwork::faceOf(const Image& picture) const
{
    const auto it = m_byHash.find(picture.hash(picture.area()));
    if (it == m_byHash.end())
        return std::nullopt;
    // A matching hash is only a candidate; the pixel comparison rules out collisions. Moving the
    // picture to (1,1) gives it the same area as the crop.
    const Image& box = faceBox(it->second);
    if (!(picture.placedAt({1, 1}) == box.crop(layout::picture(box.area()))))
        return std::nullopt;
    return it->second;
}

bool Artwork::isBack(const Image& picture) const
{
    // Without a loaded back picture, nothing counts as a back.
    return !m_back.empty() && picture.placedAt({1, 1}) == m_back.crop(layout::picture(m_back.area()));
}

Image boxAt(const Image& box, const Rect& where)
{
    return box.placedAt({where.x, where.y});
}

} // namespace e2e
