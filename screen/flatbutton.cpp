// SPDX-License-Identifier: GPL-3.0-or-later
// The flat push button: fill, one-pixel border, centred caption, in the colours of its style.
#include "flatbutton.h"

#include "framefill.h"
#include "schemecolor.h"
#include "zoomsteps.h"

#include <QKeyEvent>
#include <QPainter>

FlatButton::FlatButton(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setText(caption);
}

QColor FlatButton::fillColor() const
{
    return toQColor(drawnFill(fillValue, scheme));
}

void FlatButton::setFill(Color color)
{
    if (color == fillValue)
        return;
    fillValue = color;
    update();
}

void FlatButton::setColorScheme(ColorScheme newScheme)
{
    if (newScheme == scheme)
        return;
    scheme = newScheme;
    update();
}

QColor FlatButton::borderColor(ColorScheme scheme)
{
    return toQColor(schemeColors(scheme).border);
}

void FlatButton::setCoveredMargins(const QMargins &margins)
{
    covered = margins;
    update();
}

void FlatButton::setZoom(int step)
{
    zoom = step;
    update();
}

QRect FlatButton::captionArea() const
{
    return unzoomedRect(rect(), zoom).adjusted(1, 1, -1, -1).marginsRemoved(covered);
}

bool FlatButton::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        // The fill covers every pixel, so Qt need paint nothing beneath the button, and a change
        // to it repaints only what its neighbours leave showing rather than the neighbours too.
        // Set after the style's polish, which clears it for every button (Fusion does). Nor does
        // the button look any different under the pointer: no hover events to send it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_Hover, false);
    }
    return handled;
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.scale(zoom, zoom);
    const QRect drawn = unzoomedRect(rect(), zoom);
    // Pressed: the fill darkens while the pointer or key holds the button down.
    const QColor fill = fillColor();
    painter.fillRect(drawn, isDown() ? fill.darker(130) : fill);
    fillFrame(painter, drawn, 1, borderColor(scheme));
    painter.setPen(toQColor(schemeColors(scheme).text));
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
    // Not QAbstractButton's, which for a button outside any group only repaints it: the focus
    // shows in the ring, which lies over the button, and the button itself looks the same.
    const Qt::FocusReason reason = event->reason();
    emit focusMarkWanted(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason);
}

void FlatButton::focusOutEvent(QFocusEvent *event)
{
    // As QAbstractButton's, a button held down is let go; but repainted only then, when it changes.
    if (isDown() && event->reason() != Qt::PopupFocusReason)
        setDown(false);
    emit focusMarkWanted(false);
}

void FlatButton::mousePressEvent(QMouseEvent *event)
{
    emit focusMarkWanted(false);
    QAbstractButton::mousePressEvent(event);
}

void FlatButton::mouseReleaseEvent(QMouseEvent *event)
{
    // QAbstractButton draws the button let go at once, before it tells of the click, so that a
    // slow answer would not leave it looking held; the board answers at once, and the release
    // reaches the screen in the same frame as what the click changed rather than one before.
    setUpdatesEnabled(false);
    QAbstractButton::mouseReleaseEvent(event);
    setUpdatesEnabled(true);
}
