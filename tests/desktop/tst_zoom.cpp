// SPDX-License-Identifier: GPL-3.0-or-later
// The board's zoom off screen: the keys, the steps' pixels against the game at the same
// QT_SCALE_FACTOR, the step kept between starts and cut to the screen, what a screen reader hears,
// and a tap as one press. The off-screen screen is 800 by 800: with the frame of two pixels a side it draws
// round a window, it holds four steps.
#include "announcer.h"
#include "boardform.h"
#include "boardzoom.h"
#include "booktable.h"
#include "captionlabel.h"
#include "flatbutton.h"
#include "focusring.h"

#include <QPointingDevice>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Key {
    Key() = default;
    Key(int code, Qt::KeyboardModifiers held) : key(code), modifiers(held) { }
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

// As the off-screen platform holds it: the window's size in device pixels.
QSize nativeSize(BoardForm &form)
{
    return form.size() * form.windowHandle()->devicePixelRatio();
}

} // namespace

Q_DECLARE_METATYPE(QList<Key>)

class TestZoom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void pixelsAsAtThatScale_data();
    void pixelsAsAtThatScale();
    void keptOnlyByTheZoomKeys();
    void keptStepCutToTheScreen();
    void screenReaderHearsTheSize();
    void tapIsOnePress();
    void phoneWindowCentresTheBoard();

private:
    void open(int step);
    void press(const Key &key);

    QTemporaryDir settingsHome;
    std::unique_ptr<BoardForm> form;
    BoardZoom *zoom = nullptr;
};

void TestZoom::initTestCase()
{
    QVERIFY(settingsHome.isValid());
    // Never the player's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(800, 800));
}

void TestZoom::init()
{
    QFile::remove(settingsHome.filePath(QStringLiteral("bookorder/bookorder.conf")));
}

void TestZoom::cleanup()
{
    if (zoom)
        zoom->setStep(1);
    zoom = nullptr;
    form.reset();
}

void TestZoom::open(int step)
{
    form = std::make_unique<BoardForm>();
    zoom = new BoardZoom(form.get());
    zoom->showCentred(step);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestZoom::press(const Key &key)
{
    QTest::keyClick(
        form->focusWidget() ? form->focusWidget() : form.get(), static_cast<Qt::Key>(key.key), key.modifiers);
}

void TestZoom::keys_data()
{
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<int>("step");

    const Key plus { Qt::Key_Plus, Qt::ControlModifier };
    const Key minus { Qt::Key_Minus, Qt::ControlModifier };
    QTest::newRow("Ctrl+Plus") << QList<Key> { plus } << 2;
    QTest::newRow("Ctrl+Plus twice") << QList<Key> { plus, plus } << 3;
    QTest::newRow("Ctrl+Shift+= as a US keyboard types Plus")
        << QList<Key> { { Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier } } << 2;
    QTest::newRow("Ctrl+=") << QList<Key> { { Qt::Key_Equal, Qt::ControlModifier } } << 2;
    QTest::newRow("keypad Plus") << QList<Key> { { Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier } }
                                 << 2;
    QTest::newRow("past what the screen holds") << QList<Key> { plus, plus, plus, plus, plus } << 4;
    QTest::newRow("Ctrl+Minus") << QList<Key> { plus, plus, minus } << 2;
    QTest::newRow("keypad Minus") << QList<Key> { plus,
        { Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier } }
                                  << 1;
    QTest::newRow("Ctrl+Minus at the board's own size") << QList<Key> { minus } << 1;
    QTest::newRow("Ctrl+0") << QList<Key> { plus, plus, { Qt::Key_0, Qt::ControlModifier } } << 1;
    QTest::newRow("keypad 0") << QList<Key> { plus, { Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier } }
                              << 1;
    QTest::newRow("Plus without Ctrl") << QList<Key> { { Qt::Key_Plus, Qt::NoModifier } } << 1;
    QTest::newRow("Ctrl+Alt+Plus") << QList<Key> { { Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier } }
                                   << 1;
}

void TestZoom::keys()
{
    QFETCH(QList<Key>, keys);
    QFETCH(int, step);
    open(1);
    for (const Key &key : keys)
        press(key);
    QCOMPARE(zoom->step(), step);
    QCOMPARE(nativeSize(*form), QSize(160 * step, 160 * step));
    // The screen's own scale stays; the board's places grow.
    QCOMPARE(form->windowHandle()->devicePixelRatio(), qreal(1));
    const QRect last = BoardForm::boardButtonGeometry(66);
    QCOMPARE(form->boardButton(66)->geometry(), QRect(last.topLeft() * step, last.size() * step));
    const QImage drawn = form->grab().toImage();
    QCOMPARE(drawn.size(), QSize(160 * step, 160 * step));
}

void TestZoom::pixelsAsAtThatScale_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QStringList>("presses");

    const QStringList opening { "press 13", "press 44", "hint", "press 7" };
    QTest::newRow("opened at 2") << 2 << false << QStringList {};
    QTest::newRow("opened at 3") << 3 << false << QStringList {};
    QTest::newRow("zoomed to 2 by key, after presses") << 2 << true << opening;
    QTest::newRow("zoomed to 3 by key, after presses") << 3 << true << opening;
}

