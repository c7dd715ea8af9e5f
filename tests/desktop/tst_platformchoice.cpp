// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the game asks Qt for, from the desktop, the Qt it runs on and what the
// player asked for.
#include "platformchoice.h"

#include <QtTest>

class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void platformFor_data();
    void platformFor();
    void phoneShells_data();
    void phoneShells();
    void currentReadsTheSession();
    void currentAsksGnomeForItsScaling_data();
    void currentAsksGnomeForItsScaling();
};

void TestPlatformChoice::platformFor_data()
{
    QTest::addColumn<QString>("platformOption");
    QTest::addColumn<QString>("platformVariable");
    QTest::addColumn<QString>("currentDesktop");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("qtVersion");
    QTest::addColumn<bool>("fractionalScaling");
    QTest::addColumn<QString>("platform");

    const QString xwayland = QStringLiteral("xcb;wayland");
    // GNOME on Debian 12 and Ubuntu 24.04: Qt 6.4's own frame cuts the title and adds two boxes.
    QTest::newRow("GNOME, Qt 6.4") << ""
                                   << ""
                                   << "GNOME"
                                   << "wayland-0"
                                   << ":0"
                                   << "6.4.2" << false << xwayland;
    QTest::newRow("Ubuntu's GNOME") << ""
                                    << ""
                                    << "ubuntu:GNOME"
                                    << "wayland-0"
                                    << ":0"
                                    << "6.4.2" << false << xwayland;
    QTest::newRow("GNOME Classic") << ""
                                   << ""
                                   << "GNOME-Classic:GNOME"
                                   << "wayland-0"
                                   << ":1"
                                   << "6.4.2" << false << xwayland;
    QTest::newRow("GNOME, Qt 6.7") << ""
                                   << ""
                                   << "GNOME"
                                   << "wayland-0"
                                   << ":0"
                                   << "6.7.3" << false << xwayland;
    // Qt 6.8 frames it as GNOME does, natively.
    QTest::newRow("GNOME, Qt 6.8") << ""
                                   << ""
                                   << "GNOME"
                                   << "wayland-0"
                                   << ":0"
                                   << "6.8.0" << false << "";
    QTest::newRow("GNOME, Qt 6.9") << ""
                                   << ""
                                   << "GNOME"
                                   << "wayland-0"
                                   << ":0"
                                   << "6.9.1" << false << "";
    // X windows are blurred at fractional scales.
    QTest::newRow("GNOME, Qt 6.4, fractional scaling") << ""
                                                       << ""
                                                       << "GNOME"
                                                       << "wayland-0"
                                                       << ":0"
                                                       << "6.4.2" << true << "";
    QTest::newRow("GNOME without XWayland") << ""
                                            << ""
                                            << "GNOME"
                                            << "wayland-0"
                                            << ""
                                            << "6.4.2" << false << "";
    QTest::newRow("GNOME on X") << ""
                                << ""
                                << "GNOME"
                                << ""
                                << ":0"
                                << "6.4.2" << false << "";
    // The player's choice always wins.
    QTest::newRow("GNOME, QT_QPA_PLATFORM=wayland") << ""
                                                    << "wayland"
                                                    << "GNOME"
                                                    << "wayland-0"
                                                    << ":0"
                                                    << "6.4.2" << false << "";
    QTest::newRow("GNOME, QT_QPA_PLATFORM=xcb") << ""
                                                << "xcb"
                                                << "GNOME"
                                                << "wayland-0"
                                                << ":0"
                                                << "6.4.2" << false << "";
    QTest::newRow("GNOME, -platform wayland") << "wayland"
                                              << ""
                                              << "GNOME"
                                              << "wayland-0"
                                              << ":0"
                                              << "6.4.2" << false << "";
    // KWin frames both paths alike; weston is tested natively.
    // Phosh names GNOME too, but its outputs are scaled by 2: XWayland's pixels would be blown up.
    QTest::newRow("Phosh, Qt 6.4") << ""
                                   << ""
                                   << "Phosh:GNOME"
                                   << "wayland-0"
                                   << ":0"
                                   << "6.4.2" << false << "";
    QTest::newRow("KDE Plasma, Qt 6.4") << ""
                                        << ""
                                        << "KDE"
                                        << "wayland-0"
                                        << ":0"
                                        << "6.4.2" << false << "";
    QTest::newRow("no desktop named") << ""
                                      << ""
                                      << ""
                                      << "wayland-0"
                                      << ":0"
                                      << "6.4.2" << false << "";
    QTest::newRow("a desktop that only contains the word") << ""
                                                           << ""
                                                           << "NOTGNOME:GNOMEish"
                                                           << "wayland-0"
                                                           << ":0"
                                                           << "6.4.2" << false << "";
}

