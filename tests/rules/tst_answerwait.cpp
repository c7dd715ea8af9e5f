// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for when a spoken answer waits, which both screens follow: after which presses,
// and what becomes of a held answer when its time is up or the next answer comes first.
#include "answerwait.h"

#include <QtTest>

class TestAnswerWait : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void heldAnswerIsReleasedOnce();
};

void TestAnswerWait::answers_data()
{
    // Each answer is given with the count of buttons the press redescribed; "said" is what the
    // screen says at once after each, "" where nothing, and "held" what waits after the last.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QList<int>>("redescribed");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("held");

    const int quiet = AnswerWait::QuietRedescriptions;
    QTest::newRow("a move is said at once")
        << QStringList { "Genesis, slot 1. Score 10." } << QList<int> { quiet }
        << QStringList { "Genesis, slot 1. Score 10." } << "";
    QTest::newRow("a press that changes nothing")
        << QStringList { "Hint: G." } << QList<int> { 0 } << QStringList { "Hint: G." } << "";
    QTest::newRow("one more than a move waits")
        << QStringList { "New game. Score 0." } << QList<int> { quiet + 1 } << QStringList { "" }
        << "New game. Score 0.";
    QTest::newRow("a whole board's reset waits") << QStringList { "New game. Score 0." } << QList<int> { 66 }
                                                 << QStringList { "" } << "New game. Score 0.";
    QTest::newRow("the next answer comes first: the held one leads it")
        << QStringList { "New game. Score 0.", "Genesis, slot 1. Score 10." } << QList<int> { 10, quiet }
        << QStringList { "", "New game. Score 0. Genesis, slot 1. Score 10." } << "";
    QTest::newRow("a second flood holds both, in order")
        << QStringList { "New game. Score 0.", "New game. Score 0." } << QList<int> { 10, 10 }
        << QStringList { "", "" } << "New game. Score 0. New game. Score 0.";
    QTest::newRow("an empty answer lets the held one go")
        << QStringList { "New game. Score 0.", "" } << QList<int> { 10, 0 }
        << QStringList { "", "New game. Score 0." } << "";
}

void TestAnswerWait::answers()
{
    QFETCH(QStringList, answers);
    QFETCH(QList<int>, redescribed);
    QFETCH(QStringList, said);
    QFETCH(QString, held);

    AnswerWait wait;
    QStringList seen;
    for (qsizetype index = 0; index < answers.size(); ++index)
        seen << QString::fromStdString(wait.answer(answers[index].toStdString(), redescribed[index]));
    QCOMPARE(seen, said);
    QCOMPARE(wait.holds(), !held.isEmpty());
    QCOMPARE(QString::fromStdString(wait.release()), held);
}

void TestAnswerWait::heldAnswerIsReleasedOnce()
{
    AnswerWait wait;
    QCOMPARE(wait.answer("New game. Score 0.", 66), std::string());
    QVERIFY(wait.holds());
    QCOMPARE(wait.release(), std::string("New game. Score 0."));
    QVERIFY(!wait.holds());
    // A screen's timer that comes late finds nothing left to say.
    QCOMPARE(wait.release(), std::string());
    QCOMPARE(wait.answer("Hint: G.", 0), std::string("Hint: G."));
}

QTEST_APPLESS_MAIN(TestAnswerWait)
#include "tst_answerwait.moc"
