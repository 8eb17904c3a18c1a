#pragma once

#include "generation.h"

#include <QPushButton>
#include <QSvgRenderer>
#include <QWidget>

#include <optional>
#include <span>

namespace quorvel {

// A panel picture stretched into its box. An active picture starts its type when clicked; an
// inactive one ignores clicks. Pictures never take focus.
class PanelPicture : public QWidget {
    Q_OBJECT
public:
    PanelPicture(const QString& pictureName, QWidget* parent);
    void setActive(bool active) { m_active = active; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer m_renderer;
    bool m_active = false;
};

struct PictureRow {
    const char* name; // Image1 .. Image27
    QRect geometry;
    const char* picture; // file name under :/glyphs/
    std::optional<ProblemType> type; // set for the twenty type pictures
    bool active; // a click on the picture itself starts its type
};

// The single table of count buttons: which button, where, which count, which type it starts.
struct CountButtonRow {
    int number; // BitBtnN
    int left;
    int top;
    int count;
    ProblemType type;
};

std::span<const PictureRow> panelPictures();
std::span<const CountButtonRow> countButtons();

// Green captions for the four reduction blocks; navy for the various and mixed-operation types.
QColor countCaptionColour(ProblemType type);

} // namespace quorvel
