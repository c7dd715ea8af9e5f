// SPDX-License-Identifier: GPL-3.0-or-later
// The language a player gets from the ones they prefer, as a desktop and a browser list them.
#include "languagechoice.h"

#include <QtTest>

#include <string>
#include <vector>

class TestLanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
};

void TestLanguageChoice::choose_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("nothing asked") << QStringList {} << "en";
    QTest::newRow("English") << QStringList { "en-US" } << "en";
    QTest::newRow("a POSIX locale name") << QStringList { "es_ES.UTF-8" } << "es";
    QTest::newRow("Mexican Spanish") << QStringList { "es-MX" } << "es";
    QTest::newRow("Portuguese") << QStringList { "pt" } << "pt-BR";
    QTest::newRow("Portugal's Portuguese") << QStringList { "pt-PT" } << "pt-BR";
    QTest::newRow("Brazil's, in another case") << QStringList { "PT_br" } << "pt-BR";
    QTest::newRow("Chinese") << QStringList { "zh" } << "zh-Hans";
    QTest::newRow("China") << QStringList { "zh-CN" } << "zh-Hans";
    QTest::newRow("Singapore") << QStringList { "zh_SG.UTF-8" } << "zh-Hans";
    QTest::newRow("Simplified by script") << QStringList { "zh-Hans" } << "zh-Hans";
    QTest::newRow("Taiwan") << QStringList { "zh-TW" } << "zh-Hant";
    QTest::newRow("Hong Kong") << QStringList { "zh_HK" } << "zh-Hant";
    QTest::newRow("Macao") << QStringList { "zh-MO" } << "zh-Hant";
    QTest::newRow("Traditional by script") << QStringList { "zh-Hant" } << "zh-Hant";
    QTest::newRow("Traditional in Hong Kong") << QStringList { "zh-Hant-HK" } << "zh-Hant";
    QTest::newRow("Simplified, though in Taiwan") << QStringList { "zh-Hans-TW" } << "zh-Hans";
    QTest::newRow("the first the game has: nl, then de") << QStringList { "nl", "de" } << "de";
    QTest::newRow("Austrian German") << QStringList { "de-AT" } << "de";
    QTest::newRow("Canadian French before English") << QStringList { "fr-CA", "en" } << "fr";
    QTest::newRow("Korean") << QStringList { "ko-KR" } << "ko";
    QTest::newRow("C and POSIX pass") << QStringList { "C", "POSIX", "ko" } << "ko";
    QTest::newRow("none the game has") << QStringList { "nl", "sv" } << "en";
    QTest::newRow("a modifier") << QStringList { "de_DE@euro" } << "de";
    QTest::newRow("not a prefix of another language") << QStringList { "e" } << "en";
    QTest::newRow("Spanish, not its primary as prefix") << QStringList { "est" } << "en";
}

void TestLanguageChoice::choose()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, chosen);
    static constexpr std::array<std::string_view, 8> Available { "en", "es", "pt-BR", "fr", "de", "ko",
        "zh-Hans", "zh-Hant" };
    std::vector<std::string> texts;
    for (const QString &tag : preferred)
        texts.push_back(tag.toStdString());
    const std::vector<std::string_view> tags(texts.begin(), texts.end());
    QCOMPARE(QString::fromUtf8(LanguageChoice::choose(tags, Available)), chosen);
}

QTEST_APPLESS_MAIN(TestLanguageChoice)
#include "tst_languagechoice.moc"
