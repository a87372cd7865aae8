#pragma once
// Integer helpers for arithmetic on values that come from the platform or the command line: the sums
// and products are formed in 64 bits and brought back into 32 bits either by clamping or by failing.

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tq {

// A 64-bit value brought into the 32-bit range by clamping.
constexpr int32_t ClampToInt32(int64_t Value) {
    if (Value > INT32_MAX) return INT32_MAX;
    if (Value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(Value);
}

// A 64-bit value that must fit 32 bits; throws std::overflow_error, naming What, when it does not.
inline int32_t CheckedInt32(int64_t Value, const char* What) {
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        throw std::overflow_error(What);
    return static_cast<int32_t>(Value);
}

// The magnitude of a 64-bit value formed from 32-bit ones (never the most negative 64-bit value).
constexpr int64_t Abs64(int64_t Value) { return Value < 0 ? -Value : Value; }

}  // namespace tq
