/*
 * Keeps one bit per table row, so a repeated WM_HOTKEY acts only after its key has been seen up.
 */
#include "controller/core/KeyHold.h"

namespace tq {

THotKeyPress PressHotKey(THeldHotKeys Held, int Row) {
    // A row outside 0..31 has no bit, so nothing changes.
    if (Row < 0 || Row >= 32) return THotKeyPress{false, Held};
    const THeldHotKeys Bit = THeldHotKeys{1} << Row;
    return THotKeyPress{(Held & Bit) == 0, Held | Bit};
}

THeldHotKeys LetGoOfKeysSeenUp(THeldHotKeys Held, THeldHotKeys Down) { return Held & Down; }

}  // namespace tq
