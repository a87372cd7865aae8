#pragma once
// The colour value of the command line and of every window and mark: 0x00BBGGRR, red in the low byte.

#include <cstdint>

namespace tq {

using TColor = uint32_t;

}  // namespace tq
