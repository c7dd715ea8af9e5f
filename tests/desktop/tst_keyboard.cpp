// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without a pointer: arrows, Tab, Space, Enter, the H and Ctrl+R keys, the focus ring.
#include "boardform.h"
#include "booktable.h"
#include "captionlabel.h"
#include "flatbutton.h"
#include "focusring.h"

#include <QtTest>

#include <memory>

namespace {

QString buttonName(int button)
{
    return QStringLiteral("AFButton%1").arg(button);
}

Qt::Key keyNamed(const QString &name)
{
    static const QHash<QString, Qt::Key> keys = { { "Left", Qt::Key_Left }, { "Right", Qt::Key_Right },
        { "Up", Qt::Key_Up }, { "Down", Qt::Key_Down } };
    return keys.value(name, Qt::Key_unknown);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arrows_data();
    void arrows();
    void tabOrder();
    void wholeGameByKeyboard();
    void enterPresses();
    void hintAndResetKeys();
    void focusRingIsPlainAndHidesNothing();

private:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void focus(const QString &name);
    QString focused() const;
    // Moves the focus from board button `from` to board button `to` with arrow keys.
    void walk(int from, int to);

    std::unique_ptr<BoardForm> form;
};

void TestKeyboard::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    form = std::make_unique<BoardForm>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestKeyboard::cleanup()
{
    form.reset();
}

void TestKeyboard::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Through the window, as the platform delivers a key to whichever control has the focus.
    QTest::keyClick(form->windowHandle(), key, modifiers);
}

void TestKeyboard::focus(const QString &name)
{
    auto *control = form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), name);
}

QString TestKeyboard::focused() const
{
    const QWidget *widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QStringLiteral("<nothing>");
}

void TestKeyboard::walk(int from, int to)
{
    const int rowSteps = (to - 1) / 6 - (from - 1) / 6;
    const int columnSteps = (to - 1) % 6 - (from - 1) % 6;
    for (int step = 0; step < qAbs(rowSteps); ++step)
        press(rowSteps > 0 ? Qt::Key_Down : Qt::Key_Up);
    for (int step = 0; step < qAbs(columnSteps); ++step)
        press(columnSteps > 0 ? Qt::Key_Right : Qt::Key_Left);
}

void TestKeyboard::arrows_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("end");

    QTest::newRow("along a row") << "AFButton1"
                                 << "Right Right"
                                 << "AFButton3";
    QTest::newRow("back along a row") << "AFButton9"
                                      << "Left"
                                      << "AFButton8";
    QTest::newRow("stops at the left edge") << "AFButton7"
                                            << "Left"
                                            << "AFButton7";
    QTest::newRow("stops at the right edge") << "AFButton6"
                                             << "Right"
                                             << "AFButton6";
    QTest::newRow("stops at the top edge") << "AFButton3"
                                           << "Up"
                                           << "AFButton3";
    QTest::newRow("down a column") << "AFButton2"
                                   << "Down Down Down Down Down Down Down Down Down Down"
                                   << "AFButton62";
    QTest::newRow("up a column") << "AFButton65"
                                 << "Up Up"
                                 << "AFButton53";
    QTest::newRow("column 1 down to Hint") << "AFButton61"
                                           << "Down"
                                           << "AFButton67";
    QTest::newRow("column 3 down to Hint") << "AFButton63"
                                           << "Down"
                                           << "AFButton67";
    QTest::newRow("column 4 down to Reset") << "AFButton64"
                                            << "Down"
                                            << "Reset";
    QTest::newRow("column 6 down to Reset") << "AFButton66"
                                            << "Down"
                                            << "Reset";
    QTest::newRow("up from Hint goes back") << "AFButton62"
                                            << "Down Up"
                                            << "AFButton62";
    QTest::newRow("up from Reset goes back") << "AFButton66"
                                             << "Down Up"
                                             << "AFButton66";
    QTest::newRow("up from Hint, not come from above") << "AFButton66"
                                                       << "Down Left Up"
                                                       << "AFButton61";
    QTest::newRow("up from Reset on its own") << "Reset"
                                              << "Up"
                                              << "AFButton64";
    QTest::newRow("Hint to Reset and back") << "AFButton67"
                                            << "Right Left"
                                            << "AFButton67";
    QTest::newRow("stops below Hint") << "AFButton67"
                                      << "Down Left"
                                      << "AFButton67";
    QTest::newRow("stops right of Reset") << "Reset"
                                          << "Right Down"
                                          << "Reset";
}

