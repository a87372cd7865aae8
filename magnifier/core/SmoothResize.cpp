#include "magnifier/core/SmoothResize.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tq {

namespace {

constexpr int kFractionBits = 17;  // weights in units of 1/131072
constexpr double kFractionOne = 131072.0;
constexpr double kSpanEpsilon = 1e-10;  // on the horizontal span ends only

// a + floor((b - a) * f / 131072): between a and b, both included, since f < 131072.
// (b - a) * f is at most 255 * 131071 in magnitude; >> on a negative int is arithmetic in C++20.
inline int32_t Interpolate(int32_t a, int32_t b, int32_t f) {
    return a + (((b - a) * f) >> kFractionBits);
}

// Size of an image of Width x Height 24-bit pixels with tightly packed rows, or std::length_error.
size_t PackedBytes(int32_t Width, int32_t Height) {
    const size_t rowBytes = 3 * static_cast<size_t>(Width);
    if (Height > 0 && rowBytes > static_cast<size_t>(std::numeric_limits<ptrdiff_t>::max()) / Height)
        throw std::length_error("image too large");
    return rowBytes * static_cast<size_t>(Height);
}

bool HasPixels(const TPixels24& Image) { return Image.Width > 0 && Image.Height > 0; }

void CheckView(const TPixels24& Image) {
    if (!HasPixels(Image))
        return;
    const ptrdiff_t rowBytes = 3 * static_cast<ptrdiff_t>(Image.Width);
    if (Image.Bits == nullptr || (Image.Stride > -rowBytes && Image.Stride < rowBytes))
        throw std::invalid_argument("24-bit view with rows shorter than its width");
}

void CopyRows(const TPixels24& Source, const TPixels24& Dest) {
    const size_t rowBytes = 3 * static_cast<size_t>(Source.Width);
    for (int32_t y = 0; y < Source.Height; ++y)
        std::memcpy(Dest.Row(y), Source.Row(y), rowBytes);
}

// ---------------------------------------------------------------------------------------------
// The fast version.

// Blends two rows byte by byte with one weight: Out[k] = Upper[k] + floor((Lower[k] - Upper[k]) * f / 2^17).
//
// In 16-bit lanes: with d = Lower - Upper (-255..255) and f = 65536 * fh + fl, mulhi(d, fl) taken as
// signed is floor(d * (fl - 65536 * [fl >= 32768]) / 2^16), so
//   floor(d * f / 2^16) = mulhi(d, fl) + d * (fh + [fl >= 32768]) = mulhi(d, fl) + d * Carry,
// a value of -511..510; and floor(d * f / 2^17) is that shifted right by one with the sign kept.
// Carry is 0, 1 or 2 (a template argument, so the loop only adds).
template <int Carry>
void BlendRows(const uint8_t* Upper, const uint8_t* Lower, uint8_t* Out, size_t Count, int32_t Fraction) {
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(Fraction & 0xFFFF)));
    for (; k + 16 <= Count; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Upper + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Lower + k));
        const __m128i a0 = _mm_unpacklo_epi8(a, zero);
        const __m128i a1 = _mm_unpackhi_epi8(a, zero);
        const __m128i d0 = _mm_sub_epi16(_mm_unpacklo_epi8(b, zero), a0);
        const __m128i d1 = _mm_sub_epi16(_mm_unpackhi_epi8(b, zero), a1);
        __m128i h0 = _mm_mulhi_epi16(d0, low);
        __m128i h1 = _mm_mulhi_epi16(d1, low);
        if constexpr (Carry >= 1) {
            h0 = _mm_add_epi16(h0, d0);
            h1 = _mm_add_epi16(h1, d1);
        }
        if constexpr (Carry >= 2) {
            h0 = _mm_add_epi16(h0, d0);
            h1 = _mm_add_epi16(h1, d1);
        }
        const __m128i r0 = _mm_add_epi16(a0, _mm_srai_epi16(h0, 1));
        const __m128i r1 = _mm_add_epi16(a1, _mm_srai_epi16(h1, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + k), _mm_packus_epi16(r0, r1));
    }
