// SPDX-License-Identifier: GPL-3.0-or-later
// The board window with real widgets and real mouse events on Qt's offscreen platform.
#include "boardform.h"
#include "booklanguage.h"
#include "booktable.h"
#include "caption.h"
#include "captioncheck.h"
#include "captionlabel.h"
#include "flatbutton.h"

#include <QFontDatabase>
#include <QtTest>

#include <memory>

namespace {

QString qs(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The middle of the part of board button `button` that no neighbour covers.
QPoint boardPoint(int button)
{
    const int row = (button - 1) / 6;
    const int column = (button - 1) % 6;
    return QPoint(8 + 24 * column + 12, 8 + 12 * row + 6);
}

const QColor Grey(0x80, 0x80, 0x80);

// Notes the name of each widget it watches as the widget paints.
class PaintRecorder : public QObject {
public:
    QSet<QString> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched->objectName().isEmpty()
                    ? QString::fromLatin1(watched->metaObject()->className())
                    : watched->objectName());
        return false;
    }
};

// Whether a face on this system draws `language`'s script. Wine has no CJK face, as a desktop
// without fonts-noto-cjk has none: nothing draws Korean or Chinese there.
bool drawnHere(const QString &language)
{
    QFontDatabase::WritingSystem script = QFontDatabase::Latin;
    if (language == QLatin1String("ko"))
        script = QFontDatabase::Korean;
    else if (language == QLatin1String("zh-Hans"))
        script = QFontDatabase::SimplifiedChinese;
    else if (language == QLatin1String("zh-Hant"))
        script = QFontDatabase::TraditionalChinese;
    return !QFontDatabase::families(script).isEmpty();
}

} // namespace

class TestBoardForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void captionsInTheCondensedFont();
    void controls_data();
    void controls();
    void pointerFindsEveryBoardButton();
    void roadOfOnePress();
    void wrongAndInertPresses();
    void wholeGameByPointer();
    void hintAndReset();
    void filledAndOpenSlotsAsSeen();
    void pressRepaintsOnlyWhatItChanges_data();
    void pressRepaintsOnlyWhatItChanges();
    void noCaptionIsClipped_data();
    void noCaptionIsClipped();
    void oneCaptionSizeAcrossTheBoard_data();
    void oneCaptionSizeAcrossTheBoard();
    void screenOperationsCarryUtf8();

private:
    void clickAt(const QPoint &point);
    void clickButton(const QString &name);
    QString text(const QString &name) const;

    std::unique_ptr<BoardForm> form;
};

