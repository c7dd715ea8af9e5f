// SPDX-License-Identifier: GPL-3.0-or-later
// The rules against a fake screen: moves, costs, the hint, the reset and the score's limits.
#include "booktable.h"
#include "fakescreen.h"
#include "puzzle.h"

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

QString qs(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join(" | ");
}

} // namespace

class TestPuzzle : public QObject {
    Q_OBJECT

private slots:
    void init();

    void startWritesNothing();
    void roadOfOnePress();
    void boardPress_data();
    void boardPress();
    void onePressMakesOneMove_data();
    void onePressMakesOneMove();
    void wholeGame();
    void hintText_data();
    void hintText();
    void hintCostShowsAtTheNextScoreWrite();
    void hintWhenComplete();
    void wrongPressKeepsTheHint();
    void resetMidGame();
    void resetTwiceEqualsOnce();
    void scoreStopsAtItsFloor_data();
    void scoreStopsAtItsFloor();
    void resumePlaysOnAsBefore_data();
    void resumePlaysOnAsBefore();
    void resumeRefusesWhatCannotBe_data();
    void resumeRefusesWhatCannotBe();

private:
    // Plays the correct presses for steps 1 to `steps`, then forgets the operations they made.
    void playSteps(int steps);

    std::unique_ptr<FakeScreen> screen;
    std::unique_ptr<Puzzle> puzzle;
};

void TestPuzzle::init()
{
    screen = std::make_unique<FakeScreen>();
    puzzle = std::make_unique<Puzzle>(*screen);
    puzzle->start();
}

void TestPuzzle::playSteps(int steps)
{
    for (int step = 1; step <= steps; ++step) {
        puzzle->boardPress(BookTable::sourceButton(step));
        QCOMPARE(puzzle->step(), step + 1);
    }
    screen->operations.clear();
}

void TestPuzzle::startWritesNothing()
{
    FakeScreen fresh;
    Puzzle rules(fresh);
    rules.start();
    QVERIFY(fresh.operations.empty());
    QCOMPARE(rules.step(), 1);
    QCOMPARE(rules.score(), 0);
}

void TestPuzzle::roadOfOnePress()
{
    puzzle->boardPress(30);
    const std::vector<std::string> expected = { "text 1", "text 30", "setText 1 Gen", "setText 30 1Ch",
        "setColor 1 808080", "setLabel AFLabel1    ", "setLabel AFLabel3 10" };
    QCOMPARE(joined(screen->operations), joined(expected));
    QCOMPARE(puzzle->step(), 2);
    QCOMPARE(puzzle->score(), 10);
}

void TestPuzzle::boardPress_data()
{
    QTest::addColumn<int>("stepsPlayed");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("scoreChange");

    QTest::newRow("the due book at start") << 0 << 30 << true << MoveReward - PressCost;
    QTest::newRow("a later step's source at start") << 0 << 26 << false << -PressCost;
    QTest::newRow("inert button at start") << 0 << 1 << false << 0;
    QTest::newRow("inert button holding the due book") << 5 << 6 << false << 0;
    QTest::newRow("self-sourced step 12") << 11 << 12 << true << MoveReward - PressCost;
    QTest::newRow("self-sourced last step") << 65 << 66 << true << MoveReward - PressCost;
    QTest::newRow("filled slot that is a source") << 12 << 12 << false << -PressCost;
    QTest::newRow("filled inert slot") << 12 << 1 << false << 0;
    QTest::newRow("source of step 13 at step 14") << 13 << 30 << false << -PressCost;
    QTest::newRow("complete board") << 66 << 66 << false << -PressCost;
    QTest::newRow("complete board, inert") << 66 << 60 << false << 0;
}

void TestPuzzle::boardPress()
{
    QFETCH(int, stepsPlayed);
    QFETCH(int, button);
    QFETCH(bool, moves);
    QFETCH(int, scoreChange);

    playSteps(stepsPlayed);
    const FakeScreen::Snapshot before = screen->snapshot();
    const int scoreBefore = puzzle->score();
    const int slot = puzzle->step();

    puzzle->boardPress(button);

    QCOMPARE(puzzle->score(), scoreBefore + scoreChange);
    if (scoreChange == 0) {
        // An inert press does nothing at all, not even a rewrite of the score label.
        QVERIFY2(screen->operations.empty(), qPrintable(joined(screen->operations)));
        QCOMPARE(puzzle->step(), slot);
        return;
    }
    QCOMPARE(qs(screen->scoreLabel()), QString::number(scoreBefore + scoreChange));
    FakeScreen::Snapshot expected = before;
    if (moves) {
        const auto slotIndex = static_cast<std::size_t>(slot);
        std::swap(expected.texts[slotIndex], expected.texts[static_cast<std::size_t>(button)]);
        expected.colors[slotIndex] = FilledColor;
        expected.hint = std::string(ClearedHint);
        QCOMPARE(qs(screen->boardText(slot)), qs(BookTable::abbreviation(slot)));
        QCOMPARE(puzzle->step(), slot + 1);
    } else {
        QCOMPARE(puzzle->step(), slot);
    }
    expected.score = screen->scoreLabel();
    QVERIFY(screen->snapshot() == expected);
}

