// SPDX-License-Identifier: GPL-3.0-or-later
// Caption layout shared by the button and the label.
#include "caption.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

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

struct Ink {
    // Where the text's ink lies around its baseline.
    QRectF bounds;
    // How far below the text's top its baseline lies: the tallest face's ascent.
    qreal ascent = 0;
};

// The ink and ascent of `text` in the faces that draw it: a Hangul or Han character comes from the
// system's CJK face, which the caption's own face can neither measure nor place.
Ink inkOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Hangul and Han come from another face than the caption's own; the latter as the platform
    // names it, which on Windows, where the game carries DejaVu, need not be the family asked for.
    const bool eastAsian = std::ranges::any_of(text, [](QChar character) {
        return character.script() == QChar::Script_Hangul || character.script() == QChar::Script_Han;
    });
    const QString ownFace = QRawFont::fromFont(font).familyName();
    QRectF ink;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (!eastAsian || face.familyName() == ownFace) {
            for (qsizetype index = 0; index < glyphs.size() && index < positions.size(); ++index)
                ink |= face.boundingRect(glyphs[index]).translated(positions[index]);
            continue;
        }
        // A CJK face's glyphs all stand in its em square, 0.88 of it above the baseline: that
        // square, the same for every caption, gives them one size on every button, and a clear
        // pixel above and below it keeps their differently hinted edges off the border.
        constexpr qreal AboveBaseline = 0.88;
        const qreal em = face.pixelSize();
        for (const QPointF &position : positions)
            ink |= QRectF(position.x(), position.y() - AboveBaseline * em - 1, em, em + 2);
    }
    return { .bounds = ink.translated(0, -line.ascent()), .ascent = line.ascent() };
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
    Ink ink;
    for (;;) {
        laid.shaped.prepare(QTransform(), laid.fitted);
        const QFontMetricsF metrics(laid.fitted);
        const qreal width = laid.shaped.size().width();
        const qreal height = metrics.capHeight() + metrics.descent();
        const bool smallest = pixelSize <= SmallestPixelSize;
        // The ink, a second layout, only at a size that fits by the face's own metrics.
        if ((width <= area.width() && height <= area.height()) || smallest) {
            ink = inkOf(key.text, laid.fitted);
            if (ink.bounds.height() <= area.height() || smallest)
                break;
        }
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
    // Whole logical pixels keep small text crisp at a scale of 1. No clip: a caption that
    // overflows should show, not be silently cut.
    qreal baseline = std::round(area.top() + (area.height() + metrics.capHeight() - metrics.descent()) / 2);
    // Centred on the capitals, as Latin letters are; an accent over a capital ("Éx") or a Hangul or
    // Han character, whose ink reaches higher or lower, moves as far as keeps its ink inside.
    if (ink.bounds.height() <= area.height()) {
        if (baseline + ink.bounds.top() < area.top())
            baseline = std::ceil(area.top() - ink.bounds.top());
        else if (baseline + ink.bounds.bottom() > area.top() + area.height())
            baseline = std::floor(area.top() + area.height() - ink.bounds.bottom());
    }
    // The static text sets its first line's baseline at the tallest face's ascent below its top.
    laid.topLeft = QPointF(std::round(left), baseline - ink.ascent);
    return laid;
}
