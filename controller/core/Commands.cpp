/*
 * Turns a WM_HOTKEY lParam into a row of kHotKeys, then into that row's command, then into a
 * decision that also weighs whether the controller shows, whether it is paused and the current
 * mode; the shell acts on the decision.
 */
#include "controller/core/Commands.h"

namespace tq {

// The atom is widened before the subtraction, so atom 0xC005 gives identifier 5 and atom 0 gives a
// negative identifier.
int32_t HotKeyIdFromAtom(uint16_t Atom) { return int32_t{Atom} - kAtomBase; }

// The inverse of HotKeyIdFromAtom: identifier 5 gives atom 0xC005; the cast keeps the low 16 bits.
uint16_t AtomFromHotKeyId(int32_t Id) { return static_cast<uint16_t>(Id + kAtomBase); }

int HotKeyRow(uint64_t LParam) {
    // With the no-repeat flag masked off, a message for a key registered with that flag still
    // matches the table's plain modifiers; for Ctrl+Shift+H the lParam is ('H' << 16) |
    // kModControlShift.
    const uint32_t Modifiers = static_cast<uint32_t>(LParam & 0xFFFF) & ~kModNoRepeat;
    const uint32_t Key = static_cast<uint32_t>((LParam >> 16) & 0xFFFF);
    for (int I = 0; I < kHotKeyCount; ++I) {
        const THotKeyRow& Row = kHotKeys[static_cast<size_t>(I)];
        // Rows are tried in table order, and the first match wins.
        if (Row.Key == Key && Row.Modifiers == Modifiers) return I;
    }
    return -1;
}

int32_t DecodeHotKey(uint64_t LParam) {
    const int Row = HotKeyRow(LParam);
    return Row < 0 ? kCommandNone : kHotKeys[static_cast<size_t>(Row)].Command;
}

THotKeyDecision DecideHotKey(uint64_t LParam, bool Shown, bool Paused, int32_t Mode) {
    // Before showing, the default decision is returned: no command and no action.
    if (!Shown) return {};
    THotKeyDecision Decision;
    Decision.Command = DecodeHotKey(LParam);
    switch (Decision.Command) {
        case kCommandClose:
            Decision.Action = THotKeyAction::Close;
            break;
        case kCommandHorizontal:
            Decision.Action = THotKeyAction::SetMode;
            Decision.Mode = kModeHorizontal;
            break;
        case kCommandVertical:
            Decision.Action = THotKeyAction::SetMode;
            Decision.Mode = kModeVertical;
            break;
        case kCommandBoth:
            Decision.Action = THotKeyAction::SetMode;
            Decision.Mode = kModeBoth;
            break;
        case kCommandReading:
            Decision.Action = THotKeyAction::SetMode;
            Decision.Mode = kModeReading;
            break;
        case kCommandPause:
            // Once paused, the key always toggles; a pause is started only in modes numbered below
            // kModeReading, and otherwise the command is still reported but Action stays None.
            if (Paused || Mode < kModeReading) Decision.Action = THotKeyAction::TogglePause;
            break;
        // kCommandNone, for an lParam that matches no row, leaves Action None.
        default:
            break;
    }
    return Decision;
}

bool SetModeApplies(int32_t NewMode, int32_t CurrentMode, bool UiReady) { return UiReady && NewMode != CurrentMode; }

TPauseView PauseView(bool Paused) {
    return Paused ? TPauseView{kReadoutPausedColor, true} : TPauseView{kReadoutRunningColor, false};
}

}  // namespace tq
