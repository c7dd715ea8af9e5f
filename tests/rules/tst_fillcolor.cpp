// SPDX-License-Identifier: GPL-3.0-or-later
// What colour a screen draws for each fill the rules write.
#include "fillcolor.h"

#include <QtTest>

class TestFillColor : public QObject {
    Q_OBJECT

private slots:
    void drawn_data();
    void drawn();
};

void TestFillColor::drawn_data()
{
    QTest::addColumn<uint>("fill");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("open: white") << uint(OpenColor) << 255 << 255 << 255;
    QTest::newRow("filled: grey") << uint(FilledColor) << 128 << 128 << 128;
    // Red in the low byte, blue in the high one: a swap would pass the two greys above.
    QTest::newRow("byte order") << 0x00332211U << 0x11 << 0x22 << 0x33;
    QTest::newRow("the top byte is not a colour") << 0xFF000001U << 1 << 0 << 0;
}

void TestFillColor::drawn()
{
    QFETCH(uint, fill);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);

    const Rgb drawn = drawnFill(fill);
    QCOMPARE(drawn.red, red);
    QCOMPARE(drawn.green, green);
    QCOMPARE(drawn.blue, blue);
}

QTEST_APPLESS_MAIN(TestFillColor)
#include "tst_fillcolor.moc"
