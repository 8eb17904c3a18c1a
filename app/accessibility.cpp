// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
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
}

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
