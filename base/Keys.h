#pragma once
// Hotkey modifier flags as RegisterHotKey takes them (MOD_ALT, MOD_CONTROL, MOD_SHIFT), and the one
// virtual-key code that is not a letter: shared by the hotkey table and the help rows' key texts.

#include <cstdint>

namespace tq {

constexpr uint32_t kModAlt = 0x1;
constexpr uint32_t kModControl = 0x2;
constexpr uint32_t kModShift = 0x4;
constexpr uint32_t kModControlShift = kModControl | kModShift;  // 6
// The keyboard's repeat of a held combination posts no further WM_HOTKEY (Windows 7 on; refused
// before). Not one of the combination's keys: a decoded message has it masked off.
constexpr uint32_t kModNoRepeat = 0x4000;

constexpr uint32_t kVkEscape = 0x1B;

}  // namespace tq
