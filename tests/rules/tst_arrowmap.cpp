// SPDX-License-Identifier: GPL-3.0-or-later
// The arrow keys' walk that both screens take from the rules: every control, key and remembered
// column against the window's layout, and walks that need the remembered column.
#include "arrowmap.h"

#include <QtTest>

namespace {

// Where a control lies in the window: its row (the board's 1 to 11, then 12 for Hint and Reset)
// and the board columns it spans.
struct Place {
    int row = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

Place placeOf(int control)
{
    if (control == ArrowMap::HintControl)
        return { .row = 12, .firstColumn = 1, .lastColumn = 3 };
    if (control == ArrowMap::ResetControl)
        return { .row = 12, .firstColumn = 4, .lastColumn = 6 };
    return { .row = (control - 1) / 6 + 1,
        .firstColumn = (control - 1) % 6 + 1,
        .lastColumn = (control - 1) % 6 + 1 };
}

// The control in `row` that spans `column`, or 0.
int controlAt(int row, int column)
{
    for (int control = 1; control <= ArrowMap::ControlCount; ++control) {
        const Place place = placeOf(control);
        if (place.row == row && place.firstColumn <= column && column <= place.lastColumn)
            return control;
    }
    return 0;
}

// The walk read off the layout: sideways to the control that touches this one in its row; down
// to the control below its first column; up to the control above, which for a control spanning
// several columns is the one the focus came down from, if it spans that, else its first.
ArrowMap::Move expectedMove(int from, ArrowKey key, int columnLeftDown)
{
    const Place place = placeOf(from);
    switch (key) {
    case ArrowKey::Left:
        return { .control = controlAt(place.row, place.firstColumn - 1), .columnLeftDown = columnLeftDown };
    case ArrowKey::Right:
        return { .control = controlAt(place.row, place.lastColumn + 1), .columnLeftDown = columnLeftDown };
    case ArrowKey::Down: {
        const int below = controlAt(place.row + 1, place.firstColumn);
        return { .control = below,
            .columnLeftDown = below && place.row == 11 ? place.firstColumn : columnLeftDown };
    }
    case ArrowKey::Up: {
        const bool cameFromAbove = place.firstColumn <= columnLeftDown && columnLeftDown <= place.lastColumn;
        return { .control = controlAt(place.row - 1, cameFromAbove ? columnLeftDown : place.firstColumn),
            .columnLeftDown = columnLeftDown };
    }
    }
    return {};
}

const char *keyName(ArrowKey key)
{
    switch (key) {
    case ArrowKey::Left:
        return "Left";
    case ArrowKey::Right:
        return "Right";
    case ArrowKey::Up:
        return "Up";
    case ArrowKey::Down:
        return "Down";
    }
    return "?";
}

} // namespace

class TestArrowMap : public QObject {
    Q_OBJECT

private slots:
    void everyMoveFollowsTheLayout();
    void walks_data();
    void walks();
};

void TestArrowMap::everyMoveFollowsTheLayout()
{
    QStringList wrong;
    for (int column = 0; column <= ArrowMap::Columns; ++column) {
        for (int from = 1; from <= ArrowMap::ControlCount; ++from) {
            for (const ArrowKey key : { ArrowKey::Left, ArrowKey::Right, ArrowKey::Up, ArrowKey::Down }) {
                const ArrowMap::Move seen = ArrowMap::move(from, key, column);
                const ArrowMap::Move expected = expectedMove(from, key, column);
                if (seen.control != expected.control || seen.columnLeftDown != expected.columnLeftDown)
                    wrong << QStringLiteral("from %1 with %2, column %3 remembered: expected control %4, "
                                            "column %5; saw control %6, column %7")
                                 .arg(from)
                                 .arg(QLatin1String(keyName(key)))
                                 .arg(column)
                                 .arg(expected.control)
                                 .arg(expected.columnLeftDown)
                                 .arg(seen.control)
                                 .arg(seen.columnLeftDown);
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestArrowMap::walks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("end");

    QTest::newRow("down a column and back up") << 2 << "Down Down Down Up" << 14;
    QTest::newRow("up from Hint goes back to its column") << 62 << "Down Up" << 62;
    QTest::newRow("up from Reset goes back to its column") << 66 << "Down Up" << 66;
    QTest::newRow("up from Hint, come down above Reset") << 66 << "Down Left Up" << 61;
    QTest::newRow("up from Reset, come down above Hint") << 62 << "Down Right Up" << 64;
    QTest::newRow("the column is kept across Hint and Reset") << 65 << "Down Left Right Up" << 65;
    QTest::newRow("a later walk down replaces the column") << 63 << "Down Up Left Left Down Up" << 61;
    QTest::newRow("up from Reset before any walk down") << ArrowMap::ResetControl << "Up" << 64;
    QTest::newRow("stays at the edges") << 1 << "Left Up" << 1;
    QTest::newRow("down from Hint stays") << ArrowMap::HintControl << "Down" << ArrowMap::HintControl;
}

void TestArrowMap::walks()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, end);

    const QHash<QString, ArrowKey> named { { "Left", ArrowKey::Left }, { "Right", ArrowKey::Right },
        { "Up", ArrowKey::Up }, { "Down", ArrowKey::Down } };
    ArrowMap arrows;
    int at = start;
    QStringList path { QString::number(at) };
    for (const QString &name : keys.split(u' ')) {
        QVERIFY2(named.contains(name), qPrintable(name));
        const int next = arrows.next(at, named.value(name));
        at = next ? next : at;
        path << QStringLiteral("%1 %2").arg(name).arg(at);
    }
    QVERIFY2(at == end,
        qPrintable(
            QStringLiteral("expected control %1, ended at %2: %3").arg(end).arg(at).arg(path.join(", "))));
}

QTEST_APPLESS_MAIN(TestArrowMap)
#include "tst_arrowmap.moc"
