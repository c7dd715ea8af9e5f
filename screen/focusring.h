// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard focus mark: a ring drawn over the focused button's border, above its neighbours.
#pragma once

#include "colorscheme.h"

#include <QPointer>
#include <QWidget>

class FocusRing : public QWidget {
    Q_OBJECT

public:
    explicit FocusRing(QWidget *parent);

    // Puts the ring round `target`'s visible part, a sibling of the ring, and shows it.
    void follow(QWidget *target, const QMargins &coveredByNeighbours);
    // Hides the ring if it is round `target`.
    void leave(const QWidget *target);
    const QWidget *target() const { return current; }

    void setColorScheme(ColorScheme scheme);
    // Drawn at `step` times the board's own pixels, round its button where that now stands.
    void setZoom(int step);
    // Round its button again, after the button has moved.
    void followAgain();
    static QColor ringColor(ColorScheme scheme = ColorScheme::Light);
    static constexpr int Thickness = 2;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> current;
    QMargins covered;
    ColorScheme scheme = ColorScheme::Light;
    int zoom = 1;
};
