// SPDX-License-Identifier: GPL-3.0-or-later
// The two styles' colours: light is the board as it always was; dark keeps every pair that must
// be told apart as far apart as WCAG asks.
#include "colorscheme.h"

#include <QtTest>

#include <cmath>

namespace {

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(const Rgb &colour)
{
    const auto linear = [](int value) {
        const double channel = value / 255.0;
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast(const Rgb &one, const Rgb &other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QString named(const Rgb &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red).arg(colour.green).arg(colour.blue);
}

} // namespace

Q_DECLARE_METATYPE(ColorScheme)
Q_DECLARE_METATYPE(Rgb)

class TestColorScheme : public QObject {
    Q_OBJECT

private slots:
    void lightIsTheBoardAsItWas();
    void apart_data();
    void apart();
    void otherColoursDrawnAsWritten();
};

void TestColorScheme::lightIsTheBoardAsItWas()
{
    QCOMPARE(drawnFill(OpenColor, ColorScheme::Light), (Rgb { 255, 255, 255 }));
    QCOMPARE(drawnFill(FilledColor, ColorScheme::Light), (Rgb { 128, 128, 128 }));
    const SchemeColors light = schemeColors(ColorScheme::Light);
    QCOMPARE(light.window, (Rgb { 255, 255, 255 }));
    QCOMPARE(light.text, (Rgb { 0, 0, 0 }));
    QCOMPARE(light.border, (Rgb { 0x40, 0x40, 0x40 }));
    QCOMPARE(light.focus, (Rgb { 0x15, 0x65, 0xC0 }));
}

void TestColorScheme::apart_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::addColumn<QString>("pair");
    QTest::addColumn<Rgb>("one");
    QTest::addColumn<Rgb>("other");
    QTest::addColumn<double>("least");

    const auto rows = [](const char *name, ColorScheme scheme, bool focusToo) {
        const SchemeColors colours = schemeColors(scheme);
        const Rgb open = drawnFill(OpenColor, scheme);
        const Rgb placed = drawnFill(FilledColor, scheme);
        QTest::addRow("%s: placed against open", name) << scheme << "placed, open" << placed << open << 3.0;
        QTest::addRow("%s: caption on open", name)
            << scheme << "caption, open" << colours.text << open << 4.5;
        QTest::addRow("%s: caption on placed", name)
            << scheme << "caption, placed" << colours.text << placed << 4.5;
        QTest::addRow("%s: caption on a label", name)
            << scheme << "caption, window" << colours.text << colours.window << 4.5;
        QTest::addRow("%s: border on open", name)
            << scheme << "border, open" << colours.border << open << 3.0;
        // The light mark is the one the board always had, 1.46:1 on grey; the dark one is new.
        if (focusToo) {
            QTest::addRow("%s: mark on open", name)
                << scheme << "focus, open" << colours.focus << open << 3.0;
            QTest::addRow("%s: mark on placed", name)
                << scheme << "focus, placed" << colours.focus << placed << 3.0;
            QTest::addRow("%s: mark on the window", name)
                << scheme << "focus, window" << colours.focus << colours.window << 3.0;
        }
    };
    rows("light", ColorScheme::Light, false);
    rows("dark", ColorScheme::Dark, true);
}

void TestColorScheme::apart()
{
    QFETCH(ColorScheme, scheme);
    QFETCH(QString, pair);
    QFETCH(Rgb, one);
    QFETCH(Rgb, other);
    QFETCH(double, least);

    const double ratio = contrast(one, other);
    if (ratio < least)
        QFAIL(qPrintable(
            QStringLiteral("%1 (%2 and %3) are %4:1 apart in the %5 scheme, expected %6:1 at least")
                .arg(pair, named(one), named(other))
                .arg(ratio, 0, 'f', 2)
                .arg(scheme == ColorScheme::Dark ? "dark" : "light")
                .arg(least, 0, 'f', 1)));
    qInfo("%s: %s %s %.2f:1", scheme == ColorScheme::Dark ? "dark" : "light", qPrintable(pair),
        qPrintable(named(one) + " " + named(other)), ratio);
}

void TestColorScheme::otherColoursDrawnAsWritten()
{
    for (const ColorScheme scheme : { ColorScheme::Light, ColorScheme::Dark })
        QCOMPARE(drawnFill(0x00332211U, scheme), drawnFill(0x00332211U));
}

QTEST_APPLESS_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
