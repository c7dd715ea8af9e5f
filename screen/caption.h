// SPDX-License-Identifier: GPL-3.0-or-later
// A control's caption, laid out once per text, font and area: as large as fits, up to the
// control's own font size, and reused by every repaint until one of them changes.
#pragma once

#include "captionsize.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

class Caption {
public:
    // Draws `text` in `area` with the given horizontal alignment, the span from cap height to
    // descent centred vertically, so that captions with and without descenders share a baseline.
    void draw(QPainter &painter, const QRect &area, const QString &text, Qt::Alignment horizontal);

    // The smallest size a caption shrinks to when even that does not fit; it then overflows.
    static constexpr int SmallestPixelSize = SmallestCaptionPixels;

    // What a caption's layout depends on.
    struct Key {
        QString text;
        QFont font;
        QRect area;
        Qt::Alignment horizontal;
        bool operator==(const Key &other) const = default;
    };
    // The caption laid out: the font it fits in, its shaped text and where that goes.
    struct Layout {
        QFont fitted;
        QStaticText shaped;
        QPointF topLeft;
    };

    // The layout for `key`, as a draw would make it.
    static Layout layOut(const Key &key);

private:
    Key key;
    bool laidOut = false;
    Layout laid;
};
