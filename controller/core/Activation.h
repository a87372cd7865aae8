#pragma once
// The program is a guest on the user's desktop: none of its windows is ever activated, so the
// platform never tells it that it lost the activation. What it did then (lift the magnifier above the
// program that became active) it does when a refresh of the tick sees the foreground window change.

#include <cstdint>

namespace tq {

// Whether another program became active between two looks at the foreground window (Before, Now: the
// windows as numbers, 0 for none): a window other than the one seen before, not one of ours.
bool AnotherProgramBecameActive(uint64_t Before, uint64_t Now, bool NowIsOurs);

}  // namespace tq
