#include "magnifier/core/SmoothResize.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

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
inline int32_t Interpolate(int32_t a, int32_t b, int32_t f) { return a + (((b - a) * f) >> kFractionBits); }

// Size of an image of Width x Height 24-bit pixels with tightly packed rows, or std::length_error.
size_t PackedBytes(int32_t Width, int32_t Height) {
    const size_t rowBytes = 3 * static_cast<size_t>(Width);
    if (Height > 0 && rowBytes > static_cast<size_t>(std::numeric_limits<ptrdiff_t>::max()) / Height)
        throw std::length_error("image too large");
    return rowBytes * static_cast<size_t>(Height);
}

bool HasPixels(const TPixels24& Image) { return Image.Width > 0 && Image.Height > 0; }

void CheckView(const TPixels24& Image) {
    if (!HasPixels(Image)) return;
    const ptrdiff_t rowBytes = 3 * static_cast<ptrdiff_t>(Image.Width);
    if (Image.Bits == nullptr || (Image.Stride > -rowBytes && Image.Stride < rowBytes))
        throw std::invalid_argument("24-bit view with rows shorter than its width");
}

void CopyRows(const TPixels24& Source, const TPixels24& Dest) {
    const size_t rowBytes = 3 * static_cast<size_t>(Source.Width);
    for (int32_t y = 0; y < Source.Height; ++y) std::memcpy(Dest.Row(y), Source.Row(y), rowBytes);
}

// ---------------------------------------------------------------------------------------------
// The fast version.
//
// Every destination byte is Interpolate(a, b, f) or a mean, exactly as in the reference; only the order
// of the work and the way each value is formed differ:
// - BlendRows forms Interpolate over whole rows with one weight: a weight of 1/2, 1/4 ... 7/8 by
//   rounded-down halvings of bytes, any other weight with 16-bit multiplies;
// - a whole zoom Z (tables that repeat every Z columns) interpolates each source row once per phase
//   (Z - 1 blends of the row with itself shifted by one pixel) and interleaves the phases;
// - other enlarging scales gather each destination pixel's two neighbours and blend with a weight per byte.

// Weights of the form m / 2^n (m odd) with n up to this are formed by n halvings.
constexpr int kMaxHalvings = 3;
// Whole zooms up to this are interpolated by phases; larger ones gather.
constexpr int32_t kMaxPhases = 16;

// Out[k] = Interpolate(A[k], B[k], M << (17 - N)), with M odd: the weight is M / 2^N, and
// a + (b - a) * M / 2^N is N halvings, one per bit of M from the lowest: x := (x + (bit ? b : a)) / 2,
// starting from x = a. Rounding each halving down gives the rounded-down total (a floor of a floor over
// 2 is the floor over 2), and a halving rounded down is the rounded-up byte average less the low bit
// of the sum.
template <int M, int N>
void HalveRows(const uint8_t* A, const uint8_t* B, uint8_t* Out, size_t Count) {
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi8(1);
    auto sixteen = [&](size_t At) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + At));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + At));
        __m128i x = a;
        for (int bit = 0; bit < N; ++bit) {
            const __m128i v = ((M >> bit) & 1) != 0 ? b : a;
            x = _mm_sub_epi8(_mm_avg_epu8(x, v), _mm_and_si128(_mm_xor_si128(x, v), one));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + At), x);
    };
    for (; k + 16 <= Count; k += 16) sixteen(k);
    if (k < Count && Count >= 16) {
        sixteen(Count - 16);  // the last 16 bytes again, overlapping: the same values
        return;
    }
#endif
    for (; k < Count; ++k) Out[k] = static_cast<uint8_t>(Interpolate(A[k], B[k], M << (kFractionBits - N)));
}

