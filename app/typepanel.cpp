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

#include <algorithm>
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
        // The signal is emitted without passing through mouseReleaseEvent, so the active and
        // enabled conditions that a mouse click meets have to be tested here. The queued call
        // belongs to the picture and lapses if the picture is deleted first.
        void doAction(const QString& action) override
        {
            // Queued, as Qt's buttons animate their click: the run it starts may open the save dialog, and
            // the screen reader asking for the press must have its answer first, not when the dialog closes.
            if (isActive() && action == pressAction() && picture()->isEnabled())
                QMetaObject::invokeMethod(picture(), &PanelPicture::clicked, Qt::QueuedConnection);
            else
                QAccessibleWidget::doAction(action);
        }
        // Pictures take no focus, so there is no key to report for the press.
        QStringList keyBindingsForAction(const QString&) const override { return {}; }

    private:
        // The cast holds because pictureAccessibility makes this interface for PanelPicture
        // objects alone.
        PanelPicture* picture() const { return static_cast<PanelPicture*>(widget()); }
        bool isActive() const { return picture()->isActive(); }
    };

    // Qt offers the object's class name to the installed factories. Null means "not mine" and
    // leaves the other widgets to Qt's own interfaces; a returned interface belongs to Qt.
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
    // A function-local static, so the factory is installed with the first picture and not again
    // for later ones. The comma expression only gives the static a value.
    [[maybe_unused]] static const bool described = (QAccessible::installFactory(pictureAccessibility), true);
    setFocusPolicy(Qt::NoFocus);
    // The parent shows through wherever the drawing leaves pixels unpainted.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelPicture::setFocusShown(bool shown)
{
    if (shown == m_focusShown)
        return;
    m_focusShown = shown;
    update();
}

// Prefers the image drawn ahead for this name, size and screen scale. Without a cache, or when the
// cache gives a null image, the SVG is rendered into the widget's whole rectangle instead.
void PanelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage picture = m_pictures ? m_pictures->picture(m_name, size(), devicePixelRatioF()) : QImage();
    if (!picture.isNull()) {
        painter.drawImage(QPointF(0, 0), picture);
    } else {
        // Kept for later paints: the name is set in the constructor and does not change, so the
        // file is loaded once.
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(glyphPath(m_name));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_renderer->render(&painter, QRectF(rect()));
        // Switched off again so that the focus ring is drawn with the same hints as after a cached
        // image.
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
    }
    if (m_focusShown)
        drawFocusRing(&painter, rect());
}

// Qt sends the release to the widget that was pressed, even when the pointer has left it. The
// rectangle test lets the user cancel by dragging away: in a picture 50 pixels wide, a release at
// x = 60 starts nothing.
void PanelPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_active && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {
    // The length is passed because a string_view need not end in a null character.
    QString fromUtf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // The keyboard within the panel: the arrow keys go to the count button the panel's table names that way
    // (the web page's keys go where these go); Enter clicks, as Space already does; and
    // a type's picture shows the focus ring while one of its buttons has the keyboard's focus.
    class CountButtonKeys final : public QObject {
    public:
        explicit CountButtonKeys(QObject* parent)
            : QObject(parent)
        {
        }

        void add(QPushButton* button, std::int32_t number, PanelPicture* picture)
        {
            m_buttons.push_back({ button, number, picture });
            button->installEventFilter(this);
        }

    protected:
        // True swallows the event; false lets the button handle it as well. Focus events are
        // therefore only observed, and just the keys handled by keyPressed are taken from the
        // button.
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
                return keyPressed(*found, *static_cast<QKeyEvent*>(event));
            default:
                return false;
            }
        }

    private:
        struct Entry {
            QPushButton* button;
            std::int32_t number; // BitBtnN
            PanelPicture* picture;
        };

        bool keyPressed(const Entry& entry, const QKeyEvent& key)
        {
            QPushButton* button = entry.button;
            // The keypad modifier is masked out because the keypad's Enter carries it. With Ctrl,
            // Shift, Alt or Meta held, the key is left to Qt.
            if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            switch (key.key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The click's own path, so the window's one-run rule applies to it as to the mouse.
                if (!key.isAutoRepeat())
                    button->click();
                // Repeats are swallowed too, so holding Enter down clicks once.
                return true;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (QPushButton* next = neighbour(entry.number, key.key())) {
                    // Set before the focus moves, since the FocusIn branch reads it during
                    // setFocus. Otherwise, arrows used after a mouse click would move the focus
                    // without showing the ring.
                    button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                    next->setFocus(Qt::TabFocusReason);
                }
                // Taken even when there is no neighbour: QAbstractButton has its own arrow-key
                // handling, which would otherwise move the focus by different rules.
                return true;
            default:
                return false;
            }
        }

        QPushButton* neighbour(std::int32_t from, int key) const
        {
            // The last case can stand for Down without a test because keyPressed passes in just
            // the four arrow keys.
            const ArrowKey arrow = key == Qt::Key_Left ? ArrowKey::Left
                : key == Qt::Key_Right                 ? ArrowKey::Right
                : key == Qt::Key_Up                    ? ArrowKey::Up
                                                       : ArrowKey::Down;
            const std::int32_t next = countButtonNeighbour(from, arrow);
            const auto found
                = std::find_if(m_buttons.begin(), m_buttons.end(), [next](const Entry& e) { return e.number == next; });
            // Zero means no neighbour. A number with no registered button also gives null, and the
            // focus then stays where it is.
            return next != 0 && found != m_buttons.end() ? found->button : nullptr;
        }

        std::vector<Entry> m_buttons;
    };
}

QString countButtonName(ProblemType type, std::int32_t count)
{
    return QString::fromStdString(countButtonWords(type, count));
}

// The type pictures are built before the buttons because each button is tied to its row's picture.
// Creation order also sets Qt's default Tab order, so Tab goes through the buttons in table order.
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

    // Filled in the order of panelTypeRows(), one for each row, so that index r below finds the
    // picture of row r.
    std::vector<PanelPicture*> typePictures;
    for (const PanelTypeRow& row : panelTypeRows()) {
        PanelPicture* picture = addPicture(row.picture, fromUtf8(japaneseName(row.type)));
        picture->setActive(row.pictureStarts);
        if (row.pictureStarts) {
            // The callback is copied into the connection, so actions need not outlive this call.
            // With parent as context, the connection ends when parent is destroyed.
            QObject::connect(
                picture, &PanelPicture::clicked, parent, [start = actions.startType, type = row.type] { start(type); });
            styleActivePicture(picture);
        }
        typePictures.push_back(picture);
    }

    // The braces null every slot, so a number without a button reads as null.
    CountButtons buttons {};
    // One filter serves all the buttons, because finding a neighbour needs the whole list. It
    // belongs to parent.
    auto* keys = new CountButtonKeys(parent);
    const QFont captionFont = uiFont(24, true);
    for (std::size_t r = 0; r < panelTypeRows().size(); ++r) {
        const PanelTypeRow& row = panelTypeRows()[r];
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const CountButtonPlace& place = row.buttons[i];
            // An empty place is skipped but still counts in i, which keeps the counts in their
            // columns: with place 1 empty, the button at place 2 still gets PanelCounts[2].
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
            keys->add(button, place.number, typePictures[r]);
            // Indexed by the button's number, not by building order: number 7 goes to slot 7
            // whichever row holds it. The array does not check the index, so the table's numbers
            // must stay from 1 to 80.
            buttons[static_cast<std::size_t>(place.number)] = button;
        }
    }
    return buttons;
}

} // namespace quorvel
