// SPDX-License-Identifier: GPL-3.0-or-later
// Sentences with named places: each place filled wherever it stands, and a mistake left showing.
#include "sentence.h"

#include <QtTest>

class TestSentence : public QObject {
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
};

void TestSentence::fill_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("filled");

    QTest::newRow("English's order") << "{book}, slot {slot}. Score {score}." << "Genesis, slot 1. Score 10.";
    QTest::newRow("another order") << "Score {score}: {slot}, {book}" << "Score 10: 1, Genesis";
    QTest::newRow("a place twice") << "{slot}/{slot}" << "1/1";
    QTest::newRow("no places") << "No hint: the board is complete." << "No hint: the board is complete.";
    QTest::newRow("a place with no value stays") << "{book} {page}" << "Genesis {page}";
    QTest::newRow("braces that are text") << "{ {book}} {" << "{ Genesis} {";
    QTest::newRow("UTF-8 around a place") << "\xc2\xbf{book}?" << "\xc2\xbfGenesis?";
}

void TestSentence::fill()
{
    QFETCH(QString, pattern);
    QFETCH(QString, filled);
    const std::string utf8 = pattern.toStdString();
    QCOMPARE(QString::fromStdString(
                 Sentence::fill(utf8, { { "book", "Genesis" }, { "slot", "1" }, { "score", "10" } })),
        filled);
}

QTEST_APPLESS_MAIN(TestSentence)
#include "tst_sentence.moc"
