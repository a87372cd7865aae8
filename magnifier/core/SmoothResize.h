#pragma once
// The smooth resampler of the magnifier: a 24-bit image resized into another whose size the caller
// has already set. Separable: first along the rows into an intermediate image as wide as the
// destination and as tall as the source, then along the columns. Per axis it either enlarges
// (linear interpolation of a pixel and its next neighbour with 17-bit fixed-point weights, rounding
// toward minus infinity) or, for a scale of 1 or less, averages a span of source pixels.
// No <windows.h> here: the form layer's bitmap hands its rows over as a TPixels24 view.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Pixels24.h"

namespace tq {

// A 24-bit image in memory, laid out like a platform bitmap: rows padded to 4 bytes, stored top-down
// or bottom-up. For tests, benchmarks and any caller that needs a plain image.
class TImage24 {
public:
    TImage24() = default;
    // Throws std::length_error for sizes that cannot be held (negative or too large).
    TImage24(int32_t Width, int32_t Height, bool BottomUp = false);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TPixels24 View() { return ViewOf(FBits.data()); }
    TPixels24 View() const { return ViewOf(const_cast<uint8_t*>(FBits.data())); }
    uint8_t* Pixel(int32_t X, int32_t Y) { return View().Row(Y) + 3 * static_cast<ptrdiff_t>(X); }
    const uint8_t* Pixel(int32_t X, int32_t Y) const { return View().Row(Y) + 3 * static_cast<ptrdiff_t>(X); }

private:
    TPixels24 ViewOf(uint8_t* Data) const;

    std::vector<uint8_t> FBits;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    ptrdiff_t FStride = 0;  // bytes per stored row, a multiple of 4
    bool FBottomUp = false;
};

// Resizes Source into Dest (whose Width and Height the caller has set; they are kept). When both sizes
// are equal Dest becomes a copy. A source or destination with no pixels: nothing is written. Source and
// Dest must not overlap.
// Failures are exceptions, thrown before any row of Dest is written: std::bad_alloc for the tables
// and intermediate rows, std::length_error for sizes whose byte counts cannot be formed,
// std::invalid_argument for a view whose rows are shorter than its width.
// Fast: each source row is resampled along the row once, each destination row is a blend of two such
// rows with one weight, with SSE2 where the compiler targets it. When enlarging vertically only two
// intermediate rows are kept (rows of fraction 0 are formed in Dest itself); the whole intermediate
// image is made only for a vertical reduction. Byte for byte equal to the reference.
void SmoothResize(const TPixels24& Source, const TPixels24& Dest);

// The same resize written step by step as the algorithm reads: the column tables, the whole
// intermediate image, per-pixel and per-channel arithmetic. The yardstick for SmoothResize in the tests
// and the benchmark.
void SmoothResizeReference(const TPixels24& Source, const TPixels24& Dest);

}  // namespace tq