void TestBoardForm::init()
{
    // The game prints nothing on the terminal: any warning from Qt or from us fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    form = std::make_unique<BoardForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestBoardForm::cleanup()
{
    form.reset();
}

void TestBoardForm::clickAt(const QPoint &point)
{
    // Through the window, so that the press goes to whichever control lies on top there.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void TestBoardForm::clickButton(const QString &name)
{
    const auto *control = form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    clickAt(control->geometry().center());
}

QString TestBoardForm::text(const QString &name) const
{
    const auto *control = form->findChild<QWidget *>(name);
    return control ? control->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

void TestBoardForm::window()
{
    QCOMPARE(form->size(), QSize(160, 160));
    QCOMPARE(form->minimumSize(), QSize(160, 160));
    QCOMPARE(form->maximumSize(), QSize(160, 160));
    QCOMPARE(form->windowTitle(), QString("Book Order"));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(form->grab().toImage().pixelColor(2, 2), QColor(Qt::white));
    QCOMPARE(form->findChildren<FlatButton *>().size(), 68);
    QCOMPARE(form->findChildren<CaptionLabel *>().size(), 3);
}

void TestBoardForm::captionsInTheCondensedFont()
{
    // Found on the system on Linux and carried in the program on Windows; a stand-in face would
    // be wider and crowd the buttons. Font databases name the face by its own family, or by its
    // typographic family and a style, as FreeType's does.
    const QList<QWidget *> controls = { form->boardButton(1), form->hintButton(), form->scoreLabel() };
    for (const QWidget *control : controls) {
        const QFontInfo used(control->font());
        const bool condensed = used.family() == QLatin1String("DejaVu Sans Condensed")
            || (used.family() == QLatin1String("DejaVu Sans")
                && used.styleName() == QLatin1String("Condensed"));
        QVERIFY2(condensed,
            qPrintable(QStringLiteral("%1 is drawn in %2 %3")
                    .arg(control->objectName(), used.family(), used.styleName())));
    }
}

void TestBoardForm::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isButton");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("startText");

    for (int button = 1; button <= 66; ++button) {
        const int row = (button - 1) / 6;
        const int column = (button - 1) % 6;
        const QString name = QStringLiteral("AFButton%1").arg(button);
        QTest::newRow(qPrintable(name)) << name << true << QRect(8 + 24 * column, 8 + 12 * row, 25, 14)
                                        << qs(BookTable::startingAbbreviation(button));
    }
    QTest::newRow("AFButton67") << "AFButton67" << true << QRect(0, 144, 33, 14) << "Hint";
    QTest::newRow("AFLabel1") << "AFLabel1" << false << QRect(40, 144, 17, 17) << "?";
    QTest::newRow("Reset") << "Reset" << true << QRect(72, 144, 33, 14) << "Reset";
    QTest::newRow("AFLabel2") << "AFLabel2" << false << QRect(112, 144, 25, 17) << "Score:";
    QTest::newRow("AFLabel3") << "AFLabel3" << false << QRect(136, 144, 25, 17) << "0";
}

void TestBoardForm::controls()
{
    QFETCH(QString, name);
    QFETCH(bool, isButton);
    QFETCH(QRect, geometry);
    QFETCH(QString, startText);

    auto *control = form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->property("text").toString(), startText);
    if (isButton) {
        auto *button = qobject_cast<FlatButton *>(control);
        QVERIFY(button);
        QCOMPARE(button->fillColor(), QColor(Qt::white));
    } else {
        QVERIFY(qobject_cast<CaptionLabel *>(control));
    }
}

void TestBoardForm::pointerFindsEveryBoardButton()
{
    for (int button = 1; button <= 66; ++button) {
        const QWidget *hit = form->childAt(boardPoint(button));
        QVERIFY(hit);
        QCOMPARE(hit->objectName(), QStringLiteral("AFButton%1").arg(button));
    }
    // Where neighbours overlap, the higher number lies on top and takes the press.
    QCOMPARE(form->childAt(QPoint(32, 10))->objectName(), QString("AFButton2"));
    QCOMPARE(form->childAt(QPoint(10, 20))->objectName(), QString("AFButton7"));
}

void TestBoardForm::roadOfOnePress()
{
    clickAt(boardPoint(30));
    QCOMPARE(text("AFButton1"), QString("Gen"));
    QCOMPARE(text("AFButton30"), QString("1Ch"));
    QCOMPARE(form->boardButton(1)->fillColor(), Grey);
    QCOMPARE(text("AFLabel1"), QString("   "));
    QCOMPARE(text("AFLabel3"), QString("10"));
    QCOMPARE(form->puzzle().step(), 2);
    for (int button = 2; button <= 66; ++button) {
        QCOMPARE(form->boardButton(button)->fillColor(), QColor(Qt::white));
        if (button != 30)
            QCOMPARE(
                text(QStringLiteral("AFButton%1").arg(button)), qs(BookTable::startingAbbreviation(button)));
    }
}

void TestBoardForm::wrongAndInertPresses()
{
    clickAt(boardPoint(1));
    QCOMPARE(text("AFLabel3"), QString("0"));
    QCOMPARE(text("AFButton1"), QString("1Ch"));
    QCOMPARE(form->puzzle().score(), 0);

    clickAt(boardPoint(26));
    QCOMPARE(text("AFLabel3"), QString("-5"));
    QCOMPARE(text("AFButton26"), QString("Ex"));
    QCOMPARE(form->boardButton(26)->fillColor(), QColor(Qt::white));
    QCOMPARE(form->puzzle().step(), 1);
}

void TestBoardForm::wholeGameByPointer()
{
    for (int step = 1; step <= 66; ++step) {
        clickAt(boardPoint(BookTable::sourceButton(step)));
        QVERIFY2(form->puzzle().step() == step + 1, qPrintable(QString("stuck at step %1").arg(step)));
    }
    QCOMPARE(text("AFLabel3"), QString("660"));
    for (int slot = 1; slot <= 66; ++slot) {
        QCOMPARE(text(QStringLiteral("AFButton%1").arg(slot)), qs(BookTable::abbreviation(slot)));
        QCOMPARE(form->boardButton(slot)->fillColor(), Grey);
    }
}

void TestBoardForm::hintAndReset()
{
    clickButton("AFButton67");
    QCOMPARE(text("AFLabel1"), QString("G"));
    // The hint's cost shows only at the next write of the score.
    QCOMPARE(text("AFLabel3"), QString("0"));
    clickAt(boardPoint(30));
    QCOMPARE(text("AFLabel3"), QString("9"));
    QCOMPARE(text("AFLabel1"), QString("   "));

    for (int step = 2; step <= 9; ++step)
        clickAt(boardPoint(BookTable::sourceButton(step)));
    clickButton("AFButton67");
    QCOMPARE(text("AFLabel1"), QString("2 S"));

    clickButton("Reset");
    for (int button = 1; button <= 66; ++button) {
        QCOMPARE(text(QStringLiteral("AFButton%1").arg(button)), qs(BookTable::startingAbbreviation(button)));
        QCOMPARE(form->boardButton(button)->fillColor(), QColor(Qt::white));
    }
    QCOMPARE(text("AFLabel1"), QString("   "));
    QCOMPARE(text("AFLabel3"), QString("0"));
    clickAt(boardPoint(30));
    QCOMPARE(text("AFButton1"), QString("Gen"));
    QCOMPARE(text("AFLabel3"), QString("10"));
}

void TestBoardForm::filledAndOpenSlotsAsSeen()
{
    clickAt(boardPoint(30));
    const QImage seen = form->grab().toImage();
    // Just inside the top-left corner of each slot, clear of border and caption.
    QCOMPARE(seen.pixelColor(9, 9), Grey);
    QCOMPARE(seen.pixelColor(33, 9), QColor(Qt::white));
    QCOMPARE(seen.pixelColor(129, 129), QColor(Qt::white));

    const CaptionRender filled = renderCaption(
        form->boardButton(1), form->boardButton(1)->captionArea(), Grey, FlatButton::borderColor());
    QCOMPARE(filled.commonColor, Grey);
    QVERIFY(filled.inkPixels > 0);
}

void TestBoardForm::pressRepaintsOnlyWhatItChanges_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QStringList>("repainted");

    // At step 2, after one move: the focus is on that move's button and the hint label is clear.
    const QString source = QStringLiteral("AFButton%1").arg(BookTable::sourceButton(2));
    int wrong = BookTable::ButtonCount;
    while (BookTable::isInert(wrong) || wrong == BookTable::sourceButton(2))
        --wrong;
    const QString wrongButton = QStringLiteral("AFButton%1").arg(wrong);
    QTest::newRow("correct move") << source << QStringList { "AFButton2", source, "AFLabel3" };
    QTest::newRow("wrong press") << wrongButton << QStringList { wrongButton, "AFLabel3" };
    QTest::newRow("inert press") << "AFButton1" << QStringList { "AFButton1" };
    QTest::newRow("hint") << "AFButton67" << QStringList { "AFButton67", "AFLabel1" };
}