#endif
    for (; k < Count; ++k)
        Out[k] = static_cast<uint8_t>(Interpolate(Upper[k], Lower[k], Fraction));
}

void BlendRows(const uint8_t* Upper, const uint8_t* Lower, uint8_t* Out, size_t Count, int32_t Fraction) {
    const int carry = (Fraction >> 16) + ((Fraction & 0x8000) != 0 ? 1 : 0);
    if (Fraction == 0)
        std::memcpy(Out, Upper, Count);
    else if (carry == 0)
        BlendRows<0>(Upper, Lower, Out, Count, Fraction);
    else if (carry == 1)
        BlendRows<1>(Upper, Lower, Out, Count, Fraction);
    else
        BlendRows<2>(Upper, Lower, Out, Count, Fraction);
}

// The horizontal pass of one row, from a source row of SourceWidth pixels into a row of Width pixels.
// Tables and buffers are built once per call and reused for every row.
class THorizontalPass {
public:
    THorizontalPass(int32_t SourceWidth, int32_t Width) : FSourceWidth(SourceWidth), FWidth(Width) {
        const double sx = static_cast<double>(Width) / SourceWidth;
        FEnlarge = sx > 1.0;
        const size_t count = static_cast<size_t>(Width);
        const size_t bytes = 3 * count;
        if (FEnlarge) {
            FOffset.resize(count);
            FFraction.resize(count);
            FLow.resize(bytes);
            FCarry.resize(bytes);
            // The source row is copied with its last pixel once more behind it (the neighbour of the
            // last pixel is the pixel itself) and room for an 8-byte read at any pixel.
            FSourceRow.resize(3 * (static_cast<size_t>(SourceWidth) + 1) + 8);
            FLeft.resize(bytes + 8);
            FRight.resize(bytes + 8);
        } else {
            FFirst.resize(count);
            FLast.resize(count);
        }
        for (int32_t i = 0; i < Width; ++i) {
            const double t = i / sx;
            const int32_t index = std::min(static_cast<int32_t>(t), SourceWidth - 1);
            if (FEnlarge) {
                const int32_t fraction = static_cast<int32_t>((t - index) * kFractionOne);
                FOffset[i] = 3 * static_cast<size_t>(index);
                FFraction[i] = fraction;
                const auto low = static_cast<int16_t>(static_cast<uint16_t>(fraction & 0xFFFF));
                const auto carry = static_cast<int16_t>((fraction >> 16) + ((fraction & 0x8000) != 0 ? 1 : 0));
                for (size_t c = 0; c < 3; ++c) {
                    FLow[3 * static_cast<size_t>(i) + c] = low;
                    FCarry[3 * static_cast<size_t>(i) + c] = carry;
                }
            } else {
                const double end = std::min(i + 1, Width - 1) / sx + kSpanEpsilon;
                FFirst[i] = index;
                FLast[i] = std::min(static_cast<int32_t>(end), SourceWidth - 1);
            }
        }
    }

