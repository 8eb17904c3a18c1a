// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <future>
#include <map>
#include <utility>

namespace quorvel {

// The type panel's pictures, drawn ahead on a thread of their own while the window builds its widgets:
// with their lettering, they are the largest part of the window's first paint.
class PanelPictureCache {
public:
    // Starts drawing every panel picture at the size of its box, for screens of devicePixelRatio. Needs
    // the application object: the lettering needs the fonts.
    explicit PanelPictureCache(qreal devicePixelRatio);
    // Waits for the drawing to end.
    ~PanelPictureCache();
    PanelPictureCache(const PanelPictureCache&) = delete;
    PanelPictureCache& operator=(const PanelPictureCache&) = delete;

    // The picture file name at size for devicePixelRatio, waiting for it if it is still being drawn; a
    // null image when it was not drawn ahead for those (a screen of another ratio).
    QImage picture(const QString& name, QSize size, qreal devicePixelRatio) const;

private:
    // Draws one picture file into an image of size at devicePixelRatio, as the panel shows it.
    static QImage draw(const QString& name, QSize size, qreal devicePixelRatio);

    using Key = std::pair<QString, std::pair<int, int>>;
    qreal m_ratio;
    std::shared_future<std::map<Key, QImage>> m_pictures;
};

} // namespace quorvel
