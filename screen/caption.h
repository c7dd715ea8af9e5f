// Drawing a control's caption: as large as fits, up to the control's own font size.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The smallest size a caption shrinks to when even that does not fit; it is then clipped.
inline constexpr int SmallestCaptionPixelSize = 5;

// `font` if `text` fits `area` in it, else the same font at the largest smaller pixel size that fits.
QFont fittedCaptionFont(const QFont &font, const QString &text, const QSizeF &area);

// Draws `text` in `area` with the given horizontal alignment, the span from cap height to
// descent centred vertically, so that captions with and without descenders share a baseline.
void drawCaption(QPainter &painter, const QRectF &area, const QString &text, Qt::Alignment horizontal);
