#pragma once
// The display arithmetic of the controller: which monitor holds a point and how a length given for
// 96 pixels per inch grows on this screen. Plain values only; the Win32 shell reads the monitor list
// and the screen's pixels per inch and hands them in.

#include <cstdint>
#include <span>

#include "base/CheckedInt.h"
#include "base/Geometry.h"

namespace tq {

// The pixels per inch that every length of the program is written for.
inline constexpr int32_t kDesignDpi = 96;

// True when Left <= X <= Right and Top <= Y <= Bottom. All four edges count as inside, so against a
// monitor's bounds (Right and Bottom exclusive) the column just right of it and the row just below
// it belong to it too.
bool PointInRect(int32_t X, int32_t Y, const TRect& R);

// The index of the first monitor, in the platform's enumeration order, that holds the point by
// PointInRect. With one monitor or none the answer is 0 without a test; a point in no monitor gives 0.
int32_t MonitorIndexAt(int32_t X, int32_t Y, std::span<const TRect> Monitors);

// The bounds of the monitor that MonitorIndexAt picks, exactly as the platform gave them.
// Throws std::out_of_range when the list is empty: there is no monitor to give.
TRect MonitorRectAt(int32_t X, int32_t Y, std::span<const TRect> Monitors);

// The screen's pixels per inch as the controller keeps it: never below 96.
int32_t EffectiveDpi(int32_t ReportedDpi);

// The pixels per inch of the monitor that MonitorIndexAt picks: its own, Dpis[index] (the monitors'
// figures in the same order), where the system gave one (above 0), else StartDpi, the screen's figure at
// start; never below 96. Dpis may be shorter than Monitors (or empty: no monitor has its own).
int32_t MonitorDpiAt(int32_t X, int32_t Y, std::span<const TRect> Monitors, std::span<const int32_t> Dpis,
                     int32_t StartDpi);

// Value, a length for 96 pixels per inch, on a screen of Dpi pixels per inch: unchanged at 96 or
// less, otherwise Value * Dpi / 96 rounded to the nearest integer with ties to the even neighbour
// (62.5 -> 62, 4.5 -> 4, -16.5 -> -16). The product is formed in 64 bits, so it never wraps; a
// result beyond the 32-bit range is clamped to the nearest 32-bit value.
int32_t ScaledBy(int32_t Value, int32_t Dpi);

}  // namespace tq
