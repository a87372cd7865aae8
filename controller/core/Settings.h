#pragma once
// The command-line settings: how the command line is split into positional words, the integer syntax of
// a setting, and which positions set what. Positions are counted from 1 after the program's own path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"

namespace tq {

// Splits a whole command line (program path first) into its words: runs of characters with codes 1 to
// 32 separate words, a double-quoted stretch belongs to its word with the quotes dropped, and an empty
// pair of quotes at the start of a word is skipped. The program's own path is not returned; counting
// stops at the first empty word, so the result's size is the number of positions.
// Works on UTF-8 as well as on single-byte text: only ASCII bytes are special.
std::vector<std::string> SplitCommandLine(std::string_view CommandLine);

// The integer syntax of a setting: optional leading blanks, then either an optional sign and decimal
// digits within the signed 32-bit range, or a hexadecimal prefix ($, x, X, 0x, 0X) without sign and up to
// 8 significant hexadecimal digits taken as a 32-bit pattern. The whole word must be consumed; anything
// else gives Default.
int32_t StrToIntDef(std::string_view Text, int32_t Default);

// The settings read in at start, with their defaults.
struct TSettings {
    int32_t Zoom = 2;
    int32_t PanelSize = 240;
    TColor LineColor = 255;
    int32_t Mode = 2;
    int32_t LineWidth = 1;
    bool ShowCursor = true;
    bool ZoomCursor = false;
    bool Smooth = false;
};

// Positions 2 to 9 are read all together or not at all: with fewer than 9 positions every setting keeps
// its default. Nothing checks ranges: a zoom of 0 or a mode of 7 is stored as it comes.
TSettings ReadSettings(const std::vector<std::string>& Positions);

// The magnifier size for the size code of position 3: 2, 3, 4 give 320, 400, 480; anything else 240.
int32_t PanelSizeFromCode(int32_t Code);

// Position 10, the window to receive the foreground, as an integer (default 0); absent with fewer than
// 10 positions.
std::optional<int32_t> ForegroundWindowPosition(const std::vector<std::string>& Positions);

// Position 11, the text of the pause hotkey, verbatim; absent with fewer than 11 positions.
std::optional<std::string> PauseKeyTextPosition(const std::vector<std::string>& Positions);

}  // namespace tq
