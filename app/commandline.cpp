// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options, GNU style, beside the single-dash options every Qt program takes.
#include "commandline.h"

#include "booklanguage.h"

#include <QCommandLineParser>

#include <array>

namespace {

// Qt's standard options, which QApplication and its window system plugins take out of argv.
// They are accepted here so that the parser refuses only what nobody understands.
constexpr std::array QtValueOptions { "platform", "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "session", "style",
    "stylesheet", "display", "name", "visual", "qmljsdebugger" };
constexpr std::array QtFlagOptions { "reverse", "widgetcount", "testability", "nograb", "dograb" };

// What is wrong with a command line the parser refused or found a stray argument in, naming the
// argument as it was written.
QString mistake(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        for (const QString &argument : arguments.mid(1)) {
            const QString written = argument.section(QLatin1Char('='), 0, 0);
            qsizetype dashes = 0;
            while (dashes < written.size() && written.at(dashes) == QLatin1Char('-'))
                ++dashes;
            if (dashes > 0 && written.mid(dashes) == name)
                return QStringLiteral("unknown option '%1'").arg(written);
        }
        return QStringLiteral("unknown option '%1'").arg(name);
    }
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
    return parser.errorText();
}

// The languages the build has tables for: a translation added to po/ joins the list.
QString languageList()
{
    QStringList tags;
    for (std::string_view tag : BookLanguage::tags())
        tags.append(QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size())));
    return tags.join(QStringLiteral(", "));
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-platform xcb" is one option, not the letters p, l, a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("times"));
    parser.addOption(zoom);
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("code"));
    parser.addOption(language);
    for (const char *name : QtValueOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : QtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    CommandLine line;
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        line.asked = Request::Refused;
        line.text
            = QStringLiteral("bookorder: %1 (see 'bookorder --help')\n").arg(mistake(parser, arguments));
        return line;
    }
    if (parser.isSet(help)) {
        line.asked = Request::Help;
        line.text = helpText();
    } else if (parser.isSet(version)) {
        line.asked = Request::Version;
        line.text = versionText();
    } else {
        line.platformName = parser.value(QStringLiteral("platform"));
        if (parser.isSet(zoom)) {
            // The last one given, as with every option; the screen may still cut it down.
            const QString times = parser.value(zoom);
            bool whole = false;
            const int step = times.toInt(&whole);
            if (!whole || step < 1 || times.startsWith(QLatin1Char('+'))) {
                line.asked = Request::Refused;
                line.text
                    = QStringLiteral("bookorder: '--zoom' takes a whole number from 1 up, not '%1' (see "
                                     "'bookorder --help')\n")
                          .arg(times);
                return line;
            }
            line.zoomStep = step;
        }
        if (parser.isSet(language)) {
            const QString code = parser.value(language);
            line.chosenLanguage = BookLanguage::serving(code.toStdString());
            if (!line.chosenLanguage) {
                line.asked = Request::Refused;
                line.text = QStringLiteral(
                    "bookorder: no language '%1'; the game has %2 (see 'bookorder --help')\n")
                                .arg(code, languageList());
                return line;
            }
        }
    }
    return line;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: bookorder [OPTION]...\n"
        "Put the 66 books of the Bible in their canonical order, slot by slot.\n"
        "\n"
        "The books start in alphabetical order. Press the button that holds the book due in the\n"
        "next slot, Genesis first: it moves into place and its slot turns grey. A correct press\n"
        "scores 15; every press of a button that can ever be right costs 5. Hint shows the\n"
        "initial of the book that is due for 1 point, and Reset starts over. The best score\n"
        "is 660.\n"
        "\n"
        "Keys:\n"
        "  arrow keys      move over the board; Down from the bottom row reaches Hint and Reset\n"
        "  Space, Enter    press the focused button\n"
        "  Tab, Shift+Tab  walk the board row by row, then Hint and Reset\n"
        "  H               hint\n"
        "  Ctrl+R          reset\n"
        "  S               with a screen reader: hear the score and how many books are placed\n"
        "  Ctrl+Plus       a larger board, by whole steps, as far as the screen holds it\n"
        "  Ctrl+Minus      a smaller board\n"
        "  Ctrl+0          the board at its own size\n"
        "\n"
        "Options:\n"
        "  -h, --help      show this help and exit\n"
        "      --version   show the version and exit\n"
        "      --zoom=N    open the board at N times its size (1, 2, 3, ...), as far as the\n"
        "                  screen holds it; the zoom keys' last choice is kept otherwise\n"
        "      --language=CODE  play in that language rather than the system's: one of\n"
        "                  %1\n"
        "                  (a variant, es-MX or zh-TW, gets the nearest); otherwise the first\n"
        "                  of the system's languages that the game has, else English\n"
        "Qt's standard options (-platform, -style, -reverse, ...) are accepted too.\n"
        "\n"
        "Exit status: 0 when the window is closed, 1 when no window can be opened,\n"
        "2 for a mistake on the command line.\n")
        .arg(languageList());
}

QString CommandLine::versionText()
{
    return QStringLiteral("bookorder " BOOKORDER_VERSION "\n"
                          "Copyright (C) 2026 Book Order developers\n"
                          "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}
