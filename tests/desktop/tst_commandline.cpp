// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as parsed before any window opens, and the line said when none can open.
#include "booklanguage.h"
#include "commandline.h"
#include "windowsystemguard.h"

#include <QtTest>

Q_DECLARE_METATYPE(CommandLine::Request)

namespace {

// `arguments` after the program's name, parsed; checked to be played, or refused with `refusal`
// on standard error and exit status 2.
CommandLine parsed(QStringList arguments, const QString &refusal)
{
    arguments.prepend(QStringLiteral("bookorder"));
    const CommandLine line = CommandLine::parse(arguments);
    const bool refused = !refusal.isEmpty();
    if (line.request() != (refused ? CommandLine::Request::Refused : CommandLine::Request::Play)
        || line.output() != refusal || line.exitStatus() != (refused ? 2 : 0))
        QTest::qFail(qPrintable(QStringLiteral("%1: request %2, exit status %3, said \"%4\"; expected \"%5\"")
                             .arg(arguments.join(u' '))
                             .arg(static_cast<int>(line.request()))
                             .arg(line.exitStatus())
                             .arg(line.output(), refusal)),
            __FILE__, __LINE__);
    return line;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void zoom_data();
    void zoom();
    void language_data();
    void language();
    void versionNamesTheRelease();
    void failureText_data();
    void failureText();
};

void TestCommandLine::requests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Request>("request");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("refusal");

    using Request = CommandLine::Request;
    QTest::newRow("nothing") << QStringList {} << Request::Play << "" << "";
    QTest::newRow("--help") << QStringList { "--help" } << Request::Help << "" << "";
    QTest::newRow("-h") << QStringList { "-h" } << Request::Help << "" << "";
    QTest::newRow("--version") << QStringList { "--version" } << Request::Version << "" << "";
    QTest::newRow("help wins over play options")
        << QStringList { "-platform", "xcb", "--help" } << Request::Help << ""
        << "";

    // Qt takes these out of argv itself; the game must let them through.
    QTest::newRow("-platform") << QStringList { "-platform", "offscreen" } << Request::Play << "offscreen"
                               << "";
    QTest::newRow("--platform=") << QStringList { "--platform=wayland" } << Request::Play << "wayland" << "";
    QTest::newRow("-style= and -reverse")
        << QStringList { "-style=fusion", "-reverse" } << Request::Play << "" << "";
    QTest::newRow("window options") << QStringList { "-qwindowgeometry", "200x200+0+0", "-qwindowtitle",
        "Books" } << Request::Play << ""
                                    << "";
    QTest::newRow("X11 options") << QStringList { "-display", ":1", "-name", "books", "-nograb" }
                                 << Request::Play << "" << "";

    QTest::newRow("unknown long option")
        << QStringList { "--no-such-option" } << Request::Refused << ""
        << "bookorder: unknown option '--no-such-option' (see 'bookorder --help')\n";
    QTest::newRow("unknown option with a value")
        << QStringList { "--level=3" } << Request::Refused << ""
        << "bookorder: unknown option '--level' (see 'bookorder --help')\n";
    QTest::newRow("unknown single-dash option")
        << QStringList { "-x" } << Request::Refused << ""
        << "bookorder: unknown option '-x' (see 'bookorder --help')\n";
    QTest::newRow("stray argument") << QStringList { "genesis" } << Request::Refused << ""
                                    << "bookorder: unexpected argument 'genesis' (see 'bookorder --help')\n";
    QTest::newRow("stray argument after --help")
        << QStringList { "--help", "genesis" } << Request::Refused << ""
        << "bookorder: unexpected argument 'genesis' (see 'bookorder --help')\n";
    QTest::newRow("stray argument after --")
        << QStringList { "--", "--help" } << Request::Refused << ""
        << "bookorder: unexpected argument '--help' (see 'bookorder --help')\n";
}

void TestCommandLine::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Request, request);
    QFETCH(QString, platform);
    QFETCH(QString, refusal);

    arguments.prepend(QStringLiteral("bookorder"));
    const CommandLine line = CommandLine::parse(arguments);
    QCOMPARE(line.request(), request);
    QCOMPARE(line.platform(), platform);
    switch (request) {
    case CommandLine::Request::Play:
        QCOMPARE(line.output(), QString());
        break;
    case CommandLine::Request::Help:
        QCOMPARE(line.output(), CommandLine::helpText());
        QCOMPARE(line.exitStatus(), 0);
        break;
    case CommandLine::Request::Version:
        QCOMPARE(line.output(), CommandLine::versionText());
        QCOMPARE(line.exitStatus(), 0);
        break;
    case CommandLine::Request::Refused:
        QCOMPARE(line.output(), refusal);
        QCOMPARE(line.exitStatus(), 2);
        break;
    }
}

