// SPDX-License-Identifier: GPL-3.0-or-later
// Looks at a control as drawn and tells whether its caption strays out of its caption area.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class CaptionLabel;
class FlatButton;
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

// Empty when the caption is drawn whole: some ink, and none outside the caption area. Otherwise
// what is wrong, for the failure message. A button is drawn on `fill`, a label on white.
QString captionFault(FlatButton *button, const QColor &fill = Qt::white);
QString captionFault(CaptionLabel *label);

// Fails the test, with the fault, when `control`'s caption is not drawn whole.
#define VERIFY_CAPTION_WHOLE(...)                                                                            \
    do {                                                                                                     \
        const QString captionFaultText = captionFault(__VA_ARGS__);                                          \
        QVERIFY2(captionFaultText.isEmpty(), qPrintable(captionFaultText));                                  \
    } while (false)
