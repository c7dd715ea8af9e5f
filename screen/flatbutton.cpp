// SPDX-License-Identifier: GPL-3.0-or-later
// The flat push button: fill, one-pixel border, centred black caption.
#include "flatbutton.h"

#include "framefill.h"

#include <QKeyEvent>
#include <QPainter>

FlatButton::FlatButton(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setText(caption);
}

void FlatButton::setFillColor(const QColor &color)
{
    if (color == fill)
        return;
    fill = color;
    update();
}

void FlatButton::setCoveredMargins(const QMargins &margins)
{
    covered = margins;
    update();
}

QRect FlatButton::captionArea() const
{
    return rect().adjusted(1, 1, -1, -1).marginsRemoved(covered);
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Pressed: the fill darkens while the pointer or key holds the button down.
    painter.fillRect(rect(), isDown() ? fill.darker(130) : fill);
    fillFrame(painter, rect(), 1, borderColor());
    painter.setPen(Qt::black);
    captionLayout.draw(painter, captionArea(), text(), Qt::AlignHCenter);
}

void FlatButton::keyPressEvent(QKeyEvent *event)
{
    emit focusMarkWanted(true);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The window knows the board's grid and moves the focus over it.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            click();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void FlatButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    emit focusMarkWanted(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason);
}

void FlatButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    emit focusMarkWanted(false);
}

void FlatButton::mousePressEvent(QMouseEvent *event)
{
    emit focusMarkWanted(false);
    QAbstractButton::mousePressEvent(event);
}
