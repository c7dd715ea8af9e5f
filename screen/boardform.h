// SPDX-License-Identifier: GPL-3.0-or-later
// The one window: the board of 66 buttons, Hint, Reset and three labels, wired to the rules.
#pragma once

#include "boardscreen.h"
#include "puzzle.h"

#include <QWidget>

#include <array>

class Announcer;
class CaptionLabel;
class FlatButton;
class FocusRing;

class BoardForm : public QWidget, public BoardScreen {
    Q_OBJECT

public:
    static constexpr int ClientSize = 160;
    static constexpr int Columns = 6;
    static constexpr int Rows = 11;

    explicit BoardForm(QWidget *parent = nullptr);

    // Where board button `button` (1 to 66) stands in the window.
    static QRect boardButtonGeometry(int button);

    // Shows the window centred on the screen it opens on.
    void showCentred();

    FlatButton *boardButton(int button) const;
    FlatButton *hintButton() const { return hint; }
    FlatButton *resetButton() const { return reset; }
    CaptionLabel *hintLabel() const { return hintText; }
    CaptionLabel *scoreLabel() const { return scoreText; }
    const Puzzle &puzzle() const { return rules; }
    const FocusRing *focusRing() const { return ring; }
    Announcer *announcer() const { return speech; }

    std::string boardText(int button) const override;
    void setBoardText(int button, std::string_view text) override;
    void setBoardFillColor(int button, Color color) override;
    void setLabelText(BoardLabel label, std::string_view text) override;

    static QColor toQColor(Color color);

protected:
    // The arrow keys, which the buttons pass up: the focus moves over the board's grid.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addFocusMark(FlatButton *button);
    // What a screen reader says of board button `button` beyond its text.
    void describeBoardButton(int button);
    // The control the focus goes to from `from` with arrow key `key`, or null to stay.
    FlatButton *arrowTarget(const QWidget *from, int key);

    std::array<FlatButton *, 66> board {};
    FlatButton *hint = nullptr;
    FlatButton *reset = nullptr;
    CaptionLabel *hintText = nullptr;
    CaptionLabel *scoreText = nullptr;
    FocusRing *ring = nullptr;
    Announcer *speech = nullptr;
    // The bottom-row column last left downwards, so that Up from Hint or Reset goes back there.
    int columnLeftDown = 0;
    Puzzle rules { *this };
};
