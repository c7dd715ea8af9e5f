// The board window: builds the controls at their pixel places and routes presses to the rules.
#include "boardform.h"

#include "booktable.h"
#include "captionlabel.h"
#include "flatbutton.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Small enough that every abbreviation fits its 25 by 14 pixel button; sized in pixels, so it
// scales with the screen and never with its reported dots per inch.
constexpr int CaptionPixelSize = 10;
constexpr int BottomRowTop = 144;

QString fromAscii(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

BoardForm::BoardForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Book Order"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize, ClientSize);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);

    QFont captionFont(QStringLiteral("DejaVu Sans Condensed"));
    captionFont.setPixelSize(CaptionPixelSize);
    setFont(captionFont);

    // Created in number order: where neighbours overlap, the higher number lies on top.
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        auto *control = new FlatButton(fromAscii(BookTable::startingAbbreviation(button)), this);
        control->setObjectName(QStringLiteral("AFButton%1").arg(button));
        control->setGeometry(boardButtonGeometry(button));
        // The row below covers the bottom two pixels, the border and one more.
        control->setCoveredMargins(QMargins(0, 0, 0, 1));
        connect(control, &FlatButton::clicked, this, [this, button] { rules.boardPress(button); });
        board[static_cast<std::size_t>(button - 1)] = control;
    }

    hint = new FlatButton(QStringLiteral("Hint"), this);
    hint->setObjectName(QStringLiteral("AFButton67"));
    hint->setGeometry(0, BottomRowTop, 33, 14);
    connect(hint, &FlatButton::clicked, this, [this] { rules.hintPress(); });

    hintText = new CaptionLabel(QStringLiteral("?"), Qt::AlignHCenter, this);
    hintText->setObjectName(QStringLiteral("AFLabel1"));
    hintText->setGeometry(40, BottomRowTop, 17, 17);
    hintText->setCoveredMargins(QMargins(0, 0, 0, 1));

    reset = new FlatButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("Reset"));
    reset->setGeometry(72, BottomRowTop, 33, 14);
    connect(reset, &FlatButton::clicked, this, [this] { rules.resetPress(); });

    auto *scoreCaption = new CaptionLabel(QStringLiteral("Score:"), Qt::AlignLeft, this);
    scoreCaption->setObjectName(QStringLiteral("AFLabel2"));
    scoreCaption->setGeometry(112, BottomRowTop, 25, 17);
    // The score label, made next, lies over its last column.
    scoreCaption->setCoveredMargins(QMargins(0, 0, 1, 1));

    scoreText = new CaptionLabel(QStringLiteral("0"), Qt::AlignLeft, this);
    scoreText->setObjectName(QStringLiteral("AFLabel3"));
    scoreText->setGeometry(136, BottomRowTop, 25, 17);
    // It reaches one pixel past the window's right and bottom edges.
    scoreText->setCoveredMargins(QMargins(0, 0, 1, 1));

    rules.start();
}

QRect BoardForm::boardButtonGeometry(int button)
{
    const int row = (button - 1) / Columns;
    const int column = (button - 1) % Columns;
    return QRect(8 + 24 * column, 8 + 12 * row, 25, 14);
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
    return BookTable::isBoardButton(button) ? board[static_cast<std::size_t>(button - 1)] : nullptr;
}

std::string BoardForm::boardText(int button) const
{
    const FlatButton *control = boardButton(button);
    return control ? control->text().toStdString() : std::string();
}

void BoardForm::setBoardText(int button, std::string_view text)
{
    if (FlatButton *control = boardButton(button))
        control->setText(fromAscii(text));
}

void BoardForm::setBoardFillColor(int button, Color color)
{
    if (FlatButton *control = boardButton(button))
        control->setFillColor(toQColor(color));
}

void BoardForm::setLabelText(BoardLabel label, std::string_view text)
{
    (label == BoardLabel::AFLabel1 ? hintText : scoreText)->setText(fromAscii(text));
}

QColor BoardForm::toQColor(Color color)
{
    // The rules write colours as 0x00BBGGRR.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}
