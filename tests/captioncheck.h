// Looks at a control as drawn and tells whether its caption strays out of its caption area.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

struct CaptionRender {
    // Empty when every pixel outside `area` is the fill or, on the outer ring, the border;
    // otherwise where the first stray pixel is.
    QString overflow;
    // How many pixels inside `area` differ from the fill: the caption's ink.
    int inkPixels = 0;
    // The colour most pixels inside `area` have: the fill as the player sees it.
    QColor commonColor;
};

// Draws `control` on its own, at the device pixel ratio of its window. A control with no border
// passes an invalid `border`.
CaptionRender renderCaption(QWidget *control, const QRect &area, const QColor &fill, const QColor &border);
