#pragma once
// The help rows' texts and their layout per line mode, as plain functions. Texts are UTF-8; the
// shell shows them through the wide APIs, so the Russian captions read correctly on any code page.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "magnifier/core/Placement.h"

namespace tq {

constexpr int kHelpRowCount = 6;

// The row captions.
inline constexpr const char* kPauseCaption = "Пауза / продолжить";
inline constexpr const char* kBothCaption = "Обе линии";
inline constexpr const char* kHorizontalCaption = "Горизонтальная линия";
inline constexpr const char* kVerticalCaption = "Вертикальная линия";
inline constexpr const char* kReadingCaption = "Режим чтения";
inline constexpr const char* kCloseCaption = "Закрыть";
inline constexpr const char* kEscKeyText = "Esc";
// Row 5 when Esc could not be registered: the crosshair is then closed by starting it once more.
inline constexpr const char* kCloseByHostText = "Select \"Vevide Daredevor\" again to close";
inline constexpr const char* kPausedCaption = "Paused";

// Wide separators on monitors at least this wide.
constexpr int32_t kWideScreenWidth = 1024;

bool IsWideScreen(int32_t MinScreenWidth);
// Between a key text and its caption: " :  " wide, ": " narrow.
const char* KeySeparator(bool Wide);
// Between the entries joined on one line in modes 0 and 3: "   | " wide, "  |" narrow.
const char* JoinSeparator(bool Wide);

// The menu-shortcut value of a hotkey: the key in the low byte, plus 0x4000 for Ctrl, 0x2000 for
// Shift and 0x8000 for Alt; 0 for a key that is not accepted. Accepted are Print Screen (0x2C), the
// digits, the letters and F1 to F12.
uint16_t HotKeyToShortCut(uint32_t Modifiers, uint32_t Key);

// The text of a hotkey, modifiers always in the order Ctrl, Shift, Alt ("Ctrl+Shift+P",
// "Alt+PrtSc", "F1"); empty for a key that is not accepted.
std::string HotKeyText(uint32_t Modifiers, uint32_t Key);

struct THelpRowTexts {
    std::array<std::string, kHelpRowCount> Rows;
    std::string PauseRowText;  // row 0 as first composed (FPauseRowText)
};

// The six rows, composed once at start-up: the key separator chosen by the smallest monitor's
// width, row 0's key text from the command line when given (used unchanged), the close row by
// whether Esc is registered, and two leading blanks on every row.
THelpRowTexts ComposeHelpRows(int32_t MinScreenWidth, bool EscRegistered,
                              const std::optional<std::string>& PauseKeyText);

// Removes the leading and trailing characters of code 32 or less (blanks and control characters).
std::string TrimBlanks(const std::string& Text);

enum class TRowAlignment { Left, Center };

// What the layout does to row 0 and the rows' visibility for a mode.
struct THelpLayout {
    std::string Row0Caption;
    TRowAlignment Row0Alignment = TRowAlignment::Left;
    bool Row0Bold = true;
    std::array<bool, kHelpRowCount> Visible{};
};

// Modes 0 and 3 join the entries on one centred, trimmed line in row 0 (mode 0 starting with the
// pause entry, mode 3 without it; bold only when wide) and hide the other rows; every other mode
// puts the pause entry back into row 0, left-aligned and bold. Rows 1 to 5 are shown only in
// modes 1 and 2. `Rows` are the rows' captions as they are now.
THelpLayout LayoutHelpRows(int32_t Mode, int32_t MinScreenWidth, const std::string& PauseRowText,
                           const std::array<std::string, kHelpRowCount>& Rows);

// Row i's top: just under the coordinate bar, in index order.
int32_t HelpRowTop(int32_t CoordTop, int32_t CoordHeight, int Index, int32_t RowHeight);

// The "Paused" label's left on the coordinate bar: Scaled(3) at the bar's left end for the box and
// column; for the strips Scaled((ClientWidth - 250) div 2), left of the centred readout.
int32_t PausedLabelLeft(int32_t Mode, int32_t MagnifierClientWidth, const TScaleFn& Scale);

}  // namespace tq