void TestPlatformChoice::platformFor()
{
    QFETCH(QString, platformOption);
    QFETCH(QString, platformVariable);
    QFETCH(QString, currentDesktop);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, display);
    QFETCH(QString, qtVersion);
    QFETCH(bool, fractionalScaling);
    QFETCH(QString, platform);

    const PlatformChoice::Session session { .platformOption = platformOption,
        .platformVariable = platformVariable,
        .currentDesktop = currentDesktop,
        .waylandDisplay = waylandDisplay,
        .display = display,
        .qtVersion = QVersionNumber::fromString(qtVersion),
        .fractionalScaling = fractionalScaling,
        .plasmaPlatform = QString() };
    QCOMPARE(PlatformChoice::platformFor(session), platform);
}

void TestPlatformChoice::phoneShells_data()
{
    QTest::addColumn<QString>("currentDesktop");
    QTest::addColumn<QString>("plasmaPlatform");
    QTest::addColumn<bool>("phone");

    QTest::newRow("Phosh") << "Phosh:GNOME"
                           << "" << true;
    QTest::newRow("Phosh alone, in other case") << "phosh"
                                                << "" << true;
    QTest::newRow("Plasma Mobile") << "KDE"
                                   << "phone:handset" << true;
    QTest::newRow("Plasma on a desktop") << "KDE"
                                         << "" << false;
    QTest::newRow("GNOME") << "GNOME"
                           << "" << false;
    QTest::newRow("a phone's variable on GNOME") << "GNOME"
                                                 << "phone:handset" << false;
    QTest::newRow("a desktop that only contains the word") << "NotPhosh"
                                                           << "" << false;
}

void TestPlatformChoice::phoneShells()
{
    QFETCH(QString, currentDesktop);
    QFETCH(QString, plasmaPlatform);
    QFETCH(bool, phone);
    PlatformChoice::Session session;
    session.currentDesktop = currentDesktop;
    session.plasmaPlatform = plasmaPlatform;
    QCOMPARE(PlatformChoice::isPhoneShell(session), phone);
}

void TestPlatformChoice::currentReadsTheSession()
{
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    const PlatformChoice::Session session = PlatformChoice::Session::current(QStringLiteral("xcb"));
    QCOMPARE(session.platformOption, QStringLiteral("xcb"));
    QCOMPARE(session.platformVariable, QStringLiteral("wayland"));
    QCOMPARE(session.currentDesktop, QStringLiteral("KDE"));
    QCOMPARE(session.waylandDisplay, QStringLiteral("wayland-7"));
    QCOMPARE(session.display, QStringLiteral(":7"));
    QCOMPARE(session.qtVersion, QVersionNumber::fromString(QString::fromLatin1(qVersion())));
    QVERIFY(!session.fractionalScaling);
}

void TestPlatformChoice::currentAsksGnomeForItsScaling_data()
{
    QTest::addColumn<QString>("features");
    QTest::addColumn<bool>("fractionalScaling");

    QTest::newRow("fractional scaling on") << "['scale-monitor-framebuffer']" << true;
    QTest::newRow("among other features") << "['kms-modifiers', 'scale-monitor-framebuffer']" << true;
    QTest::newRow("no experimental feature") << "@as []" << false;
    QTest::newRow("another feature") << "['rt-scheduler']" << false;
}

void TestPlatformChoice::currentAsksGnomeForItsScaling()
{
    QFETCH(QString, features);
    QFETCH(bool, fractionalScaling);

#ifdef Q_OS_WIN
    QSKIP("GNOME runs on Linux only");
#endif
    // A gsettings of our own, first on the PATH, answers as GNOME's would.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QFile gsettings(bin.filePath(QStringLiteral("gsettings")));
    QVERIFY(gsettings.open(QIODevice::WriteOnly));
    gsettings.write(
        QStringLiteral("#!/bin/sh\n"
                       "[ \"$*\" = 'get org.gnome.mutter experimental-features' ] && echo \"%1\"\n")
            .arg(features)
            .toUtf8());
    gsettings.close();
    QVERIFY(gsettings.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    const PlatformChoice::Session session = PlatformChoice::Session::current(QString());
    qputenv("PATH", path);
    // Only asked where the answer decides: with a Qt older than 6.8.
    QCOMPARE(session.fractionalScaling, fractionalScaling && PlatformChoice::dependsOnScaling(session));
}

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
