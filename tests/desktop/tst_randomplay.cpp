// SPDX-License-Identifier: GPL-3.0-or-later
// Long seeded random play through the real window, with real mouse and key events, held after
// every operation to an independent model of the rules, in every language; and a whole game in
// each, by mouse and by keyboard. BOOKORDER_SEED and BOOKORDER_OPERATIONS choose the run; a
// failure names the language, seed and operation that got there.
#include "boardform.h"
#include "booklanguage.h"
#include "captionlabel.h"
#include "flatbutton.h"
#include "gamemodel.h"
#include "transcribededition.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr unsigned DefaultSeed = 20261222;
constexpr int DefaultOperations = 20000;
// The other languages share the rules' code with English: a shorter run each finds a wrong table.
constexpr int DefaultOperationsPerLanguage = 4000;

int boardButtonNamed(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^AFButton(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    const int button = match.hasMatch() ? match.captured(1).toInt() : 0;
    return button >= 1 && button <= 66 ? button : 0;
}

} // namespace

class TestRandomPlay : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void randomPlayMatchesTheModel_data();
    void randomPlayMatchesTheModel();
    void wholeGame_data();
    void wholeGame();
    void scoreStopsAtItsFloor();

private:
    // The game in the language of `tag`, English for "en", and the model beside it.
    void openForm(const QString &tag = QStringLiteral("en"));
    void clickAt(const QPoint &point);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A random point of the part of board button `button` that no neighbour covers.
    QPoint pointOn(int button);
    // Brings the focus to board button `button` with keys alone, then presses Space or Enter.
    void pressByKeyboard(int button);
    // Empty when the window shows what the model says, else the first difference.
    QString difference() const;

    std::unique_ptr<BoardForm> form;
    GameModel model;
    QString language = QStringLiteral("en");
    std::mt19937 random;
};

void TestRandomPlay::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const QString tag = QTest::currentDataTag()
        ? QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0)
        : QStringLiteral("en");
    openForm(tag);
}

void TestRandomPlay::cleanup()
{
    form.reset();
}

