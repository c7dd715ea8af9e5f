// SPDX-License-Identifier: GPL-3.0-or-later
// Book Order: opens the board window and runs until it is closed.
#include "boardform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bookorder"));
    // Lets the desktop match the window to its entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BOOKORDER_APP_ID));

    BoardForm form;
    form.showCentred();
    return QApplication::exec();
}
