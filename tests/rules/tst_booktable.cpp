// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the book table against second, independent transcriptions and against its own rules.
#include "booklists.h"
#include "booktable.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

QString qs(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

using BookLists::CanonicalOrder;
using BookLists::InertButtons;

std::vector<std::string> startingBoard()
{
    std::vector<std::string> board(BookTable::ButtonCount + 1);
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        board[static_cast<std::size_t>(button)] = std::string(BookTable::startingAbbreviation(button));
    return board;
}

} // namespace

class TestBookTable : public QObject {
    Q_OBJECT

private slots:
    void startingArrangement_data();
    void startingArrangement();
    void canonicalOrder();
    void startingButtonsAreAPermutation();
    void textsAreWellFormed();
    void hintTextsFollowTheFullNames();
    void replayGivesTheSourceColumn();
    void selfSourcedSteps();
    void inertButtons();
    void outOfRangeLookUps();
};

void TestBookTable::startingArrangement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");

    for (int row = 1; row <= 11; ++row) {
        QTest::addRow("row %d", row)
            << row
            << QString::fromLatin1(BookLists::StartingRows[static_cast<std::size_t>(row - 1)]).split(' ');
    }
}

void TestBookTable::startingArrangement()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QCOMPARE(texts.size(), 6);
    for (int column = 1; column <= 6; ++column) {
        const int button = (row - 1) * 6 + column;
        QCOMPARE(qs(BookTable::startingAbbreviation(button)), texts[column - 1]);
    }
}

void TestBookTable::canonicalOrder()
{
    QCOMPARE(CanonicalOrder.size(), std::size_t(BookTable::StepCount));
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const std::string &expected = CanonicalOrder[static_cast<std::size_t>(step - 1)];
        QVERIFY2(BookTable::abbreviation(step) == expected,
            qPrintable(QString("step %1: expected %2, table has %3")
                    .arg(step)
                    .arg(qs(expected), qs(BookTable::abbreviation(step)))));
    }
}

void TestBookTable::startingButtonsAreAPermutation()
{
    std::set<int> buttons;
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const int button = BookTable::startingButton(step);
        QVERIFY2(BookTable::isBoardButton(button), qPrintable(QString("step %1").arg(step)));
        buttons.insert(button);
        QCOMPARE(BookTable::startingAbbreviation(button), BookTable::abbreviation(step));
    }
    QCOMPARE(buttons.size(), std::size_t(BookTable::ButtonCount));
}

void TestBookTable::textsAreWellFormed()
{
    const auto printable = [](std::string_view text) {
        return std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
    };
    std::set<std::string_view> seen;
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const std::string_view abbreviation = BookTable::abbreviation(step);
        const std::string_view hint = BookTable::hintText(step);
        QVERIFY2(abbreviation.size() >= 2 && abbreviation.size() <= 4 && printable(abbreviation),
            qPrintable(QString("step %1: %2").arg(step).arg(qs(abbreviation))));
        QVERIFY2(hint.size() >= 1 && hint.size() <= 3 && printable(hint),
            qPrintable(QString("step %1: %2").arg(step).arg(qs(hint))));
        QVERIFY2(seen.insert(abbreviation).second, qPrintable(QString("%1 twice").arg(qs(abbreviation))));
        QCOMPARE(BookTable::fullNameOf(abbreviation), BookTable::fullName(step));
    }
}

void TestBookTable::hintTextsFollowTheFullNames()
{
    // The hint is the initial of the name, after the book's number and a space for numbered books.
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const std::string name(BookTable::fullName(step));
        const bool numbered = name.size() > 2 && name[0] >= '1' && name[0] <= '3' && name[1] == ' ';
        const std::string expected = numbered ? name.substr(0, 3) : name.substr(0, 1);
        QVERIFY2(BookTable::hintText(step) == expected,
            qPrintable(QString("step %1 (%2): hint \"%3\", expected \"%4\"")
                    .arg(step)
                    .arg(qs(name), qs(BookTable::hintText(step)), qs(expected))));
    }
}

void TestBookTable::replayGivesTheSourceColumn()
{
    std::vector<std::string> board = startingBoard();
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const auto found = std::find(board.begin() + 1, board.end(), BookTable::abbreviation(step));
        QVERIFY(found != board.end());
        const int holder = static_cast<int>(found - board.begin());
        QVERIFY2(holder == BookTable::sourceButton(step),
            qPrintable(QString("step %1: the replay finds %2 on button %3, the table says %4")
                    .arg(step)
                    .arg(qs(BookTable::abbreviation(step)))
                    .arg(holder)
                    .arg(BookTable::sourceButton(step))));
        QVERIFY(holder >= step);
        std::swap(board[static_cast<std::size_t>(step)], board[static_cast<std::size_t>(holder)]);
    }
    QCOMPARE(std::vector<std::string>(board.begin() + 1, board.end()), CanonicalOrder);
}

void TestBookTable::selfSourcedSteps()
{
    std::vector<int> selfSourced;
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        if (BookTable::sourceButton(step) == step)
            selfSourced.push_back(step);
    }
    QCOMPARE(selfSourced, (std::vector<int> { 12, 47, 48, 49, 58, 66 }));
}

void TestBookTable::inertButtons()
{
    std::set<int> sources;
    for (int step = 1; step <= BookTable::StepCount; ++step)
        sources.insert(BookTable::sourceButton(step));
    QCOMPARE(sources.size(), std::size_t(37));
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        const bool listedInert = InertButtons.count(button) == 1;
        QVERIFY2(BookTable::isInert(button) == listedInert, qPrintable(QString("button %1").arg(button)));
        // Every button is either a source or inert, never both.
        QVERIFY2(listedInert != (sources.count(button) == 1), qPrintable(QString("button %1").arg(button)));
    }
}

void TestBookTable::outOfRangeLookUps()
{
    for (int step : { 0, -1, BookTable::CompleteStep }) {
        QVERIFY(BookTable::abbreviation(step).empty());
        QVERIFY(BookTable::hintText(step).empty());
        QCOMPARE(BookTable::sourceButton(step), 0);
    }
    for (int button : { 0, 67 }) {
        QVERIFY(BookTable::startingAbbreviation(button).empty());
        QVERIFY(!BookTable::isInert(button));
    }
    QVERIFY(BookTable::fullNameOf("Gn").empty());
}

QTEST_GUILESS_MAIN(TestBookTable)
#include "tst_booktable.moc"
