#pragma once
// Points, rectangles, bounds and sizes of the virtual desktop, in pixels: the plain values that the
// form layer, both cores and the shell pass to each other. Nothing here knows of Win32.

#include <cstdint>

namespace tq {

// A point of the virtual desktop (negative left of or above the primary monitor).
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle of the virtual desktop. For a monitor's bounds Right and Bottom are exclusive,
// but the program's own point test counts all four edges as inside (controller/core/Display.h).
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A window's or a block's placement: left, top, width, height.
struct TBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// A width and a height.
struct TSize {
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

}  // namespace tq
