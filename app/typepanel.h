#pragma once

#include "problemtypes.h"

#include <QPushButton>
#include <QSvgRenderer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quorvel {

class PanelPictureCache;

// A panel picture stretched into its box. An active picture starts its type when clicked; an
// inactive one ignores clicks. Pictures never take focus.
class PanelPicture : public QWidget {
    Q_OBJECT
public:
    // pictures, when given, has the picture drawn ahead; else it is drawn here at every paint.
    PanelPicture(const QString& pictureName, const PanelPictureCache* pictures, QWidget* parent);
    void setActive(bool active) { m_active = active; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_name;
    const PanelPictureCache* m_pictures;
    std::unique_ptr<QSvgRenderer> m_renderer; // made at the first paint that needs it
    bool m_active = false;
};

struct PictureRow {
    const char* name; // Image1 .. Image27
    QRect geometry;
    const char* picture; // file name under :/glyphs/
    std::optional<ProblemType> type; // set for the twenty type pictures
    bool active; // a click on the picture itself starts its type
};

std::span<const PictureRow> panelPictures();

// What the panel's clicks start.
struct TypePanelActions {
    std::function<void(ProblemType)> startType; // an active picture
    std::function<void(ProblemType, std::int32_t count)> startTypeWithCount; // a count button
};

// The count buttons by number: [N] is BitBtnN; null at 0 and at 25, which is the printer setup.
using CountButtons = std::array<QPushButton*, 81>;

// Builds the panel's pictures and its 79 count buttons on parent, at their fixed places in its client
// area (pixels), and connects their clicks to actions. The widgets belong to parent;
// pictures, when given, has the panel's pictures drawn ahead.
CountButtons buildTypePanel(QWidget* parent, const TypePanelActions& actions, const PanelPictureCache* pictures);

} // namespace quorvel