void TestCommandLine::zoom_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("refusal");

    const QString help = QStringLiteral(" (see 'bookorder --help')\n");
    QTest::newRow("not asked") << QStringList {} << 0 << "";
    QTest::newRow("--zoom 3") << QStringList { "--zoom", "3" } << 3 << "";
    QTest::newRow("--zoom=2") << QStringList { "--zoom=2" } << 2 << "";
    QTest::newRow("the last one given") << QStringList { "--zoom=2", "--zoom=1" } << 1 << "";
    QTest::newRow("larger than any screen, cut down later") << QStringList { "--zoom=40" } << 40 << "";
    for (const char *bad : { "0", "-1", "two", "1.5", "+2", "", "99999999999" }) {
        QTest::addRow("--zoom=%s", bad) << QStringList { QStringLiteral("--zoom=") + bad } << 0
                                        << "bookorder: '--zoom' takes a whole number from 1 up, not '"
                + QString::fromLatin1(bad) + "'" + help;
    }
    QTest::newRow("--zoom with nothing after it")
        << QStringList { "--zoom" } << 0 << "bookorder: Missing value after '--zoom'." + help;
}

void TestCommandLine::zoom()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, step);
    QFETCH(QString, refusal);

    const CommandLine line = parsed(arguments, refusal);
    QCOMPARE(line.zoom(), step);
    QVERIFY2(CommandLine::helpText().contains(QLatin1String("--zoom=N")), "--help names --zoom");
}

void TestCommandLine::language_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("not asked: the system's") << QStringList {} << "" << "";
    QTest::newRow("--language ko") << QStringList { "--language", "ko" } << "ko" << "";
    QTest::newRow("--language=es") << QStringList { "--language=es" } << "es" << "";
    QTest::newRow("the English table asked for") << QStringList { "--language=en" } << "en" << "";
    QTest::newRow("a region's variant") << QStringList { "--language=es-MX" } << "es" << "";
    QTest::newRow("Portuguese of Portugal") << QStringList { "--language=pt-PT" } << "pt-BR" << "";
    QTest::newRow("Chinese by region") << QStringList { "--language=zh-TW" } << "zh-Hant" << "";
    QTest::newRow("Chinese by script") << QStringList { "--language=zh-Hans" } << "zh-Hans" << "";
    QTest::newRow("a POSIX locale name") << QStringList { "--language=de_AT.UTF-8" } << "de" << "";
    QTest::newRow("any letter case") << QStringList { "--language=PT-br" } << "pt-BR" << "";
    QTest::newRow("the last one given") << QStringList { "--language=fr", "--language=de" } << "de" << "";
    const QString has = QStringLiteral(
        "; the game has en, de, es, fr, ko, pt-BR, zh-Hans, zh-Hant (see 'bookorder --help')\n");
    for (const char *bad : { "nl", "xx", "", "C", "english" }) {
        QTest::addRow("--language=%s", bad)
            << QStringList { QStringLiteral("--language=") + bad } << ""
            << "bookorder: no language '" + QString::fromLatin1(bad) + "'" + has;
    }
    QTest::newRow("--language with nothing after it")
        << QStringList { "--language" } << ""
        << "bookorder: Missing value after '--language'. (see 'bookorder --help')\n";
}

void TestCommandLine::language()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, refusal);

    const CommandLine line = parsed(arguments, refusal);
    const QString chosen
        = line.language() ? QString::fromStdString(std::string(line.language()->tag())) : QString();
    QCOMPARE(chosen, language);
    for (std::string_view tag : BookLanguage::tags())
        QVERIFY2(CommandLine::helpText().contains(QString::fromStdString(std::string(tag))),
            "--help names every language");
}

void TestCommandLine::versionNamesTheRelease()
{
    QCOMPARE(CommandLine::versionText().section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("bookorder " BOOKORDER_PROJECT_VERSION));
}

void TestCommandLine::failureText_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("text");

    const QString start = QStringLiteral("bookorder: cannot open the window: ");
    QTest::newRow("no display at all") << "" << "" << ""
                                       << start
            + "no display is set (DISPLAY and WAYLAND_DISPLAY are empty); start the game from a desktop "
              "session\n";
    QTest::newRow("X display silent")
        << "" << ":7" << "" << start + "the display ':7' named by DISPLAY does not answer\n";
    QTest::newRow("Wayland display silent")
        << "" << "" << "wayland-3"
        << start + "the display 'wayland-3' named by WAYLAND_DISPLAY does not answer\n";
    QTest::newRow("both silent") << "" << ":7" << "wayland-3"
                                 << start
            + "neither the display 'wayland-3' named by WAYLAND_DISPLAY nor ':7' named by "
              "DISPLAY answers\n";
    QTest::newRow("xcb with an option asked for")
        << "xcb:nograb" << ":7" << "" << start + "the display ':7' named by DISPLAY does not answer\n";
    QTest::newRow("a list of display platforms") << "wayland-egl;xcb" << "" << ""
                                                 << start
            + "no display is set (DISPLAY and WAYLAND_DISPLAY are empty); start the game from a desktop "
              "session\n";
    // Qt's own message says more about a platform that needs no display server.
    QTest::newRow("vnc") << "vnc" << ":7" << "" << "";
    QTest::newRow("a list with offscreen") << "xcb;offscreen" << "" << "" << "";
}

void TestCommandLine::failureText()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, text);

    QCOMPARE(WindowSystemGuard::failureText(platform, display, waylandDisplay), text);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
