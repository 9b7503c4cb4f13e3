#pragma once
// Program errors: the program broke one of its own rules, which never
// happens in play. Each says what broke, for whoever reads the log; the
// window's error handler shows the player a German message for its kind.

#include <stdexcept>

namespace wurlo {

// A value outside its range: a board index, a menu position, a creature
// longer than the board.
class RangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An integer that would wrap, such as a score past the largest int32.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

}  // namespace wurlo
