// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the game asks Qt for when the player has not named one: the one on which
// the desktop frames the fixed window with its whole title, a close box and nothing else.
#pragma once

#include <QString>
#include <QVersionNumber>

class PlatformChoice {
public:
    // What the choice depends on, as the session and the command line give it.
    struct Session {
        QString platformOption; // -platform, or empty
        QString platformVariable; // QT_QPA_PLATFORM
        QString currentDesktop; // XDG_CURRENT_DESKTOP, a colon-separated list
        QString waylandDisplay;
        QString display;
        QVersionNumber qtVersion; // the Qt the game runs on, not the one it was built with
        // GNOME's fractional scaling is on (mutter's experimental scale-monitor-framebuffer).
        bool fractionalScaling = false;
        QString plasmaPlatform; // PLASMA_PLATFORM: "phone:handset" on Plasma Mobile

        // This session, with what was typed after -platform.
        static Session current(const QString &platformOption);
    };

    // The platform list to hand Qt (as QT_QPA_PLATFORM), or an empty text to leave it to Qt.
    static QString platformFor(const Session &session);

    // True where XWayland would be chosen but for GNOME's fractional scaling, which is only worth
    // asking the desktop about then.
    static bool dependsOnScaling(const Session &session);

    // A phone's shell, Phosh or Plasma Mobile, where the board opens as wide as the screen holds.
    static bool isPhoneShell(const Session &session);
};
