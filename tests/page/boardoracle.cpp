// SPDX-License-Identifier: GPL-3.0-or-later
// What the board must show after a run of presses, for the web page's tests: the real rules or the
// tests' own model, one JSON line per board.
//
// Usage: boardoracle --rules [LANGUAGE] | --model [LANGUAGE] | --choose TAG...
// --choose prints the language the rules choose for a player who prefers TAG..., in order, and
// ends. Otherwise it prints the starting board, then reads one press a line on standard input ("press N" for
// board button N, 1 to 66, "hint" or "reset") and prints the board after each. A board is
// {"step":S,"due":D,"texts":[66],"fills":[66],"hint":"...","score":"..."}; fills are "white",
// "grey" or "#rrggbb"; due is the button that holds the book due now, 0 once the board is
// complete. --rules adds "names", the full name of the book each button shows. LANGUAGE is a tag
// of the build's tables ("es", "zh-Hant"), English if none; --model then plays the books of that
// language's transcription (tests/rules/transcriptions), not the build's table.
#include "booklanguage.h"
#include "booktable.h"
#include "fakescreen.h"
#include "fillcolor.h"
#include "gamemodel.h"
#include "puzzle.h"
#include "transcribededition.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Board {
    int step = 1;
    int due = 0;
    std::vector<std::string> texts;
    std::vector<std::string> fills;
    std::vector<std::string> names;
    std::string hint;
    std::string score;
};

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string list(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (std::size_t index = 0; index < items.size(); ++index)
        out += (index ? "," : "") + quoted(items[index]);
    return out + ']';
}

void print(const Board &board)
{
    std::string line = "{\"step\":" + std::to_string(board.step) + ",\"due\":" + std::to_string(board.due)
        + ",\"texts\":" + list(board.texts) + ",\"fills\":" + list(board.fills);
    if (!board.names.empty())
        line += ",\"names\":" + list(board.names);
    line += ",\"hint\":" + quoted(board.hint) + ",\"score\":" + quoted(board.score) + "}\n";
    std::fputs(line.c_str(), stdout);
    // The reader waits for each board before its next press.
    std::fflush(stdout);
}

std::string fillName(Color color)
{
    if (color == OpenColor)
        return "white";
    if (color == FilledColor)
        return "grey";
    const Rgb drawn = drawnFill(color);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", drawn.red, drawn.green, drawn.blue);
    return hex;
}

class RulesGame {
public:
    // The screen shows the language's starting board, as its page does, before the rules start.
    explicit RulesGame(const BookLanguage &language) : puzzle(screen, language)
    {
        for (int button = 1; button <= BookTable::ButtonCount; ++button)
            screen.setBoardText(button, language.startingAbbreviation(button));
        puzzle.start();
    }
    void press(int button) { puzzle.boardPress(button); }
    void hint() { puzzle.hintPress(); }
    void reset() { puzzle.resetPress(); }
    Board board() const
    {
        Board board;
        board.step = puzzle.step();
        board.due = BookTable::isStep(puzzle.step()) ? puzzle.language().sourceButton(puzzle.step()) : 0;
        board.hint = screen.hintLabel();
        board.score = screen.scoreLabel();
        const FakeScreen::Snapshot shown = screen.snapshot();
        for (int button = 1; button <= BookTable::ButtonCount; ++button) {
            const std::string &text = shown.texts[static_cast<std::size_t>(button)];
            board.texts.push_back(text);
            board.fills.push_back(fillName(shown.colors[static_cast<std::size_t>(button)]));
            board.names.emplace_back(puzzle.language().fullNameOf(text));
        }
        return board;
    }

private:
    FakeScreen screen;
    Puzzle puzzle;
};

class ModelGame {
public:
    explicit ModelGame(const GameModel::Edition *edition) : model(edition ? GameModel(*edition) : GameModel())
    {
    }
    void press(int button) { model.boardPress(button); }
    void hint() { model.hintPress(); }
    void reset() { model.resetPress(); }
    Board board() const
    {
        Board board;
        board.step = model.step;
        board.due = model.dueButton();
        board.hint = model.hintLabel;
        board.score = model.scoreLabel;
        for (std::size_t button = 1; button <= 66; ++button) {
            board.texts.push_back(model.texts[button]);
            board.fills.emplace_back(model.filled[button] ? "grey" : "white");
        }
        return board;
    }

private:
    GameModel model;
};

// The game is made here, where it stays: the rules hold on to their screen.
template <typename Game, typename Argument> int play(const Argument &argument)
{
    Game game(argument);
    print(game.board());
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        int button = 0;
        words >> command;
        if (command == "press" && words >> button && BookTable::isBoardButton(button))
            game.press(button);
        else if (command == "hint")
            game.hint();
        else if (command == "reset")
            game.reset();
        else {
            std::fprintf(stderr, "boardoracle: not a press: \"%s\" (press N with N 1 to 66, hint, reset)\n",
                line.c_str());
            return 2;
        }
        print(game.board());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string_view mode = argc >= 2 ? argv[1] : "";
    if (mode == "--choose") {
        const std::vector<std::string_view> preferred(argv + 2, argv + argc);
        std::printf("%s\n", std::string(BookLanguage::chosen(preferred).tag()).c_str());
        return 0;
    }
    const std::string_view tag = argc == 3 ? argv[2] : "en";
    const BookLanguage *language = BookLanguage::find(tag);
    if (argc > 3 || !language) {
        std::fprintf(
            stderr, "usage: boardoracle --rules [LANGUAGE] | --model [LANGUAGE] | --choose TAG...\n");
        return 2;
    }
    if (mode == "--rules")
        return play<RulesGame>(*language);
    if (mode == "--model") {
        if (tag == "en")
            return play<ModelGame>(static_cast<const GameModel::Edition *>(nullptr));
        QString fault;
        const GameModel::Edition edition = TranscribedEdition::read(
            QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size())), &fault);
        if (!fault.isEmpty()) {
            std::fprintf(stderr, "boardoracle: %s\n", qPrintable(fault));
            return 2;
        }
        return play<ModelGame>(&edition);
    }
    std::fprintf(stderr, "usage: boardoracle --rules [LANGUAGE] | --model [LANGUAGE] | --choose TAG...\n");
    return 2;
}
