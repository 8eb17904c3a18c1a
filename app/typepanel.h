// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problemtypes.h"

#include <QPushButton>
#include <QSvgRenderer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace quorvel {

class PanelPictureCache;

// A panel picture stretched into its box. An active picture starts its type when clicked, and assistive
// technology sees it as a button that can be pressed; an inactive one ignores clicks and is seen as an
// image. Pictures never take focus; a type's picture wears the focus ring while one of its count buttons
// has the keyboard focus.
class PanelPicture : public QWidget {
    Q_OBJECT
public:
    // pictures, when given, has the picture drawn ahead; else it is drawn here at every paint.
    PanelPicture(const QString& pictureName, const PanelPictureCache* pictures, QWidget* parent);
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    void setFocusShown(bool shown);
    bool isFocusShown() const { return m_focusShown; }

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
    bool m_focusShown = false;
};

// What the panel's clicks start.
struct TypePanelActions {
    std::function<void(ProblemType)> startType; // an active picture
    std::function<void(ProblemType, std::int32_t count)> startTypeWithCount; // a count button
};

// The count buttons by number: [N] is BitBtnN; null at 0 and at 25, which is the printer setup.
using CountButtons = std::array<QPushButton*, 81>;

// What assistive technology calls a type's count button, and its tooltip's first line:
// 「分数のかけ算・約分なし・（真・仮）分数×整数・20 問」.
QString countButtonName(ProblemType type, std::int32_t count);

// Builds the panel's pictures and its 79 count buttons on parent, at their fixed places in its client
// area (panellayout.h), named for assistive technology, and connects their clicks to actions. Within the
// panel the arrow keys move the focus from count button to count button by their places, and Enter clicks
// the focused one as Space does. The widgets belong to parent; pictures, when given, has the panel's
// pictures drawn ahead.
CountButtons buildTypePanel(QWidget* parent, const TypePanelActions& actions, const PanelPictureCache* pictures);

} // namespace quorvel