void TestRandomPlay::openForm(const QString &tag)
{
    language = tag;
    const BookLanguage *books = BookLanguage::find(tag.toStdString());
    QVERIFY2(books, qPrintable(QStringLiteral("the build has no table for %1").arg(tag)));
    form = std::make_unique<BoardForm>(*books);
    if (tag == QLatin1String("en")) {
        model = GameModel();
    } else {
        QString fault;
        const GameModel::Edition edition = TranscribedEdition::read(tag, &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        model = GameModel(edition);
    }
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestRandomPlay::clickAt(const QPoint &point)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void TestRandomPlay::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(form->windowHandle(), key, modifiers);
}

QPoint TestRandomPlay::pointOn(int button)
{
    const int row = (button - 1) / 6;
    const int column = (button - 1) % 6;
    std::uniform_int_distribution<int> across(0, 23);
    std::uniform_int_distribution<int> down(0, 11);
    return QPoint(8 + 24 * column + across(random), 8 + 12 * row + down(random));
}

void TestRandomPlay::pressByKeyboard(int button)
{
    for (int tries = 0; tries < 3
        && !boardButtonNamed(
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        ++tries) {
        const QWidget *focused = QApplication::focusWidget();
        const bool onCommand
            = focused && (focused->objectName() == "AFButton67" || focused->objectName() == "Reset");
        key(onCommand ? Qt::Key_Up : Qt::Key_Tab);
    }
    const int from = boardButtonNamed(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    QVERIFY2(from, "no board button took the focus");
    const int rowSteps = (button - 1) / 6 - (from - 1) / 6;
    const int columnSteps = (button - 1) % 6 - (from - 1) % 6;
    for (int step = 0; step < std::abs(rowSteps); ++step)
        key(rowSteps > 0 ? Qt::Key_Down : Qt::Key_Up);
    for (int step = 0; step < std::abs(columnSteps); ++step)
        key(columnSteps > 0 ? Qt::Key_Right : Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AFButton%1").arg(button));
    key(std::uniform_int_distribution<int>(0, 1)(random) ? Qt::Key_Space : Qt::Key_Return);
}

QString TestRandomPlay::difference() const
{
    const QColor grey(0x80, 0x80, 0x80);
    const QColor white(Qt::white);
    std::vector<std::string> shown;
    for (int button = 1; button <= 66; ++button) {
        const FlatButton *control = form->boardButton(button);
        const QString expected = QString::fromStdString(model.texts[static_cast<std::size_t>(button)]);
        if (control->text() != expected)
            return QStringLiteral("AFButton%1 shows \"%2\", expected \"%3\"")
                .arg(button)
                .arg(control->text(), expected);
        const QColor expectedFill = model.filled[static_cast<std::size_t>(button)] ? grey : white;
        if (control->fillColor() != expectedFill)
            return QStringLiteral("AFButton%1 is %2, expected %3")
                .arg(button)
                .arg(control->fillColor().name(), expectedFill.name());
        // Below the current step, the canonical books, grey; the rest white.
        const bool placed = button < model.step;
        if (placed != (control->fillColor() == grey)
            || (placed
                && control->text().toStdString()
                    != model.canonicalOrder()[static_cast<std::size_t>(button - 1)]))
            return QStringLiteral("slot %1 breaks the placed-slots invariant at step %2")
                .arg(button)
                .arg(model.step);
        shown.push_back(control->text().toStdString());
    }
    std::vector<std::string> books = model.canonicalOrder();
    std::ranges::sort(books);
    std::ranges::sort(shown);
    if (shown != books)
        return QStringLiteral("the board no longer shows the 66 books once each");
    if (form->hintLabel()->text().toStdString() != model.hintLabel)
        return QStringLiteral("hint label shows \"%1\", expected \"%2\"")
            .arg(form->hintLabel()->text(), QString::fromStdString(model.hintLabel));
    if (form->scoreLabel()->text().toStdString() != model.scoreLabel)
        return QStringLiteral("score label shows \"%1\", expected \"%2\"")
            .arg(form->scoreLabel()->text(), QString::fromStdString(model.scoreLabel));
    return {};
}

void TestRandomPlay::randomPlayMatchesTheModel_data()
{
    QTest::addColumn<int>("defaultOperations");
    QTest::newRow("en") << DefaultOperations;
    for (const QString &tag : TranscribedEdition::tags())
        QTest::newRow(qPrintable(tag)) << DefaultOperationsPerLanguage;
}

void TestRandomPlay::randomPlayMatchesTheModel()
{
    QFETCH(int, defaultOperations);
    const unsigned seed = qEnvironmentVariableIsSet("BOOKORDER_SEED")
        ? qEnvironmentVariable("BOOKORDER_SEED").toUInt()
        : DefaultSeed;
    const int operations = qEnvironmentVariableIsSet("BOOKORDER_OPERATIONS")
        ? qEnvironmentVariableIntValue("BOOKORDER_OPERATIONS")
        : defaultOperations;
    random.seed(seed);
    std::uniform_int_distribution<int> permille(0, 999);
    std::uniform_int_distribution<int> anyButton(1, 66);
    int completed = 0;
    int reopened = 0;

    for (int operation = 1; operation <= operations; ++operation) {
        const int roll = permille(random);
        const bool byKey = permille(random) < 300;
        QString what;
        if (roll < 2) {
            what = "close and reopen";
            form->close();
            openForm(language);
            ++reopened;
        } else if (roll < 6) {
            what = byKey ? "Ctrl+R" : "click Reset";
            if (byKey)
                key(Qt::Key_R, Qt::ControlModifier);
            else
                clickAt(form->resetButton()->geometry().center());
            model.resetPress();
        } else if (roll < 50) {
            what = byKey ? "H" : "click Hint";
            if (byKey)
                key(Qt::Key_H);
            else
                clickAt(form->hintButton()->geometry().center());
            model.hintPress();
        } else if (roll < 60) {
            // Keys that must change nothing.
            const Qt::Key stray = roll < 55 ? Qt::Key_R : Qt::Key_G;
            what = QStringLiteral("stray key %1").arg(QKeySequence(stray).toString());
            key(stray);
        } else {
            const int due = model.dueButton();
            const int button = due && permille(random) < 600 ? due : anyButton(random);
            what = QStringLiteral("%1 AFButton%2").arg(byKey ? "keys to" : "click", QString::number(button));
            if (byKey)
                pressByKeyboard(button);
            else
                clickAt(pointOn(button));
            const int stepBefore = model.step;
            model.boardPress(button);
            completed += stepBefore == 66 && model.step == 67 ? 1 : 0;
        }
        QCoreApplication::processEvents();
        const QString wrong = QTest::currentTestFailed()
            ? QStringLiteral("a check inside the operation failed")
            : difference();
        if (!wrong.isEmpty()) {
            QFAIL(
                qPrintable(QStringLiteral("%5, seed %1, operation %2 (%3): %4. Replay with BOOKORDER_SEED=%1")
                        .arg(seed)
                        .arg(operation)
                        .arg(what, wrong, language)));
        }
    }
    qInfo("%s, seed %u: %d operations, %d games completed, %d reopenings", qPrintable(language), seed,
        operations, completed, reopened);
    QVERIFY2(completed > 0, "the bias toward the due button should complete some games");
}

void TestRandomPlay::wholeGame_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QStringList tags { QStringLiteral("en") };
    tags += TranscribedEdition::tags();
    for (const QString &tag : tags) {
        QTest::newRow(qPrintable(tag + QStringLiteral(" by mouse"))) << false;
        QTest::newRow(qPrintable(tag + QStringLiteral(" by keyboard"))) << true;
    }
}

void TestRandomPlay::wholeGame()
{
    QFETCH(bool, byKeyboard);
    random.seed(DefaultSeed);
    for (int step = 1; step <= 66; ++step) {
        const int due = model.dueButton();
        QVERIFY2(due,
            qPrintable(QStringLiteral("step %1: the model finds no button with the book due").arg(step)));
        if (byKeyboard)
            pressByKeyboard(due);
        else
            clickAt(pointOn(due));
        model.boardPress(due);
        QCoreApplication::processEvents();
        const QString wrong = difference();
        QVERIFY2(wrong.isEmpty(),
            qPrintable(QStringLiteral("step %1, AFButton%2: %3").arg(step).arg(due).arg(wrong)));
    }
    QCOMPARE(model.step, 67);
    QCOMPARE(form->scoreLabel()->text(), QStringLiteral("660"));
    for (int slot = 1; slot <= 66; ++slot)
        QCOMPARE(form->boardButton(slot)->text().toStdString(),
            model.canonicalOrder()[static_cast<std::size_t>(slot - 1)]);
}

void TestRandomPlay::scoreStopsAtItsFloor()
{
    // AFButton26 is a source, but not of step 1: every press costs 5. 6,554 of them pass -32768.
    const QPoint wrong = pointOn(26);
    for (int press = 1; press <= 6600; ++press) {
        clickAt(wrong);
        model.boardPress(26);
        if (press % 500 == 0 || press >= 6550) {
            const QString seen = difference();
            QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("press %1: %2").arg(press).arg(seen)));
        }
    }
    QCOMPARE(form->scoreLabel()->text(), QString("-32768"));
    key(Qt::Key_H);
    clickAt(wrong);
    QCOMPARE(form->scoreLabel()->text(), QString("-32768"));

    // From the floor, a correct move raises the score again.
    clickAt(pointOn(30));
    QCOMPARE(form->scoreLabel()->text(), QString("-32758"));
    QCOMPARE(form->boardButton(1)->text(), QString("Gen"));
}

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
