// SPDX-License-Identifier: GPL-3.0-or-later
// Caption layout shared by the button and the label.
#include "caption.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

static size_t qHash(const Caption::Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.area.left(), key.area.top(), key.area.width(),
        key.area.height(), key.horizontal.toInt());
}

namespace {

// Enough for every abbreviation in every place and the scores of many games.
constexpr qsizetype MostLayoutsKept = 1024;

// Shared by all captions: laying one out (shaping it, at each size tried) costs more than
// drawing it, and the same ones come back, as a book moves from button to button and a score
// recurs game after game. Emptied as the application ends, while it can still let fonts go.
QHash<Caption::Key, Caption::Layout> &sharedLayouts()
{
    static QHash<Caption::Key, Caption::Layout> layouts;
    static const bool emptiedAtExit = [] {
        qAddPostRoutine([] { layouts.clear(); });
        return true;
    }();
    Q_UNUSED(emptiedAtExit);
    return layouts;
}

} // namespace

void Caption::draw(
    QPainter &painter, const QRect &captionArea, const QString &captionText, Qt::Alignment alignment)
{
    if (captionText.trimmed().isEmpty())
        return;
    if (!laidOut || captionText != key.text || captionArea != key.area || alignment != key.horizontal
        || painter.font() != key.font) {
        key = Key {
            .text = captionText, .font = painter.font(), .area = captionArea, .horizontal = alignment
        };
        QHash<Key, Layout> &layouts = sharedLayouts();
        auto found = layouts.constFind(key);
        if (found == layouts.constEnd()) {
            if (layouts.size() >= MostLayoutsKept)
                layouts.clear();
            found = layouts.insert(key, layOut(key));
        }
        laid = found.value();
        laidOut = true;
    }
    painter.save();
    painter.setFont(laid.fitted);
    painter.drawStaticText(laid.topLeft, laid.shaped);
    painter.restore();
}

Caption::Layout Caption::layOut(const Key &key)
{
    const QRect &area = key.area;
    Layout laid { .fitted = key.font, .shaped = QStaticText(key.text), .topLeft = QPointF() };
    laid.shaped.setTextFormat(Qt::PlainText);

    // Each size tried costs a font load and a shaping, so the first guess after the control's
    // own size is scaled to fit, and the search goes down from there.
    int pixelSize = key.font.pixelSize() > 0 ? key.font.pixelSize() : QFontInfo(key.font).pixelSize();
    for (;;) {
        laid.shaped.prepare(QTransform(), laid.fitted);
        const QFontMetricsF metrics(laid.fitted);
        const qreal width = laid.shaped.size().width();
        const qreal height = metrics.capHeight() + metrics.descent();
        if ((width <= area.width() && height <= area.height()) || pixelSize <= SmallestPixelSize)
            break;
        const qreal scale = std::min(area.width() / width, area.height() / height);
        pixelSize = std::max(SmallestPixelSize, std::min(pixelSize - 1, static_cast<int>(pixelSize * scale)));
        laid.fitted.setPixelSize(pixelSize);
    }

    const QFontMetricsF metrics(laid.fitted);
    const qreal width = laid.shaped.size().width();
    qreal left = area.left();
    if (key.horizontal & Qt::AlignHCenter)
        left += (area.width() - width) / 2;
    else if (key.horizontal & Qt::AlignRight)
        left += area.width() - width;
    const qreal baseline = area.top() + (area.height() + metrics.capHeight() - metrics.descent()) / 2;
    // Whole logical pixels keep small text crisp at a scale of 1. No clip: a caption that
    // overflows should show, not be silently cut.
    laid.topLeft = QPointF(std::round(left), std::round(baseline) - metrics.ascent());
    return laid;
}
