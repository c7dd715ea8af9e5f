// SPDX-License-Identifier: GPL-3.0-or-later
// Book Order: answers --help and --version, or opens the board window and runs until it is
// closed.
#include "boardform.h"
#include "boardzoom.h"
#include "booklanguage.h"
#include "colorschemewatcher.h"
#include "commandline.h"
#include "platformchoice.h"
#include "windowsystemguard.h"
#ifdef _WIN32
#include "parentconsole.h"
#endif

#include <QApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // Before QApplication, which needs a display: help and mistakes are answered without one.
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.request() != CommandLine::Request::Play) {
        std::FILE *stream = commandLine.request() == CommandLine::Request::Refused ? stderr : stdout;
#ifdef _WIN32
        // The game is a GUI program, with no console of its own: the text goes where it was typed.
        stream = parentConsoleOr(stream);
#endif
        std::fputs(commandLine.output().toLocal8Bit().constData(), stream);
        return commandLine.exitStatus();
    }

    // Read by QApplication, and by the guard should no display answer.
    const PlatformChoice::Session session = PlatformChoice::Session::current(commandLine.platform());
    const QString platform = PlatformChoice::platformFor(session);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
    WindowSystemGuard guard(commandLine.platform());
    QApplication app(argc, argv);
    // Where the game chose XWayland and the X display did not answer, Qt went on to Wayland: the
    // X display's silence is no news to the player, who asked for neither.
    if (!platform.isEmpty() && QGuiApplication::platformName() != QLatin1String("xcb"))
        guard.discard();
    guard.release();
    QApplication::setApplicationName(QStringLiteral("bookorder"));
    // Lets the desktop match the window to its entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BOOKORDER_APP_ID));

    // The player's word on this start, else the system's languages in its order (LANGUAGE,
    // LC_ALL, LC_MESSAGES, LANG on Linux), else English.
    const BookLanguage *language = commandLine.language();
    if (!language) {
        const QStringList uiLanguages = QLocale::system().uiLanguages();
        std::vector<std::string> names;
        for (const QString &name : uiLanguages)
            names.push_back(name.toStdString());
        const std::vector<std::string_view> preferred(names.begin(), names.end());
        language = &BookLanguage::chosen(preferred);
    }
    BoardForm form(*language);
    ColorSchemeWatcher style(&app);
    form.setColorScheme(style.scheme());
    QObject::connect(&style, &ColorSchemeWatcher::schemeChanged, &form, [&form](ColorScheme scheme) {
        form.setColorScheme(scheme);
        ColorSchemeWatcher::matchTitleBar(&form, scheme);
    });
    BoardZoom zoom(&form);
    // The player's word on this start, then the zoom keys' last choice, then on a phone the
    // screen's width, else the board's own size.
    int step = commandLine.zoom();
    if (!step)
        step = BoardZoom::keptStep();
    const bool phone = PlatformChoice::isPhoneShell(session);
    if (!step && phone)
        step = BoardZoom::largestStepAcross(QGuiApplication::primaryScreen());
    zoom.setFillsScreen(phone);
    zoom.showCentred(std::max(step, 1));
    ColorSchemeWatcher::matchTitleBar(&form, form.colorScheme());
    return QApplication::exec();
}