// Out[k] = Interpolate(A[k], B[k], Fraction), in 16-bit lanes. With d = b - a (-255..255) and
// Fraction = 65536 * fh + fl, mulhi(d, fl) taken as signed is floor(d * (fl - 65536 * [fl >= 32768]) / 2^16),
// so floor(d * Fraction / 2^16) = mulhi(d, fl) + d * (fh + [fl >= 32768]) = mulhi(d, fl) + d * Carry,
// a value of -511..510; floor(d * Fraction / 2^17) is that shifted right by one with the sign kept.
// Carry is 0, 1 or 2 (a template argument, so the loop only adds).
template <int Carry>
void MultiplyRows(const uint8_t* A, const uint8_t* B, uint8_t* Out, size_t Count, int32_t Fraction) {
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(Fraction & 0xFFFF)));
    auto sixteen = [&](size_t At) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + At));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + At));
        const __m128i a0 = _mm_unpacklo_epi8(a, zero);
        const __m128i a1 = _mm_unpackhi_epi8(a, zero);
        const __m128i d0 = _mm_sub_epi16(_mm_unpacklo_epi8(b, zero), a0);
        const __m128i d1 = _mm_sub_epi16(_mm_unpackhi_epi8(b, zero), a1);
        __m128i h0 = _mm_mulhi_epi16(d0, low);
        __m128i h1 = _mm_mulhi_epi16(d1, low);
        for (int c = 0; c < Carry; ++c) {
            h0 = _mm_add_epi16(h0, d0);
            h1 = _mm_add_epi16(h1, d1);
        }
        const __m128i r0 = _mm_add_epi16(a0, _mm_srai_epi16(h0, 1));
        const __m128i r1 = _mm_add_epi16(a1, _mm_srai_epi16(h1, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + At), _mm_packus_epi16(r0, r1));
    };
    for (; k + 16 <= Count; k += 16) sixteen(k);
    if (k < Count && Count >= 16) {
        sixteen(Count - 16);  // the last 16 bytes again, overlapping: the same values
        return;
    }
#endif
    for (; k < Count; ++k) Out[k] = static_cast<uint8_t>(Interpolate(A[k], B[k], Fraction));
}

// Out[k] = Interpolate(A[k], B[k], Fraction) for k below Count. Out overlaps neither A nor B (the
// last 16 bytes may be formed twice), except that it may be A itself when Fraction is 0.
void BlendRows(const uint8_t* A, const uint8_t* B, uint8_t* Out, size_t Count, int32_t Fraction) {
    if (Fraction == 0) {
        if (Out != A) std::memcpy(Out, A, Count);
        return;
    }
    const int halvings = kFractionBits - std::countr_zero(static_cast<uint32_t>(Fraction));
    if (halvings <= kMaxHalvings) {
        switch (Fraction >> (kFractionBits - halvings) | halvings << 8) {
            case 1 | 1 << 8:
                return HalveRows<1, 1>(A, B, Out, Count);
            case 1 | 2 << 8:
                return HalveRows<1, 2>(A, B, Out, Count);
            case 3 | 2 << 8:
                return HalveRows<3, 2>(A, B, Out, Count);
            case 1 | 3 << 8:
                return HalveRows<1, 3>(A, B, Out, Count);
            case 3 | 3 << 8:
                return HalveRows<3, 3>(A, B, Out, Count);
            case 5 | 3 << 8:
                return HalveRows<5, 3>(A, B, Out, Count);
            case 7 | 3 << 8:
                return HalveRows<7, 3>(A, B, Out, Count);
            default:
                break;
        }
    }
    const int carry = (Fraction >> 16) + ((Fraction & 0x8000) != 0 ? 1 : 0);
    if (carry == 0)
        MultiplyRows<0>(A, B, Out, Count, Fraction);
    else if (carry == 1)
        MultiplyRows<1>(A, B, Out, Count, Fraction);
    else
        MultiplyRows<2>(A, B, Out, Count, Fraction);
}

// Interleaves the Zoom phase rows of Pixels pixels each: pixel i of phase j becomes pixel Zoom * i + j
// of Out. Each 4-byte write reaches one byte into the next pixel, which is written after it; the last
// pixel is written alone, so nothing past 3 * Zoom * Pixels bytes is touched.
template <size_t Zoom>
void Interleave(const uint8_t* const* Phases, size_t Pixels, uint8_t* Out) {
    const uint8_t* phase[Zoom];
    for (size_t j = 0; j < Zoom; ++j) phase[j] = Phases[j];
    const size_t last = Pixels - 1;
    for (size_t i = 0; i < last; ++i, Out += 3 * Zoom)
        for (size_t j = 0; j < Zoom; ++j) std::memcpy(Out + 3 * j, phase[j] + 3 * i, 4);
    for (size_t j = 0; j + 1 < Zoom; ++j) std::memcpy(Out + 3 * j, phase[j] + 3 * last, 4);
    std::memcpy(Out + 3 * (Zoom - 1), phase[Zoom - 1] + 3 * last, 3);
}

