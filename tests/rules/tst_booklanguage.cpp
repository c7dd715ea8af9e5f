// SPDX-License-Identifier: GPL-3.0-or-later
// Checks every language's book table, as the build wrote it, against the rules any table must keep.
#include "booklanguage.h"
#include "booktable.h"

#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A copy, small as it is: a reference returned through a temporary tag is what GCC 14 warns of.
BookLanguage languageOf(const QString &tag)
{
    const BookLanguage *language = BookLanguage::find(tag.toStdString());
    if (!language)
        qFatal("no table for %s", qPrintable(tag));
    return *language;
}

} // namespace

class TestBookLanguage : public QObject {
    Q_OBJECT

private slots:
    void everyLanguageIsThere();
    void booksAreDistinct_data() { addLanguageRows(); }
    void booksAreDistinct();
    void startingButtonsAreAPermutation_data() { addLanguageRows(); }
    void startingButtonsAreAPermutation();
    void replayGivesTheSourceColumn_data() { addLanguageRows(); }
    void replayGivesTheSourceColumn();
    void inertButtonsAreTheNeverSources_data() { addLanguageRows(); }
    void inertButtonsAreTheNeverSources();
    void hintsBeginTheNames_data() { addLanguageRows(); }
    void hintsBeginTheNames();
    void outOfRangeLookUps_data() { addLanguageRows(); }
    void outOfRangeLookUps();
    void jsonAgreesWithTheTables_data() { addLanguageRows(); }
    void jsonAgreesWithTheTables();
    void englishIsTheGameTable();

private:
    void addLanguageRows();
};

void TestBookLanguage::everyLanguageIsThere()
{
    QStringList tags;
    for (const BookLanguage &language : BookLanguage::all())
        tags << qs(language.tag());
    QCOMPARE(tags.first(), QStringLiteral("en"));
    for (const char *expected : { "en", "es", "pt-BR", "fr", "de", "ko", "zh-Hans", "zh-Hant" }) {
        QVERIFY2(tags.contains(QLatin1String(expected)),
            qPrintable(QString("no table for %1 among %2").arg(expected, tags.join(' '))));
        QCOMPARE(qs(languageOf(QLatin1String(expected)).tag()), QLatin1String(expected));
    }
    QCOMPARE(tags.size(), QSet<QString>(tags.begin(), tags.end()).size());
    QVERIFY(!BookLanguage::find("pt"));
    QVERIFY(!BookLanguage::find(""));
}

// Each check of the tables' rules runs once for every language, a row each.
void TestBookLanguage::addLanguageRows()
{
    QTest::addColumn<QString>("tag");
    for (const BookLanguage &language : BookLanguage::all())
        QTest::newRow(qPrintable(qs(language.tag()))) << qs(language.tag());
}

void TestBookLanguage::booksAreDistinct()
{
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    std::set<std::string_view> abbreviations, names;
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const std::string_view abbreviation = language.abbreviation(step);
        QVERIFY2(!abbreviation.empty() && !language.fullName(step).empty(),
            qPrintable(QString("%1, step %2: an empty text").arg(qs(language.tag())).arg(step)));
        QVERIFY2(abbreviations.insert(abbreviation).second,
            qPrintable(QString("%1: %2 twice").arg(qs(language.tag()), qs(abbreviation))));
        QVERIFY2(names.insert(language.fullName(step)).second,
            qPrintable(QString("%1: %2 twice").arg(qs(language.tag()), qs(language.fullName(step)))));
        QCOMPARE(language.fullNameOf(abbreviation), language.fullName(step));
    }
}

void TestBookLanguage::startingButtonsAreAPermutation()
{
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    std::set<int> buttons;
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const int button = language.startingButton(step);
        QVERIFY2(BookTable::isBoardButton(button),
            qPrintable(QString("%1, step %2: button %3").arg(qs(language.tag())).arg(step).arg(button)));
        buttons.insert(button);
        QCOMPARE(language.startingAbbreviation(button), language.abbreviation(step));
    }
    QVERIFY2(buttons.size() == std::size_t(BookTable::ButtonCount),
        qPrintable(QString("%1: %2 buttons start a book").arg(qs(language.tag())).arg(buttons.size())));
}

void TestBookLanguage::replayGivesTheSourceColumn()
{
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    std::vector<std::string_view> board(BookTable::ButtonCount + 1);
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        board[static_cast<std::size_t>(button)] = language.startingAbbreviation(button);
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const auto found = std::find(board.begin() + 1, board.end(), language.abbreviation(step));
        QVERIFY(found != board.end());
        const int holder = static_cast<int>(found - board.begin());
        QVERIFY2(holder == language.sourceButton(step) && holder >= step,
            qPrintable(QString("%1, step %2: the replay finds %3 on button %4, the table says %5")
                    .arg(qs(language.tag()))
                    .arg(step)
                    .arg(qs(language.abbreviation(step)))
                    .arg(holder)
                    .arg(language.sourceButton(step))));
        std::swap(board[static_cast<std::size_t>(step)], board[static_cast<std::size_t>(holder)]);
    }
    for (int step = 1; step <= BookTable::StepCount; ++step)
        QCOMPARE(board[static_cast<std::size_t>(step)], language.abbreviation(step));
}

