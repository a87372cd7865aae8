#pragma once
// The 24-bit pixel view: how the form layer's bitmaps hand their rows to the resampler and the tests,
// and the byte count of such a bitmap.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tq {

// A view of a 24-bit image: rows of Width pixels of three bytes (blue, green, red). Row(y) hides the
// storage order: Stride is negative for bottom-up storage (Bits then points at the top row), and it may
// be larger than 3 * Width where rows are padded (to 4 bytes in a platform bitmap). The view owns nothing.
struct TPixels24 {
    uint8_t* Bits = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    ptrdiff_t Stride = 0;
    uint8_t* Row(int32_t y) const { return Bits + y * Stride; }
};

// Bytes of a 24-bit bitmap with rows aligned to 4 bytes (0 for an empty or negative size; the
// largest int64_t for a size whose byte count does not fit 64 bits).
constexpr int64_t Bitmap24Bytes(int64_t Width, int64_t Height) {
    if (Width <= 0 || Height <= 0) return 0;
    // Saturates instead of overflowing: any such size is far beyond every limit anyway.
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    if (Width > (kMax64 - 3) / 3) return kMax64;
    const int64_t Stride = (Width * 3 + 3) / 4 * 4;
    if (Stride > kMax64 / Height) return kMax64;
    return Stride * Height;
}

}  // namespace tq
