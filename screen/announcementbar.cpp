// SPDX-License-Identifier: GPL-3.0-or-later
// The bar and its notice as accessible objects: a child of the window, never drawn.
#include "announcementbar.h"

#include <QAccessibleObject>
#include <QWidget>

namespace {

// A status bar or its one notice. Neither is a widget: nothing is drawn, nothing takes focus,
// and the window does not list the bar among its children, so that reviewing the window finds
// only what is on the screen.
class NoticeAccessible : public QAccessibleObject {
public:
    NoticeAccessible(QObject *object, QAccessible::Role role) : QAccessibleObject(object), kind(role) { }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override
    {
        return kind == QAccessible::StatusBar && !object()->children().isEmpty() ? 1 : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        const QObjectList &children = object()->children();
        return kind == QAccessible::StatusBar && index == 0 && !children.isEmpty()
            ? QAccessible::queryAccessibleInterface(children.first())
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return kind == QAccessible::StatusBar && child && child->object()
                && child->object()->parent() == object()
            ? 0
            : -1;
    }
    QAccessible::Role role() const override { return kind; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? message : QString();
    }
    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Name)
            message = text;
    }

private:
    QAccessible::Role kind;
    QString message;
};

} // namespace

AnnouncementBar::AnnouncementBar(QWidget *window) : QObject(window)
{
    QAccessible::registerAccessibleInterface(new NoticeAccessible(this, QAccessible::StatusBar));
}

void AnnouncementBar::show(const QString &message)
{
    if (!notice) {
        notice = new QObject(this);
        QAccessible::registerAccessibleInterface(new NoticeAccessible(notice, QAccessible::Notification));
    }
    QAccessible::queryAccessibleInterface(notice)->setText(QAccessible::Name, message);
    QAccessibleEvent event(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
