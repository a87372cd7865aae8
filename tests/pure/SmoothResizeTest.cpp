/*
 * Tests SmoothResize and SmoothResizeReference, which resize a 24-bit blue-green-red view into
 * another. The tests cover worked pixel values on colour and gray images, empty and malformed
 * views, sizes whose byte counts cannot be formed, and the TImage24 owner. They also check that
 * the fast version matches the reference byte for byte on random images. TTestImage builds each
 * view over storage of exact length, with a chosen row padding and orientation, pre-filled with
 * kUntouched, so a write outside the pixels shows up as a changed byte. The SmoothResizeBoth tests
 * run once per entry of kImplementations.
 */
#include "magnifier/core/SmoothResize.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Cases.h"

namespace tq {
namespace {

using TPixel = std::array<uint8_t, 3>;  // blue, green, red
using TResize = void (*)(const TPixels24&, const TPixels24&);

// A byte that still holds this after a resize was never written; the row-padding and no-write
// checks rely on it.
constexpr uint8_t kUntouched = 0xA5;  // what the tests fill destinations and row padding with

// An image with a chosen row layout, its storage exactly as long as the rows need (no slack after the
// last row's pixels, so the sanitizers see any read or write past it).
struct TTestImage {
    std::vector<uint8_t> Storage;
    TPixels24 View;

    // Rows are Stride bytes apart, but the last row stops at its pixels. For example, width 2,
    // padding 1 and height 3 give stride 7 and 7 * 2 + 6 = 20 bytes. A height of 0 or less gives
    // empty storage.
    TTestImage(int32_t Width, int32_t Height, ptrdiff_t Padding = 0, bool BottomUp = false) {
        const ptrdiff_t stride = 3 * static_cast<ptrdiff_t>(Width) + Padding;
        Storage.assign(Height > 0 ? stride * (Height - 1) + 3 * Width : 0, kUntouched);
        // Bottom-up, row 0 starts at the last row's place in storage and the stride is negated, so
        // later rows lie at lower addresses.
        uint8_t* top = Storage.data() + (BottomUp && Height > 0 ? stride * (Height - 1) : 0);
        View = {top, Width, Height, BottomUp ? -stride : stride};
    }

    // Goes through View.Row, so X and Y count from the top row whatever the orientation.
    uint8_t* At(int32_t X, int32_t Y) const { return View.Row(Y) + 3 * X; }
    TPixel Pixel(int32_t X, int32_t Y) const {
        const uint8_t* p = At(X, Y);
        return {p[0], p[1], p[2]};
    }
    void SetPixel(int32_t X, int32_t Y, TPixel Value) const { std::memcpy(At(X, Y), Value.data(), 3); }
};

// A one-channel image: every pixel's blue, green and red all hold the value.
TTestImage Gray(int32_t Width, int32_t Height, const std::vector<int>& Values) {
    TTestImage image(Width, Height);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            // Values.at throws if the list is shorter than Width * Height.
            const auto v = static_cast<uint8_t>(Values.at(y * Width + x));
            image.SetPixel(x, y, {v, v, v});
        }
    return image;
}

// Writes only the 3 * Width pixel bytes of each row, so the padding keeps kUntouched. Each call
// advances the shared engine, so with a fixed seed the contents depend on the order of calls.
void FillRandom(const TTestImage& Image, std::mt19937& Random) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (int32_t y = 0; y < Image.View.Height; ++y)
        for (int32_t k = 0; k < 3 * Image.View.Width; ++k) Image.View.Row(y)[k] = static_cast<uint8_t>(byte(Random));
}

struct TImplementation {
    const char* Name;
    TResize Resize;
};
// Each name becomes the suffix of the SmoothResizeBoth test names through CaseName.
const TImplementation kImplementations[] = {{"Fast", SmoothResize}, {"Reference", SmoothResizeReference}};

class SmoothResizeBoth : public testing::TestWithParam<TImplementation> {};

// The empty prefix leaves the test names as the fixture name and the implementation name.
INSTANTIATE_TEST_SUITE_P(, SmoothResizeBoth, testing::ValuesIn(kImplementations), tq::test::CaseName());