    void Run(const uint8_t* Source, uint8_t* Out) {
        if (FEnlarge)
            Enlarge(Source, Out);
        else
            Reduce(Source, Out);
    }

private:
    void Enlarge(const uint8_t* Source, uint8_t* Out) {
        const size_t sourceBytes = 3 * static_cast<size_t>(FSourceWidth);
        uint8_t* row = FSourceRow.data();
        std::memcpy(row, Source, sourceBytes);
        std::memcpy(row + sourceBytes, Source + sourceBytes - 3, 3);
        // Gather each destination pixel's left and right neighbours into two rows: one 8-byte read
        // holds both, two 4-byte writes (each overlapping the next pixel, written after it) place them.
        uint8_t* left = FLeft.data();
        uint8_t* right = FRight.data();
        for (size_t x = 0; x < static_cast<size_t>(FWidth); ++x) {
            uint64_t pair;
            std::memcpy(&pair, row + FOffset[x], 8);
            const auto a = static_cast<uint32_t>(pair);
            const auto b = static_cast<uint32_t>(pair >> 24);
            std::memcpy(left + 3 * x, &a, 4);
            std::memcpy(right + 3 * x, &b, 4);
        }
        const size_t count = 3 * static_cast<size_t>(FWidth);
        size_t k = 0;
#if defined(__SSE2__)
        // As in BlendRows, but with a weight of its own for every byte.
        const __m128i zero = _mm_setzero_si128();
        for (; k + 16 <= count; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + k));
            const __m128i a0 = _mm_unpacklo_epi8(a, zero);
            const __m128i a1 = _mm_unpackhi_epi8(a, zero);
            const __m128i d0 = _mm_sub_epi16(_mm_unpacklo_epi8(b, zero), a0);
            const __m128i d1 = _mm_sub_epi16(_mm_unpackhi_epi8(b, zero), a1);
            const __m128i low0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FLow.data() + k));
            const __m128i low1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FLow.data() + k + 8));
            const __m128i carry0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FCarry.data() + k));
            const __m128i carry1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FCarry.data() + k + 8));
            const __m128i h0 = _mm_add_epi16(_mm_mulhi_epi16(d0, low0), _mm_mullo_epi16(d0, carry0));
            const __m128i h1 = _mm_add_epi16(_mm_mulhi_epi16(d1, low1), _mm_mullo_epi16(d1, carry1));
            const __m128i r0 = _mm_add_epi16(a0, _mm_srai_epi16(h0, 1));
            const __m128i r1 = _mm_add_epi16(a1, _mm_srai_epi16(h1, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + k), _mm_packus_epi16(r0, r1));
        }
#endif
        for (; k < count; ++k)
            Out[k] = static_cast<uint8_t>(Interpolate(left[k], right[k], FFraction[k / 3]));
    }

    void Reduce(const uint8_t* Source, uint8_t* Out) const {
        for (int32_t x = 0; x < FWidth; ++x) {
            const int32_t first = FFirst[x];
            const int32_t last = FLast[x];
            const auto count = static_cast<uint64_t>(last - first + 1);
            for (size_t c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (int32_t s = first; s <= last; ++s)
                    sum += Source[3 * static_cast<size_t>(s) + c];
                Out[3 * static_cast<size_t>(x) + c] = static_cast<uint8_t>(sum / count);
            }
        }
    }

    int32_t FSourceWidth;
    int32_t FWidth;
    bool FEnlarge = false;
    // Enlarging: per destination pixel the byte offset of its left neighbour and its fraction; per
    // destination byte the fraction split for BlendRows' arithmetic (low 16 bits, carry).
    std::vector<size_t> FOffset;
    std::vector<int32_t> FFraction;
    std::vector<int16_t> FLow;
    std::vector<int16_t> FCarry;
    std::vector<uint8_t> FSourceRow;
    std::vector<uint8_t> FLeft;
    std::vector<uint8_t> FRight;
    // Reducing: the span of source pixels averaged into each destination pixel.
    std::vector<int32_t> FFirst;
    std::vector<int32_t> FLast;
};

// Vertical enlargement: each destination row blends two horizontally resampled source rows, which are
// kept in two row buffers (row r in buffer r & 1), so every source row is resampled once.
void EnlargeVertically(const TPixels24& Source, const TPixels24& Dest, THorizontalPass& Horizontal) {
    const int32_t SH = Source.Height;
    const double sy = static_cast<double>(Dest.Height) / SH;
    const size_t rowBytes = 3 * static_cast<size_t>(Dest.Width);
    std::vector<uint8_t> buffers(2 * rowBytes);
    uint8_t* buffer[2] = {buffers.data(), buffers.data() + rowBytes};
    int32_t held[2] = {-1, -1};
    auto rowOf = [&](int32_t r) {
        const int32_t slot = r & 1;
        if (held[slot] != r) {
            Horizontal.Run(Source.Row(r), buffer[slot]);
            held[slot] = r;
        }
        return buffer[slot];
    };
    for (int32_t y = 0; y < Dest.Height; ++y) {
        const double t = y / sy;
        const int32_t ri = std::min(static_cast<int32_t>(t), SH - 1);
        const auto rf = static_cast<int32_t>((t - ri) * kFractionOne);
        const uint8_t* upper = rowOf(ri);
        const uint8_t* lower = ri + 1 < SH ? rowOf(ri + 1) : upper;
        BlendRows(upper, lower, Dest.Row(y), rowBytes, rf);
    }
}

