// SPDX-License-Identifier: GPL-3.0-or-later
// The board's zoom: whole steps of its own size, each drawn as a desktop scale of that size would
// draw it, chosen with Ctrl+Plus, Ctrl+Minus and Ctrl+0 and kept between starts.
#pragma once

#include <QObject>

class BoardForm;
class QKeyEvent;
class QScreen;

class BoardZoom : public QObject {
    Q_OBJECT

public:
    // Takes the zoom keys in `form`'s window; `form` must outlive it.
    explicit BoardZoom(BoardForm *form);

    int step() const { return current; }
    // Cut down to what the screen holds; the window keeps its centre where the window system
    // lets it place itself. Says the new size to a screen reader when `told` is set.
    void setStep(int step, bool told = false);
    // Opens the window at `step`, cut down to the screen, centred on it.
    void showCentred(int step);

    // On a phone's shell, which maximizes every window it can: the window may be as large as the
    // shell makes it, and the board stands centred across it, at the top.
    void setFillsScreen(bool fills);

    // The largest step at which the board alone fits `screen`'s available width.
    static int largestStepAcross(QScreen *screen);

    // The step the zoom keys last chose, or 0 when none is kept.
    static int keptStep();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a zoom key asks for, or 0 for a key that is none.
    int stepForKey(const QKeyEvent *event) const;
    void apply(int step);
    void fixSize();
    QScreen *screen() const;
    // The largest step at which the window, with a frame of `frame` beyond the board, fits
    // `screen`'s available geometry.
    static int stepsFitting(const QScreen *screen, const QSize &frame);
    // What the window system's frame adds to the window, once it has framed it.
    QSize frameMargins() const;

    BoardForm *form;
    int current = 1;
    bool fillsScreen = false;
};
