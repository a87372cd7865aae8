#pragma once
// The line mode (`FMode`) and what each mode shows. The mode is kept as a plain integer: values
// outside 0 to 3 come only from the command line, and each predicate says what it makes of them.

#include <cstdint>

namespace tq {

enum TLineMode : int32_t {
    kModeHorizontal = 0,  // the horizontal line; the magnifier is a strip at the bottom
    kModeVertical = 1,    // the vertical line; the magnifier is a column at the right
    kModeBoth = 2,        // both lines; the magnifier is a box in the corner
    kModeReading = 3,     // no line; the magnifier is a strip
};

// The horizontal line shows in every mode but 1 and 3; the vertical one in every mode but 0 and 3
// (so any other value shows both, like mode 2).
constexpr bool ShowsHorizontalLine(int32_t Mode) { return Mode != kModeVertical && Mode != kModeReading; }
constexpr bool ShowsVerticalLine(int32_t Mode) { return Mode != kModeHorizontal && Mode != kModeReading; }

// Reading mode: no lines, and the magnifier is raised at every refresh instead.
constexpr bool IsReadingMode(int32_t Mode) { return Mode == kModeReading; }

// The modes whose magnifier is a full-width strip (0 horizontal, 3 reading).
constexpr bool IsStripMode(int32_t Mode) { return Mode == kModeHorizontal || Mode == kModeReading; }

// The mode whose magnifier is a column as high as the monitor (1), fleeing sideways.
constexpr bool IsColumnMode(int32_t Mode) { return Mode == kModeVertical; }

}  // namespace tq
