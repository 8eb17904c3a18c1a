// SPDX-License-Identifier: GPL-3.0-or-later
#include "panelpictures.h"

#include "glyphs.h"
#include "panellayout.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quorvel {

// Draws the panel's SVG pictures on one background thread into a map keyed by file name and box
// size, and answers lookups from it. The constructor returns at once; picture() waits for the
// whole map, not just for the picture it wants. Once the future is ready the map is only read, so
// lookups need no lock.
PanelPictureCache::PanelPictureCache(qreal devicePixelRatio)
    : m_ratio(devicePixelRatio)
{
    m_pictures = std::async(std::launch::async, [devicePixelRatio] {
        std::map<Key, QImage> pictures;
        for (const PanelPicturePlace& place : panelPictures()) {
            const QSize size = place.geometry.size();
            Key key { QString::fromLatin1(place.file), { size.width(), size.height() } };
            if (!pictures.contains(key))
                pictures.emplace(key, draw(key.first, size, devicePixelRatio));
        }
        return pictures;
    }).share();
}

PanelPictureCache::~PanelPictureCache() { m_pictures.wait(); }

QImage PanelPictureCache::picture(const QString& name, QSize size, qreal devicePixelRatio) const
{
    // Tested before the future is touched, so a screen of another ratio gets its null image
    // without waiting.
    if (devicePixelRatio != m_ratio)
        return {};
    const std::map<Key, QImage>& pictures = m_pictures.get();
    const auto found = pictures.find({ name, { size.width(), size.height() } });
    return found == pictures.end() ? QImage() : found->second;
}

QImage PanelPictureCache::draw(const QString& name, QSize size, qreal devicePixelRatio)
{
    // A box of 100 x 40 at ratio 2 gets 200 x 80 pixels, while the painter below still works in
    // 100 x 40 units.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG paints nothing.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(glyphPath(name));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace quorvel
