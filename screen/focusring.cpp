// SPDX-License-Identifier: GPL-3.0-or-later
// The focus ring: on the border line and one pixel outside it, so that neither the caption nor
// the fill of the focused button is hidden.
#include "focusring.h"

#include "framefill.h"
#include "schemecolor.h"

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
    // The visible cell, its far border lines included, grown by the one pixel outside.
    const QRect cell = target->geometry().marginsRemoved(coveredByNeighbours);
    setGeometry(cell.adjusted(-1, -1, 1, 1));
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
    fillFrame(painter, rect(), Thickness, ringColor(scheme));
}
