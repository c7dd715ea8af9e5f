// SPDX-License-Identifier: GPL-3.0-or-later
// A zoomed control keeps its places and sizes in the board's own pixels and draws through a
// painter scaled by its step: the same drawing, at a desktop scale of that size, pixel for pixel.
#pragma once

#include <QRect>

// `rect`, in the board's own pixels, at `step` times their size.
inline QRect zoomedRect(const QRect &rect, int step)
{
    return QRect(rect.topLeft() * step, rect.size() * step);
}

// A control's own rectangle at `step`, back in the board's own pixels.
inline QRect unzoomedRect(const QRect &rect, int step)
{
    return QRect(rect.topLeft() / step, rect.size() / step);
}
