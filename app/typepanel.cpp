#include "typepanel.h"

#include "glyphs.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

PanelPicture::PanelPicture(const QString& pictureName, QWidget* parent)
    : QWidget(parent)
    , m_renderer(glyphPath(pictureName))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_renderer.render(&painter, QRectF(rect()));
}

void PanelPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_active && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {
    using T = ProblemType;
    constexpr QSize TypeBox(145, 49);

    const PictureRow Pictures[] = {
        { "Image13", { 56, 16, 145, 33 }, "panel-header-mul", {}, false },
        { "Image14", { 416, 14, 145, 33 }, "panel-header-div", {}, false },
        { "Image1", { 15, 55, 35, 215 }, "panel-label-noreduce", {}, false },
        { "Image8", { 15, 288, 34, 214 }, "panel-label-reduce", {}, false },
        { "Image18", { 375, 56, 35, 212 }, "panel-label-noreduce", {}, false },
        { "Image10", { 375, 288, 34, 212 }, "panel-label-reduce", {}, false },

        { "Image9", { QPoint(56, 56), TypeBox }, "panel-mul-proper-improper", T::Image9, true },
        { "Image2", { QPoint(56, 111), TypeBox }, "panel-mul-frac-whole", T::Image2, false },
        { "Image3", { QPoint(56, 167), TypeBox }, "panel-mul-frac-frac", T::Image3, false },
        { "Image4", { QPoint(56, 223), TypeBox }, "panel-mul-mixed-mixed", T::Image4, false },
        { "Image17", { QPoint(56, 288), TypeBox }, "panel-mul-proper-improper", T::Image17, true },
        { "Image22", { QPoint(56, 343), TypeBox }, "panel-mul-frac-whole", T::Image22, false },
        { "Image23", { QPoint(56, 399), TypeBox }, "panel-mul-frac-frac", T::Image23, false },
        { "Image24", { QPoint(56, 455), TypeBox }, "panel-mul-mixed-mixed", T::Image24, false },
        { "Image11", { QPoint(55, 518), TypeBox }, "panel-various", T::Image11, false },

        { "Image19", { QPoint(416, 56), TypeBox }, "panel-div-proper-improper", T::Image19, true },
        { "Image5", { QPoint(416, 109), TypeBox }, "panel-div-frac-whole", T::Image5, false },
        { "Image6", { QPoint(416, 165), TypeBox }, "panel-div-frac-frac", T::Image6, false },
        { "Image7", { QPoint(416, 221), TypeBox }, "panel-div-mixed-mixed", T::Image7, false },
        { "Image20", { 416, 288, 144, 49 }, "panel-div-proper-improper", T::Image20, true },
        { "Image25", { QPoint(415, 341), TypeBox }, "panel-div-frac-whole", T::Image25, false },
        { "Image26", { QPoint(415, 396), TypeBox }, "panel-div-frac-frac", T::Image26, false },
        { "Image27", { QPoint(415, 452), TypeBox }, "panel-div-mixed-mixed", T::Image27, false },
        { "Image12", { QPoint(416, 516), TypeBox }, "panel-various", T::Image12, false },

        { "Image15", { 765, 232, 150, 49 }, "panel-mixed-ops", T::Image15, false },
        { "Image16", { 766, 349, 150, 49 }, "panel-three-fractions", T::Image16, false },
    };

    // Rows in the window's order; within a row 5, 10, 20, 30. The uneven lefts and tops are the
    // window's own and are kept as they are.
    const CountButtonRow CountButtons[] = {
        { 65, 208, 56, 5, T::Image9 },
        { 66, 248, 56, 10, T::Image9 },
        { 67, 288, 56, 20, T::Image9 },
        { 68, 328, 56, 30, T::Image9 },
        { 1, 208, 111, 5, T::Image2 },
        { 2, 247, 111, 10, T::Image2 },
        { 3, 286, 111, 20, T::Image2 },
        { 4, 328, 111, 30, T::Image2 },
        { 5, 207, 166, 5, T::Image3 },
        { 6, 246, 166, 10, T::Image3 },
        { 7, 286, 166, 20, T::Image3 },
        { 8, 328, 166, 30, T::Image3 },
        { 9, 208, 223, 5, T::Image4 },
        { 10, 247, 223, 10, T::Image4 },
        { 11, 286, 223, 20, T::Image4 },
        { 12, 328, 223, 30, T::Image4 },
        { 73, 208, 288, 5, T::Image17 },
        { 74, 248, 288, 10, T::Image17 },
        { 75, 287, 287, 20, T::Image17 },
        { 76, 328, 288, 30, T::Image17 },
        { 13, 207, 342, 5, T::Image22 },
        { 14, 246, 342, 10, T::Image22 },
        { 15, 287, 343, 20, T::Image22 },
        { 16, 326, 343, 30, T::Image22 },
        { 17, 207, 398, 5, T::Image23 },
        { 18, 246, 398, 10, T::Image23 },
        { 19, 287, 399, 20, T::Image23 },
        { 20, 326, 399, 30, T::Image23 },
        { 21, 207, 454, 5, T::Image24 },
        { 22, 246, 454, 10, T::Image24 },
        { 23, 287, 455, 20, T::Image24 },
        { 24, 326, 455, 30, T::Image24 },
        { 50, 207, 518, 5, T::Image11 },
        { 51, 246, 518, 10, T::Image11 },
        { 52, 287, 519, 20, T::Image11 },
        { 53, 326, 519, 30, T::Image11 },

        { 69, 568, 56, 5, T::Image19 },
        { 70, 608, 56, 10, T::Image19 },
        { 71, 648, 56, 20, T::Image19 },
        { 72, 688, 56, 30, T::Image19 },
        { 26, 568, 109, 5, T::Image5 },
        { 27, 608, 109, 10, T::Image5 },
        { 28, 649, 109, 20, T::Image5 },
        { 29, 688, 109, 30, T::Image5 },
        { 30, 568, 164, 5, T::Image6 },
        { 31, 608, 164, 10, T::Image6 },
        { 32, 649, 164, 20, T::Image6 },
        { 33, 688, 164, 30, T::Image6 },
        { 34, 567, 220, 5, T::Image7 },
        { 35, 608, 219, 10, T::Image7 },
        { 36, 649, 221, 20, T::Image7 },
        { 37, 688, 221, 30, T::Image7 },
        { 77, 568, 288, 5, T::Image20 },
        { 78, 608, 288, 10, T::Image20 },
        { 79, 648, 288, 20, T::Image20 },
        { 80, 688, 288, 30, T::Image20 },
        { 38, 566, 341, 5, T::Image25 },
        { 39, 607, 341, 10, T::Image25 },
        { 40, 648, 341, 20, T::Image25 },
        { 41, 687, 341, 30, T::Image25 },
        { 42, 566, 396, 5, T::Image26 },
        { 43, 607, 396, 10, T::Image26 },
        { 44, 648, 396, 20, T::Image26 },
        { 45, 687, 396, 30, T::Image26 },
        { 46, 566, 451, 5, T::Image27 },
        { 47, 607, 451, 10, T::Image27 },
        { 48, 648, 451, 20, T::Image27 },
        { 49, 687, 451, 30, T::Image27 },
        { 54, 567, 516, 5, T::Image12 },
        { 55, 607, 516, 10, T::Image12 },
        { 56, 648, 516, 20, T::Image12 },
        { 57, 687, 516, 30, T::Image12 },

        { 58, 765, 287, 5, T::Image15 },
        { 59, 805, 287, 10, T::Image15 },
        { 60, 844, 287, 20, T::Image15 },
        { 61, 883, 287, 30, T::Image15 },
        // The three-fraction type has no 30 button.
        { 62, 765, 404, 5, T::Image16 },
        { 63, 817, 404, 10, T::Image16 },
        { 64, 869, 404, 20, T::Image16 },
    };
}

std::span<const PictureRow> panelPictures() { return Pictures; }
std::span<const CountButtonRow> countButtons() { return CountButtons; }

QColor countCaptionColour(ProblemType type)
{
    switch (type) {
    case T::Image11:
    case T::Image12:
    case T::Image15:
    case T::Image16:
        return QColor(0, 0, 128);
    default:
        return QColor(0, 128, 0);
    }
}

} // namespace quorvel
