// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel checks of a drawn caption.
#include "captioncheck.h"

#include "captionlabel.h"
#include "flatbutton.h"

#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QWidget>

CaptionRender renderCaption(QWidget *control, const QRect &area, const QColor &fill, const QColor &border)
{
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QRect deviceArea(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
        QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    const int ring = qRound(ratio);

    CaptionRender render;
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (deviceArea.contains(x, y)) {
                ++counts[pixel];
                if (pixel != (fill.rgb() & 0xFFFFFF))
                    ++render.inkPixels;
                continue;
            }
            const bool onRing
                = x < ring || y < ring || x >= image.width() - ring || y >= image.height() - ring;
            const QRgb expected = (border.isValid() && onRing ? border : fill).rgb() & 0xFFFFFF;
            if (pixel != expected && render.overflow.isEmpty()) {
                render.overflow = QStringLiteral("%1 \"%2\": pixel (%3, %4) of %5x%6 is #%7, expected #%8")
                                      .arg(control->objectName(), control->property("text").toString())
                                      .arg(x)
                                      .arg(y)
                                      .arg(image.width())
                                      .arg(image.height())
                                      .arg(pixel, 6, 16, QLatin1Char('0'))
                                      .arg(expected, 6, 16, QLatin1Char('0'));
            }
        }
    }
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            render.commonColor = QColor::fromRgb(it.key());
        }
    }
    return render;
}

namespace {

QString wholeCaptionFault(QWidget *control, const QRect &area, const QColor &fill, const QColor &border)
{
    const CaptionRender render = renderCaption(control, area, fill, border);
    if (!render.overflow.isEmpty())
        return render.overflow;
    if (render.inkPixels == 0)
        return QStringLiteral("%1 \"%2\" shows nothing")
            .arg(control->objectName(), control->property("text").toString());
    return {};
}

} // namespace

QString captionFault(FlatButton *button, const QColor &fill)
{
    return wholeCaptionFault(button, button->captionArea(), fill, FlatButton::borderColor());
}

QString captionFault(CaptionLabel *label)
{
    return wholeCaptionFault(label, label->captionArea(), Qt::white, QColor());
}
