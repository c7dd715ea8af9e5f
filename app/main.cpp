// SPDX-License-Identifier: GPL-3.0-or-later
// Book Order: answers --help and --version, or opens the board window and runs until it is
// closed.
#include "boardform.h"
#include "commandline.h"
#include "windowsystemguard.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // Before QApplication, which needs a display: help and mistakes are answered without one.
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.request() != CommandLine::Request::Play) {
        std::fputs(commandLine.output().toLocal8Bit().constData(),
            commandLine.request() == CommandLine::Request::Refused ? stderr : stdout);
        return commandLine.exitStatus();
    }

    WindowSystemGuard guard(commandLine.platform());
    QApplication app(argc, argv);
    guard.release();
    QApplication::setApplicationName(QStringLiteral("bookorder"));
    // Lets the desktop match the window to its entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BOOKORDER_APP_ID));

    BoardForm form;
    form.showCentred();
    return QApplication::exec();
}