// The expected values follow two passes that each round down. Across, the middle of row 0 is (0 +
// 255) / 2 = 127 in blue, and of row 1 is (60 + 255) / 2 = 157. Down, the centre blue is then (127
// + 157) / 2 = 142. Columns and rows at or past the last source pixel repeat it. The bottom-up
// destination checks that only the view's row order matters.
TEST_P(SmoothResizeBoth, WorkedExampleTwoByTwoEnlargedByTwo) {
    TTestImage source(2, 2);
    source.SetPixel(0, 0, {0, 0, 0});
    source.SetPixel(1, 0, {255, 100, 30});
    source.SetPixel(0, 1, {60, 200, 90});
    source.SetPixel(1, 1, {255, 255, 255});
    const TTestImage dest(4, 4, /*Padding=*/0, /*BottomUp=*/true);

    GetParam().Resize(source.View, dest.View);

    const TPixel expected[4][4] = {
        {{0, 0, 0}, {127, 50, 15}, {255, 100, 30}, {255, 100, 30}},
        {{30, 100, 45}, {142, 138, 93}, {255, 177, 142}, {255, 177, 142}},
        {{60, 200, 90}, {157, 227, 172}, {255, 255, 255}, {255, 255, 255}},
        {{60, 200, 90}, {157, 227, 172}, {255, 255, 255}, {255, 255, 255}},
    };
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dest.Pixel(x, y), expected[y][x]) << "pixel " << x << "," << y;
}

// A gray case lists the source and the expected destination values row by row. In
// ReduceSixToThree, the spans end at 2, 4 and 6, giving pixels 0 to 2 (mean 10), 2 to 4 (mean 30)
// and pixel 4 alone (40). In OneToOneAcross, the unchanged width still averages each pixel with
// its right neighbour, because the height changes.
struct TGrayCase {
    const char* Name;
    int32_t SourceWidth, SourceHeight;
    std::vector<int> Source;  // row by row
    int32_t DestWidth, DestHeight;
    std::vector<int> Expected;  // row by row
};

// clang-format off
const TGrayCase kGrayCases[] = {
    {"RampUpByThreeRoundsDown", 2, 1, {0, 255}, 6, 3,
     {0, 84, 169, 255, 255, 255, 0, 84, 169, 255, 255, 255, 0, 84, 169, 255, 255, 255}},
    {"RampDownByThreeRoundsDown", 2, 1, {255, 0}, 6, 1, {255, 170, 85, 0, 0, 0}},
    {"TenFifteenByTwo", 2, 1, {10, 15}, 4, 2, {10, 12, 15, 15, 10, 12, 15, 15}},
    {"FifteenTenByTwo", 2, 1, {15, 10}, 4, 1, {15, 12, 10, 10}},
    {"OneToOneAcrossAveragesNeighbours", 3, 1, {0, 100, 200}, 3, 2, {50, 150, 200, 50, 150, 200}},
    {"OneToOneDownAveragesNeighbours", 1, 3, {0, 100, 200}, 2, 3, {50, 50, 150, 150, 200, 200}},
    {"ReduceFourToTwo", 4, 1, {0, 10, 20, 30}, 2, 1, {10, 20}},
    {"ReduceSixToThree", 6, 1, {0, 10, 20, 30, 40, 50}, 3, 1, {10, 30, 40}},
    {"ReduceSixToThreeDown", 1, 6, {0, 10, 20, 30, 40, 50}, 1, 3, {10, 30, 40}},
    // Ten to seven: the spans end at 10/7, 20/7, ... 60/7, between two source pixels, and hold two or
    // three pixels: 0-1, 1-2, 2-4, 4-5, 5-7, 7-8 and the last 8 alone.
    {"ReduceTenToSeven", 10, 1, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225}, 7, 1,
     {12, 37, 75, 112, 150, 187, 200}},
    {"ReduceTenToSevenDown", 1, 10, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225}, 1, 7,
     {12, 37, 75, 112, 150, 187, 200}},
    // Twenty-eight to eighteen: the span end of column 8 is 9 / (18 / 28), which the doubles make
    // 13.999999999999998. Across, the small term added to the span ends lifts it to 14 (pixels 12 to 14,
    // mean 117); down, without that term, it stays 13 (pixels 12 and 13, mean 112). Every other span
    // ends at the same pixel either way.
    {"ReduceTwentyEightToEighteen", 28, 1,
     {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99, 108, 117, 126, 135, 144, 153, 162, 171, 180, 189, 198, 207, 216,
      225, 234, 243}, 18, 1,
     {4, 18, 31, 45, 58, 72, 85, 99, 117, 126, 144, 157, 171, 184, 198, 211, 225, 234}},
    {"ReduceTwentyEightToEighteenDown", 1, 28,
     {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99, 108, 117, 126, 135, 144, 153, 162, 171, 180, 189, 198, 207, 216,
      225, 234, 243}, 1, 18,
     {4, 18, 31, 45, 58, 72, 85, 99, 112, 126, 144, 157, 171, 184, 198, 211, 225, 234}},
    {"OnePixelWideRepeatsItsColumn", 1, 2, {0, 255}, 3, 6,
     {0, 0, 0, 84, 84, 84, 169, 169, 169, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    {"OnePixelTallRepeatsItsRow", 3, 1, {7, 9, 200}, 6, 2, {7, 8, 9, 104, 200, 200, 7, 8, 9, 104, 200, 200}},
    {"SinglePixelFillsTheDestination", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}},
    {"SameSizeCopies", 3, 2, {1, 2, 3, 4, 5, 6}, 3, 2, {1, 2, 3, 4, 5, 6}},
    {"ReducingAcrossEnlargingDown", 4, 1, {0, 10, 20, 30}, 2, 2, {10, 20, 10, 20}},
};
// clang-format on

