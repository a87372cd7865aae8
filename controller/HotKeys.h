#pragma once
// The six global hotkeys, each registered under a global atom of its own against the controller's
// window, the decoding of a WM_HOTKEY into a command, and the note of the keys held down, so that a
// held key acts once.

#include <windows.h>

#include <array>
#include <cstdint>

#include "controller/core/Commands.h"
#include "controller/core/KeyHold.h"

namespace tq {

// One hotkey's registration and its atom's reference: released by Unregister or at the end.
class THotKeyRegistration {
public:
    THotKeyRegistration() = default;
    ~THotKeyRegistration() { Unregister(); }
    THotKeyRegistration(const THotKeyRegistration&) = delete;
    THotKeyRegistration& operator=(const THotKeyRegistration&) = delete;

    // Takes the atom and registers the key against Wnd, without the keyboard's repeat where the
    // platform takes that request; false (and nothing held) when the atom or the key cannot be had.
    bool Register(HWND Wnd, const wchar_t* AtomName, UINT Modifiers, UINT Key);
    void Unregister() noexcept;
    // Positive: the identifier the hotkey is registered under; 0: not registered.
    int Id() const { return FId; }

private:
    HWND FWnd = nullptr;
    int FId = 0;
};

class THotKeys {
public:
    THotKeys() = default;
    THotKeys(const THotKeys&) = delete;
    THotKeys& operator=(const THotKeys&) = delete;

    // Registers the six against Wnd, releasing any earlier registration first. A hotkey that cannot be
    // registered stays unregistered; the others are still tried.
    void Register(HWND Wnd);
    void Unregister() noexcept;

    // The identifier of hotkey I (kHotKeys' order); 0 when not registered.
    int Id(int I) const { return FKeys[static_cast<size_t>(I)].Id(); }
    // Whether Esc is ours: without it the crosshair is closed by starting it again.
    bool EscIsOurs() const { return IsHotKeyRegistered(Id(0)); }

    // What a WM_HOTKEY with this lParam (key and modifiers) asks for; the identifier is not consulted.
    static THotKeyDecision Decode(LPARAM lParam, bool Shown, bool Paused, int Mode);

    // A WM_HOTKEY with this lParam came: whether it acts (false: its key is held from an earlier one,
    // the keyboard's repeat). Its key is held from now on, until it is seen up.
    bool Press(LPARAM lParam);
    // Looks at the keys of the held hotkeys (none when nothing is held) and lets go of those that are up.
    // Never takes the keyboard: it reads the keys' state only. Never throws.
    void LookAtHeldKeys() noexcept;
    bool AnyHeld() const { return FHeld != 0; }

private:
    std::array<THotKeyRegistration, kHotKeyCount> FKeys;
    THeldHotKeys FHeld = 0;
};

}  // namespace tq
