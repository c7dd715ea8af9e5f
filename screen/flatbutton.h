// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that paints its own flat fill, so that no desktop style can hide the colour.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include "caption.h"
#include "colorscheme.h"

class FlatButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FlatButton(const QString &caption, QWidget *parent);

    // The fill as the rules wrote it, and as it is drawn in the button's style.
    Color fill() const { return fillValue; }
    QColor fillColor() const;
    void setFill(Color color);
    void setColorScheme(ColorScheme scheme);

    // Pixels along the far edges, beyond the border, that neighbours cover; the caption keeps
    // out of them.
    void setCoveredMargins(const QMargins &margins);
    // Where the caption is drawn: inside the border, clear of the covered margins.
    QRect captionArea() const;

    QMargins coveredMargins() const { return covered; }

    static QColor borderColor(ColorScheme scheme = ColorScheme::Light);

    // Drawn at `step` times the board's own pixels; its geometry is the window's to set.
    void setZoom(int step);

signals:
    // The focus is on this button and should be marked: it came by keyboard, or a key was used
    // since. `false` when it leaves or the pointer takes over.
    void focusMarkWanted(bool wanted);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Color fillValue = OpenColor;
    ColorScheme scheme = ColorScheme::Light;
    QMargins covered;
    Caption captionLayout;
    int zoom = 1;
};
