// SPDX-License-Identifier: GPL-3.0-or-later
// The board on a scaled screen: run with QT_SCALE_FACTOR set, as CTest does for 2 and 3.
#include "boardform.h"
#include "booktable.h"
#include "captioncheck.h"
#include "captionlabel.h"
#include "flatbutton.h"

#include <QtTest>

#include <memory>

class TestScaling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowSize();
    void captionsFit();
    void textIsDrawnAtDeviceResolution();

private:
    int factor = 0;
    std::unique_ptr<BoardForm> form;
};

void TestScaling::initTestCase()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    factor = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    QVERIFY2(factor >= 2, "run with QT_SCALE_FACTOR set to a whole factor of 2 or more");
    form = std::make_unique<BoardForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestScaling::windowSize()
{
    QCOMPARE(form->windowHandle()->devicePixelRatio(), qreal(factor));
    const QImage drawn = form->grab().toImage();
    QCOMPARE(drawn.size(), QSize(160 * factor, 160 * factor));
    QCOMPARE(form->size(), QSize(160, 160));
}

void TestScaling::captionsFit()
{
    FlatButton *probe = form->boardButton(40);
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        form->setBoardText(40, BookTable::abbreviation(step));
        VERIFY_CAPTION_WHOLE(probe);
    }
    for (FlatButton *command : { form->hintButton(), form->resetButton() })
        VERIFY_CAPTION_WHOLE(command);
    for (const char *hint : { "1 S", "2 K", "3 J", "M" }) {
        form->setLabelText(BoardLabel::AFLabel1, hint);
        VERIFY_CAPTION_WHOLE(form->hintLabel());
    }
    for (const char *score : { "660", "-32768" }) {
        form->setLabelText(BoardLabel::AFLabel3, score);
        VERIFY_CAPTION_WHOLE(form->scoreLabel());
    }
}

void TestScaling::textIsDrawnAtDeviceResolution()
{
    // A caption blown up from a 1x bitmap is made of factor-by-factor blocks of one colour.
    form->setBoardText(40, "Acts");
    const QImage drawn = form->boardButton(40)->grab().toImage();
    const QRect area = form->boardButton(40)->captionArea();
    int mixedBlocks = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb first = drawn.pixel(x * factor, y * factor);
            bool mixed = false;
            for (int dy = 0; dy < factor && !mixed; ++dy) {
                for (int dx = 0; dx < factor && !mixed; ++dx)
                    mixed = drawn.pixel(x * factor + dx, y * factor + dy) != first;
            }
            mixedBlocks += mixed ? 1 : 0;
        }
    }
    QVERIFY2(mixedBlocks > 10,
        qPrintable(QString("only %1 logical pixels show detail finer than one").arg(mixedBlocks)));
}

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
