// SPDX-License-Identifier: GPL-3.0-or-later
// A colour of the rules' styles as Qt paints it.
#pragma once

#include "fillcolor.h"

#include <QColor>

inline QColor toQColor(const Rgb &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