void TestZoom::pixelsAsAtThatScale()
{
    QFETCH(int, step);
    QFETCH(bool, byKeys);
    QFETCH(QStringList, presses);
    // A build for another machine runs this test under qemu-user, where QProcess cannot start the
    // helper at all (its clone fails with EINVAL): the drawing is the same code on every machine,
    // and the native build compares it.
    if (!qEnvironmentVariableIsEmpty("BOOKORDER_EMULATOR"))
        QSKIP("under an emulator: QProcess cannot fork there; the native build compares these pixels");
    const QString boardgrab = qEnvironmentVariable("BOOKORDER_BOARDGRAB");
    QVERIFY2(QFileInfo(boardgrab).isExecutable(), "set BOOKORDER_BOARDGRAB to the boardgrab helper");

    // The game at scale 1 under QT_SCALE_FACTOR, after the same presses.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString reference = work.filePath(QStringLiteral("reference.png"));
    QProcess grab;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(step));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    grab.setProcessEnvironment(environment);
    grab.start(boardgrab, { reference });
    for (const QString &line : presses)
        grab.write((line + QLatin1Char('\n')).toLatin1());
    grab.closeWriteChannel();
    QVERIFY(grab.waitForFinished(30000));
    QVERIFY2(grab.exitCode() == 0, grab.readAllStandardError().constData());

    // By keys, half the presses come before the zoom and half after: the last, a click, takes
    // away the focus ring that any key shows.
    open(byKeys ? 1 : step);
    for (qsizetype index = 0; index < presses.size(); ++index) {
        if (byKeys && index == presses.size() / 2) {
            for (int times = 1; times < step; ++times)
                press({ Qt::Key_Plus, Qt::ControlModifier });
        }
        const QString &line = presses.at(index);
        const QPoint point = line == QLatin1String("hint")
            ? form->hintButton()->geometry().center()
            : form->boardButton(line.section(QLatin1Char(' '), 1).toInt())->geometry().center();
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }
    QCOMPARE(zoom->step(), step);

    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), expected.size());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != expected.pixel(x, y)) {
                if (!differing)
                    first = QPoint(x, y);
                ++differing;
            }
        }
    }
    if (differing)
        drawn.save(QDir::temp().filePath(QStringLiteral("zoom-drawn-%1.png").arg(step)));
    QVERIFY2(differing == 0,
        qPrintable(
            QStringLiteral("%1 of %2 pixels differ from the game under QT_SCALE_FACTOR=%3, the first at "
                           "(%4, %5)")
                .arg(differing)
                .arg(drawn.width() * drawn.height())
                .arg(step)
                .arg(first.x())
                .arg(first.y())));
}

