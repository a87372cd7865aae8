/*
 * Finds the monitor under a point in the shell's monitor list, picks that monitor's pixels per
 * inch or falls back to the start figure, and scales design lengths by it with exact integer
 * rounding.
 */
#include "controller/core/Display.h"

#include <stdexcept>

namespace tq {

bool PointInRect(int32_t X, int32_t Y, const TRect& R) {
    return R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom;
}

int32_t MonitorIndexAt(int32_t X, int32_t Y, std::span<const TRect> Monitors) {
    // With a single monitor, even a point outside it maps to index 0.
    if (Monitors.size() <= 1) return 0;
    for (size_t Index = 0; Index < Monitors.size(); ++Index) {
        if (PointInRect(X, Y, Monitors[Index])) return static_cast<int32_t>(Index);
    }
    return 0;
}

TRect MonitorRectAt(int32_t X, int32_t Y, std::span<const TRect> Monitors) {
    // An empty list would leave index 0 pointing at no element, so the call throws instead.
    if (Monitors.empty()) throw std::out_of_range("MonitorRectAt: no monitor");
    return Monitors[static_cast<size_t>(MonitorIndexAt(X, Y, Monitors))];
}

int32_t EffectiveDpi(int32_t ReportedDpi) { return ReportedDpi < kDesignDpi ? kDesignDpi : ReportedDpi; }

int32_t MonitorDpiAt(int32_t X, int32_t Y, std::span<const TRect> Monitors, std::span<const int32_t> Dpis,
                     int32_t StartDpi) {
    const auto Index = static_cast<size_t>(MonitorIndexAt(X, Y, Monitors));
    // A monitor past the end of Dpis, or one with 0, falls back to StartDpi.
    const int32_t Own = Index < Dpis.size() ? Dpis[Index] : 0;
    return EffectiveDpi(Own > 0 ? Own : StartDpi);
}

int32_t ScaledBy(int32_t Value, int32_t Dpi) {
    // At 96 or below, lengths are never shrunk.
    if (Dpi <= kDesignDpi) return Value;
    // Exact integer form of "product / 96.0, rounded half to even": floor division, then the
    // remainder decides. Both factors fit 32 bits, so the product fits 64 bits.
    const int64_t Product = int64_t{Value} * int64_t{Dpi};
    int64_t Quotient = Product / kDesignDpi;
    int64_t Remainder = Product % kDesignDpi;
    // Example: -11 at 144 dpi gives -1584, which truncates to -16 remainder -48 and is adjusted to
    // -17 remainder 48.
    if (Remainder < 0) {  // make it a floor division with 0 <= Remainder < 96
        Remainder += kDesignDpi;
        Quotient -= 1;
    }
    // Continuing: 2 * 48 equals 96 and -17 is odd, so the result rounds to -16.
    if (2 * Remainder > kDesignDpi || (2 * Remainder == kDesignDpi && (Quotient & 1) != 0)) {
        Quotient += 1;
    }
    return ClampToInt32(Quotient);
}

}  // namespace tq