void TestBoardForm::pressRepaintsOnlyWhatItChanges()
{
    QFETCH(QString, pressed);
    QFETCH(QStringList, repainted);

    clickAt(boardPoint(BookTable::sourceButton(1)));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(form->puzzle().step(), 2);

    // Neither the neighbours a control overlaps nor the window beneath it, nor the control the
    // focus leaves: they look as they did.
    PaintRecorder recorder;
    form->installEventFilter(&recorder);
    for (QWidget *control : form->findChildren<QWidget *>())
        control->installEventFilter(&recorder);
    clickButton(pressed);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.painted, QSet<QString>(repainted.cbegin(), repainted.cend()));
}

void TestBoardForm::screenOperationsCarryUtf8()
{
    // Another language's books and words come through the same four operations.
    BoardScreen &screen = *form;
    screen.setBoardText(5, "\xc3\x89x");
    QCOMPARE(text("AFButton5"), QString::fromUtf8("\xc3\x89x"));
    QCOMPARE(screen.boardText(5), std::string("\xc3\x89x"));
    screen.setLabelText(BoardLabel::AFLabel1, "\xec\xb0\xbd");
    QCOMPARE(text("AFLabel1"), QString::fromUtf8("\xec\xb0\xbd"));
}

void TestBoardForm::noCaptionIsClipped_data()
{
    QTest::addColumn<QString>("language");
    for (const BookLanguage &language : BookLanguage::all()) {
        const QString tag
            = QString::fromUtf8(language.tag().data(), static_cast<qsizetype>(language.tag().size()));
        QTest::newRow(qPrintable(tag)) << tag;
    }
}

