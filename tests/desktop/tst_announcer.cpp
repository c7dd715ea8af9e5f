// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told after each press, and that nothing changes when none listens.
#include "announcementbar.h"
#include "announcer.h"
#include "boardform.h"
#include "booklanguage.h"
#include "flatbutton.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

class TestAnnouncer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachPressIsAnswered_data();
    void eachPressIsAnswered();
    void answersInTheGamesLanguage_data();
    void answersInTheGamesLanguage();
    void answerWaitsOnlyAfterAFlood_data();
    void answerWaitsOnlyAfterAFlood();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void noticeSitsInAStatusBarOfTheWindow();
#endif
    void silentWithoutScreenReader();
    void screenIsTheSameWithScreenReader();

private:
    // Plays `actions`, separated by spaces: "m3" the next three correct moves, "b30" a click on
    // board button 30, "w" a click on the first button that is a source but not the due one's,
    // "c" and "x" clicks on Hint and Reset, "h", "r" and "s" the H, Ctrl+R and S keys, "z2" and
    // "Z2" a zoom to 2 times, the second as far as the screen holds.
    void play(BoardForm &board, const QString &actions);
    // Stands in for a screen reader on `board`, or for none.
    void listen(BoardForm &board, bool active);
    // A new window in `language`, shown and active, whose answers are kept in `said`.
    void openListened(const BookLanguage &language);

    std::unique_ptr<BoardForm> form;
    QStringList said;
};

void TestAnnouncer::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    openListened(BookLanguage::english());
}

void TestAnnouncer::openListened(const BookLanguage &language)
{
    said.clear();
    form = std::make_unique<BoardForm>(language);
    listen(*form, true);
    connect(
        form->announcer(), &Announcer::announced, this, [this](const QString &message) { said << message; });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestAnnouncer::cleanup()
{
    form.reset();
}

void TestAnnouncer::listen(BoardForm &board, bool active)
{
    // The off-screen platform has no screen reader bridge, so the platform's answer is always no.
    board.announcer()->setListeningCheck(active ? [] { return true; } : [] { return false; });
}

void TestAnnouncer::play(BoardForm &board, const QString &actions)
{
    for (const QString &action : actions.split(u' ', Qt::SkipEmptyParts)) {
        const int count = action.mid(1).toInt();
        switch (action.at(0).toLatin1()) {
        case 'm':
            for (int move = 0; move < count; ++move)
                board.boardButton(board.puzzle().language().sourceButton(board.puzzle().step()))->click();
            break;
        case 'w': {
            const BookLanguage &books = board.puzzle().language();
            const int due = books.sourceButton(board.puzzle().step());
            int wrong = 1;
            while (wrong == due || books.isInert(wrong))
                ++wrong;
            board.boardButton(wrong)->click();
            break;
        }
        case 'z':
        case 'Z':
            board.announcer()->boardZoomed(count, action.at(0) == u'Z');
            break;
        case 'b':
            board.boardButton(count)->click();
            break;
        case 'c':
            board.hintButton()->click();
            break;
        case 'x':
            board.resetButton()->click();
            break;
        case 'h':
            QTest::keyClick(board.windowHandle(), Qt::Key_H);
            break;
        case 'r':
            QTest::keyClick(board.windowHandle(), Qt::Key_R, Qt::ControlModifier);
            break;
        case 's':
            QTest::keyClick(board.windowHandle(), Qt::Key_S);
            break;
        default:
            QFAIL(qPrintable(QStringLiteral("unknown action %1").arg(action)));
        }
    }
}

void TestAnnouncer::eachPressIsAnswered_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("correct move") << ""
                                  << "b30" << QStringList { "Genesis, slot 1. Score 10." };
    QTest::newRow("correct move later on") << "m8"
                                           << "m1" << QStringList { "1 Samuel, slot 9. Score 90." };
    QTest::newRow("wrong press") << ""
                                 << "b26" << QStringList { "Wrong, score -5." };
    QTest::newRow("wrong press where the book came from") << "m1"
                                                          << "b30" << QStringList { "Wrong, score 5." };
    QTest::newRow("inert press") << ""
                                 << "b1" << QStringList {};
    QTest::newRow("inert press mid-game") << "m3"
                                          << "b11" << QStringList {};
    QTest::newRow("H") << ""
                       << "h" << QStringList { "Hint: G." };
    QTest::newRow("Hint clicked") << "m8"
                                  << "c" << QStringList { "Hint: 1 S." };
    QTest::newRow("hint twice") << "h"
                                << "h" << QStringList { "Hint: G." };
    QTest::newRow("move after a hint shows its cost") << "h"
                                                      << "b30" << QStringList { "Genesis, slot 1. Score 9." };
    QTest::newRow("S") << "m3 b12"
                       << "s" << QStringList { "Score 25. 3 of 66 placed." };
    QTest::newRow("S after a hint: the score shown") << "m1 h"
                                                     << "s" << QStringList { "Score 10. 1 of 66 placed." };
    QTest::newRow("S at the start") << ""
                                    << "s" << QStringList { "Score 0. 0 of 66 placed." };
    QTest::newRow("Ctrl+R") << "m2 h"
                            << "r" << QStringList { "New game. Score 0." };
    QTest::newRow("Reset clicked") << "m2"
                                   << "x" << QStringList { "New game. Score 0." };
    QTest::newRow("press right after a reset: the held notice leads it, in order, in one message")
        << "m2" << "x b30" << QStringList { "New game. Score 0. Genesis, slot 1. Score 10." };
    QTest::newRow("last move") << "m65"
                               << "m1" << QStringList { "Revelation, slot 66. Score 660. Board complete." };
    QTest::newRow("hint on a complete board") << "m66"
                                              << "h" << QStringList { "No hint: the board is complete." };
    QTest::newRow("press on a complete board") << "m66"
                                               << "b30" << QStringList { "Wrong, score 655." };
    QTest::newRow("S on a complete board") << "m66"
                                           << "s" << QStringList { "Score 660. 66 of 66 placed." };
}

