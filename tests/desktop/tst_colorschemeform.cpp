// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the desktop's dark style and back: every surface takes the style's colours, the
// board and what a screen reader hears of it stay the same, and light is the light window again,
// pixel for pixel.
#include "boardform.h"
#include "captionlabel.h"
#include "flatbutton.h"

#include <QtTest>

#include <cstdlib>
#include <memory>

class TestColorSchemeForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void darkAndBack();
    void placedWhileDark();

private:
    void press(int button);
    std::unique_ptr<BoardForm> form;
};

namespace {

QColor drawn(Color fill, ColorScheme scheme)
{
    const Rgb colour = drawnFill(fill, scheme);
    return QColor(colour.red, colour.green, colour.blue);
}

QColor qColour(const Rgb &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// How many pixels of `area` in `image` are `colour`, or within an antialiased glyph edge of it.
int countOf(const QImage &image, const QRect &area, const QColor &colour)
{
    constexpr int Near = 24;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            count += std::abs(seen.red() - colour.red()) <= Near
                    && std::abs(seen.green() - colour.green()) <= Near
                    && std::abs(seen.blue() - colour.blue()) <= Near
                ? 1
                : 0;
        }
    }
    return count;
}

} // namespace

void TestColorSchemeForm::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    form = std::make_unique<BoardForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestColorSchemeForm::cleanup()
{
    form.reset();
}

void TestColorSchemeForm::press(int button)
{
    QTest::mouseClick(
        form->windowHandle(), Qt::LeftButton, Qt::NoModifier, form->boardButton(button)->geometry().center());
}

void TestColorSchemeForm::darkAndBack()
{
    press(30); // Genesis into slot 1
    const QImage light = form->grab().toImage();
    form->setColorScheme(ColorScheme::Dark);
    const QImage dark = form->grab().toImage();
    const SchemeColors colours = schemeColors(ColorScheme::Dark);

    const struct {
        const char *what;
        QPoint where;
        QColor expected;
    } surfaces[] = {
        { .what = "the window's margin", .where = QPoint(2, 2), .expected = qColour(colours.window) },
        { .what = "the Hint label's field",
            .where = form->hintLabel()->geometry().bottomLeft() - QPoint(0, 2),
            .expected = qColour(colours.window) },
        { .what = "placed slot 1's fill",
            .where = form->boardButton(1)->geometry().topLeft() + QPoint(2, 2),
            .expected = drawn(FilledColor, ColorScheme::Dark) },
        { .what = "open slot 2's fill",
            .where = form->boardButton(2)->geometry().topLeft() + QPoint(2, 2),
            .expected = drawn(OpenColor, ColorScheme::Dark) },
        { .what = "slot 2's border",
            .where = form->boardButton(2)->geometry().topLeft() + QPoint(5, 0),
            .expected = qColour(colours.border) },
    };
    for (const auto &surface : surfaces) {
        const QColor seen = dark.pixelColor(surface.where);
        QVERIFY2(seen == surface.expected,
            qPrintable(QStringLiteral("%1 at (%2, %3) is %4 in the dark style, expected %5")
                    .arg(surface.what)
                    .arg(surface.where.x())
                    .arg(surface.where.y())
                    .arg(seen.name(), surface.expected.name())));
    }
    // The captions are drawn in the style's text colour, on both kinds of fill and on the labels.
    for (const QWidget *control : { static_cast<QWidget *>(form->boardButton(1)),
             static_cast<QWidget *>(form->boardButton(2)), static_cast<QWidget *>(form->scoreLabel()) }) {
        const int caption = countOf(dark, control->geometry().adjusted(1, 1, -1, -1), qColour(colours.text));
        QVERIFY2(caption >= 3,
            qPrintable(QStringLiteral(
                "%1 shows %2 pixels of the caption colour %3 in the dark style, expected 3 at least")
                    .arg(control->objectName())
                    .arg(caption)
                    .arg(qColour(colours.text).name())));
    }
    QCOMPARE(form->boardButton(1)->fill(), FilledColor);
    QVERIFY(form->boardButton(1)->accessibleDescription().endsWith(QStringLiteral(", placed")));

    form->setColorScheme(ColorScheme::Light);
    const QImage again = form->grab().toImage();
    QVERIFY2(again == light, "the window back in the light style differs from the light window it was");
}

void TestColorSchemeForm::placedWhileDark()
{
    form->setColorScheme(ColorScheme::Dark);
    press(30);
    press(26); // Exodus into slot 2
    for (int slot : { 1, 2 }) {
        QCOMPARE(form->boardButton(slot)->fill(), FilledColor);
        QCOMPARE(form->boardButton(slot)->fillColor(), drawn(FilledColor, ColorScheme::Dark));
        // Read from the rules' colour, not the drawn one: a placed slot is still said to be placed.
        const QString description = form->boardButton(slot)->accessibleDescription();
        QVERIFY2(description.endsWith(QStringLiteral(", placed")),
            qPrintable(
                QStringLiteral("slot %1 is described \"%2\" in the dark style").arg(slot).arg(description)));
    }
    QVERIFY(!form->boardButton(3)->accessibleDescription().endsWith(QStringLiteral(", placed")));
}

QTEST_MAIN(TestColorSchemeForm)
#include "tst_colorschemeform.moc"
