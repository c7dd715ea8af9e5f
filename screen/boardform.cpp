// SPDX-License-Identifier: GPL-3.0-or-later
// The board window: builds the controls at their pixel places and routes presses to the rules.
#include "boardform.h"

#include "announcer.h"
#include "booktable.h"
#include "captionlabel.h"
#include "captionsize.h"
#include "carriedfonts.h"
#include "flatbutton.h"
#include "focusring.h"
#include "schemecolor.h"
#include "spokenanswers.h"
#include "zoomsteps.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace {

// Sized in pixels, so that it scales with the screen and never with its reported dots per inch.
constexpr int CaptionPixelSize = LargestCaptionPixels;
constexpr int BottomRowTop = 144;

// The rules' texts are UTF-8, as every language's books need.
QString fromRules(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A plain widget reports itself as a client area; screen readers look for a window (a frame)
// to announce the title.
QAccessibleInterface *accessibleBoardForm(const QString &className, QObject *object)
{
    if (className == QLatin1String("BoardForm") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

BoardForm::BoardForm(const BookLanguage &language, QWidget *parent) : QWidget(parent), rules(*this, language)
{
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(accessibleBoardForm);
        return true;
    }();
    Q_UNUSED(accessibleAsWindow);
    setWindowTitle(tr("Book Order"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize, ClientSize);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);

    addCarriedFonts();
    QFont captionFont(QStringLiteral("DejaVu Sans Condensed"));
    captionFont.setPixelSize(CaptionPixelSize);
    // Hinted vertically only, as fontconfig hints by default: on Windows this draws through
    // DirectWrite, whose fractional advances lay captions out as on Linux, where GDI's whole
    // pixels would widen them and shrink "Score:".
    captionFont.setHintingPreference(QFont::PreferVerticalHinting);
    setFont(captionFont);

    // Created in number order: where neighbours overlap, the higher number lies on top.
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        auto *control = new FlatButton(fromRules(language.startingAbbreviation(button)), this);
        control->setObjectName(QStringLiteral("AFButton%1").arg(button));
        place(control, boardButtonGeometry(button));
        // The row below covers the bottom two pixels, the border and one more.
        control->setCoveredMargins(QMargins(0, 0, 0, 1));
        connect(control, &FlatButton::clicked, this, [this, button] {
            const int stepBefore = rules.step();
            redescribed.reset();
            rules.boardPress(button);
            speech->boardPressed(button, stepBefore, static_cast<int>(redescribed.count()));
        });
        controls[static_cast<std::size_t>(button - 1)] = control;
        describeBoardButton(button);
    }

    auto *hintButton = new FlatButton(fromRules(language.word(Word::HintCaption)), this);
    hintButton->setObjectName(QStringLiteral("AFButton67"));
    place(hintButton, QRect(0, BottomRowTop, 33, 14));
    hintButton->setAccessibleDescription(fromRules(language.word(Word::HintDescription)));
    connect(hintButton, &FlatButton::clicked, this, [this] {
        rules.hintPress();
        speech->hintPressed();
    });
    controls[ArrowMap::HintControl - 1] = hintButton;

    auto *hintLabel = new CaptionLabel(QStringLiteral("?"), Qt::AlignHCenter, this);
    hintLabel->setObjectName(QStringLiteral("AFLabel1"));
    place(hintLabel, QRect(40, BottomRowTop, 17, 17));
    hintLabel->setCoveredMargins(QMargins(0, 0, 0, 1));
    hintLabel->setAccessibleDescription(fromRules(language.word(Word::HintLabelName)));
    labels[0] = hintLabel;

    auto *resetButton = new FlatButton(fromRules(language.word(Word::ResetCaption)), this);
    resetButton->setObjectName(QStringLiteral("Reset"));
    place(resetButton, QRect(72, BottomRowTop, 33, 14));
    resetButton->setAccessibleDescription(fromRules(language.word(Word::ResetDescription)));
    connect(resetButton, &FlatButton::clicked, this, [this] {
        redescribed.reset();
        rules.resetPress();
        speech->resetPressed(static_cast<int>(redescribed.count()));
    });
    controls[ArrowMap::ResetControl - 1] = resetButton;

    auto *scoreCaption = new CaptionLabel(fromRules(language.word(Word::ScoreCaption)), Qt::AlignLeft, this);
    scoreCaption->setObjectName(QStringLiteral("AFLabel2"));
    place(scoreCaption, QRect(112, BottomRowTop, 25, 17));
    // The score label, made next, lies over its last column.
    scoreCaption->setCoveredMargins(QMargins(0, 0, 1, 1));

    auto *scoreLabel = new CaptionLabel(QStringLiteral("0"), Qt::AlignLeft, this);
    scoreLabel->setObjectName(QStringLiteral("AFLabel3"));
    place(scoreLabel, QRect(136, BottomRowTop, 25, 17));
    // It reaches one pixel past the window's right and bottom edges.
    scoreLabel->setCoveredMargins(QMargins(0, 0, 1, 1));
    scoreLabel->setAccessibleDescription(fromRules(language.word(Word::ScoreLabelName)));
    labels[1] = scoreLabel;

    speech = new Announcer(rules, hintLabel, scoreLabel, this);

    // Last, so that it lies above every control it marks.
    ring = new FocusRing(this);
    for (FlatButton *button : findChildren<FlatButton *>(Qt::FindDirectChildrenOnly))
        addFocusMark(button);

    // Reset takes a modifier, so that a stray key cannot wipe a game.
    auto *hintKey = new QShortcut(QKeySequence(Qt::Key_H), this);
    connect(hintKey, &QShortcut::activated, hintButton, &FlatButton::click);
    auto *resetKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(resetKey, &QShortcut::activated, resetButton, &FlatButton::click);
    // Only a screen reader answers it; the game does not change.
    auto *scoreKey = new QShortcut(QKeySequence(Qt::Key_S), this);
    connect(scoreKey, &QShortcut::activated, speech, &Announcer::scoreAsked);

    rules.start();
}

QRect BoardForm::boardButtonGeometry(int button)
{
    const int row = (button - 1) / Columns;
    const int column = (button - 1) % Columns;
    return QRect(8 + 24 * column, 8 + 12 * row, 25, 14);
}

void BoardForm::place(QWidget *control, const QRect &geometry)
{
    places.append({ .control = control, .geometry = geometry });
    control->setGeometry(geometry);
}

void BoardForm::setZoom(int step)
{
    if (step == zoomStep)
        return;
    zoomStep = step;
    for (const Place &place : places) {
        if (auto *button = qobject_cast<FlatButton *>(place.control))
            button->setZoom(step);
        else if (auto *label = qobject_cast<CaptionLabel *>(place.control))
            label->setZoom(step);
    }
    layOutControls();
    ring->setZoom(step);
}

void BoardForm::layOutControls()
{
    // Centred across a window wider than the board, as a phone's shell makes it.
    const QPoint across(std::max(0, (width() - ClientSize * zoomStep) / 2), 0);
    for (const Place &place : places)
        place.control->setGeometry(zoomedRect(place.geometry, zoomStep).translated(across));
    ring->followAgain();
}

void BoardForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (ring)
        layOutControls();
}