void TestBoardForm::noCaptionIsClipped()
{
    // In every language: Korean and Chinese in the system's CJK face, the rest in DejaVu.
    QFETCH(QString, language);
    const BookLanguage *books = BookLanguage::find(language.toStdString());
    QVERIFY(books);
    if (!drawnHere(language))
        QSKIP("no face for this script on this system");
    form = std::make_unique<BoardForm>(*books);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Every abbreviation, on a white and on a grey button.
    FlatButton *probe = form->boardButton(13);
    for (int step = 1; step <= 66; ++step) {
        form->setBoardText(13, books->abbreviation(step));
        for (const Color color : { OpenColor, FilledColor }) {
            form->setBoardFillColor(13, color);
            VERIFY_CAPTION_WHOLE(probe, BoardForm::toQColor(color));
        }
    }
    for (FlatButton *command : { form->hintButton(), form->resetButton() })
        VERIFY_CAPTION_WHOLE(command);

    for (int step = 1; step <= 66; ++step) {
        form->setLabelText(BoardLabel::AFLabel1, books->hintText(step));
        VERIFY_CAPTION_WHOLE(form->hintLabel());
    }
    for (const char *score : { "0", "660", "-5", "-1234", "-32768" }) {
        form->setLabelText(BoardLabel::AFLabel3, score);
        VERIFY_CAPTION_WHOLE(form->scoreLabel());
    }
    auto *scoreCaption = form->findChild<CaptionLabel *>("AFLabel2");
    VERIFY_CAPTION_WHOLE(scoreCaption);
}

void TestBoardForm::oneCaptionSizeAcrossTheBoard_data()
{
    noCaptionIsClipped_data();
}

void TestBoardForm::oneCaptionSizeAcrossTheBoard()
{
    // The abbreviations of one language that are narrow enough for their buttons stand in one
    // size, whatever each glyph's own height: a board of mixed sizes reads as a fault. Only a text
    // too wide ("1Sam") is drawn smaller.
    QFETCH(QString, language);
    const BookLanguage *books = BookLanguage::find(language.toStdString());
    QVERIFY(books);
    if (!drawnHere(language))
        QSKIP("no face for this script on this system");
    FlatButton *probe = form->boardButton(13);
    QMap<int, QStringList> bySize;
    for (int step = 1; step <= 66; ++step) {
        const QString text = QString::fromStdString(std::string(books->abbreviation(step)));
        if (QFontMetricsF(probe->font()).horizontalAdvance(text) > probe->captionArea().width())
            continue;
        const Caption::Layout laid = Caption::layOut({ .text = text,
            .font = probe->font(),
            .area = probe->captionArea(),
            .horizontal = Qt::AlignHCenter });
        bySize[laid.fitted.pixelSize()] << text;
    }
    QVERIFY2(bySize.size() == 1,
        qPrintable(QStringLiteral("%1 sizes: %2 at %3 px, %4 at %5 px")
                .arg(bySize.size())
                .arg(bySize.first().mid(0, 4).join(u' '))
                .arg(bySize.firstKey())
                .arg(bySize.last().mid(0, 4).join(u' '))
                .arg(bySize.lastKey())));
}

QTEST_MAIN(TestBoardForm)
#include "tst_boardform.moc"
