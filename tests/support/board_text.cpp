/*
 * Converts between boards and their text pictures, so that tests can set up a position by drawing
 * it and read a failed comparison as a drawing. A picture goes through boardFrom, which has
 * parseCell read each pair of characters; place then derives the head's position and direction
 * from the finished board, and gameFrom does the same on top of default settings. A picture that
 * breaks the format throws std::invalid_argument.
 */
#include "board_text.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace wurlo {

void PrintTo(const Board &board, std::ostream *os)
{
    *os << '\n' << test::pictureOf(board);
}

void PrintTo(const Cell &cell, std::ostream *os)
{
    *os << '(' << cell.x << ", " << cell.y << ')';
}

}  // namespace wurlo

namespace wurlo::test {

namespace {

// Strips blanks on the left only: " 7" gives 7, while "7 " throws because from_chars stops before
// the end. The range is not checked, so a test can draw a stray code such as 99.
int32_t parseCell(std::string_view token)
{
    while (!token.empty() && token.front() == ' ')
        token.remove_prefix(1);
    if (token == ".")
        return kEmpty;
    if (token == "@")
        return kFood;
    int32_t code = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), code);
    if (token.empty() || ec != std::errc() || end != token.data() + token.size())
        throw std::invalid_argument("bad cell \"" + std::string(token) + "\" in board picture");
    return code;
}

}  // namespace

Board boardFrom(Picture rows)
{
    if (rows.size() != size_t(kRows))
        throw std::invalid_argument("a board picture has 11 rows");
    Board b;
    int y = 0;
    for (std::string_view row : rows) {
        // Checked before the cells are cut out, so each substr below yields two full characters.
        if (row.size() != size_t(2 * kCols))
            throw std::invalid_argument("row " + std::to_string(y) + " is not 20 cells of 2 characters");
        for (int x = 0; x < kCols; ++x)
            b.at(x, y) = parseCell(row.substr(size_t(2 * x), 2));
        ++y;
    }
    return b;
}

std::string pictureOf(const Board &board)
{
    std::ostringstream os;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x) {
            const int32_t c = board.at(x, y);
            if (c == kEmpty)
                os << " .";
            else if (c == kFood)
                os << " @";
            else if (c >= 0 && c < 10)
                os << ' ' << c;
            else
                os << c;  // wider codes spill over; only broken boards have them
        }
        os << '\n';
    }
    return os.str();
}

GameState gameFrom(Picture rows)
{
    GameState s;
    setDefaults(s);
    place(s, rows);
    return s;
}

void place(GameState &s, Picture rows)
{
    // If the picture is malformed, boardFrom throws before the assignment and the game keeps its
    // old board.
    s.board = boardFrom(rows);
    s.grow = false;
    s.waitcount = 0;
    int heads = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int32_t c = s.board.at(x, y);
            if (!isHead(c))
                continue;
            ++heads;
            s.headx = x;
            s.heady = y;
            s.dir = c == kHeadLeft ? kLeft : c == kHeadRight ? kRight : c == kHeadUp ? kUp : kDown;
        }
    // The game has already been changed when this throws, so a caller that catches it must not go
    // on playing with it.
    if (heads != 1)
        throw std::invalid_argument("a game picture has exactly one head");
}

int count(const Board &board, bool (*pred)(int32_t code))
{
    int n = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            n += pred(board.at(x, y)) ? 1 : 0;
    return n;
}

}  // namespace wurlo::test
