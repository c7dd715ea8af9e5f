// The flat push button: fill, one-pixel border, centred black caption.
#include "flatbutton.h"

#include "caption.h"

#include <QPainter>

FlatButton::FlatButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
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
    painter.setPen(borderColor());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    drawCaption(painter, captionArea(), text(), Qt::AlignHCenter);
}