TEST_P(SmoothResizeBoth, OneChannelCases) {
    for (const TGrayCase& c : kGrayCases) {
        SCOPED_TRACE(c.Name);
        const TTestImage source = Gray(c.SourceWidth, c.SourceHeight, c.Source);
        // A padding of one byte per row lets each row's padding byte be checked after the resize.
        const TTestImage dest(c.DestWidth, c.DestHeight, /*Padding=*/1);
        GetParam().Resize(source.View, dest.View);
        for (int32_t y = 0; y < c.DestHeight; ++y)
            for (int32_t x = 0; x < c.DestWidth; ++x) {
                const auto v = static_cast<uint8_t>(c.Expected[y * c.DestWidth + x]);
                EXPECT_EQ(dest.Pixel(x, y), (TPixel{v, v, v})) << "pixel " << x << "," << y;
            }
        // The last row has no padding, since TTestImage's storage ends at its pixels, so only the
        // rows above it are checked.
        for (int32_t y = 0; y + 1 < c.DestHeight; ++y)
            EXPECT_EQ(dest.View.Row(y)[3 * c.DestWidth], kUntouched) << "row padding " << y;
    }
}

// Each channel rounds on its own. At a third of the way, blue 0 to 255 gives 84, green 255 to 0
// gives 170 and red 10 to 15 gives 11. At two thirds they give 169, 85 and 13.
TEST_P(SmoothResizeBoth, ChannelsAreIndependent) {
    TTestImage source(2, 1);
    source.SetPixel(0, 0, {0, 255, 10});
    source.SetPixel(1, 0, {255, 0, 15});
    const TTestImage dest(6, 1);
    GetParam().Resize(source.View, dest.View);
    EXPECT_EQ(dest.Pixel(1, 0), (TPixel{84, 170, 11}));
    EXPECT_EQ(dest.Pixel(2, 0), (TPixel{169, 85, 13}));
}

// The source is bottom-up with 3 bytes of padding and the destination top-down with 5, so the copy
// must go row by row through each view's stride.
TEST_P(SmoothResizeBoth, SameSizeIsAnExactCopyAcrossLayouts) {
    std::mt19937 random(5);
    const TTestImage source(13, 7, /*Padding=*/3, /*BottomUp=*/true);
    FillRandom(source, random);
    const TTestImage dest(13, 7, /*Padding=*/5);
    GetParam().Resize(source.View, dest.View);
    for (int32_t y = 0; y < 7; ++y) {
        EXPECT_EQ(std::memcmp(dest.View.Row(y), source.View.Row(y), 3 * 13), 0) << "row " << y;
        if (y < 6) {
            // Index 3 * 13 + 4 is the last of the five padding bytes of a row.
            EXPECT_EQ(dest.View.Row(y)[3 * 13 + 4], kUntouched) << "row padding " << y;
        }
    }
}

