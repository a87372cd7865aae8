#pragma once
// Hotkey modifier flags as RegisterHotKey takes them (MOD_ALT, MOD_CONTROL, MOD_SHIFT), and the one
// virtual-key code that is not a letter: shared by the hotkey table and the help rows' key texts.

#include <cstdint>

namespace tq {

constexpr uint32_t kModAlt = 0x1;
constexpr uint32_t kModControl = 0x2;
constexpr uint32_t kModShift = 0x4;
constexpr uint32_t kModControlShift = kModControl | kModShift;  // 6

constexpr uint32_t kVkEscape = 0x1B;

}  // namespace tq
