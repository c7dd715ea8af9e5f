// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's style, read where each desktop keeps it and followed as it changes.
#include "colorschemewatcher.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#endif

namespace {

#ifndef _WIN32
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");
// A portal that is there answers in a few milliseconds; one being started by the bus may take
// longer, and the window waits no more than this for it.
constexpr int PortalTimeout = 1000;

// The portal's color-scheme: 1 prefers dark, 0 (no preference) and 2 (prefers light) are light.
ColorScheme fromPortal(QVariant value)
{
    // Read, the older call, wraps the value in one more variant than ReadOne.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt() == 1 ? ColorScheme::Dark : ColorScheme::Light;
}
#endif

#ifdef _WIN32
ColorScheme fromRegistry()
{
    DWORD light = 1;
    DWORD size = sizeof light;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme",
        RRF_RT_REG_DWORD, nullptr, &light, &size);
    return status == ERROR_SUCCESS && light == 0 ? ColorScheme::Dark : ColorScheme::Light;
}
#endif

} // namespace

#ifdef _WIN32
// Windows tells every window of a change to the apps mode by WM_SETTINGCHANGE, named
// "ImmersiveColorSet".
class ColorSchemeWatcher::SettingFilter : public QAbstractNativeEventFilter {
public:
    explicit SettingFilter(ColorSchemeWatcher *owner) : watcher(owner) { }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        Q_UNUSED(result);
        const auto *msg = static_cast<const MSG *>(message);
        if (eventType == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE && msg->lParam
            && wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"ImmersiveColorSet") == 0)
            watcher->take(fromRegistry());
        return false;
    }

private:
    ColorSchemeWatcher *watcher;
};
#else
// Linux's desktops tell of a change over D-Bus.
class ColorSchemeWatcher::SettingFilter { };
#endif

ColorSchemeWatcher::ColorSchemeWatcher(QObject *parent) : QObject(parent)
{
#ifdef _WIN32
    current = fromRegistry();
    settingFilter = std::make_unique<SettingFilter>(this);
    QCoreApplication::instance()->installNativeEventFilter(settingFilter.get());
#else
    listenToPortal();
    switch (readPortal()) {
    case PortalReading::Answered:
        return;
    case PortalReading::Late:
        // A portal still being started by the bus, as at login on a busy machine: the window
        // opens light and takes the portal's answer, and every later change, when they come.
        readPortalLater(QStringLiteral("ReadOne"));
        return;
    case PortalReading::Absent:
        followPlatform();
        return;
    }
#endif
}

ColorSchemeWatcher::~ColorSchemeWatcher()
{
#ifdef _WIN32
    if (settingFilter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(settingFilter.get());
#endif
}

void ColorSchemeWatcher::take(ColorScheme scheme)
{
    if (scheme == current)
        return;
    current = scheme;
    emit schemeChanged(scheme);
}

#ifndef _WIN32
ColorSchemeWatcher::PortalReading ColorSchemeWatcher::readPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return PortalReading::Absent;
    // ReadOne is the newer call; Debian 12's portal (1.16) has Read alone.
    for (const QString &method : { QStringLiteral("ReadOne"), QStringLiteral("Read") }) {
        const QDBusMessage reply = bus.call(portalCall(method), QDBus::Block, PortalTimeout);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            current = fromPortal(reply.arguments().constFirst());
            return PortalReading::Answered;
        }
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            return PortalReading::Late;
        // Only a portal without the newer call is asked again; one that is missing, or that does
        // not know the setting, is not there for us.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return PortalReading::Absent;
    }
    return PortalReading::Absent;
}

QDBusMessage ColorSchemeWatcher::portalCall(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, SettingsInterface, method);
    call << AppearanceGroup << ColorSchemeKey;
    return call;
}

void ColorSchemeWatcher::listenToPortal()
{
    // The slot's QDBusVariant is known to moc by name alone, and QtDBus finds the slot only once
    // the type is registered: before any reply has brought one in.
    qRegisterMetaType<QDBusVariant>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()
        && !bus.connect(PortalService, PortalPath, SettingsInterface, QStringLiteral("SettingChanged"), this,
            SLOT(portalSettingChanged(QString, QString, QDBusVariant))))
        qWarning("The desktop's style is read once: the settings portal's changes cannot be followed");
}

void ColorSchemeWatcher::readPortalLater(const QString &method)
{
    // The bus's own timeout: a portal that starts at all answers well within it.
    auto *pending
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(portalCall(method)), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            // A change signalled while the answer was on its way is newer than the answer.
            if (!portalSignalled)
                take(fromPortal(reply.arguments().constFirst()));
        } else if (method == QLatin1String("ReadOne")
            && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            readPortalLater(QStringLiteral("Read"));
        } else if (!portalSignalled) {
            followPlatform();
        }
    });
}
#endif

void ColorSchemeWatcher::portalSettingChanged(
    const QString &group, const QString &key, const QDBusVariant &value)
{
#ifndef _WIN32
    if (group == AppearanceGroup && key == ColorSchemeKey) {
        portalSignalled = true;
        take(fromPortal(value.variant()));
    }
#else
    Q_UNUSED(group);
    Q_UNUSED(key);
    Q_UNUSED(value);
#endif
}

void ColorSchemeWatcher::followPlatform()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto fromHints = [](Qt::ColorScheme scheme) {
        return scheme == Qt::ColorScheme::Dark ? ColorScheme::Dark : ColorScheme::Light;
    };
    QStyleHints *hints = QGuiApplication::styleHints();
    current = fromHints(hints->colorScheme());
    connect(hints, &QStyleHints::colorSchemeChanged, this,
        [this, fromHints](Qt::ColorScheme scheme) { take(fromHints(scheme)); });
#endif
}

void ColorSchemeWatcher::matchTitleBar(QWidget *window, ColorScheme scheme)
{
#ifdef _WIN32
    // Windows 10 20H1 and later; older ones ignore the attribute and keep a light title bar.
    constexpr DWORD UseImmersiveDarkMode = 20;
    const BOOL dark = scheme == ColorScheme::Dark ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), UseImmersiveDarkMode, &dark, sizeof dark);
#else
    Q_UNUSED(window);
    Q_UNUSED(scheme);
#endif
}
