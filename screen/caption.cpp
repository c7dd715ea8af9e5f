// Caption drawing shared by the button and the label.
#include "caption.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

bool fits(const QFont &font, const QString &text, const QSizeF &area)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= area.width()
        && metrics.capHeight() + metrics.descent() <= area.height();
}

} // namespace

QFont fittedCaptionFont(const QFont &font, const QString &text, const QSizeF &area)
{
    QFont fitted = font;
    int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (pixelSize > SmallestCaptionPixelSize && !fits(fitted, text, area)) {
        --pixelSize;
        fitted.setPixelSize(pixelSize);
    }
    return fitted;
}

void drawCaption(QPainter &painter, const QRectF &area, const QString &text, Qt::Alignment horizontal)
{
    if (text.trimmed().isEmpty())
        return;
    const QFont font = fittedCaptionFont(painter.font(), text, area.size());
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    qreal left = area.left();
    if (horizontal & Qt::AlignHCenter)
        left += (area.width() - width) / 2;
    else if (horizontal & Qt::AlignRight)
        left += area.width() - width;
    const qreal baseline = area.top() + (area.height() + metrics.capHeight() - metrics.descent()) / 2;

    // Whole logical pixels keep small text crisp at a scale of 1. No clip: a caption that
    // overflows should show, not be silently cut.
    painter.save();
    painter.setFont(font);
    painter.drawText(QPointF(std::round(left), std::round(baseline)), text);
    painter.restore();
}
