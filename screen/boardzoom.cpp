// SPDX-License-Identifier: GPL-3.0-or-later
// Zooms by whole steps of the board's own pixels: the window grows to the step's size, each
// control stands at its place times the step and draws through a painter scaled by it, so that
// every step is drawn at its own resolution, as the same code draws at a desktop scale of that
// size, and the accessible boxes, the pointer and the window system's sizes are the real ones.
#include "boardzoom.h"

#include "announcer.h"
#include "boardform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// In the player's settings: ~/.config/bookorder/bookorder.conf on Linux, the registry on Windows.
const QString SettingsOwner = QStringLiteral("bookorder");
const QString StepKey = QStringLiteral("zoom");

} // namespace

BoardZoom::BoardZoom(BoardForm *board) : QObject(board), form(board)
{
    // Ahead of the buttons' own handling, wherever the focus is in the window.
    qApp->installEventFilter(this);
}

int BoardZoom::keptStep()
{
#ifdef _WIN32
    // Qt's registry settings create their key as they open it, even to read: a game that was
    // never zoomed must leave no trace, so the key is looked for first.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\bookorder\\bookorder", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
#endif
    bool whole = false;
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SettingsOwner, SettingsOwner);
    const int step = settings.value(StepKey).toInt(&whole);
    return whole && step >= 1 ? step : 0;
}

QScreen *BoardZoom::screen() const
{
    QScreen *shown = form->screen();
    return shown ? shown : QGuiApplication::primaryScreen();
}

QSize BoardZoom::frameMargins() const
{
    if (!form->isVisible() || !form->windowHandle())
        return QSize();
    return form->frameGeometry().size() - form->size();
}

int BoardZoom::stepsFitting(const QScreen *screen, const QSize &frame)
{
    const QSize available = screen->availableGeometry().size() - frame;
    return std::max(1, std::min(available.width(), available.height()) / BoardForm::ClientSize);
}

int BoardZoom::largestStepAcross(QScreen *screen)
{
    return screen ? std::max(1, screen->availableGeometry().width() / BoardForm::ClientSize) : 1;
}

void BoardZoom::apply(int step)
{
    QScreen *target = screen();
    if (!target)
        return;
    const QSize frame = frameMargins();
    step = std::clamp(step, 1, stepsFitting(target, frame));
    const bool visible = form->isVisible() && form->windowHandle();
    const QRect frameBefore = form->frameGeometry();
    current = step;
    form->setZoom(step);
    fixSize();
    if (!visible || fillsScreen)
        return;

    // About the old centre, kept on the screen.
    const int side = BoardForm::ClientSize * step;
    QRect frameAfter(QPoint(), QSize(side, side) + frame);
    frameAfter.moveCenter(frameBefore.center());
    const QRect available = target->availableGeometry();
    frameAfter.moveLeft(
        std::max(available.left(), std::min(frameAfter.left(), available.right() - frameAfter.width() + 1)));
    frameAfter.moveTop(
        std::max(available.top(), std::min(frameAfter.top(), available.bottom() - frameAfter.height() + 1)));
    form->move(frameAfter.topLeft());
}

void BoardZoom::fixSize()
{
    const int side = BoardForm::ClientSize * current;
    if (fillsScreen) {
        // The shell sizes the window; the board stands centred across it.
        form->setMinimumSize(side, side);
        form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        form->setFixedSize(side, side);
    }
}

void BoardZoom::setFillsScreen(bool fills)
{
    fillsScreen = fills;
    fixSize();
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
    // An X window manager frames the window only after it is shown, before it is first exposed:
    // a step that held the board but not the frame too comes down then.
    if (event->type() == QEvent::Expose && watched == form->windowHandle() && current > 1
        && stepsFitting(screen(), frameMargins()) < current) {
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
