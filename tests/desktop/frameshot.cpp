// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the frame a desktop drew around the board in a screenshot: where the window stands, its
// title bar, the title's place (cut out for OCR) and the boxes beside it, each told by its shape.
//
// Usage: frameshot SCREENSHOT.png BOARD_LEFT BOARD_TOP BOARD_SIZE TITLE.png [ICON.png]
// The board's place is boardshot's, its size 160 times the screen's scale. The desktop behind
// the window must be dark (the checks run the compositors on a dark background): the frame is
// what is light around the board. Prints
//   frame LEFT TOP WIDTH HEIGHT TITLEBAR_HEIGHT
//   title LEFT TOP WIDTH HEIGHT
//   box LEFT TOP WIDTH HEIGHT SHAPE      (close, square, bar, chevron, caret, icon or other), once a box
// and writes the title, four times enlarged, to TITLE.png. Exits 1 when no title bar is found.
// ICON.png is the game's icon, drawn large: a box that shows it, scaled to the box, is an "icon"
// (its border runs round the edge of its square, so the box's ink is the whole square).
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A frame pixel is at least this light in every channel; the desktops behind are far darker.
constexpr int LightLevel = 150;
// Ink (title text, box glyphs) is this much darker than the title bar, over the three channels.
constexpr int InkContrast = 150;
// Columns of ink closer than this belong to one mark: letters of a word, words of the title.
constexpr int MarkGap = 8;
// Rows and columns at the bar's edges that are left out: its rounded corners and border lines.
constexpr int BarEdge = 4;
// A box shows the icon when its pixels differ from the icon's, scaled to it, by at most this on
// average over the three channels: room for two renderers' edges, none for another picture.
constexpr int IconDifference = 24;

bool isLight(QRgb pixel)
{
    return std::min({ qRed(pixel), qGreen(pixel), qBlue(pixel) }) >= LightLevel;
}

struct Mark {
    QRect area;
    QString shape;
};

class TitleBar {
public:
    TitleBar(const QImage &shot, QRect area, const QImage &windowIcon) : screen(shot), bar(area)
    {
        std::map<QRgb, int> counts;
        for (int y = bar.top(); y <= bar.bottom(); ++y) {
            for (int x = bar.left(); x <= bar.right(); ++x)
                ++counts[screen.pixel(x, y)];
        }
        background
            = std::ranges::max_element(counts, {}, [](const auto &entry) { return entry.second; })->first;
        if (!windowIcon.isNull()) {
            // As the frame shows it, on the bar.
            icon = QImage(windowIcon.size(), QImage::Format_RGB32);
            icon.fill(background);
            QPainter(&icon).drawImage(0, 0, windowIcon);
        }
    }

    bool isInk(QRgb pixel) const
    {
        const int darker = (qRed(background) - qRed(pixel)) + (qGreen(background) - qGreen(pixel))
            + (qBlue(background) - qBlue(pixel));
        return darker >= InkContrast;
    }

    bool isInk(int x, int y) const { return isInk(screen.pixel(x, y)); }

    // The marks on the bar, left to right: runs of columns holding ink, with their ink's bounds.
    std::vector<Mark> marks() const
    {
        std::vector<Mark> found;
        int gap = MarkGap;
        for (int x = bar.left(); x <= bar.right(); ++x) {
            QRect column;
            for (int y = bar.top(); y <= bar.bottom(); ++y) {
                if (isInk(x, y))
                    column |= QRect(x, y, 1, 1);
            }
            if (column.isNull()) {
                ++gap;
                continue;
            }
            if (gap >= MarkGap)
                found.push_back({ column, QString() });
            else
                found.back().area |= column;
            gap = 0;
        }
        for (Mark &mark : found)
            mark.shape = showsIcon(mark.area) ? QStringLiteral("icon") : shapeOf(mark.area);
        return found;
    }

    // The mean difference, over the three channels, between the area and the icon scaled to it.
    int iconDifference(const QRect &area) const
    {
        const QImage scaled = icon.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long long total = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QRgb seen = screen.pixel(area.left() + x, area.top() + y);
                const QRgb drawn = scaled.pixel(x, y);
                total += std::abs(qRed(seen) - qRed(drawn)) + std::abs(qGreen(seen) - qGreen(drawn))
                    + std::abs(qBlue(seen) - qBlue(drawn));
            }
        }
        return int(total / (3LL * area.width() * area.height()));
    }

    // A box shows the icon where it is as large as the icon is at the bar's height, near square.
    bool showsIcon(const QRect &area) const
    {
        if (icon.isNull() || area.width() < 8 || area.height() < 8)
            return false;
        const bool squarish = area.width() * 4 > area.height() * 3 && area.height() * 4 > area.width() * 3;
        return squarish && iconDifference(area) <= IconDifference;
    }

