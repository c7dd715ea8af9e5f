// SPDX-License-Identifier: GPL-3.0-or-later
// The label: a white field with a caption aligned with the neighbouring buttons' captions.
#include "captionlabel.h"

#include <QPainter>

CaptionLabel::CaptionLabel(const QString &caption, Qt::Alignment horizontalAlignment, QWidget *parent)
    : QLabel(caption, parent), horizontal(horizontalAlignment)
{
    // Its white field covers every pixel, as a button's fill does.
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
    const QRect visible = rect().marginsRemoved(covered);
    return QRect(visible.left(), 1, visible.width() - 1, CaptionLineHeight - 2);
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    captionLayout.draw(painter, captionArea(), text(), horizontal);
}
