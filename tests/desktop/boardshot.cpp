// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the board in a screenshot of a real desktop and compares it with the board drawn off screen.
//
// Usage: boardshot SCREENSHOT.png [--after-gen]
// Draws the board on Qt's offscreen platform (after a click on Gen with --after-gen), looks for
// it in the screenshot and prints where it is, how many of its pixels differ and where Gen's
// button is on the screenshot, for a click. Exits 0 when the board is there pixel for pixel.
#include "boardform.h"
#include "booktable.h"
#include "captionlabel.h"
#include "flatbutton.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

struct Match {
    QPoint at;
    int differingPixels = 0;
    int largestDifference = 0;
};

int channelDifference(QRgb left, QRgb right)
{
    return std::max({ std::abs(qRed(left) - qRed(right)), std::abs(qGreen(left) - qGreen(right)),
        std::abs(qBlue(left) - qBlue(right)) });
}

Match compareAt(const QImage &screen, const QImage &board, QPoint at)
{
    Match match { .at = at };
    for (int y = 0; y < board.height(); ++y) {
        const auto *screenRow = reinterpret_cast<const QRgb *>(screen.constScanLine(at.y() + y)) + at.x();
        const auto *boardRow = reinterpret_cast<const QRgb *>(board.constScanLine(y));
        for (int x = 0; x < board.width(); ++x) {
            const int difference = channelDifference(screenRow[x], boardRow[x]);
            if (difference > 0) {
                ++match.differingPixels;
                match.largestDifference = std::max(match.largestDifference, difference);
            }
        }
    }
    return match;
}

// The board's place in the screenshot. The pixels that are not background white locate it: first
// where they all match, else where a spread sample of them comes closest.
Match findBoard(const QImage &screen, const QImage &board)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            if (board.pixel(x, y) != qRgb(255, 255, 255))
                ink.emplace_back(x, y);
        }
    }
    const int lastTop = screen.height() - board.height();
    const int lastLeft = screen.width() - board.width();
    for (int top = 0; top <= lastTop; ++top) {
        for (int left = 0; left <= lastLeft; ++left) {
            const QPoint at(left, top);
            const bool inkMatches = std::ranges::all_of(
                ink, [&](const QPoint &point) { return screen.pixel(at + point) == board.pixel(point); });
            if (inkMatches) {
                const Match match = compareAt(screen, board, at);
                if (match.differingPixels == 0)
                    return match;
            }
        }
    }

    std::vector<QPoint> sample;
    const std::size_t stride = std::max<std::size_t>(1, ink.size() / 256);
    for (std::size_t index = 0; index < ink.size(); index += stride)
        sample.push_back(ink[index]);
    QPoint closest;
    long closestScore = std::numeric_limits<long>::max();
    for (int top = 0; top <= lastTop; ++top) {
        for (int left = 0; left <= lastLeft; ++left) {
            const QPoint at(left, top);
            long score = 0;
            for (const QPoint &point : sample)
                score += channelDifference(screen.pixel(at + point), board.pixel(point));
            if (score < closestScore) {
                closestScore = score;
                closest = at;
            }
        }
    }
    return compareAt(screen, board, closest);
}

int genButton(const BoardForm &form)
{
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        if (form.boardButton(button)->text() == QLatin1String("Gen"))
            return button;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3
        || (arguments.size() == 3 && arguments[2] != QLatin1String("--after-gen"))) {
        std::fprintf(stderr, "usage: boardshot SCREENSHOT.png [--after-gen]\n");
        return 2;
    }
    const QImage screen = QImage(arguments[1]).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull()) {
        std::fprintf(stderr, "boardshot: cannot read %s\n", qPrintable(arguments[1]));
        return 2;
    }

    BoardForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    const int gen = genButton(form);
    if (!gen) {
        std::fprintf(stderr, "boardshot: no button holds Gen at the start\n");
        return 2;
    }
    const QPoint genPoint = BoardForm::boardButtonGeometry(gen).center();
    if (arguments.size() == 3) {
        // Through the window, as a pointer click arrives.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, genPoint);
        if (form.boardButton(1)->text() != QLatin1String("Gen")
            || form.scoreLabel()->text() != QLatin1String("10")) {
            std::fprintf(stderr, "boardshot: a click on Gen off screen did not place it for 10\n");
            return 2;
        }
    }
    const QImage board = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.width() < board.width() || screen.height() < board.height()) {
        std::fprintf(stderr, "boardshot: the screenshot is smaller than the board\n");
        return 2;
    }

    const Match match = findBoard(screen, board);
    // The screenshot is in device pixels, the form's places in its own: under QT_SCALE_FACTOR
    // the grab has the screen's pixels.
    const QPoint genOnScreen = match.at + genPoint * form.devicePixelRatio();
    std::printf("board at %d,%d: %d of %lld pixels differ (largest channel difference %d); Gen at %d,%d\n",
        match.at.x(), match.at.y(), match.differingPixels,
        board.width() * static_cast<long long>(board.height()), match.largestDifference, genOnScreen.x(),
        genOnScreen.y());
    return match.differingPixels == 0 ? 0 : 1;
}
