// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets: roles, names and descriptions as they change, and presses by action.
#include "boardform.h"
#include "booktable.h"
#include "flatbutton.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

namespace {

QString qs(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rolesAndNames_data();
    void rolesAndNames();
    void descriptions_data();
    void descriptions();
    void pressByAction();

private:
    QAccessibleInterface *accessible(const QString &name) const;
    // Null when the control is missing or has no actions.
    QAccessibleActionInterface *actionsOf(const QString &name) const;

    std::unique_ptr<BoardForm> form;
};

void TestAccessibility::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    form = std::make_unique<BoardForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestAccessibility::cleanup()
{
    form.reset();
}

QAccessibleInterface *TestAccessibility::accessible(const QString &name) const
{
    QObject *control = form->findChild<QWidget *>(name);
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

QAccessibleActionInterface *TestAccessibility::actionsOf(const QString &name) const
{
    QAccessibleInterface *interface = accessible(name);
    return interface ? interface->actionInterface() : nullptr;
}

void TestAccessibility::rolesAndNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");

    for (int button = 1; button <= 66; ++button) {
        QTest::addRow("AFButton%d", button)
            << QStringLiteral("AFButton%1").arg(button) << int(QAccessible::PushButton)
            << qs(BookTable::startingAbbreviation(button));
    }
    QTest::newRow("Hint") << "AFButton67" << int(QAccessible::PushButton) << "Hint";
    QTest::newRow("Reset") << "Reset" << int(QAccessible::PushButton) << "Reset";
    QTest::newRow("hint label") << "AFLabel1" << int(QAccessible::StaticText) << "?";
    QTest::newRow("score caption") << "AFLabel2" << int(QAccessible::StaticText) << "Score:";
    QTest::newRow("score label") << "AFLabel3" << int(QAccessible::StaticText) << "0";
}

void TestAccessibility::rolesAndNames()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);

    QAccessibleInterface *interface = accessible(control);
    QVERIFY2(interface && interface->isValid(), qPrintable(control));
    QCOMPARE(int(interface->role()), role);
    QCOMPARE(interface->text(QAccessible::Name), accessibleName);
    QAccessibleInterface *window = interface->parent();
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QString("Book Order"));
    QCOMPARE(window->role(), QAccessible::Window);
    QVERIFY(window->indexOfChild(interface) >= 0);
}

void TestAccessibility::descriptions_data()
{
    QTest::addColumn<int>("stepsPlayed");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");

    QTest::newRow("at start") << 0 << "AFButton1"
                              << "1Ch"
                              << "1 Chronicles, slot 1";
    QTest::newRow("Song of Solomon") << 0 << "AFButton63"
                                     << "Sol"
                                     << "Song of Solomon, slot 63";
    QTest::newRow("placed") << 1 << "AFButton1"
                            << "Gen"
                            << "Genesis, slot 1, placed";
    QTest::newRow("swapped out") << 1 << "AFButton30"
                                 << "1Ch"
                                 << "1 Chronicles, slot 30";
    QTest::newRow("placed on its own slot") << 12 << "AFButton12"
                                            << "2Ki"
                                            << "2 Kings, slot 12, placed";
    QTest::newRow("due but not yet placed") << 65 << "AFButton66"
                                            << "Rev"
                                            << "Revelation, slot 66";
    QTest::newRow("last placed") << 66 << "AFButton66"
                                 << "Rev"
                                 << "Revelation, slot 66, placed";
    QTest::newRow("Hint") << 0 << "AFButton67"
                          << "Hint"
                          << "Shows the initial of the book that is due, for one point (H)";
    QTest::newRow("score after a move") << 1 << "AFLabel3"
                                        << "10"
                                        << "Score";
}

void TestAccessibility::descriptions()
{
    QFETCH(int, stepsPlayed);
    QFETCH(QString, control);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);

    for (int step = 1; step <= stepsPlayed; ++step)
        form->boardButton(BookTable::sourceButton(step))->click();
    QAccessibleInterface *interface = accessible(control);
    QVERIFY(interface);
    QCOMPARE(interface->text(QAccessible::Name), accessibleName);
    QCOMPARE(interface->text(QAccessible::Description), description);
}

void TestAccessibility::pressByAction()
{
    // A screen reader presses a button through its action, with the same effect as a click.
    QAccessibleActionInterface *actions = actionsOf("AFButton30");
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press is animated: it lands a moment later.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(form->boardButton(1)->text(), QString("Gen"));
    QCOMPARE(accessible("AFLabel3")->text(QAccessible::Name), QString("10"));
    QCOMPARE(accessible("AFButton1")->text(QAccessible::Name), QString("Gen"));

    QAccessibleActionInterface *hintActions = actionsOf("AFButton67");
    QVERIFY(hintActions);
    hintActions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(accessible("AFLabel1")->text(QAccessible::Name), QString("E"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
