#pragma once
// A screen scale for the tests: lengths for 96 pixels per inch taken to `Dpi`, rounded half to
// even, as the controller scales them.

#include <cmath>
#include <cstdint>

#include "magnifier/core/Placement.h"

namespace tq::test {

inline TScaleFn ScaleAt(int32_t Dpi) {
    return [Dpi](int32_t Value) -> int32_t {
        if (Dpi <= 96) return Value;
        return static_cast<int32_t>(std::nearbyint(static_cast<double>(Value) * Dpi / 96.0));
    };
}

}  // namespace tq::test
