// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks for: the game, its help, its version, or nothing it understands.
#pragma once

#include <QString>
#include <QStringList>

class BookLanguage;

class CommandLine {
public:
    enum class Request { Play, Help, Version, Refused };

    // `arguments` as the program received them, its own name first. Qt's standard options are
    // accepted and left for QApplication, which takes them out of argv itself.
    static CommandLine parse(const QStringList &arguments);

    Request request() const { return asked; }
    // For Play, the window system Qt was told to use with -platform, or an empty text.
    QString platform() const { return platformName; }
    // For Play, the board's zoom step asked for with --zoom (1 for the board's own size), or 0.
    int zoom() const { return zoomStep; }
    // For Play, the language asked for with --language, or null: the system's then.
    const BookLanguage *language() const { return chosenLanguage; }
    // For Help and Version the text for standard output; for Refused the one line for standard
    // error. Each ends in a newline.
    QString output() const { return text; }
    // The exit status for the requests that end the program before any window opens.
    int exitStatus() const { return asked == Request::Refused ? 2 : 0; }

    static QString helpText();
    static QString versionText();

private:
    Request asked = Request::Play;
    QString platformName;
    int zoomStep = 0;
    const BookLanguage *chosenLanguage = nullptr;
    QString text;
};