private:
    bool inkNear(const QRect &area, double across, double down) const
    {
        const int x = area.left() + qRound(across * (area.width() - 1));
        const int y = area.top() + qRound(down * (area.height() - 1));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (area.contains(x + dx, y + dy) && isInk(x + dx, y + dy))
                    return true;
            }
        }
        return false;
    }

    // A cross (close) has ink at its four corners and its centre; a square (maximize) at its
    // corners, not its centre; a chevron down (KWin's minimize) at its top corners and bottom
    // middle only, a caret (KWin's maximize) the other way up; a bar (minimize) is flat.
    QString shapeOf(const QRect &area) const
    {
        if (area.height() * 3 < area.width())
            return QStringLiteral("bar");
        const bool topCorners = inkNear(area, 0, 0) && inkNear(area, 1, 0);
        const bool bottomCorners = inkNear(area, 0, 1) && inkNear(area, 1, 1);
        if (topCorners && !bottomCorners && inkNear(area, 0.5, 1))
            return QStringLiteral("chevron");
        if (bottomCorners && !topCorners && inkNear(area, 0.5, 0))
            return QStringLiteral("caret");
        const bool squarish = area.width() * 2 > area.height() && area.height() * 2 > area.width();
        if (squarish && topCorners && bottomCorners)
            return inkNear(area, 0.5, 0.5) ? QStringLiteral("close") : QStringLiteral("square");
        return QStringLiteral("other");
    }

    const QImage &screen;
    QRect bar;
    QRgb background = 0;
    QImage icon;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 6 && arguments.size() != 7) {
        std::fprintf(
            stderr, "usage: frameshot SCREENSHOT.png BOARD_LEFT BOARD_TOP BOARD_SIZE TITLE.png [ICON.png]\n");
        return 2;
    }
    QImage icon;
    if (arguments.size() == 7) {
        icon = QImage(arguments[6]).convertToFormat(QImage::Format_ARGB32);
        if (icon.isNull()) {
            std::fprintf(stderr, "frameshot: cannot read %s\n", qPrintable(arguments[6]));
            return 2;
        }
    }
    const QImage screen = QImage(arguments[1]).convertToFormat(QImage::Format_RGB32);
    const QPoint board(arguments[2].toInt(), arguments[3].toInt());
    const int boardSize = arguments[4].toInt();
    if (screen.isNull() || boardSize <= 0
        || !screen.rect().contains(QRect(board, QSize(boardSize, boardSize)))) {
        std::fprintf(
            stderr, "frameshot: cannot read %s, or the board is not inside it\n", qPrintable(arguments[1]));
        return 2;
    }

    // The title bar: the rows above the board that are light over most of its width.
    const auto mostlyLight = [&](int y) {
        int light = 0;
        for (int x = board.x(); x < board.x() + boardSize; ++x)
            light += isLight(screen.pixel(x, y)) ? 1 : 0;
        return light * 2 > boardSize;
    };
    int barTop = board.y();
    while (barTop > 0 && mostlyLight(barTop - 1))
        --barTop;
    const int barHeight = board.y() - barTop;
    if (barHeight < 8) {
        std::printf("frame none: %d light rows above the board\n", barHeight);
        return 1;
    }
    // Its sides, along a row near its top, above the title's letters.
    const int probe = barTop + std::min(3, barHeight / 4);
    int left = board.x();
    while (left > 0 && isLight(screen.pixel(left - 1, probe)))
        --left;
    int right = board.x() + boardSize - 1;
    while (right + 1 < screen.width() && isLight(screen.pixel(right + 1, probe)))
        ++right;
    // Down the sides, past the board, to the frame's bottom.
    int bottom = board.y() + boardSize - 1;
    while (bottom + 1 < screen.height() && isLight(screen.pixel(left, bottom + 1)))
        ++bottom;
    std::printf("frame %d %d %d %d %d\n", left, barTop, right - left + 1, bottom - barTop + 1, barHeight);

    const TitleBar bar(screen,
        QRect(QPoint(left + BarEdge, barTop + BarEdge), QPoint(right - BarEdge, board.y() - 2)), icon);
    std::vector<Mark> marks = bar.marks();
    if (marks.empty()) {
        std::printf("title none\n");
        return 0;
    }
    // The title is the widest mark; every other is a box.
    const auto title
        = std::ranges::max_element(marks, {}, [](const Mark &mark) { return mark.area.width(); });
    const QRect titleArea = title->area;
    std::printf("title %d %d %d %d\n", titleArea.x(), titleArea.y(), titleArea.width(), titleArea.height());
    for (const Mark &mark : marks) {
        if (mark.area != titleArea) {
            std::printf("box %d %d %d %d %s\n", mark.area.x(), mark.area.y(), mark.area.width(),
                mark.area.height(), qPrintable(mark.shape));
        }
    }
    // Enlarged with a margin, as OCR reads best.
    const QImage cut = screen.copy(titleArea.adjusted(-4, -4, 4, 4));
    if (!cut.scaled(cut.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(arguments[5])) {
        std::fprintf(stderr, "frameshot: cannot write %s\n", qPrintable(arguments[5]));
        return 2;
    }
    return 0;
}