using TInterleave = void (*)(const uint8_t* const*, size_t, uint8_t*);
template <size_t... Zoom>
constexpr std::array<TInterleave, sizeof...(Zoom)> InterleaveTable(std::index_sequence<Zoom...>) {
    return {(Zoom < 2 ? nullptr : &Interleave<(Zoom < 2 ? 2 : Zoom)>)...};
}
constexpr auto kInterleave = InterleaveTable(std::make_index_sequence<kMaxPhases + 1>());

// The horizontal pass of one row, from a source row of SourceWidth pixels into a row of Width pixels.
// The tables and buffers are built once per call and serve every row.
class THorizontalPass {
public:
    THorizontalPass(int32_t SourceWidth, int32_t Width) : FSourceWidth(SourceWidth), FWidth(Width) {
        const double sx = static_cast<double>(Width) / SourceWidth;
        const auto count = static_cast<size_t>(Width);
        if (sx > 1.0) {
            // The source row is copied with its last pixel once more behind it (the neighbour of the
            // last pixel is the pixel itself) and room for a wider read at any pixel.
            FSourceRow.resize(3 * (static_cast<size_t>(SourceWidth) + 1) + 8);
            const int32_t zoom = Width / SourceWidth;
            if (Width % SourceWidth == 0 && zoom <= kMaxPhases) {
                // A whole zoom Z: the tables repeat every Z columns, column Z * i + j taking index i and
                // the fraction of column j, so only the first Z columns are formed (as the reference
                // forms them). The quotient (Z * i + j) / Z is i + j / Z to within half an ulp, at most
                // 2^-23 as it stays below 2^31, and its distance to i is exact; 131072 * j / Z is either
                // a whole number (then j / Z and i + j / Z are exact doubles) or at least 1 / Z >= 1/16
                // away from one, much further than the 2^-6 that the rounding can move it.
                FKind = TKind::Phases;
                FPhaseFraction.resize(zoom);
                for (int32_t j = 0; j < zoom; ++j) FPhaseFraction[j] = static_cast<int32_t>((j / sx) * kFractionOne);
                FPhaseStride = 3 * static_cast<size_t>(SourceWidth) + 8;
                FPhases.resize((static_cast<size_t>(zoom) - 1) * FPhaseStride);
                return;
            }
        }
        // The column tables, computed as the reference computes them.
        std::vector<int32_t> index(count);
        std::vector<int32_t> fraction(sx > 1.0 ? count : 0);
        if (sx <= 1.0) FLast.resize(count);
        for (int32_t i = 0; i < Width; ++i) {
            const double t = i / sx;
            index[i] = std::min(static_cast<int32_t>(t), SourceWidth - 1);
            if (sx > 1.0) {
                fraction[i] = static_cast<int32_t>((t - index[i]) * kFractionOne);
            } else {
                const double end = std::min(i + 1, Width - 1) / sx + kSpanEpsilon;
                FLast[i] = std::min(static_cast<int32_t>(end), SourceWidth - 1);
            }
        }
        if (sx <= 1.0) {
            FKind = TKind::Average;
            FFirst = std::move(index);
            return;
        }
        FKind = TKind::Gather;
        FOffset.resize(count);
        FLow.resize(3 * count);
        FCarry.resize(3 * count);
        FFraction = std::move(fraction);
        for (size_t i = 0; i < count; ++i) {
            FOffset[i] = 3 * static_cast<size_t>(index[i]);
            const int32_t f = FFraction[i];
            const auto low = static_cast<int16_t>(static_cast<uint16_t>(f & 0xFFFF));
            const auto carry = static_cast<int16_t>((f >> 16) + ((f & 0x8000) != 0 ? 1 : 0));
            for (size_t c = 0; c < 3; ++c) {
                FLow[3 * i + c] = low;
                FCarry[3 * i + c] = carry;
            }
        }
        FLeft.resize(3 * count + 8);
        FRight.resize(3 * count + 8);
    }

    // Writes the 3 * Width bytes of Out, and nothing past them.
    void Run(const uint8_t* Source, uint8_t* Out) {
        switch (FKind) {
            case TKind::Phases:
                return Phases(Source, Out);
            case TKind::Gather:
                return Gather(Source, Out);
            case TKind::Average:
                return Average(Source, Out);
        }
    }

private:
    enum class TKind { Phases, Gather, Average };

