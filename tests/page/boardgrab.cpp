// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the desktop's board off screen at scale 1 after a run of presses, for the web page's
// screenshot test to compare with.
//
// Usage: boardgrab OUT.png, with one press a line on standard input ("press N" for board button N,
// "hint" or "reset"), each clicked through the window as a pointer click arrives.
#include "boardform.h"
#include "flatbutton.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: boardgrab OUT.png < presses\n");
        return 2;
    }
    BoardForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        int button = 0;
        words >> command;
        QPoint point;
        if (command == "press" && words >> button && button >= 1 && button <= 66)
            point = BoardForm::boardButtonGeometry(button).center();
        else if (command == "hint")
            point = form.hintButton()->geometry().center();
        else if (command == "reset")
            point = form.resetButton()->geometry().center();
        else {
            std::fprintf(stderr, "boardgrab: not a press: \"%s\"\n", line.c_str());
            return 2;
        }
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }
    if (!form.grab().toImage().convertToFormat(QImage::Format_RGB32).save(arguments[1], "PNG")) {
        std::fprintf(stderr, "boardgrab: cannot write %s\n", qPrintable(arguments[1]));
        return 2;
    }
    return 0;
}
