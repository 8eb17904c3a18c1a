#include "typepanel.h"

#include "colours.h"
#include "fonts.h"
#include "glyphs.h"
#include "look.h"
#include "panelpictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

PanelPicture::PanelPicture(const QString& pictureName, const PanelPictureCache* pictures, QWidget* parent)
    : QWidget(parent)
    , m_name(pictureName)
    , m_pictures(pictures)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_pictures) {
        if (const QImage picture = m_pictures->picture(m_name, size(), devicePixelRatioF()); !picture.isNull()) {
            painter.drawImage(QPointF(0, 0), picture);
            return;
        }
    }
    if (!m_renderer)
        m_renderer = std::make_unique<QSvgRenderer>(glyphPath(m_name));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_renderer->render(&painter, QRectF(rect()));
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

    // A count button's place: BitBtnN at (left, top); number 0 where the row has no such button.
    struct CountButtonPlace {
        int number;
        int left;
        int top;
    };
    constexpr std::int32_t Counts[] = { 5, 10, 20, 30 };
    constexpr int ButtonHeight = 49;
    constexpr int Narrow = 33;
    // The three-fraction type's buttons are wider: its row has only three.
    constexpr int Wide = 46;

    // One type's count buttons, for 5, 10, 20 and 30 problems from left to right, with the width and the
    // caption colour they share: green for the four reduction blocks, navy for the various-shapes and
    // mixed-operation types.
    struct CountButtonRow {
        ProblemType type;
        int width;
        QColor caption;
        CountButtonPlace buttons[4];
    };

    // Rows in the window's order. The uneven lefts and tops are the window's own and are kept as they are.
    const CountButtonRow CountButtonRows[] = {
        { T::Image9, Narrow, Green, { { 65, 208, 56 }, { 66, 248, 56 }, { 67, 288, 56 }, { 68, 328, 56 } } },
        { T::Image2, Narrow, Green, { { 1, 208, 111 }, { 2, 247, 111 }, { 3, 286, 111 }, { 4, 328, 111 } } },
        { T::Image3, Narrow, Green, { { 5, 207, 166 }, { 6, 246, 166 }, { 7, 286, 166 }, { 8, 328, 166 } } },
        { T::Image4, Narrow, Green, { { 9, 208, 223 }, { 10, 247, 223 }, { 11, 286, 223 }, { 12, 328, 223 } } },
        { T::Image17, Narrow, Green, { { 73, 208, 288 }, { 74, 248, 288 }, { 75, 287, 287 }, { 76, 328, 288 } } },
        { T::Image22, Narrow, Green, { { 13, 207, 342 }, { 14, 246, 342 }, { 15, 287, 343 }, { 16, 326, 343 } } },
        { T::Image23, Narrow, Green, { { 17, 207, 398 }, { 18, 246, 398 }, { 19, 287, 399 }, { 20, 326, 399 } } },
        { T::Image24, Narrow, Green, { { 21, 207, 454 }, { 22, 246, 454 }, { 23, 287, 455 }, { 24, 326, 455 } } },
        { T::Image11, Narrow, Navy, { { 50, 207, 518 }, { 51, 246, 518 }, { 52, 287, 519 }, { 53, 326, 519 } } },

        { T::Image19, Narrow, Green, { { 69, 568, 56 }, { 70, 608, 56 }, { 71, 648, 56 }, { 72, 688, 56 } } },
        { T::Image5, Narrow, Green, { { 26, 568, 109 }, { 27, 608, 109 }, { 28, 649, 109 }, { 29, 688, 109 } } },
        { T::Image6, Narrow, Green, { { 30, 568, 164 }, { 31, 608, 164 }, { 32, 649, 164 }, { 33, 688, 164 } } },
        { T::Image7, Narrow, Green, { { 34, 567, 220 }, { 35, 608, 219 }, { 36, 649, 221 }, { 37, 688, 221 } } },
        { T::Image20, Narrow, Green, { { 77, 568, 288 }, { 78, 608, 288 }, { 79, 648, 288 }, { 80, 688, 288 } } },
        { T::Image25, Narrow, Green, { { 38, 566, 341 }, { 39, 607, 341 }, { 40, 648, 341 }, { 41, 687, 341 } } },
        { T::Image26, Narrow, Green, { { 42, 566, 396 }, { 43, 607, 396 }, { 44, 648, 396 }, { 45, 687, 396 } } },
        { T::Image27, Narrow, Green, { { 46, 566, 451 }, { 47, 607, 451 }, { 48, 648, 451 }, { 49, 687, 451 } } },
        { T::Image12, Narrow, Navy, { { 54, 567, 516 }, { 55, 607, 516 }, { 56, 648, 516 }, { 57, 687, 516 } } },

        { T::Image15, Narrow, Navy, { { 58, 765, 287 }, { 59, 805, 287 }, { 60, 844, 287 }, { 61, 883, 287 } } },
        // The three-fraction type has no 30 button.
        { T::Image16, Wide, Navy, { { 62, 765, 404 }, { 63, 817, 404 }, { 64, 869, 404 } } },
    };
}

std::span<const PictureRow> panelPictures() { return Pictures; }

CountButtons buildTypePanel(QWidget* parent, const TypePanelActions& actions, const PanelPictureCache* pictures)
{
    for (const PictureRow& entry : Pictures) {
        auto* picture = new PanelPicture(QString::fromLatin1(entry.picture), pictures, parent);
        picture->setObjectName(QString::fromLatin1(entry.name));
        picture->setGeometry(entry.geometry);
        picture->setActive(entry.active);
        if (entry.active && entry.type) {
            const ProblemType type = *entry.type;
            QObject::connect(
                picture, &PanelPicture::clicked, parent, [start = actions.startType, type] { start(type); });
            styleActivePicture(picture);
        }
    }

    CountButtons buttons {};
    const QFont captionFont = uiFont(24, true);
    for (const CountButtonRow& row : CountButtonRows) {
        for (std::size_t i = 0; i < std::size(row.buttons); ++i) {
            const CountButtonPlace& place = row.buttons[i];
            if (place.number == 0)
                continue;
            const std::int32_t count = Counts[i];
            auto* button = new QPushButton(QString::number(count), parent);
            button->setObjectName(QStringLiteral("BitBtn%1").arg(place.number));
            button->setGeometry(place.left, place.top, row.width, ButtonHeight);
            button->setFont(captionFont);
            setTextColour(button, QPalette::ButtonText, row.caption);
            styleCountButton(button, count);
            const ProblemType type = row.type;
            QObject::connect(button, &QPushButton::clicked, parent,
                [start = actions.startTypeWithCount, type, count] { start(type, count); });
            buttons[static_cast<std::size_t>(place.number)] = button;
        }
    }
    return buttons;
}

} // namespace quorvel
