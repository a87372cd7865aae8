#pragma once
// The six global hotkeys and the commands they trigger, as plain decisions: the hotkey table, the
// decoding of WM_HOTKEY's lParam, what a hotkey, a mode change and a pause toggle decide, and the
// texts for the host. The shell (HotKeys.cpp) registers the keys and carries the decisions out.

#include <array>
#include <cstdint>

#include "base/Color.h"
#include "base/Keys.h"
#include "base/LineMode.h"
#include "base/Protocol.h"

namespace tq {

// Command codes, decoded from a hotkey message (FHotKeyCommand).
constexpr int32_t kCommandNone = 0;
constexpr int32_t kCommandHorizontal = 1;  // line mode 0
constexpr int32_t kCommandVertical = 2;    // line mode 1
constexpr int32_t kCommandBoth = 3;        // line mode 2
constexpr int32_t kCommandPause = 4;       // pause or continue
constexpr int32_t kCommandReading = 5;     // line mode 3
constexpr int32_t kCommandClose = 999;

struct THotKeyRow {
    const char* AtomName;  // the global atom from which the hotkey's identifier is derived
    uint32_t Key;          // virtual-key code
    uint32_t Modifiers;    // MOD_* flags
    int32_t Command;       // command code
};

constexpr int kHotKeyCount = 6;

// Registration and decoding both follow this order; the command code follows the index, except
// for Esc (999).
constexpr std::array<THotKeyRow, kHotKeyCount> kHotKeys{{
    {"TQCrosshairHotKey0", kVkEscape, 0, kCommandClose},  // Esc
    {"TQCrosshairHotKey1", 'H', kModControlShift, kCommandHorizontal},
    {"TQCrosshairHotKey2", 'V', kModControlShift, kCommandVertical},
    {"TQCrosshairHotKey3", 'B', kModControlShift, kCommandBoth},
    {"TQCrosshairHotKey4", 'P', kModControlShift, kCommandPause},
    {"TQCrosshairHotKey5", 'R', kModControlShift, kCommandReading},
}};

// The global string atoms lie in 0xC000..0xFFFF; a hotkey's identifier is its atom less 0xC000.
constexpr int32_t kAtomBase = 0xC000;

// The identifier for an atom: Atom - 0xC000, the atom read as unsigned 16 bits. No atom (0) gives
// -49152; a positive result is a usable identifier.
int32_t HotKeyIdFromAtom(uint16_t Atom);
// The atom that an identifier was derived from.
uint16_t AtomFromHotKeyId(int32_t Id);
// A positive identifier is registered; 0 or negative is not.
inline bool IsHotKeyRegistered(int32_t Id) { return Id > 0; }

// The row of the table a WM_HOTKEY message names, from its lParam alone: the low 16 bits are the
// modifiers (the no-repeat flag masked off), the high 16 bits of the low 32 the virtual key; the first
// row whose key and modifiers both match, -1 when none does.
int HotKeyRow(uint64_t LParam);
// The command of that row, 0 for none.
int32_t DecodeHotKey(uint64_t LParam);

// The lParam that the platform posts for a key and modifiers (for tests and the host stand-in).
constexpr uint64_t HotKeyLParam(uint32_t Modifiers, uint32_t Key) {
    return (uint64_t{Key & 0xFFFF} << 16) | (Modifiers & 0xFFFF);
}

// What a hotkey message does.
enum class THotKeyAction { None, Close, SetMode, TogglePause };

struct THotKeyDecision {
    int32_t Command = kCommandNone;  // the new FHotKeyCommand
    THotKeyAction Action = THotKeyAction::None;
    int32_t Mode = 0;  // for SetMode: the mode asked for
    friend bool operator==(const THotKeyDecision&, const THotKeyDecision&) = default;
};

// Hotkeys are ignored until the controller has begun to show (FShown). In reading mode the pause
// key can end a pause but not start one.
THotKeyDecision DecideHotKey(uint64_t LParam, bool Shown, bool Paused, int32_t Mode);

// A mode change happens only once the controller is ready and for a mode other than the current one.
bool SetModeApplies(int32_t NewMode, int32_t CurrentMode, bool UiReady);

// The texts for the host, ModeHostText and kCloseHostText, are the protocol's (base/Protocol.h).

// The coordinate bar's font colour shows the pause: black while running, dark red RGB(128, 0, 0)
// while paused; the "Paused" label is shown only while paused.
constexpr TColor kReadoutRunningColor = 0;
constexpr TColor kReadoutPausedColor = 128;

struct TPauseView {
    TColor ReadoutColor = kReadoutRunningColor;
    bool LabelVisible = false;
    friend bool operator==(const TPauseView&, const TPauseView&) = default;
};

TPauseView PauseView(bool Paused);

}  // namespace tq
