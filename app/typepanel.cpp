// SPDX-License-Identifier: GPL-3.0-or-later
#include "typepanel.h"

#include "colours.h"
#include "fonts.h"
#include "glyphs.h"
#include "look.h"
#include "panellayout.h"
#include "panelpictures.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <climits>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace quorvel {

namespace {
    // A picture is read out as a picture, not as an empty pane; one that starts its type, as a button that
    // does, so that a screen reader can press it as the mouse can click it. Asked each time: Qt may
    // describe the picture before the panel has made it active.
    class PictureAccessible final : public QAccessibleWidget {
    public:
        explicit PictureAccessible(PanelPicture* picture)
            : QAccessibleWidget(picture, QAccessible::Graphic)
        {
        }
        QAccessible::Role role() const override { return isActive() ? QAccessible::Button : QAccessible::Graphic; }
        QStringList actionNames() const override
        {
            return isActive() ? QStringList { pressAction() } : QAccessibleWidget::actionNames();
        }
        void doAction(const QString& action) override
        {
            // Queued, as Qt's buttons animate their click: the run it starts may open the save dialog, and
            // the screen reader asking for the press must have its answer first, not when the dialog closes.
            if (isActive() && action == pressAction() && picture()->isEnabled())
                QMetaObject::invokeMethod(picture(), &PanelPicture::clicked, Qt::QueuedConnection);
            else
                QAccessibleWidget::doAction(action);
        }
        QStringList keyBindingsForAction(const QString&) const override { return {}; }

    private:
        PanelPicture* picture() const { return static_cast<PanelPicture*>(widget()); }
        bool isActive() const { return picture()->isActive(); }
    };

    QAccessibleInterface* pictureAccessibility(const QString& className, QObject* object)
    {
        if (className == QLatin1String(PanelPicture::staticMetaObject.className()) && object->isWidgetType())
            return new PictureAccessible(static_cast<PanelPicture*>(object));
        return nullptr;
    }
}

