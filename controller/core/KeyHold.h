#pragma once
// A held key acts once. The keyboard's repeat sends a hotkey's key-down again and again while it is
// held, and the platform posts a WM_HOTKEY for each unless the registration asked it not to (Windows 7
// on; Wine ignores the request). So the program keeps its own note of the hotkeys whose key went down
// and has not been seen up since: a WM_HOTKEY of such a key does nothing. The shell looks at the keys
// of the held hotkeys at every timer tick, and only while one is held, and lets go of those seen up.

#include <cstdint>

namespace tq {

// The hotkeys held: bit I for row I of the hotkey table (kHotKeys).
using THeldHotKeys = uint32_t;

struct THotKeyPress {
    bool Acts = false;      // whether the message is carried out
    THeldHotKeys Held = 0;  // the held hotkeys after it
    friend bool operator==(const THotKeyPress&, const THotKeyPress&) = default;
};

// A WM_HOTKEY of row Row (-1: no row of the table, which holds nothing and does nothing): it acts when
// its key is not held from an earlier message; either way its key is held afterwards.
THotKeyPress PressHotKey(THeldHotKeys Held, int Row);

// The held hotkeys after a look at the keyboard: Down has bit I when the key of row I is down now. A
// key seen up is let go: its next WM_HOTKEY is a new press.
THeldHotKeys LetGoOfKeysSeenUp(THeldHotKeys Held, THeldHotKeys Down);

}  // namespace tq
