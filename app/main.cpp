// Book Order: opens the board window and runs until it is closed.
#include "boardform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bookorder"));

    BoardForm form;
    form.showCentred();
    return QApplication::exec();
}