void TestAnnouncer::eachPressIsAnswered()
{
    QFETCH(QString, before);
    QFETCH(QString, press);
    QFETCH(QStringList, heard);

    play(*form, before);
    said.clear();
    play(*form, press);
    // A reset's notice may come a moment later.
    QTRY_VERIFY(!form->announcer()->holdsNotice());
    QCOMPARE(said, heard);
}

void TestAnnouncer::answersInTheGamesLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("heard");

    // Written out here from the translations, so that a word given for another shows.
    QTest::newRow("es move") << "es" << "" << "m1" << "Génesis, casilla 1. Puntuación 10.";
    QTest::newRow("es wrong") << "es" << "" << "w" << "Incorrecto, puntuación -5.";
    QTest::newRow("es hint") << "es" << "m1" << "h" << "Pista: É.";
    QTest::newRow("es last move") << "es" << "m65" << "m1"
                                  << "Apocalipsis, casilla 66. Puntuación 660. Tablero completo.";
    QTest::newRow("es reset") << "es" << "m2" << "x" << "Partida nueva. Puntuación 0.";
    QTest::newRow("es score") << "es" << "m3" << "s" << "Puntuación 30. 3 de 66 colocados.";
    QTest::newRow("es zoom") << "es" << "" << "z2" << "Tablero a 2 veces su tamaño";
    QTest::newRow("es zoom, the most")
        << "es" << "" << "Z3" << "Tablero a 3 veces su tamaño, lo máximo que cabe en esta pantalla";
    QTest::newRow("es own size, the most")
        << "es" << "" << "Z1" << "Tablero a su tamaño, lo máximo que cabe en esta pantalla";
    QTest::newRow("pt-BR wrong") << "pt-BR" << "m1" << "w" << "Errado, pontuação 5.";
    QTest::newRow("fr no hint") << "fr" << "m66" << "h" << "Pas d’indice : le plateau est rempli.";
    QTest::newRow("de numbered hint") << "de" << "m8" << "c" << "Tipp: 1. S.";
    QTest::newRow("de own size") << "de" << "" << "z1" << "Brett in Originalgröße";
    QTest::newRow("ko move") << "ko" << "" << "m1" << "창세기, 1번 칸. 점수 10.";
    QTest::newRow("ko hint") << "ko" << "" << "h" << "힌트: 창.";
    QTest::newRow("ko score") << "ko" << "m2" << "s" << "점수 20. 66권 중 2권을 놓았습니다.";
    QTest::newRow("zh-Hans move") << "zh-Hans" << "" << "m1" << "创世记，第 1 格。得分 10。";
    QTest::newRow("zh-Hant hint") << "zh-Hant" << "" << "h" << "提示：創。";
}