void TestPuzzle::onePressMakesOneMove_data()
{
    QTest::addColumn<int>("firstStep");
    QTest::addColumn<int>("stepsOnTheButton");

    QTest::newRow("52 and 53 on AFButton65") << 52 << 2;
    QTest::newRow("56 and 57 on AFButton64") << 56 << 2;
    QTest::newRow("62 and 63 on AFButton65") << 62 << 2;
    QTest::newRow("64 to 66 on AFButton66") << 64 << 3;
}

void TestPuzzle::onePressMakesOneMove()
{
    QFETCH(int, firstStep);
    QFETCH(int, stepsOnTheButton);

    playSteps(firstStep - 1);
    const int button = BookTable::sourceButton(firstStep);
    for (int step = firstStep; step < firstStep + stepsOnTheButton; ++step) {
        QCOMPARE(BookTable::sourceButton(step), button);
        puzzle->boardPress(button);
        QCOMPARE(puzzle->step(), step + 1);
        QCOMPARE(qs(screen->boardText(step)), qs(BookTable::abbreviation(step)));
        if (BookTable::isStep(step + 1))
            QCOMPARE(screen->fillColor(step + 1), OpenColor);
    }
}

void TestPuzzle::wholeGame()
{
    for (int step = 1; step <= BookTable::StepCount; ++step)
        puzzle->boardPress(BookTable::sourceButton(step));

    QCOMPARE(puzzle->step(), BookTable::CompleteStep);
    QCOMPARE(puzzle->score(), 660);
    QCOMPARE(qs(screen->scoreLabel()), QString("660"));
    for (int slot = 1; slot <= BookTable::ButtonCount; ++slot) {
        QCOMPARE(qs(screen->boardText(slot)), qs(BookTable::abbreviation(slot)));
        QCOMPARE(screen->fillColor(slot), FilledColor);
    }
}

void TestPuzzle::hintText_data()
{
    QTest::addColumn<int>("stepsPlayed");
    QTest::addColumn<QString>("hint");

    QTest::newRow("step 1") << 0 << "G";
    QTest::newRow("step 9") << 8 << "1 S";
    QTest::newRow("step 12") << 11 << "2 K";
    QTest::newRow("step 59") << 58 << "J";
    QTest::newRow("step 64") << 63 << "3 J";
    QTest::newRow("step 65") << 64 << "J";
    QTest::newRow("step 66") << 65 << "R";
}

void TestPuzzle::hintText()
{
    QFETCH(int, stepsPlayed);
    QFETCH(QString, hint);

    playSteps(stepsPlayed);
    const int scoreBefore = puzzle->score();
    puzzle->hintPress();
    QCOMPARE(qs(screen->hintLabel()), hint);
    puzzle->hintPress();
    QCOMPARE(qs(screen->hintLabel()), hint);
    QCOMPARE(puzzle->score(), scoreBefore - 2 * HintCost);
}

void TestPuzzle::hintCostShowsAtTheNextScoreWrite()
{
    puzzle->hintPress();
    QCOMPARE(qs(screen->hintLabel()), QString("G"));
    QCOMPARE(qs(screen->scoreLabel()), QString("0"));
    QCOMPARE(puzzle->score(), -HintCost);

    puzzle->boardPress(1);
    QCOMPARE(qs(screen->scoreLabel()), QString("0"));
    QCOMPARE(qs(screen->hintLabel()), QString("G"));

    puzzle->boardPress(30);
    QCOMPARE(qs(screen->scoreLabel()), QString("9"));
    QCOMPARE(qs(screen->hintLabel()), qs(ClearedHint));
}

void TestPuzzle::hintWhenComplete()
{
    playSteps(BookTable::StepCount);
    const FakeScreen::Snapshot before = screen->snapshot();
    puzzle->hintPress();
    QVERIFY(screen->snapshot() == before);
    QCOMPARE(puzzle->score(), 660 - HintCost);
    QCOMPARE(puzzle->step(), BookTable::CompleteStep);
}

void TestPuzzle::wrongPressKeepsTheHint()
{
    playSteps(8);
    puzzle->hintPress();
    puzzle->boardPress(14);
    QCOMPARE(qs(screen->hintLabel()), QString("1 S"));
    QCOMPARE(qs(screen->scoreLabel()), QString::number(8 * 10 - HintCost - PressCost));
}

void TestPuzzle::resetMidGame()
{
    FakeScreen designState;
    playSteps(20);
    puzzle->hintPress();
    puzzle->boardPress(26);
    puzzle->resetPress();

    FakeScreen::Snapshot expected = designState.snapshot();
    expected.hint = std::string(ClearedHint);
    QVERIFY(screen->snapshot() == expected);
    QCOMPARE(puzzle->step(), 1);
    QCOMPARE(puzzle->score(), 0);

    puzzle->boardPress(30);
    QCOMPARE(qs(screen->boardText(1)), QString("Gen"));
    QCOMPARE(screen->fillColor(1), FilledColor);
    QCOMPARE(qs(screen->scoreLabel()), QString("10"));
}