    const uint8_t* PaddedSource(const uint8_t* Source) {
        const size_t sourceBytes = 3 * static_cast<size_t>(FSourceWidth);
        uint8_t* row = FSourceRow.data();
        std::memcpy(row, Source, sourceBytes);
        std::memcpy(row + sourceBytes, Source + sourceBytes - 3, 3);
        return row;
    }

    void Phases(const uint8_t* Source, uint8_t* Out) {
        const uint8_t* row = PaddedSource(Source);
        const size_t zoom = FPhaseFraction.size();
        const size_t sourceBytes = 3 * static_cast<size_t>(FSourceWidth);
        // Phase j holds, for every source pixel, its interpolation toward the next pixel with the
        // fraction of column j; phase 0 (fraction 0) is the source row itself.
        const uint8_t* phases[kMaxPhases];
        phases[0] = row;
        for (size_t j = 1; j < zoom; ++j) {
            uint8_t* out = FPhases.data() + (j - 1) * FPhaseStride;
            BlendRows(row, row + 3, out, sourceBytes, FPhaseFraction[j]);
            phases[j] = out;
        }
        kInterleave[zoom](phases, static_cast<size_t>(FSourceWidth), Out);
    }

    void Gather(const uint8_t* Source, uint8_t* Out) {
        const uint8_t* row = PaddedSource(Source);
        // Each destination pixel's left and right neighbours into two rows: one 8-byte read holds both,
        // two 4-byte writes (each reaching into the next pixel, written after it) place them.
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
        // As MultiplyRows, with a weight for every byte.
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
        for (; k < count; ++k) Out[k] = static_cast<uint8_t>(Interpolate(left[k], right[k], FFraction[k / 3]));
    }

    void Average(const uint8_t* Source, uint8_t* Out) const {
        for (int32_t x = 0; x < FWidth; ++x) {
            const int32_t first = FFirst[x];
            const int32_t last = FLast[x];
            const int32_t span = last - first + 1;  // the source pixels averaged, at least one
            const auto count = static_cast<uint64_t>(span);
            for (size_t c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (int32_t s = first; s <= last; ++s) sum += Source[3 * static_cast<size_t>(s) + c];
                Out[3 * static_cast<size_t>(x) + c] = static_cast<uint8_t>(sum / count);
            }
        }
    }

    int32_t FSourceWidth;
    int32_t FWidth;
    TKind FKind = TKind::Average;
    std::vector<uint8_t> FSourceRow;
    // Phases: the fraction of each phase and Z - 1 phase rows.
    std::vector<int32_t> FPhaseFraction;
    std::vector<uint8_t> FPhases;
    size_t FPhaseStride = 0;
    // Gather: per destination pixel the byte offset of its left neighbour and its fraction; per
    // destination byte the fraction split as MultiplyRows splits it (low 16 bits, carry).
    std::vector<size_t> FOffset;
    std::vector<int32_t> FFraction;
    std::vector<int16_t> FLow;
    std::vector<int16_t> FCarry;
    std::vector<uint8_t> FLeft;
    std::vector<uint8_t> FRight;
    // Average: the span of source pixels averaged into each destination pixel.
    std::vector<int32_t> FFirst;
    std::vector<int32_t> FLast;
};

