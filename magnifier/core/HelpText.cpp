/*
 * Builds the help panel's six row texts and lays them out for each line mode. HotKeyToShortCut
 * packs a key and its modifiers into a menu-shortcut value, and HotKeyText turns that value back
 * into text, so the two agree on which keys are accepted. ComposeHelpRows runs once and returns
 * the rows plus a copy of row 0. LayoutHelpRows later takes that copy and the current rows and
 * builds row 0's caption, its style and the rows' visibility for a mode. HelpRowTop and
 * PausedLabelLeft give pixel positions.
 */
#include "magnifier/core/HelpText.h"

#include "base/Keys.h"
#include "base/LineMode.h"

namespace tq {
namespace {

// Modifier bits above the low byte. Every accepted key code is below 0x100, so the key and these
// bits never overlap.
constexpr uint16_t kShortCutShift = 0x2000;
constexpr uint16_t kShortCutCtrl = 0x4000;
constexpr uint16_t kShortCutAlt = 0x8000;

constexpr uint32_t kVkSnapshot = 0x2C;
constexpr uint32_t kVkF1 = 0x70;
constexpr uint32_t kVkF12 = 0x7B;

bool IsAcceptedKey(uint32_t Key) {
    // Digits and capital letters are tested by their ASCII codes, which their key codes match.
    return Key == kVkSnapshot || (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') ||
           (Key >= kVkF1 && Key <= kVkF12);
}

std::string KeyName(uint32_t Key) {
    if (Key == kVkSnapshot) return "PrtSc";
    if (Key >= kVkF1 && Key <= kVkF12) {
        std::string Name = "F";
        // Subtracting one less than F1's code numbers the keys from 1: 0x70 gives "F1" and 0x7B
        // gives "F12".
        Name += std::to_string(Key - (kVkF1 - 1));
        return Name;
    }
    // A digit or letter key is shown as its own ASCII character.
    return std::string(1, static_cast<char>(Key));
}

}  // namespace

bool IsWideScreen(int32_t MinScreenWidth) { return MinScreenWidth >= kWideScreenWidth; }

const char* KeySeparator(bool Wide) { return Wide ? " :  " : ": "; }

const char* JoinSeparator(bool Wide) { return Wide ? "   | " : "  |"; }

uint16_t HotKeyToShortCut(uint32_t Modifiers, uint32_t Key) {
    // A result of 0 is the "not accepted" signal that HotKeyText tests.
    if (!IsAcceptedKey(Key)) return 0;
    uint16_t ShortCut = static_cast<uint16_t>(Key);
    if (Modifiers & kModControl) ShortCut |= kShortCutCtrl;
    if (Modifiers & kModShift) ShortCut |= kShortCutShift;
    if (Modifiers & kModAlt) ShortCut |= kShortCutAlt;
    return ShortCut;
}

std::string HotKeyText(uint32_t Modifiers, uint32_t Key) {
    const uint16_t ShortCut = HotKeyToShortCut(Modifiers, Key);
    if (ShortCut == 0) return {};
    std::string Text;
    if (ShortCut & kShortCutCtrl) Text += "Ctrl+";
    if (ShortCut & kShortCutShift) Text += "Shift+";
    if (ShortCut & kShortCutAlt) Text += "Alt+";
    // Masking the low byte drops the modifier bits and leaves the key code for KeyName.
    Text += KeyName(ShortCut & 0xFF);
    return Text;
}

THelpRowTexts ComposeHelpRows(int32_t MinScreenWidth, bool EscRegistered,
                              const std::optional<std::string>& PauseKeyText) {
    const std::string S = KeySeparator(IsWideScreen(MinScreenWidth));
    THelpRowTexts Texts;
    auto& Rows = Texts.Rows;
    // Without a registered Esc, the close row has no key text and no separator, only the host
    // hint.
    Rows[5] = EscRegistered ? kEscKeyText + S + kCloseCaption : std::string(kCloseByHostText);
    // A pause key text from the command line is used as given and is never checked against the
    // accepted keys.
    Rows[0] = (PauseKeyText ? *PauseKeyText : HotKeyText(kModControlShift, 'P')) + S + kPauseCaption;
    Rows[1] = HotKeyText(kModControlShift, 'B') + S + kBothCaption;
    Rows[2] = HotKeyText(kModControlShift, 'H') + S + kHorizontalCaption;
    Rows[3] = HotKeyText(kModControlShift, 'V') + S + kVerticalCaption;
    Rows[4] = HotKeyText(kModControlShift, 'R') + S + kReadingCaption;
    // The two leading blanks go on every row before PauseRowText is copied, so the copy carries
    // them too.
    for (std::string& Row : Rows) Row.insert(0, "  ");
    Texts.PauseRowText = Rows[0];
    return Texts;
}

std::string TrimBlanks(const std::string& Text) {
    // UTF-8 continuation and lead bytes are all above 0x7F, so only ASCII blanks and control
    // characters are taken off.
    auto IsBlank = [](char C) { return static_cast<unsigned char>(C) <= 32; };
    size_t First = 0;
    size_t Last = Text.size();
    while (First < Last && IsBlank(Text[First])) ++First;
    while (Last > First && IsBlank(Text[Last - 1])) --Last;
    return Text.substr(First, Last - First);
}

THelpLayout LayoutHelpRows(int32_t Mode, int32_t MinScreenWidth, const std::string& PauseRowText,
                           const std::array<std::string, kHelpRowCount>& Rows) {
    THelpLayout Layout;
    if (IsStripMode(Mode)) {
        const bool Wide = IsWideScreen(MinScreenWidth);
        const std::string J = JoinSeparator(Wide);
        std::string Line;
        if (Mode == kModeReading) {
            // Reading mode leaves the pause entry out and starts the joined line with the "both
            // lines" entry.
            Line = Rows[1];
        } else {
            Line = PauseRowText + J + Rows[1];
        }
        // Each entry keeps its two leading blanks after the join separator. Only the blanks at the
        // line's ends are removed below.
        for (int I = 2; I < kHelpRowCount; ++I) Line += J + Rows[I];
        Layout.Row0Caption = TrimBlanks(Line);
        Layout.Row0Alignment = TRowAlignment::Center;
        Layout.Row0Bold = Wide;
    } else {
        Layout.Row0Caption = PauseRowText;
        Layout.Row0Alignment = TRowAlignment::Left;
        Layout.Row0Bold = true;
    }
    const bool AllRows = Mode == kModeVertical || Mode == kModeBoth;
    // Row 0 is shown in every mode, and rows 1 to 5 only in the vertical and both modes.
    for (int I = 0; I < kHelpRowCount; ++I) Layout.Visible[I] = I == 0 || AllRows;
    return Layout;
}

int32_t HelpRowTop(int32_t CoordTop, int32_t CoordHeight, int Index, int32_t RowHeight) {
    // The 1 leaves a one-pixel gap under the bar. For example, top 10, height 20, index 2 and row
    // height 16 give 10 + 20 + 1 + 32 = 63.
    return CoordTop + CoordHeight + 1 + Index * RowHeight;
}

int32_t PausedLabelLeft(int32_t Mode, int32_t MagnifierClientWidth, const TScaleFn& Scale) {
    if (!IsStripMode(Mode)) return Scale(3);
    // For example, a client width of 800 gives Scale((800 - 250) / 2) = Scale(275).
    return Scale((MagnifierClientWidth - 250) / 2);
}

}  // namespace tq