void TestPuzzle::resetTwiceEqualsOnce()
{
    playSteps(66);
    puzzle->resetPress();
    const FakeScreen::Snapshot once = screen->snapshot();
    puzzle->resetPress();
    QVERIFY(screen->snapshot() == once);
    QCOMPARE(puzzle->step(), 1);
    QCOMPARE(puzzle->score(), 0);
}

void TestPuzzle::scoreStopsAtItsFloor_data()
{
    QTest::addColumn<int>("hintPresses");
    QTest::addColumn<int>("wrongPresses");

    // 6,554 presses at 5 points would pass -32768 by 2 points.
    QTest::newRow("press cost") << 0 << 6554;
    QTest::newRow("far past the floor") << 0 << 7000;
    QTest::newRow("hint cost") << 32770 << 0;
    QTest::newRow("hints then presses") << 3 << 6553;
}

void TestPuzzle::scoreStopsAtItsFloor()
{
    QFETCH(int, hintPresses);
    QFETCH(int, wrongPresses);

    for (int press = 0; press < hintPresses; ++press)
        puzzle->hintPress();
    for (int press = 0; press < wrongPresses; ++press) {
        puzzle->boardPress(26);
        QVERIFY2(puzzle->score() <= 0, qPrintable(QString("wrapped after %1 presses").arg(press + 1)));
    }
    QCOMPARE(puzzle->score(), -32768);
    puzzle->boardPress(26);
    QCOMPARE(qs(screen->scoreLabel()), QString("-32768"));

    // From the floor a correct move still raises the score.
    puzzle->boardPress(30);
    QCOMPARE(puzzle->score(), -32768 + MoveReward - PressCost);
    QCOMPARE(qs(screen->scoreLabel()), QString::number(-32768 + MoveReward - PressCost));
}

void TestPuzzle::resumePlaysOnAsBefore_data()
{
    QTest::addColumn<int>("stepsPlayed");
    QTest::addColumn<bool>("hintShown");
    QTest::addColumn<int>("wrongPresses");

    QTest::newRow("at the start") << 0 << false << 0;
    QTest::newRow("after a move") << 1 << false << 0;
    QTest::newRow("hint shown, its cost not yet on the label") << 5 << true << 0;
    QTest::newRow("after wrong presses") << 12 << false << 3;
    QTest::newRow("one step from the end, a hint and a wrong press") << 65 << true << 1;
    QTest::newRow("complete") << 66 << false << 0;
}

// A screen that shows what another showed, and rules resumed on it from the first rules' state,
// play on exactly as the first do.
void TestPuzzle::resumePlaysOnAsBefore()
{
    QFETCH(int, stepsPlayed);
    QFETCH(bool, hintShown);
    QFETCH(int, wrongPresses);
    playSteps(stepsPlayed);
    for (int press = 0; press < wrongPresses; ++press)
        puzzle->boardPress(press % 2 ? 60 : 1);
    if (hintShown)
        puzzle->hintPress();

    FakeScreen shown;
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        shown.setBoardText(button, screen->boardText(button));
        shown.setBoardFillColor(button, screen->fillColor(button));
    }
    shown.setLabelText(BoardLabel::AFLabel1, screen->hintLabel());
    shown.setLabelText(BoardLabel::AFLabel3, screen->scoreLabel());
    Puzzle resumed(shown);
    QVERIFY(resumed.resume(puzzle->step(), puzzle->score(), puzzle->swapText()));
    QVERIFY(shown.snapshot() == screen->snapshot());

    for (int step = puzzle->step(); step <= BookTable::StepCount; ++step) {
        for (Puzzle *rules : { puzzle.get(), &resumed }) {
            rules->boardPress(1);
            rules->boardPress(BookTable::sourceButton(step));
        }
        QVERIFY2(shown.snapshot() == screen->snapshot(), qPrintable(QString("after step %1").arg(step)));
        QCOMPARE(resumed.score(), puzzle->score());
    }
    puzzle->resetPress();
    resumed.resetPress();
    QVERIFY(shown.snapshot() == screen->snapshot());
    QCOMPARE(resumed.step(), 1);
}

void TestPuzzle::resumeRefusesWhatCannotBe_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("score");

    QTest::newRow("step 0") << 0 << 0;
    QTest::newRow("past the complete step") << BookTable::CompleteStep + 1 << 0;
    QTest::newRow("score over 16 bits") << 2 << 32768;
    QTest::newRow("score under 16 bits") << 2 << -32769;
}

void TestPuzzle::resumeRefusesWhatCannotBe()
{
    QFETCH(int, step);
    QFETCH(int, score);
    playSteps(3);
    QVERIFY(!puzzle->resume(step, score, "Gen"));
    QCOMPARE(puzzle->step(), 4);
    QCOMPARE(puzzle->score(), 30);
    QVERIFY(screen->operations.empty());
}
QTEST_GUILESS_MAIN(TestPuzzle)
#include "tst_puzzle.moc"
