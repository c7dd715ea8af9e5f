// SPDX-License-Identifier: GPL-3.0-or-later
// The label: a field of the window's colour with a caption aligned with the neighbouring buttons' captions.
#include "captionlabel.h"

#include "schemecolor.h"
#include "zoomsteps.h"

#include <QPainter>

CaptionLabel::CaptionLabel(const QString &caption, Qt::Alignment horizontalAlignment, QWidget *parent)
    : QLabel(caption, parent), horizontal(horizontalAlignment)
{
    // Its field covers every pixel, as a button's fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAlignment(horizontal | Qt::AlignTop);
}

void CaptionLabel::setCoveredMargins(const QMargins &margins)
{
    covered = margins;
    update();
}

QRect CaptionLabel::captionArea() const
{
    // One pixel clear of the visible right edge, and the buttons' caption band vertically.
    const QRect visible = unzoomedRect(rect(), zoom).marginsRemoved(covered);
    return QRect(visible.left(), 1, visible.width() - 1, CaptionLineHeight - 2);
}

void CaptionLabel::setColorScheme(ColorScheme newScheme)
{
    scheme = newScheme;
    update();
}

void CaptionLabel::setZoom(int step)
{
    zoom = step;
    update();
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.scale(zoom, zoom);
    const SchemeColors colours = schemeColors(scheme);
    painter.fillRect(unzoomedRect(rect(), zoom), toQColor(colours.window));
    painter.setPen(toQColor(colours.text));
    captionLayout.draw(painter, captionArea(), text(), horizontal);
}