struct TEmptyCase {
    const char* Name;
    int32_t SourceWidth, SourceHeight, DestWidth, DestHeight;
};

TEST_P(SmoothResizeBoth, ImagesWithoutPixelsWriteNothing) {
    const TEmptyCase cases[] = {
        {"SourceWithoutWidth", 0, 4, 3, 3}, {"SourceWithoutHeight", 4, 0, 3, 3},  {"DestWithoutWidth", 3, 3, 0, 6},
        {"DestWithoutHeight", 3, 3, 6, 0},  {"NegativeSourceWidth", -5, 3, 3, 3}, {"NegativeDestHeight", 3, 3, 3, -2},
    };
    for (const TEmptyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The storage is built for sizes clamped to zero, then the views get the real widths and
        // heights, zero or negative. The resize must neither throw nor change any destination
        // byte.
        const TTestImage source(std::max(c.SourceWidth, 0), std::max(c.SourceHeight, 0));
        TPixels24 sourceView = source.View;
        sourceView.Width = c.SourceWidth;
        sourceView.Height = c.SourceHeight;
        const TTestImage dest(std::max(c.DestWidth, 0), std::max(c.DestHeight, 0));
        TPixels24 destView = dest.View;
        destView.Width = c.DestWidth;
        destView.Height = c.DestHeight;
        const std::vector<uint8_t> before = dest.Storage;
        EXPECT_NO_THROW(GetParam().Resize(sourceView, destView));
        EXPECT_EQ(dest.Storage, before);
    }
}

TEST_P(SmoothResizeBoth, MalformedViewsThrowBeforeWriting) {
    const TTestImage source = Gray(2, 2, {1, 2, 3, 4});
    const TTestImage dest(4, 4);
    const std::vector<uint8_t> before = dest.Storage;

    TPixels24 shortRows = source.View;
    // Two pixels need 6 bytes per row. A stride of 5 and a null Bits each must raise
    // invalid_argument before the destination is touched.
    shortRows.Stride = 5;  // shorter than two pixels
    EXPECT_THROW(GetParam().Resize(shortRows, dest.View), std::invalid_argument);
    TPixels24 noBits = dest.View;
    noBits.Bits = nullptr;
    EXPECT_THROW(GetParam().Resize(source.View, noBits), std::invalid_argument);
    EXPECT_EQ(dest.Storage, before);
}

TEST_P(SmoothResizeBoth, SizesBeyondAnyByteCountThrowBeforeWriting) {
    // Nothing is read or written: the byte count of the intermediate image cannot be formed.
    uint8_t pixel[3] = {1, 2, 3};
    uint8_t destPixel[3] = {kUntouched, kUntouched, kUntouched};
    // Each view covers a single real 3-byte array, so any access past its first pixel would leave
    // the array. The destination byte staying kUntouched shows that nothing was written before the
    // throw.
    const TPixels24 tallSource{pixel, 1, INT_MAX, 3};
    const TPixels24 wideDest{destPixel, INT_MAX, 1, 3 * static_cast<ptrdiff_t>(INT_MAX)};
    EXPECT_THROW(GetParam().Resize(tallSource, wideDest), std::length_error);
    EXPECT_EQ(destPixel[0], kUntouched);
}

TEST(TImage24, HoldsPaddedRowsTopDownOrBottomUp) {
    TImage24 topDown(5, 3);
    EXPECT_EQ(topDown.View().Stride, 16);  // 15 bytes of pixels padded to 4
    // Two rows of 16 bytes lie between row 0 and row 2.
    EXPECT_EQ(topDown.View().Row(2) - topDown.View().Row(0), 32);
    TImage24 bottomUp(5, 3, /*BottomUp=*/true);
    EXPECT_EQ(bottomUp.View().Stride, -16);
    EXPECT_EQ(bottomUp.View().Row(0) - bottomUp.View().Row(2), 32);
    bottomUp.Pixel(4, 2)[2] = 9;  // the last byte of the top row's pixels, first in storage
    EXPECT_EQ(bottomUp.View().Row(2)[14], 9);
}

