#pragma once
// Keys pressed as the keyboard would press them, from any process: what the end-to-end tests and the
// benchmarks that watch the program from outside share. Win32 only.

#include <windows.h>

#include <vector>

namespace tq::test {

// Presses and releases a combination through SendInput, as the keyboard would (MOD_CONTROL and
// MOD_SHIFT are the modifiers used).
inline void Press(UINT Modifiers, WORD Key) {
    std::vector<INPUT> Inputs;
    auto Add = [&](WORD Vk, bool Up) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Vk;
        In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
        Inputs.push_back(In);
    };
    if (Modifiers & MOD_CONTROL) Add(VK_CONTROL, false);
    if (Modifiers & MOD_SHIFT) Add(VK_SHIFT, false);
    Add(Key, false);
    Add(Key, true);
    if (Modifiers & MOD_SHIFT) Add(VK_SHIFT, true);
    if (Modifiers & MOD_CONTROL) Add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}

// Holds a combination down as a held key does: the modifiers go down, then the key goes down Downs
// times, as the keyboard's repeat sends it (the key-up is ReleaseHeld's).
inline void HoldDown(UINT Modifiers, WORD Key, int Downs) {
    std::vector<INPUT> Inputs;
    auto Add = [&](WORD Vk) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Vk;
        Inputs.push_back(In);
    };
    if (Modifiers & MOD_CONTROL) Add(VK_CONTROL);
    if (Modifiers & MOD_SHIFT) Add(VK_SHIFT);
    for (int I = 0; I < Downs; ++I) Add(Key);
    SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}

// Lets go of what HoldDown held: the key, then the modifiers.
inline void ReleaseHeld(UINT Modifiers, WORD Key) {
    std::vector<INPUT> Inputs;
    auto Add = [&](WORD Vk) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Vk;
        In.ki.dwFlags = KEYEVENTF_KEYUP;
        Inputs.push_back(In);
    };
    Add(Key);
    if (Modifiers & MOD_SHIFT) Add(VK_SHIFT);
    if (Modifiers & MOD_CONTROL) Add(VK_CONTROL);
    SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}

}  // namespace tq::test