// Vertical enlargement: each destination row blends two horizontally resampled source rows, so every
// source row is resampled once. A source row that some destination row takes with fraction 0 is
// resampled straight into that row (its home) and read back from there; the others go to two row
// buffers (row r in buffer r & 1).
void EnlargeVertically(const TPixels24& Source, const TPixels24& Dest, THorizontalPass& Horizontal) {
    const int32_t SH = Source.Height;
    const int32_t DH = Dest.Height;
    const double sy = static_cast<double>(DH) / SH;
    const size_t rowBytes = 3 * static_cast<size_t>(Dest.Width);
    std::vector<int32_t> upperRow(DH);
    std::vector<int32_t> rowFraction(DH);
    std::vector<int32_t> home(SH, -1);
    std::vector<uint8_t> resampled(SH, 0);
    std::vector<uint8_t> buffers(2 * rowBytes);
    for (int32_t y = 0; y < DH; ++y) {
        const double t = y / sy;
        const int32_t ri = std::min(static_cast<int32_t>(t), SH - 1);
        upperRow[y] = ri;
        rowFraction[y] = static_cast<int32_t>((t - ri) * kFractionOne);
        if (rowFraction[y] == 0 && home[ri] < 0) home[ri] = y;
    }
    uint8_t* buffer[2] = {buffers.data(), buffers.data() + rowBytes};
    int32_t held[2] = {-1, -1};
    auto rowOf = [&](int32_t r) -> const uint8_t* {
        if (home[r] >= 0) {
            uint8_t* row = Dest.Row(home[r]);
            if (resampled[r] == 0) {
                Horizontal.Run(Source.Row(r), row);
                resampled[r] = 1;
            }
            return row;
        }
        const int32_t slot = r & 1;
        if (held[slot] != r) {
            Horizontal.Run(Source.Row(r), buffer[slot]);
            held[slot] = r;
        }
        return buffer[slot];
    };
    for (int32_t y = 0; y < DH; ++y) {
        const int32_t ri = upperRow[y];
        const uint8_t* upper = rowOf(ri);
        if (home[ri] == y) continue;  // written as it was resampled
        const uint8_t* lower = ri + 1 < SH ? rowOf(ri + 1) : upper;
        BlendRows(upper, lower, Dest.Row(y), rowBytes, rowFraction[y]);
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
    for (int32_t r = 0; r < SH; ++r) Horizontal.Run(Source.Row(r), intermediate.data() + r * rowBytes);
    for (int32_t y = 0; y < DH; ++y) {
        const int32_t lo = std::min(static_cast<int32_t>(y / sy), SH - 1);
        const int32_t hi = std::min(static_cast<int32_t>(std::min(y + 1, DH - 1) / sy), SH - 1);
        std::fill(sums.begin(), sums.end(), 0);
        for (int32_t r = lo; r <= hi; ++r) {
            const uint8_t* row = intermediate.data() + r * rowBytes;
            for (size_t k = 0; k < rowBytes; ++k) sums[k] += row[k];
        }
        const int32_t span = hi - lo + 1;  // the rows averaged, at least one
        const auto count = static_cast<uint64_t>(span);
        uint8_t* out = Dest.Row(y);
        for (size_t k = 0; k < rowBytes; ++k) out[k] = static_cast<uint8_t>(sums[k] / count);
    }
}

}  // namespace

TImage24::TImage24(int32_t Width, int32_t Height, bool BottomUp) : FBottomUp(BottomUp) {
    if (Width < 0 || Height < 0) throw std::length_error("negative image size");
    const auto stride = static_cast<ptrdiff_t>((3 * static_cast<size_t>(Width) + 3) & ~static_cast<size_t>(3));
    if (Height > 0 && stride > std::numeric_limits<ptrdiff_t>::max() / Height)
        throw std::length_error("image too large");
    FBits.resize(static_cast<size_t>(stride) * static_cast<size_t>(Height));
    FWidth = Width;
    FHeight = Height;
    FStride = stride;
}

TPixels24 TImage24::ViewOf(uint8_t* Data) const {
    if (FBottomUp && FHeight > 0) return {Data + (FHeight - 1) * FStride, FWidth, FHeight, -FStride};
    return {Data, FWidth, FHeight, FStride};
}

void SmoothResize(const TPixels24& Source, const TPixels24& Dest) {
    CheckView(Source);
    CheckView(Dest);
    if (!HasPixels(Source) || !HasPixels(Dest)) return;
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
    if (!HasPixels(Source) || !HasPixels(Dest)) return;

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
                    for (int32_t s = index[x]; s <= spanEnd[x]; ++s) sum += in[3 * static_cast<size_t>(s) + c];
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
        for (int32_t r = 0; r < SH; ++r) rows[r] = mid.Row(r);
        for (int32_t y = 0; y < DH; ++y) {
            const int32_t lo = std::min(static_cast<int32_t>(y / sy), SH - 1);
            const int32_t hi = std::min(static_cast<int32_t>(std::min(y + 1, DH - 1) / sy), SH - 1);
            uint8_t* out = Dest.Row(y);
            for (size_t k = 0; k < 3 * static_cast<size_t>(DW); ++k) {
                uint64_t sum = 0;
                for (int32_t r = lo; r <= hi; ++r) sum += rows[r][k];
                out[k] = static_cast<uint8_t>(sum / static_cast<uint64_t>(hi - lo + 1));
            }
        }
    }
    // 7. The tables and the intermediate image go with this scope.
}

}  // namespace tq
