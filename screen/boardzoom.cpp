// SPDX-License-Identifier: GPL-3.0-or-later
// Zooms through Qt's own per-screen scale, the one QT_SCALE_FACTOR sets for every screen: each
// step is drawn at its device resolution by the same code as at a desktop scale of that size,
// and the accessible extents, the pointer and the window system's sizes follow it as they do a
// desktop's scale. Qt offers it only as private API, present since Qt 6.0.
#include "boardzoom.h"

#include "announcer.h"
#include "boardform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <cmath>

namespace {

// In the player's settings: ~/.config/bookorder/bookorder.conf on Linux, the registry on Windows.
const QString SettingsOwner = QStringLiteral("bookorder");
const QString StepKey = QStringLiteral("zoom");

// In the window system's own pixels: Qt's logical geometry, rounded to its pixels at the zoom's
// factor, can come back a pixel or two larger.
QRect nativeAvailable(const QScreen *screen)
{
    return screen->handle() ? screen->handle()->availableGeometry()
                            : QHighDpi::toNativePixels(screen->availableGeometry(), screen);
}

// What QT_SCALE_FACTOR asks of every screen, as Qt reads it; a screen's own factor multiplies it.
qreal environmentFactor()
{
    bool given = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    return given && factor > 0 ? factor : 1;
}

} // namespace

BoardZoom::BoardZoom(BoardForm *board) : QObject(board), form(board)
{
    // Ahead of the buttons' own handling, wherever the focus is in the window.
    qApp->installEventFilter(this);
}

int BoardZoom::keptStep()
{
    bool whole = false;
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SettingsOwner, SettingsOwner);
    const int step = settings.value(StepKey).toInt(&whole);
    return whole && step >= 1 ? step : 0;
}

QScreen *BoardZoom::screen() const
{
    if (zoomedScreen)
        return zoomedScreen;
    QScreen *shown = form->screen();
    return shown ? shown : QGuiApplication::primaryScreen();
}

QSize BoardZoom::frameNative() const
{
    // In the window system's own pixels, as it reports them: Qt's logical margins are rounded.
    const QWindow *window = form->windowHandle();
    if (!form->isVisible() || !window || !window->handle())
        return QSize();
    const QMargins margins = window->handle()->frameMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int BoardZoom::stepsFitting(const QScreen *screen, qreal factor, const QSize &frameNative)
{
    const QSize available = nativeAvailable(screen).size();
    const qreal boardNative = BoardForm::ClientSize * factor;
    const int across = static_cast<int>(std::floor((available.width() - frameNative.width()) / boardNative));
    const int down = static_cast<int>(std::floor((available.height() - frameNative.height()) / boardNative));
    return std::max(1, std::min(across, down));
}

int BoardZoom::largestStepAcross(QScreen *screen)
{
    if (!screen)
        return 1;
    const int available = nativeAvailable(screen).width();
    const qreal boardNative = BoardForm::ClientSize * ownFactorOf(screen);
    return std::max(1, static_cast<int>(std::floor(available / boardNative)));
}

qreal BoardZoom::ownFactorOf(QScreen *screen)
{
    // Taken before the first zoom of the screen, and kept on it for every later window.
    const char *const property = "bookorder_ownFactor";
    const QVariant kept = screen->property(property);
    if (kept.isValid())
        return kept.toReal();
    const qreal factor = QHighDpiScaling::factor(screen);
    screen->setProperty(property, factor);
    return factor;
}

void BoardZoom::apply(int step)
{
    QScreen *target = screen();
    if (!target)
        return;
    zoomedScreen = target;
    const qreal ownFactor = ownFactorOf(target);
    step = std::clamp(step, 1, stepsFitting(target, ownFactor, frameNative()));
    const bool visible = form->isVisible() && form->windowHandle();
    const QRect frameBefore = visible ? QHighDpi::toNativePixels(form->frameGeometry(), target) : QRect();
    const QSize frameMargins = frameNative();
    current = step;
    QHighDpiScaling::setScreenFactor(target, ownFactor * step / environmentFactor());
    if (!visible)
        return;

    fixSize();
    const int boardNative = qRound(BoardForm::ClientSize * ownFactor * step);
    QRect frameAfter(QPoint(), QSize(boardNative, boardNative) + frameMargins);
    frameAfter.moveCenter(frameBefore.center());
    const QRect available = nativeAvailable(target);
    frameAfter.moveLeft(
        std::max(available.left(), std::min(frameAfter.left(), available.right() - frameAfter.width() + 1)));
    frameAfter.moveTop(
        std::max(available.top(), std::min(frameAfter.top(), available.bottom() - frameAfter.height() + 1)));
    form->windowHandle()->resize(BoardForm::ClientSize, BoardForm::ClientSize);
    form->move(QHighDpi::fromNativePixels(frameAfter.topLeft(), target));
    for (QWidget *control : form->findChildren<QWidget *>())
        control->update();
    form->update();
}

void BoardZoom::fixSize()
{
    // The window's size hints are sent again only where they change: let go of them and fix them
    // anew, so that the window system sees the native size of this step.
    form->setMinimumSize(0, 0);
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (fillsScreen)
        form->setMinimumSize(BoardForm::ClientSize, BoardForm::ClientSize);
    else
        form->setFixedSize(BoardForm::ClientSize, BoardForm::ClientSize);
}

void BoardZoom::setFillsScreen(bool fills)
{
    fillsScreen = fills;
    fixSize();
    if (!fills)
        form->resize(BoardForm::ClientSize, BoardForm::ClientSize);
    centreAcross();
}

void BoardZoom::centreAcross()
{
    const int across = std::max(0, (form->width() - BoardForm::ClientSize) / 2);
    if (across == shiftedAcross)
        return;
    // The focus ring too: it follows its button's geometry, which moves with it.
    const QPoint by(across - shiftedAcross, 0);
    for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->move(control->pos() + by);
    shiftedAcross = across;
}

void BoardZoom::setStep(int step, bool told)
{
    const int asked = step;
    apply(step);
    if (told)
        form->announcer()->boardZoomed(current, current < asked);
}

void BoardZoom::showCentred(int step)
{
    apply(step);
    form->showCentred();
    // Weighed again with the frame, where the window system has told it already.
    if (current > 1)
        apply(current);
}

int BoardZoom::stepForKey(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier)
        return 0;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return current + 1;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return std::max(1, current - 1);
    case Qt::Key_0:
        return 1;
    default:
        return 0;
    }
}

bool BoardZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form && event->type() == QEvent::Resize) {
        centreAcross();
        return false;
    }
    // An X window manager frames the window only after it is shown, before it is first exposed:
    // a step that held the board but not the frame too comes down then.
    if (event->type() == QEvent::Expose && watched == form->windowHandle() && current > 1 && zoomedScreen
        && stepsFitting(zoomedScreen, ownFactorOf(zoomedScreen), frameNative()) < current) {
        apply(current);
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != form)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const int step = stepForKey(key);
    if (!step)
        return false;
    // Claimed ahead of any shortcut, and taken on the press itself.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    setStep(step, true);
    // Only a zoom key writes, and only the step it left: nothing else of the game is kept.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SettingsOwner, SettingsOwner);
    settings.setValue(StepKey, current);
    return true;
}
