// SPDX-License-Identifier: GPL-3.0-or-later
// The one window: the board of 66 buttons, Hint, Reset and three labels, wired to the rules.
#pragma once

#include "arrowmap.h"
#include "boardscreen.h"
#include "booktable.h"
#include "colorscheme.h"
#include "puzzle.h"

#include <QList>
#include <QWidget>

#include <array>
#include <bitset>

class Announcer;
class CaptionLabel;
class FlatButton;
class FocusRing;

class BoardForm : public QWidget, public BoardScreen {
    Q_OBJECT

public:
    static constexpr int ClientSize = 160;
    static constexpr int Columns = ArrowMap::Columns;
    static constexpr int Rows = ArrowMap::Rows;

    // The board in `language`: its books, its captions and what a screen reader hears.
    explicit BoardForm(const BookLanguage &language = BookLanguage::english(), QWidget *parent = nullptr);

    // Where board button `button` (1 to 66) stands in the window.
    static QRect boardButtonGeometry(int button);

    // Draws the board at `step` times its own size, centred across the window; the window's own
    // size is its owner's to set.
    void setZoom(int step);
    int zoom() const { return zoomStep; }

    // Shows the window centred on the screen it opens on.
    void showCentred();

    // Draws the window in the desktop's light or dark style; the board itself does not change.
    void setColorScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return scheme; }

    FlatButton *boardButton(int button) const;
    FlatButton *hintButton() const { return control(ArrowMap::HintControl); }
    FlatButton *resetButton() const { return control(ArrowMap::ResetControl); }
    CaptionLabel *hintLabel() const { return label(BoardLabel::AFLabel1); }
    CaptionLabel *scoreLabel() const { return label(BoardLabel::AFLabel3); }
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
    void resizeEvent(QResizeEvent *event) override;

private:
    // Control `number` as the arrow map numbers them: the board buttons, then Hint and Reset.
    FlatButton *control(int number) const;
    CaptionLabel *label(BoardLabel which) const;
    // Sets `control` at `geometry`, in the board's own pixels, and keeps it there through zooms.
    void place(QWidget *control, const QRect &geometry);
    void layOutControls();
    void addFocusMark(FlatButton *button);
    // What a screen reader says of board button `button` beyond its text.
    void describeBoardButton(int button);

    std::array<FlatButton *, ArrowMap::ControlCount> controls {};
    std::array<CaptionLabel *, 2> labels {};
    ColorScheme scheme = ColorScheme::Light;
    struct Place {
        QWidget *control;
        QRect geometry;
    };
    QList<Place> places;
    int zoomStep = 1;
    FocusRing *ring = nullptr;
    Announcer *speech = nullptr;
    ArrowMap arrows;
    // The board buttons whose descriptions the press being handled has changed.
    std::bitset<BookTable::ButtonCount> redescribed;
    Puzzle rules;
};