void TestKeyboard::arrows()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, end);

    focus(start);
    for (const QString &key : keys.split(' '))
        press(keyNamed(key));
    QCOMPARE(focused(), end);
    // Moving the focus presses nothing.
    QCOMPARE(form->puzzle().score(), 0);
    QCOMPARE(form->scoreLabel()->text(), QString("0"));
}

void TestKeyboard::tabOrder()
{
    focus("AFButton1");
    QStringList expected;
    QStringList seen;
    for (int button = 2; button <= 66; ++button)
        expected << buttonName(button);
    expected << "AFButton67"
             << "Reset"
             << "AFButton1";
    for (int press = 0; press < expected.size(); ++press) {
        this->press(Qt::Key_Tab);
        seen << focused();
    }
    QCOMPARE(seen, expected);
    this->press(Qt::Key_Backtab);
    QCOMPARE(focused(), QString("Reset"));
}

void TestKeyboard::wholeGameByKeyboard()
{
    focus("AFButton1");
    int at = 1;
    for (int step = 1; step <= 66; ++step) {
        const int source = BookTable::sourceButton(step);
        walk(at, source);
        QCOMPARE(focused(), buttonName(source));
        press(Qt::Key_Space);
        QVERIFY2(form->puzzle().step() == step + 1, qPrintable(QString("stuck at step %1").arg(step)));
        at = source;
    }
    QCOMPARE(form->scoreLabel()->text(), QString("660"));
    for (int slot = 1; slot <= 66; ++slot)
        QCOMPARE(form->boardButton(slot)->fillColor(), QColor(0x80, 0x80, 0x80));
}

void TestKeyboard::enterPresses()
{
    focus("AFButton30");
    press(Qt::Key_Return);
    QCOMPARE(form->boardButton(1)->text(), QString("Gen"));
    QCOMPARE(form->scoreLabel()->text(), QString("10"));
    focus("AFButton67");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form->hintLabel()->text(), QString("E"));
    QCOMPARE(form->puzzle().score(), 9);
}

void TestKeyboard::hintAndResetKeys()
{
    focus("AFButton30");
    press(Qt::Key_Space);
    QCOMPARE(form->puzzle().step(), 2);

    press(Qt::Key_H);
    QCOMPARE(form->hintLabel()->text(), QString("E"));
    QCOMPARE(form->puzzle().score(), 9);

    // A bare R must not wipe the game.
    press(Qt::Key_R);
    QCOMPARE(form->puzzle().step(), 2);
    QCOMPARE(form->boardButton(1)->text(), QString("Gen"));

    press(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form->puzzle().step(), 1);
    QCOMPARE(form->puzzle().score(), 0);
    QCOMPARE(form->boardButton(1)->text(), QString("1Ch"));
    QCOMPARE(form->hintLabel()->text(), QString("   "));
    QCOMPARE(form->scoreLabel()->text(), QString("0"));
}

void TestKeyboard::focusRingIsPlainAndHidesNothing()
{
    const QRect cell = BoardForm::boardButtonGeometry(20);
    // Inside the border, above the two rows the next row covers.
    const QRect inside = cell.adjusted(1, 1, -1, -3);
    const QImage before = form->grab(inside).toImage();

    focus("AFButton14");
    press(Qt::Key_Down);
    QCOMPARE(focused(), QString("AFButton20"));
    QVERIFY(form->focusRing()->isVisible());
    QCOMPARE(form->focusRing()->target(), form->boardButton(20));

    const QImage seen = form->grab().toImage();
    // On the border line and one pixel outside it, all round the visible cell.
    for (const QPoint &point :
        { cell.topLeft(), cell.topLeft() - QPoint(1, 1), QPoint(cell.right(), cell.top() + 5),
            QPoint(cell.left() + 10, cell.top() + 12), QPoint(cell.left() + 10, cell.top() + 13) })
        QCOMPARE(seen.pixelColor(point), FocusRing::ringColor());
    // The caption and the fill are untouched.
    QCOMPARE(form->grab(inside).toImage(), before);

    // The pointer takes over: the ring goes.
    QTest::mouseClick(
        form->windowHandle(), Qt::LeftButton, Qt::NoModifier, BoardForm::boardButtonGeometry(3).center());
    QCOMPARE(focused(), QString("AFButton3"));
    QVERIFY(!form->focusRing()->isVisible());
    // And comes back with the next key.
    press(Qt::Key_Right);
    QVERIFY(form->focusRing()->isVisible());
    QCOMPARE(form->focusRing()->target(), form->boardButton(4));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