// A negative width and INT_MAX by INT_MAX must both throw length_error instead of building an
// image.
TEST(TImage24, RefusesSizesItCannotHold) {
    EXPECT_THROW(TImage24(-1, 3), std::length_error);
    EXPECT_THROW(TImage24(INT_MAX, INT_MAX), std::length_error);
}

// ---------------------------------------------------------------------------------------------
// The fast version against the reference, byte for byte, row padding included.

struct TShape {
    int32_t SourceWidth, SourceHeight, DestWidth, DestHeight;
};

// The source gets a random padding of 0 to 5 and a random orientation. Both destinations share one
// drawn padding and orientation, so their whole storage, padding bytes included, must be equal.
// ASSERT_EQ leaves only this function on a mismatch, and the calling loop goes on.
void ExpectSameAsReference(const TShape& Shape, std::mt19937& Random) {
    SCOPED_TRACE(testing::Message() << Shape.SourceWidth << "x" << Shape.SourceHeight << " -> " << Shape.DestWidth
                                    << "x" << Shape.DestHeight);
    std::uniform_int_distribution<int> padding(0, 5);
    std::bernoulli_distribution bottomUp(0.5);
    const TTestImage source(Shape.SourceWidth, Shape.SourceHeight, padding(Random), bottomUp(Random));
    FillRandom(source, Random);
    const ptrdiff_t destPadding = padding(Random);
    const bool destBottomUp = bottomUp(Random);
    const TTestImage fast(Shape.DestWidth, Shape.DestHeight, destPadding, destBottomUp);
    const TTestImage reference(Shape.DestWidth, Shape.DestHeight, destPadding, destBottomUp);
    SmoothResize(source.View, fast.View);
    SmoothResizeReference(source.View, reference.View);
    ASSERT_EQ(fast.Storage, reference.Storage);
}

// This covers 16 zooms times 33 widths, which is 528 shapes, each 5 rows high before the zoom.
TEST(SmoothResizeFast, EqualsReferenceForEveryWholeZoomAndEveryRowTail) {
    // 3 * width runs through every remainder modulo 16 and 32 as the width does.
    std::mt19937 random(1);
    for (int32_t zoom = 1; zoom <= 16; ++zoom)
        for (int32_t width = 1; width <= 33; ++width) ExpectSameAsReference({width, 5, width * zoom, 5 * zoom}, random);
}

// These are whole zooms of 2, 3, 4 and 8 on odd sizes. For example, 1281 becomes 3843 (three
// times) and 5124 (four times), and 61 becomes 488 (eight times).
TEST(SmoothResizeFast, EqualsReferenceForTheMagnifierSizes) {
    std::mt19937 random(2);
    const TShape shapes[] = {
        {121, 81, 242, 162},   {241, 201, 482, 402},  {959, 57, 1918, 114},
        {1281, 57, 3843, 171}, {1281, 57, 5124, 228}, {61, 41, 488, 328},
    };
    for (const TShape& shape : shapes) ExpectSameAsReference(shape, random);
}

// The list mixes reductions, growth on one axis only, single pixels spread or gathered, and
// near-equal sizes such as 640 and 641. Then 300 shapes of 1 to 70 per side follow from the fixed
// seed, so a failure repeats.
TEST(SmoothResizeFast, EqualsReferenceForOtherScales) {
    std::mt19937 random(3);
    const TShape shapes[] = {
        {10, 10, 25, 17}, {7, 3, 100, 9},   {40, 30, 13, 7},  {40, 30, 39, 29}, {5, 5, 5, 12},
        {5, 5, 12, 5},    {17, 9, 16, 40},  {9, 17, 40, 16},  {3, 100, 7, 3},   {100, 3, 3, 7},
        {1, 1, 31, 1},    {1, 1, 1, 31},    {33, 1, 1, 1},    {1, 33, 1, 1},    {2, 2, 1, 1},
        {64, 48, 96, 72}, {96, 72, 64, 48}, {13, 11, 47, 53}, {640, 3, 641, 3}, {641, 3, 640, 4},
    };
    for (const TShape& shape : shapes) ExpectSameAsReference(shape, random);
    std::uniform_int_distribution<int32_t> size(1, 70);
    for (int i = 0; i < 300; ++i)
        ExpectSameAsReference({size(random), size(random), size(random), size(random)}, random);
}

}  // namespace
}  // namespace tq
