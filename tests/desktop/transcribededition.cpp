// SPDX-License-Identifier: GPL-3.0-or-later
#include "transcribededition.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

QStringList TranscribedEdition::tags()
{
    QStringList found;
    for (const QString &file :
        QDir(QStringLiteral(BOOKORDER_TRANSCRIPTIONS)).entryList({ QStringLiteral("*.tsv") }))
        found.append(file.chopped(4));
    return found;
}

GameModel::Edition TranscribedEdition::read(const QString &tag, QString *fault)
{
    GameModel::Edition edition;
    QFile transcription(QStringLiteral(BOOKORDER_TRANSCRIPTIONS "/%1.tsv").arg(tag));
    if (!transcription.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *fault = QStringLiteral("%1: %2").arg(transcription.fileName(), transcription.errorString());
        return {};
    }
    QTextStream lines(&transcription);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3 || fields[0].toInt() != static_cast<int>(edition.names.size()) + 1) {
            *fault = QStringLiteral("%1: the row \"%2\" is not step, name and abbreviation")
                         .arg(transcription.fileName(), line);
            return {};
        }
        edition.names.push_back(fields[1].toStdString());
        edition.abbreviations.push_back(fields[2].toStdString());
    }

    QFile tables(QStringLiteral(BOOK_TABLES_JSON));
    if (!tables.open(QIODevice::ReadOnly)) {
        *fault = QStringLiteral("%1: %2").arg(tables.fileName(), tables.errorString());
        return {};
    }
    const QJsonArray start = QJsonDocument::fromJson(tables.readAll())
                                 .object()
                                 .value(tag)
                                 .toObject()
                                 .value(QStringLiteral("start"))
                                 .toArray();
    for (const QJsonValue text : start)
        edition.start.push_back(text.toString().toStdString());

    std::vector<std::string> shown = edition.start;
    std::vector<std::string> books = edition.abbreviations;
    std::ranges::sort(shown);
    std::ranges::sort(books);
    if (books.size() != 66 || shown != books) {
        *fault = QStringLiteral(
            "the build's starting board for %1 does not hold the transcription's 66 abbreviations once each")
                     .arg(tag);
        return {};
    }
    return edition;
}
