// SPDX-License-Identifier: GPL-3.0-or-later
// The focus ring: on the border line and one pixel outside it, so that neither the caption nor
// the fill of the focused button is hidden.
#include "focusring.h"

#include "framefill.h"
#include "schemecolor.h"
#include "zoomsteps.h"

#include <QPainter>

FocusRing::FocusRing(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::follow(QWidget *target, const QMargins &coveredByNeighbours)
{
    current = target;
    covered = coveredByNeighbours;
    // The visible cell, its far border lines included, grown by the one pixel outside.
    const QRect cell = target->geometry().marginsRemoved(coveredByNeighbours * zoom);
    setGeometry(cell.adjusted(-zoom, -zoom, zoom, zoom));
    raise();
    show();
    update();
}

void FocusRing::leave(const QWidget *target)
{
    if (current == target) {
        current = nullptr;
        hide();
    }
}

void FocusRing::setZoom(int step)
{
    zoom = step;
    followAgain();
}

void FocusRing::followAgain()
{
    if (current)
        follow(current, covered);
}

void FocusRing::setColorScheme(ColorScheme newScheme)
{
    scheme = newScheme;
    update();
}

QColor FocusRing::ringColor(ColorScheme scheme)
{
    return toQColor(schemeColors(scheme).focus);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.scale(zoom, zoom);
    fillFrame(painter, unzoomedRect(rect(), zoom), Thickness, ringColor(scheme));
}
