// SPDX-License-Identifier: GPL-3.0-or-later
#include "framefill.h"

#include <QPainter>

void fillFrame(QPainter &painter, const QRect &frame, int thickness, const QColor &color)
{
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), thickness), color);
    painter.fillRect(QRect(frame.left(), frame.bottom() - thickness + 1, frame.width(), thickness), color);
    painter.fillRect(QRect(frame.left(), frame.top(), thickness, frame.height()), color);
    painter.fillRect(QRect(frame.right() - thickness + 1, frame.top(), thickness, frame.height()), color);
}