void TestZoom::keptOnlyByTheZoomKeys()
{
    const QString file = settingsHome.filePath(QStringLiteral("bookorder/bookorder.conf"));
    open(BoardZoom::keptStep() ? BoardZoom::keptStep() : 1);
    QCOMPARE(zoom->step(), 1);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        BoardForm::boardButtonGeometry(BookTable::sourceButton(1)).center());
    QTest::keyClick(form.get(), Qt::Key_H);
    QVERIFY2(!QFile::exists(file), "a board press or a hint wrote the settings");
    press({ Qt::Key_Plus, Qt::ControlModifier });
    press({ Qt::Key_Plus, Qt::ControlModifier });
    QVERIFY2(QFile::exists(file), "a zoom key wrote no settings");
    QCOMPARE(BoardZoom::keptStep(), 3);
    const QSettings kept(file, QSettings::IniFormat);
    QCOMPARE(kept.allKeys(), QStringList { QStringLiteral("zoom") });

    // A new start opens at the kept step.
    zoom = nullptr;
    form.reset();
    open(BoardZoom::keptStep());
    QCOMPARE(zoom->step(), 3);
    QCOMPARE(nativeSize(*form), QSize(480, 480));
}

void TestZoom::keptStepCutToTheScreen()
{
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("bookorder"),
            QStringLiteral("bookorder"));
        settings.setValue(QStringLiteral("zoom"), 9);
    }
    QCOMPARE(BoardZoom::keptStep(), 9);
    open(BoardZoom::keptStep());
    QCOMPARE(zoom->step(), 4);
    QCOMPARE(nativeSize(*form), QSize(640, 640));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(form->frameGeometry()),
        qPrintable(QStringLiteral("the window at (%1, %2) %3 by %4 leaves the screen")
                .arg(form->frameGeometry().x())
                .arg(form->frameGeometry().y())
                .arg(form->frameGeometry().width())
                .arg(form->frameGeometry().height())));
    QCOMPARE(BoardZoom::largestStepAcross(QGuiApplication::primaryScreen()), 5);
}

void TestZoom::screenReaderHearsTheSize()
{
    open(1);
    form->announcer()->setListeningCheck([] { return true; });
    QSignalSpy heard(form->announcer(), &Announcer::announced);
    for (int times = 0; times < 4; ++times)
        press({ Qt::Key_Plus, Qt::ControlModifier });
    press({ Qt::Key_0, Qt::ControlModifier });
    QStringList messages;
    for (const QList<QVariant> &message : heard)
        messages.append(message.constFirst().toString());
    QCOMPARE(messages,
        (QStringList { "Board at 2 times", "Board at 3 times", "Board at 4 times",
            "Board at 4 times, the most this screen holds", "Board at its own size" }));
}

void TestZoom::tapIsOnePress()
{
    open(2);
    // The caller's to delete.
    const std::unique_ptr<QPointingDevice> screen(
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen));
    const int source = BookTable::sourceButton(1);
    const QPoint centre = form->boardButton(source)->geometry().center();
    QSignalSpy clicks(form->boardButton(source), &FlatButton::clicked);
    QTest::touchEvent(form->windowHandle(), screen.get()).press(0, centre, form->windowHandle());
    QTest::touchEvent(form->windowHandle(), screen.get()).release(0, centre, form->windowHandle());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(form->scoreLabel()->text(), QStringLiteral("10"));
    QCOMPARE(form->puzzle().step(), 2);
}

void TestZoom::phoneWindowCentresTheBoard()
{
    // As a phone's shell maximizes it, 360 wide; the board, ring included, stands centred across.
    open(1);
    zoom->setFillsScreen(true);
    form->resize(360, 700);
    QTRY_COMPARE(form->size(), QSize(360, 700));
    QCOMPARE(form->boardButton(1)->geometry(), BoardForm::boardButtonGeometry(1).translated(100, 0));
    QCOMPARE(form->scoreLabel()->geometry(), QRect(236, 144, 25, 17));
    form->boardButton(8)->setFocus(Qt::TabFocusReason);
    QCOMPARE(
        form->focusRing()->geometry().topLeft(), form->boardButton(8)->geometry().topLeft() - QPoint(1, 1));
    const int source = BookTable::sourceButton(1);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        BoardForm::boardButtonGeometry(source).center() + QPoint(100, 0));
    QCOMPARE(form->scoreLabel()->text(), QStringLiteral("10"));

    // Back on a desktop, the window is the board's own size again, the board in its place.
    zoom->setFillsScreen(false);
    QTRY_COMPARE(form->size(), QSize(160, 160));
    QCOMPARE(form->boardButton(1)->geometry(), BoardForm::boardButtonGeometry(1));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
