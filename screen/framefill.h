// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangular frame painted as filled strips rather than stroked, so that it covers whole
// pixels at any screen scale.
#pragma once

class QColor;
class QPainter;
class QRect;

// Fills the outer `thickness` pixels of `frame`.
void fillFrame(QPainter &painter, const QRect &frame, int thickness, const QColor &color);
