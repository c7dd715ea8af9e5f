// SPDX-License-Identifier: GPL-3.0-or-later
// A label that draws its caption like the buttons do, shrinking it to fit its visible part.
#pragma once

#include <QLabel>
#include <QMargins>

#include "caption.h"
#include "colorscheme.h"

class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    CaptionLabel(const QString &caption, Qt::Alignment horizontal, QWidget *parent);

    // Pixels along the far edges that lie outside the window or under a neighbour.
    void setCoveredMargins(const QMargins &margins);
    QRect captionArea() const;
    void setColorScheme(ColorScheme scheme);
    // Drawn at `step` times the board's own pixels; its geometry is the window's to set.
    void setZoom(int step);

    // Captions sit on the same line as those of the buttons beside them, which are this high.
    static constexpr int CaptionLineHeight = 14;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment horizontal;
    QMargins covered;
    Caption captionLayout;
    ColorScheme scheme = ColorScheme::Light;
    int zoom = 1;
};
