#pragma once
// A screen scale for the tests: lengths for 96 pixels per inch taken to `Dpi`, as the controller
// scales them.

#include <cstdint>

#include "controller/core/Display.h"
#include "magnifier/core/Placement.h"

namespace tq::test {

inline TScaleFn ScaleAt(int32_t Dpi) {
    return [Dpi](int32_t Value) { return ScaledBy(Value, Dpi); };
}

}  // namespace tq::test