void BoardForm::showCentred()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

FlatButton *BoardForm::boardButton(int button) const
{
    return BookTable::isBoardButton(button) ? control(button) : nullptr;
}

FlatButton *BoardForm::control(int number) const
{
    return number >= 1 && number <= ArrowMap::ControlCount ? controls[static_cast<std::size_t>(number - 1)]
                                                           : nullptr;
}

CaptionLabel *BoardForm::label(BoardLabel which) const
{
    return labels[which == BoardLabel::AFLabel1 ? 0 : 1];
}

std::string BoardForm::boardText(int button) const
{
    const FlatButton *control = boardButton(button);
    return control ? control->text().toStdString() : std::string();
}

void BoardForm::setBoardText(int button, std::string_view text)
{
    if (FlatButton *control = boardButton(button)) {
        control->setText(fromRules(text));
        describeBoardButton(button);
    }
}

void BoardForm::setBoardFillColor(int button, Color color)
{
    if (FlatButton *control = boardButton(button)) {
        control->setFill(color);
        describeBoardButton(button);
    }
}

void BoardForm::setLabelText(BoardLabel label, std::string_view text)
{
    this->label(label)->setText(fromRules(text));
}

QColor BoardForm::toQColor(Color color)
{
    return ::toQColor(drawnFill(color));
}

void BoardForm::setColorScheme(ColorScheme newScheme)
{
    if (newScheme == scheme)
        return;
    scheme = newScheme;
    QPalette background = palette();
    background.setColor(QPalette::Window, ::toQColor(schemeColors(scheme).window));
    setPalette(background);
    for (QObject *child : children()) {
        if (auto *button = qobject_cast<FlatButton *>(child))
            button->setColorScheme(scheme);
        else if (auto *label = qobject_cast<CaptionLabel *>(child))
            label->setColorScheme(scheme);
    }
    ring->setColorScheme(scheme);
}

void BoardForm::describeBoardButton(int button)
{
    FlatButton *control = boardButton(button);
    // The rules' colour, which no style changes.
    const bool placed = control->fill() == FilledColor;
    const QString description = fromRules(
        SpokenAnswers::buttonDescription(rules.language(), button, control->text().toStdString(), placed));
    // Each change is an event a screen reader must fetch and weigh; a reset rewrites every button,
    // mostly with what it already says.
    if (description != control->accessibleDescription()) {
        control->setAccessibleDescription(description);
        redescribed[static_cast<std::size_t>(button - 1)] = true;
    }
}

void BoardForm::addFocusMark(FlatButton *button)
{
    // Touches only the ring and the button: focus still moves while the form is being destroyed,
    // after its own members are gone.
    connect(button, &FlatButton::focusMarkWanted, ring, [ring = ring, button](bool wanted) {
        if (wanted && button->hasFocus())
            ring->follow(button, button->coveredMargins());
        else if (!wanted)
            ring->leave(button);
    });
}

void BoardForm::keyPressEvent(QKeyEvent *event)
{
    static const QHash<int, ArrowKey> arrowKeys = { { Qt::Key_Left, ArrowKey::Left },
        { Qt::Key_Right, ArrowKey::Right }, { Qt::Key_Up, ArrowKey::Up }, { Qt::Key_Down, ArrowKey::Down } };
    const auto arrow = arrowKeys.constFind(event->key());
    const auto from = std::ranges::find(controls, focusWidget());
    FlatButton *target = nullptr;
    if ((event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)
        && arrow != arrowKeys.cend() && from != controls.cend())
        target = control(arrows.next(static_cast<int>(from - controls.cbegin()) + 1, *arrow));
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    target->setFocus(Qt::TabFocusReason);
}