// Vertical reduction (or 1:1 on this axis): each destination row is the mean of a span of rows of the
// whole intermediate image.
void ReduceVertically(const TPixels24& Source, const TPixels24& Dest, THorizontalPass& Horizontal) {
    const int32_t SH = Source.Height;
    const int32_t DH = Dest.Height;
    const double sy = static_cast<double>(DH) / SH;
    const size_t rowBytes = 3 * static_cast<size_t>(Dest.Width);
    std::vector<uint8_t> intermediate(PackedBytes(Dest.Width, SH));
    std::vector<uint64_t> sums(rowBytes);
    for (int32_t r = 0; r < SH; ++r)
        Horizontal.Run(Source.Row(r), intermediate.data() + r * rowBytes);
    for (int32_t y = 0; y < DH; ++y) {
        const int32_t lo = std::min(static_cast<int32_t>(y / sy), SH - 1);
        const int32_t hi = std::min(static_cast<int32_t>(std::min(y + 1, DH - 1) / sy), SH - 1);
        std::fill(sums.begin(), sums.end(), 0);
        for (int32_t r = lo; r <= hi; ++r) {
            const uint8_t* row = intermediate.data() + r * rowBytes;
            for (size_t k = 0; k < rowBytes; ++k)
                sums[k] += row[k];
        }
        const auto count = static_cast<uint64_t>(hi - lo + 1);
        uint8_t* out = Dest.Row(y);
        for (size_t k = 0; k < rowBytes; ++k)
            out[k] = static_cast<uint8_t>(sums[k] / count);
    }
}

}  // namespace

TImage24::TImage24(int32_t Width, int32_t Height, bool BottomUp) : FBottomUp(BottomUp) {
    if (Width < 0 || Height < 0)
        throw std::length_error("negative image size");
    const auto stride = static_cast<ptrdiff_t>((3 * static_cast<size_t>(Width) + 3) & ~static_cast<size_t>(3));
    if (Height > 0 && stride > std::numeric_limits<ptrdiff_t>::max() / Height)
        throw std::length_error("image too large");
    FBits.resize(static_cast<size_t>(stride) * static_cast<size_t>(Height));
    FWidth = Width;
    FHeight = Height;
    FStride = stride;
}

TPixels24 TImage24::ViewOf(uint8_t* Data) const {
    if (FBottomUp && FHeight > 0)
        return {Data + (FHeight - 1) * FStride, FWidth, FHeight, -FStride};
    return {Data, FWidth, FHeight, FStride};
}

void SmoothResize(const TPixels24& Source, const TPixels24& Dest) {
    CheckView(Source);
    CheckView(Dest);
    if (!HasPixels(Source) || !HasPixels(Dest))
        return;
    if (Source.Width == Dest.Width && Source.Height == Dest.Height) {
        CopyRows(Source, Dest);
        return;
    }
    PackedBytes(Dest.Width, Dest.Height > Source.Height ? 2 : Source.Height);  // before any table is built
    THorizontalPass horizontal(Source.Width, Dest.Width);
    if (Dest.Height > Source.Height)
        EnlargeVertically(Source, Dest, horizontal);
    else
        ReduceVertically(Source, Dest, horizontal);
}

// ---------------------------------------------------------------------------------------------
// The reference, step by step.

