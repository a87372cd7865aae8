#pragma once
// Plain values shared by the pure core and the Win32 shell. No <windows.h> here:
// the core is compiled natively on Linux for the sanitizer builds as well.

#include <cstdint>

namespace tq {

// A point of the virtual desktop, in pixels (negative left of or above the primary monitor).
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle of the virtual desktop. For a monitor's bounds Right and Bottom are exclusive,
// but the program's own point test counts all four edges as inside (see PointInRect).
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A window's placement as the form layer sets it: left, top, width, height.
struct TBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// A platform colour value 0x00BBGGRR, red in the low byte.
using TColor = uint32_t;

}  // namespace tq
