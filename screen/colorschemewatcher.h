// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the desktop's light or dark style while the game runs: GNOME's and KDE Plasma's through
// the settings portal, Windows' apps mode through the registry, else Qt's own reading where it has
// one (6.5 and later).
#pragma once

#include "colorscheme.h"

#include <QObject>

#include <memory>

class QDBusMessage;
class QDBusVariant;
class QWidget;

class ColorSchemeWatcher : public QObject {
    Q_OBJECT

public:
    // Reads the style at once, so that a game started in the dark opens dark.
    explicit ColorSchemeWatcher(QObject *parent);
    ~ColorSchemeWatcher() override;

    ColorScheme scheme() const { return current; }

    // On Windows, draws `window`'s title bar in `scheme`'s light or dark; elsewhere the window
    // manager draws it in the desktop's own style.
    static void matchTitleBar(QWidget *window, ColorScheme scheme);

signals:
    void schemeChanged(ColorScheme scheme);

private slots:
    // The portal's signal, which QtDBus connects by name.
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void take(ColorScheme scheme);
    void followPlatform();
#ifndef _WIN32
    enum class PortalReading { Answered, Late, Absent };
    PortalReading readPortal();
    static QDBusMessage portalCall(const QString &method);
    void listenToPortal();
    void readPortalLater(const QString &method);
#endif

    ColorScheme current = ColorScheme::Light;
    // Once the portal has told of a change, a late answer to the first reading is stale.
    bool portalSignalled = false;
    class SettingFilter;
    std::unique_ptr<SettingFilter> settingFilter;
};