void SmoothResizeReference(const TPixels24& Source, const TPixels24& Dest) {
    CheckView(Source);
    CheckView(Dest);
    // A source without pixels gives no scale factor; a destination without pixels takes nothing.
    if (!HasPixels(Source) || !HasPixels(Dest))
        return;

    // 1. Sizes and scale factors.
    const int32_t SW = Source.Width;
    const int32_t SH = Source.Height;
    const int32_t DW = Dest.Width;
    const int32_t DH = Dest.Height;
    const double sx = static_cast<double>(DW) / SW;
    const double sy = static_cast<double>(DH) / SH;

    // 2. Both scales exactly 1: a copy.
    if (sx == 1.0 && sy == 1.0) {
        CopyRows(Source, Dest);
        return;
    }

    PackedBytes(DW, SH);  // the size of step 4's image can be formed, before anything is built

    // 3. Column tables. (Each quotient stays below the source width; the bounds only guard the reads.)
    std::vector<int32_t> index(DW);
    std::vector<int32_t> fraction(DW);
    std::vector<int32_t> spanEnd(DW);
    for (int32_t i = 0; i < DW; ++i) {
        const double t = i / sx;
        index[i] = std::min(static_cast<int32_t>(t), SW - 1);
        fraction[i] = static_cast<int32_t>((t - index[i]) * kFractionOne);
        spanEnd[i] = std::min(static_cast<int32_t>(std::min(i + 1, DW - 1) / sx + kSpanEpsilon), SW - 1);
    }

    // 4. The intermediate image: DW wide, SH tall.
    TImage24 intermediate(DW, SH);
    const TPixels24 mid = intermediate.View();

    // 5. Horizontal pass.
    for (int32_t r = 0; r < SH; ++r) {
        const uint8_t* in = Source.Row(r);
        uint8_t* out = mid.Row(r);
        for (int32_t x = 0; x < DW; ++x) {
            for (int c = 0; c < 3; ++c) {
                int32_t value;
                if (sx > 1.0) {
                    const int32_t a = in[3 * static_cast<size_t>(index[x]) + c];
                    const int32_t b = in[3 * static_cast<size_t>(std::min(index[x] + 1, SW - 1)) + c];
                    value = Interpolate(a, b, fraction[x]);
                } else {
                    uint64_t sum = 0;
                    for (int32_t s = index[x]; s <= spanEnd[x]; ++s)
                        sum += in[3 * static_cast<size_t>(s) + c];
                    value = static_cast<int32_t>(sum / static_cast<uint64_t>(spanEnd[x] - index[x] + 1));
                }
                out[3 * static_cast<size_t>(x) + c] = static_cast<uint8_t>(value);
            }
        }
    }

    // 6. Vertical pass.
    if (sy > 1.0) {
        for (int32_t y = 0; y < DH; ++y) {
            const double t = y / sy;
            const int32_t ri = std::min(static_cast<int32_t>(t), SH - 1);
            const auto rf = static_cast<int32_t>((t - ri) * kFractionOne);
            const uint8_t* upper = mid.Row(ri);
            const uint8_t* lower = ri + 1 < SH ? mid.Row(ri + 1) : mid.Row(ri);
            uint8_t* out = Dest.Row(y);
            for (size_t k = 0; k < 3 * static_cast<size_t>(DW); ++k)
                out[k] = static_cast<uint8_t>(Interpolate(upper[k], lower[k], rf));
        }
    } else {
        std::vector<const uint8_t*> rows(SH);
        for (int32_t r = 0; r < SH; ++r)
            rows[r] = mid.Row(r);
        for (int32_t y = 0; y < DH; ++y) {
            const int32_t lo = std::min(static_cast<int32_t>(y / sy), SH - 1);
            const int32_t hi = std::min(static_cast<int32_t>(std::min(y + 1, DH - 1) / sy), SH - 1);
            uint8_t* out = Dest.Row(y);
            for (size_t k = 0; k < 3 * static_cast<size_t>(DW); ++k) {
                uint64_t sum = 0;
                for (int32_t r = lo; r <= hi; ++r)
                    sum += rows[r][k];
                out[k] = static_cast<uint8_t>(sum / static_cast<uint64_t>(hi - lo + 1));
            }
        }
    }
    // 7. The tables and the intermediate image go with this scope.
}

}  // namespace tq
