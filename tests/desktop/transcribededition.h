// SPDX-License-Identifier: GPL-3.0-or-later
// One language's books for the tests' model of the game: the names and abbreviations from the
// hand-written transcription of its Bible, and the board its game starts from, as the build wrote
// it, once that board is seen to hold the transcription's 66 abbreviations.
#pragma once

#include "gamemodel.h"

#include <QString>
#include <QStringList>

class TranscribedEdition {
public:
    // The languages that have a transcription, and so a model ("de", "zh-Hant", ...).
    static QStringList tags();
    // The edition of `tag`; on a fault, an empty edition and the fault in `fault`.
    static GameModel::Edition read(const QString &tag, QString *fault);
};
