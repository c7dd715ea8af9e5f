// SPDX-License-Identifier: GPL-3.0-or-later
// Caption layout shared by the button and the label.
#include "caption.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

void Caption::draw(
    QPainter &painter, const QRect &captionArea, const QString &captionText, Qt::Alignment alignment)
{
    if (captionText.trimmed().isEmpty())
        return;
    if (!laidOut || captionText != text || captionArea != area || alignment != horizontal
        || painter.font() != font) {
        text = captionText;
        area = captionArea;
        horizontal = alignment;
        layOut(painter.font());
    }
    painter.save();
    painter.setFont(fitted);
    painter.drawStaticText(topLeft, shaped);
    painter.restore();
}

void Caption::layOut(const QFont &baseFont)
{
    font = baseFont;
    fitted = baseFont;
    shaped = QStaticText(text);
    shaped.setTextFormat(Qt::PlainText);

    // Each size tried costs a font load and a shaping, so the first guess after the control's
    // own size is scaled to fit, and the search goes down from there.
    int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (;;) {
        shaped.prepare(QTransform(), fitted);
        const QFontMetricsF metrics(fitted);
        const qreal width = shaped.size().width();
        const qreal height = metrics.capHeight() + metrics.descent();
        if ((width <= area.width() && height <= area.height()) || pixelSize <= SmallestPixelSize)
            break;
        const qreal scale = std::min(area.width() / width, area.height() / height);
        pixelSize = std::max(SmallestPixelSize, std::min(pixelSize - 1, static_cast<int>(pixelSize * scale)));
        fitted.setPixelSize(pixelSize);
    }

    const QFontMetricsF metrics(fitted);
    const qreal width = shaped.size().width();
    qreal left = area.left();
    if (horizontal & Qt::AlignHCenter)
        left += (area.width() - width) / 2;
    else if (horizontal & Qt::AlignRight)
        left += area.width() - width;
    const qreal baseline = area.top() + (area.height() + metrics.capHeight() - metrics.descent()) / 2;
    // Whole logical pixels keep small text crisp at a scale of 1. No clip: a caption that
    // overflows should show, not be silently cut.
    topLeft = QPointF(std::round(left), std::round(baseline) - metrics.ascent());
    laidOut = true;
}