void TestBookLanguage::inertButtonsAreTheNeverSources()
{
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    std::set<int> sources;
    for (int step = 1; step <= BookTable::StepCount; ++step)
        sources.insert(language.sourceButton(step));
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        QVERIFY2(language.isInert(button) == (sources.count(button) == 0),
            qPrintable(QString("%1, button %2: inert %3, a source %4")
                    .arg(qs(language.tag()))
                    .arg(button)
                    .arg(language.isInert(button))
                    .arg(sources.count(button))));
    }
}

void TestBookLanguage::hintsBeginTheNames()
{
    // A hint is the start of the name (its number, if any, and its first letter), never all of it.
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const std::string_view hint = language.hintText(step);
        const std::string_view name = language.fullName(step);
        QVERIFY2(!hint.empty() && hint.size() < name.size() && name.substr(0, hint.size()) == hint
                && hint.back() != ' ',
            qPrintable(QString("%1, step %2: hint \"%3\" for \"%4\"")
                    .arg(qs(language.tag()))
                    .arg(step)
                    .arg(qs(hint), qs(name))));
    }
}

void TestBookLanguage::outOfRangeLookUps()
{
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    for (int step : { 0, -1, BookTable::CompleteStep }) {
        QVERIFY(language.abbreviation(step).empty() && language.hintText(step).empty()
            && language.fullName(step).empty());
        QCOMPARE(language.sourceButton(step), 0);
        QCOMPARE(language.startingButton(step), 0);
    }
    for (int button : { 0, 67 }) {
        QVERIFY(language.startingAbbreviation(button).empty());
        QVERIFY(!language.isInert(button));
    }
    QVERIFY(language.fullNameOf("").empty());
}

void TestBookLanguage::englishIsTheGameTable()
{
    // The build derived English from the names and abbreviations alone; the game's table is by hand.
    const BookLanguage english = languageOf("en");
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        QCOMPARE(english.abbreviation(step), BookTable::abbreviation(step));
        QCOMPARE(english.fullName(step), BookTable::fullName(step));
        QCOMPARE(english.hintText(step), BookTable::hintText(step));
        QCOMPARE(english.startingButton(step), BookTable::startingButton(step));
        QCOMPARE(english.sourceButton(step), BookTable::sourceButton(step));
    }
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        QCOMPARE(english.isInert(button), BookTable::isInert(button));
}

void TestBookLanguage::jsonAgreesWithTheTables()
{
    QFETCH(QString, tag);
    const BookLanguage language = languageOf(tag);
    QFile file(QStringLiteral(BOOK_TABLES_JSON));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonObject tables = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY2(tables.contains(tag), qPrintable(QString("%1 has no %2").arg(file.fileName(), tag)));
    const QJsonObject table = tables.value(tag).toObject();
    QCOMPARE(table.value("reference").toString(), qs(language.reference()));
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        const auto index = static_cast<qsizetype>(step - 1);
        QCOMPARE(table.value("names").toArray().at(index).toString(), qs(language.fullName(step)));
        QCOMPARE(
            table.value("abbreviations").toArray().at(index).toString(), qs(language.abbreviation(step)));
        QCOMPARE(table.value("hints").toArray().at(index).toString(), qs(language.hintText(step)));
        QCOMPARE(table.value("sources").toArray().at(index).toInt(), language.sourceButton(step));
        QCOMPARE(
            table.value("start").toArray().at(index).toString(), qs(language.startingAbbreviation(step)));
    }
    QList<int> inert;
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        if (language.isInert(button))
            inert << button;
    }
    QList<int> listed;
    for (const QJsonValue button : table.value("inert").toArray())
        listed << button.toInt();
    QCOMPARE(listed, inert);
    const QJsonArray words = table.value("words").toArray();
    QCOMPARE(words.size(), static_cast<qsizetype>(Words::Count));
    for (std::size_t index = 0; index < Words::Count; ++index) {
        const Word word = Words::English[index].word;
        QCOMPARE(words.at(static_cast<qsizetype>(index)).toString(), qs(language.word(word)));
        QVERIFY2(!language.word(word).empty(), qPrintable(QString("%1 has no word %2").arg(tag).arg(index)));
    }
}

QTEST_GUILESS_MAIN(TestBookLanguage)
#include "tst_booklanguage.moc"