PanelPicture::PanelPicture(const QString& pictureName, const PanelPictureCache* pictures, QWidget* parent)
    : QWidget(parent)
    , m_name(pictureName)
    , m_pictures(pictures)
{
    [[maybe_unused]] static const bool described = (QAccessible::installFactory(pictureAccessibility), true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelPicture::setFocusShown(bool shown)
{
    if (shown == m_focusShown)
        return;
    m_focusShown = shown;
    update();
}

void PanelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage picture = m_pictures ? m_pictures->picture(m_name, size(), devicePixelRatioF()) : QImage();
    if (!picture.isNull()) {
        painter.drawImage(QPointF(0, 0), picture);
    } else {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(glyphPath(m_name));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_renderer->render(&painter, QRectF(rect()));
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
    }
    if (m_focusShown)
        drawFocusRing(&painter, rect());
}

void PanelPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_active && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {
    QString fromUtf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // The keyboard within the panel: the arrow keys go to the nearest count button that way, left and right
    // along a row, up and down across rows, by the buttons' places; Enter clicks, as Space already does; and
    // a type's picture shows the focus ring while one of its buttons has the keyboard's focus.
    class CountButtonKeys final : public QObject {
    public:
        explicit CountButtonKeys(QObject* parent)
            : QObject(parent)
        {
        }

        void add(QPushButton* button, PanelPicture* picture)
        {
            m_buttons.push_back({ button, picture });
            button->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const auto found = std::find_if(
                m_buttons.begin(), m_buttons.end(), [watched](const Entry& e) { return e.button == watched; });
            if (found == m_buttons.end())
                return false;
            QPushButton* button = found->button;
            switch (event->type()) {
            case QEvent::FocusIn:
                // As the focus ring: shown to a keyboard user, not to a mouse user.
                found->picture->setFocusShown(button->window()->testAttribute(Qt::WA_KeyboardFocusChange));
                return false;
            case QEvent::FocusOut:
                found->picture->setFocusShown(false);
                return false;
            case QEvent::KeyPress:
                return keyPressed(button, *static_cast<QKeyEvent*>(event));
            default:
                return false;
            }
        }

    private:
        struct Entry {
            QPushButton* button;
            PanelPicture* picture;
        };

        bool keyPressed(QPushButton* button, const QKeyEvent& key)
        {
            if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            switch (key.key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The click's own path, so the window's one-run rule applies to it as to the mouse.
                if (!key.isAutoRepeat())
                    button->click();
                return true;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (QPushButton* next = neighbour(*button, key.key())) {
                    button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                    next->setFocus(Qt::TabFocusReason);
                }
                return true;
            default:
                return false;
            }
        }

        // The button nearest to from in the direction of key, among those in line with it (their spans
        // across that direction overlap); the one less off the line when two are as near.
        QPushButton* neighbour(const QPushButton& from, int key) const
        {
            const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
            const int sign = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
            const QRect a = from.geometry();
            QPushButton* best = nullptr;
            std::pair bestDistance { INT_MAX, INT_MAX };
            for (const Entry& entry : m_buttons) {
                QPushButton* candidate = entry.button;
                if (candidate == &from || !candidate->isVisibleTo(from.parentWidget()) || !candidate->isEnabled())
                    continue;
                const QRect b = candidate->geometry();
                const QPoint offset = b.center() - a.center();
                const int along = sign * (horizontal ? offset.x() : offset.y());
                const bool inLine = horizontal ? b.top() <= a.bottom() && a.top() <= b.bottom()
                                               : b.left() <= a.right() && a.left() <= b.right();
                const std::pair distance { along, std::abs(horizontal ? offset.y() : offset.x()) };
                if (along > 0 && inLine && distance < bestDistance) {
                    best = candidate;
                    bestDistance = distance;
                }
            }
            return best;
        }

        std::vector<Entry> m_buttons;
    };
}

QString countButtonName(ProblemType type, std::int32_t count)
{
    return QString::fromStdString(countButtonWords(type, count));
}

CountButtons buildTypePanel(QWidget* parent, const TypePanelActions& actions, const PanelPictureCache* pictures)
{
    const auto addPicture = [&](const PanelPicturePlace& place, const QString& name) {
        auto* picture = new PanelPicture(QString::fromLatin1(place.file), pictures, parent);
        picture->setObjectName(QString::fromLatin1(place.name));
        picture->setGeometry(place.geometry);
        picture->setAccessibleName(name);
        return picture;
    };
    for (const PanelLabel& label : panelLabels())
        addPicture(label.picture, QString::fromUtf8(label.words));

    std::vector<PanelPicture*> typePictures;
    for (const PanelTypeRow& row : panelTypeRows()) {
        PanelPicture* picture = addPicture(row.picture, fromUtf8(japaneseName(row.type)));
        picture->setActive(row.pictureStarts);
        if (row.pictureStarts) {
            QObject::connect(
                picture, &PanelPicture::clicked, parent, [start = actions.startType, type = row.type] { start(type); });
            styleActivePicture(picture);
        }
        typePictures.push_back(picture);
    }

    CountButtons buttons {};
    auto* keys = new CountButtonKeys(parent);
    const QFont captionFont = uiFont(24, true);
    for (std::size_t r = 0; r < panelTypeRows().size(); ++r) {
        const PanelTypeRow& row = panelTypeRows()[r];
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const CountButtonPlace& place = row.buttons[i];
            if (place.number == 0)
                continue;
            const std::int32_t count = PanelCounts[i];
            auto* button = new QPushButton(QString::number(count), parent);
            button->setObjectName(QStringLiteral("BitBtn%1").arg(place.number));
            button->setGeometry(QRect(place.topLeft, QSize(row.buttonWidth, CountButtonHeight)));
            button->setFont(captionFont);
            setTextColour(button, QPalette::ButtonText, row.caption);
            button->setAccessibleName(countButtonName(row.type, count));
            styleCountButton(button, count, button->accessibleName());
            QObject::connect(button, &QPushButton::clicked, parent,
                [start = actions.startTypeWithCount, type = row.type, count] { start(type, count); });
            keys->add(button, typePictures[r]);
            buttons[static_cast<std::size_t>(place.number)] = button;
        }
    }
    return buttons;
}

} // namespace quorvel