void TestAnnouncer::answersInTheGamesLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, before);
    QFETCH(QString, press);
    QFETCH(QString, heard);

    const BookLanguage *books = BookLanguage::find(language.toStdString());
    QVERIFY(books);
    openListened(*books);
    play(*form, before);
    QTRY_VERIFY(!form->announcer()->holdsNotice());
    said.clear();
    play(*form, press);
    QTRY_VERIFY(!form->announcer()->holdsNotice());
    QCOMPARE(said, QStringList { heard });
}

void TestAnnouncer::answerWaitsOnlyAfterAFlood_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("held");

    QTest::newRow("reset after two moves: four buttons redescribed") << "m2" << "x" << true;
    QTest::newRow("reset after one move: two buttons redescribed, as in a move") << "m1" << "x" << false;
    QTest::newRow("reset of a new board: nothing redescribed") << "" << "x" << false;
    QTest::newRow("a move: two buttons redescribed") << "m5" << "m1" << false;
    QTest::newRow("a wrong press") << "m1" << "b30" << false;
}

void TestAnnouncer::answerWaitsOnlyAfterAFlood()
{
    QFETCH(QString, before);
    QFETCH(QString, press);
    QFETCH(bool, held);

    play(*form, before);
    said.clear();
    play(*form, press);
    QCOMPARE(form->announcer()->holdsNotice(), held);
    QCOMPARE(said.size(), held ? 0 : 1);
    // The held answer comes by itself, with no other press.
    QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 5000);
    QVERIFY(!form->announcer()->holdsNotice());
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
void TestAnnouncer::noticeSitsInAStatusBarOfTheWindow()
{
    // Orca speaks a notice as it appears, and leaves out the word "notification" when a status
    // bar holds it.
    QCOMPARE(form->findChild<AnnouncementBar *>(), nullptr);
    play(*form, "m1 s");
    auto *barObject = form->findChild<AnnouncementBar *>();
    QVERIFY(barObject);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(barObject);
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface *notice = bar->child(0);
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name), QString("Score 10. 1 of 66 placed."));
    QCOMPARE(notice->parent(), bar);
    QCOMPARE(bar->indexOfChild(notice), 0);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(bar->parent(), window);
    // Not among the window's children: reviewing the window finds only what is on the screen.
    QCOMPARE(window->indexOfChild(bar), -1);
    QCOMPARE(window->childCount(), form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
}
#endif

void TestAnnouncer::silentWithoutScreenReader()
{
    listen(*form, false);
    const qsizetype objects = form->findChildren<QObject *>().size();
    play(*form, "m2 b26 b1 h c s r m1 x");
    QCOMPARE(said, QStringList {});
    // Nothing was built for a screen reader.
    QCOMPARE(form->findChildren<QObject *>().size(), objects);
}

void TestAnnouncer::screenIsTheSameWithScreenReader()
{
    BoardForm unheard;
    listen(unheard, false);
    connect(unheard.announcer(), &Announcer::announced, this,
        [this](const QString &message) { said << message; });
    unheard.show();
    unheard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&unheard));
    const QString game = QStringLiteral("m2 b26 h s m3 b1 c s");
    play(unheard, game);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    FlatButton *focusBefore = form->boardButton(1);
    focusBefore->setFocus(Qt::TabFocusReason);
    play(*form, game);
    // Every press but the inert one.
    QCOMPARE(said.size(), 10);

    QCOMPARE(form->grab().toImage(), unheard.grab().toImage());
    QCOMPARE(form->findChildren<QWidget *>().size(), unheard.findChildren<QWidget *>().size());
    QCOMPARE(form->focusWidget(), focusBefore);
    QCOMPARE(form->puzzle().score(), unheard.puzzle().score());
    QCOMPARE(form->puzzle().step(), unheard.puzzle().step());
}

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
