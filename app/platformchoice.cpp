// SPDX-License-Identifier: GPL-3.0-or-later
// On GNOME, Qt before 6.8 frames a native Wayland window itself, with a title bar too narrow for
// "Book Order" and minimize and maximize boxes; through XWayland mutter draws the frame, and it
// draws the window as fixed: the whole title and a close box. Qt 6.8 brings a GNOME frame of its
// own that does the same, and KDE Plasma frames both paths alike, so only GNOME with an older Qt
// is sent through XWayland, as Qt 5 did. Phosh names itself GNOME too, but draws no frame and
// scales its outputs by 2 or more: there only the native path is sharp, as XWayland's windows are
// blown up from one pixel per point.
#include "platformchoice.h"

#include <QLibraryInfo>
#include <QStringList>

#include <cstdio>

namespace {

// The first Qt whose Wayland plugin frames a window as GNOME does.
const QVersionNumber AdwaitaFrameQt(6, 8);

bool names(const QString &currentDesktop, QLatin1String desktop)
{
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &named : desktops) {
        if (named.compare(desktop, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isGnome(const QString &currentDesktop)
{
    return names(currentDesktop, QLatin1String("GNOME"));
}

// Asked of gsettings, which every GNOME session has; without it, fractional scaling cannot be on.
bool mutterScalesFractionally()
{
#ifdef _WIN32
    return false;
#else
    std::FILE *answer = popen("gsettings get org.gnome.mutter experimental-features 2>/dev/null", "r");
    if (!answer)
        return false;
    QByteArray features;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, answer))
        features += chunk;
    pclose(answer);
    return features.contains("'scale-monitor-framebuffer'");
#endif
}

} // namespace

PlatformChoice::Session PlatformChoice::Session::current(const QString &platformOption)
{
    Session session;
    session.platformOption = platformOption;
    session.platformVariable = qEnvironmentVariable("QT_QPA_PLATFORM");
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    session.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    session.display = qEnvironmentVariable("DISPLAY");
    session.qtVersion = QLibraryInfo::version();
    session.plasmaPlatform = qEnvironmentVariable("PLASMA_PLATFORM");
    if (dependsOnScaling(session))
        session.fractionalScaling = mutterScalesFractionally();
    return session;
}

bool PlatformChoice::dependsOnScaling(const Session &session)
{
    return session.platformOption.isEmpty() && session.platformVariable.isEmpty()
        && !session.waylandDisplay.isEmpty() && !session.display.isEmpty() && isGnome(session.currentDesktop)
        && !isPhoneShell(session) && session.qtVersion < AdwaitaFrameQt;
}

bool PlatformChoice::isPhoneShell(const Session &session)
{
    return names(session.currentDesktop, QLatin1String("Phosh"))
        || (names(session.currentDesktop, QLatin1String("KDE"))
            && session.plasmaPlatform.startsWith(QLatin1String("phone")));
}

QString PlatformChoice::platformFor(const Session &session)
{
    // mutter 43 draws an X window at fractional scales blown up from one pixel per point, where
    // Qt draws a Wayland window at twice the points and mutter shrinks it: sharp beats the frame.
    if (!dependsOnScaling(session) || session.fractionalScaling)
        return QString();
    // Wayland still, should the X display not answer.
    return QStringLiteral("xcb;wayland");
}
