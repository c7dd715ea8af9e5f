// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's floor: a bare Qt Widgets window of the game's size with a single button.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFixedSize(160, 160);
    auto *button = new QPushButton(QStringLiteral("Press"), &window);
    button->setGeometry(40, 60, 80, 40);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return QApplication::exec();
}
