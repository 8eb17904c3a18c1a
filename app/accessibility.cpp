// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaEnum>
#include <QWidget>

namespace quorvel {

namespace {
    void dump(QAccessibleInterface* node, QStringList& lines)
    {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            const QObject* object = child->object();
            lines << QStringLiteral("%1\t%2\t%3")
                         .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(child->role())),
                             child->text(QAccessible::Name), object ? object->objectName() : QString());
            dump(child, lines);
        }
    }

    // The role a widget was given here, as a dynamic property: Qt asks for a widget's description lazily,
    // by class name, so the choice is kept on the widget until it does.
    constexpr char RoleProperty[] = "quorvelAccessibleRole";

    class StatusLineAccessible final : public QAccessibleWidget {
    public:
        explicit StatusLineAccessible(QLabel* line)
            : QAccessibleWidget(line, QAccessible::StatusBar)
        {
        }
        QString text(QAccessible::Text t) const override
        {
            return t == QAccessible::Name ? static_cast<QLabel*>(widget())->text() : QAccessibleWidget::text(t);
        }
    };

    QAccessibleInterface* describedRole(const QString&, QObject* object)
    {
        if (!object || !object->isWidgetType())
            return nullptr;
        const QVariant role = object->property(RoleProperty);
        if (!role.isValid())
            return nullptr;
        auto* widget = static_cast<QWidget*>(object);
        if (role.toInt() == QAccessible::StatusBar)
            if (auto* line = qobject_cast<QLabel*>(widget))
                return new StatusLineAccessible(line);
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    }

    void describeAs(QWidget* widget, QAccessible::Role role)
    {
        [[maybe_unused]] static const bool installed = (QAccessible::installFactory(describedRole), true);
        widget->setProperty(RoleProperty, static_cast<int>(role));
        // With assistive technology listening, Qt describes a widget as soon as it sends its first event (a
        // label's text set in its constructor does): a description made before is dropped for ours.
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(widget);
        if (described && described->role() != role)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    }
}

void describeAsFrame(QWidget* window) { describeAs(window, QAccessible::Window); }

void describeAsStatusLine(QLabel* line) { describeAs(line, QAccessible::StatusBar); }

QStringList accessibilityDump(QWidget* window)
{
    QStringList lines;
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window))
        dump(root, lines);
    return lines;
}

void nameAfterCaption(QWidget* field, QLabel* caption)
{
    caption->setBuddy(field);
    QString words = caption->text();
    words.removeIf([](QChar c) { return c.isSpace(); });
    field->setAccessibleName(words);
    // Its letters are spaced for the eye; read out, they would be four words of one letter each.
    caption->setAccessibleName(words);
}

} // namespace quorvel
