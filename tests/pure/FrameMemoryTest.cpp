// The zoom box's memory of the picture it shows: a refresh may leave the window alone only when the
// key and every pixel of the marked capture are those remembered.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "magnifier/core/FrameMemory.h"
#include "magnifier/core/SmoothResize.h"  // TImage24: a pixel buffer laid out like a platform bitmap

namespace tq {
namespace {

// A picture laid out like a platform bitmap (bottom-up, rows padded to 4 bytes) whose bytes count
// 1, 2, 3, ... in reading order: pictures of other sizes hold the same bytes in the same order, so
// only their size tells them from one another.
TImage24 Counted(int32_t Width, int32_t Height) {
    TImage24 Image(Width, Height, true);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            for (int c = 0; c < 3; ++c) Image.Pixel(x, y)[c] = static_cast<uint8_t>(1 + 3 * Width * y + 3 * x + c);
    return Image;
}

// A capture of 5 x 3 pixels (rows padded to 16 bytes), every byte different.
struct TCapture {
    TImage24 Image = Counted(5, 3);
};

TFrameKey CursorKey() {
    TFrameKey Key;
    Key.BoxWidth = 240;
    Key.BoxHeight = 160;
    Key.Zoom = 2;
    Key.Mark = TBoxMark::CursorAtPoint;
    Key.Cursor = 0x10011;
    Key.CursorAt = TPoint{117, 75};
    return Key;
}

TEST(FrameMemory, KnowsNothingAtFirst) {
    TFrameMemory Memory;
    TCapture C;
    EXPECT_FALSE(Memory.Known());
    EXPECT_FALSE(Memory.Shows(TFrameKey{}, C.Image.View()));
}

TEST(FrameMemory, ShowsWhatItRemembersUntilItForgets) {
    TFrameMemory Memory;
    TCapture C;
    Memory.Remember(CursorKey(), C.Image.View());
    EXPECT_TRUE(Memory.Known());
    EXPECT_TRUE(Memory.Shows(CursorKey(), C.Image.View()));
    // The remembered pixels are a copy: the same picture in another image is recognised too.
    TCapture Other;
    EXPECT_TRUE(Memory.Shows(CursorKey(), Other.Image.View()));
    Memory.Forget();
    EXPECT_FALSE(Memory.Shows(CursorKey(), C.Image.View()));
}

struct TChangeCase {
    std::string Name;
    std::function<void(TFrameKey&, TImage24&)> Change;
};

class FrameMemoryChange : public testing::TestWithParam<TChangeCase> {};

// Anything that would make the box look different is a different picture.
TEST_P(FrameMemoryChange, IsAnotherPicture) {
    TFrameMemory Memory;
    TCapture Before;
    Memory.Remember(CursorKey(), Before.Image.View());
    TCapture After;
    TFrameKey Key = CursorKey();
    GetParam().Change(Key, After.Image);
    EXPECT_FALSE(Memory.Shows(Key, After.Image.View()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameMemoryChange,
    testing::Values(TChangeCase{"FirstByte", [](TFrameKey&, TImage24& I) { I.Pixel(0, 0)[0] ^= 1; }},
                    TChangeCase{"LastByte", [](TFrameKey&, TImage24& I) { I.Pixel(4, 2)[2] ^= 0x80; }},
                    TChangeCase{"MiddleRed", [](TFrameKey&, TImage24& I) { I.Pixel(2, 1)[2] += 1; }},
                    TChangeCase{"Narrower", [](TFrameKey&, TImage24& I) { I = Counted(4, 3); }},
                    TChangeCase{"Lower", [](TFrameKey&, TImage24& I) { I = Counted(5, 2); }},
                    TChangeCase{"BoxWidth", [](TFrameKey& K, TImage24&) { K.BoxWidth = 241; }},
                    TChangeCase{"BoxHeight", [](TFrameKey& K, TImage24&) { K.BoxHeight = 159; }},
                    TChangeCase{"Zoom", [](TFrameKey& K, TImage24&) { K.Zoom = 3; }},
                    TChangeCase{"Smooth", [](TFrameKey& K, TImage24&) { K.Smooth = true; }},
                    TChangeCase{"NoCursorMark", [](TFrameKey& K, TImage24&) { K.Mark = TBoxMark::None; }},
                    TChangeCase{"AnotherCursor", [](TFrameKey& K, TImage24&) { K.Cursor = 0x10013; }},
                    TChangeCase{"CursorHidden", [](TFrameKey& K, TImage24&) { K.Cursor = 0; }},
                    TChangeCase{"CursorElsewhere", [](TFrameKey& K, TImage24&) { K.CursorAt.Y += 1; }},
                    TChangeCase{"CentreBox",
                                [](TFrameKey& K, TImage24&) {
                                    K.Box = TRect{120, 78, 126, 84};
                                }},
                    TChangeCase{"BoxPen", [](TFrameKey& K, TImage24&) { K.BoxPen = 0xFFFF00; }}),
    [](const testing::TestParamInfo<TChangeCase>& Info) { return Info.param.Name; });

TEST(FrameMemory, IgnoresTheRowPadding) {
    TFrameMemory Memory;
    TCapture C;
    Memory.Remember(CursorKey(), C.Image.View());
    // 5 pixels are 15 bytes of a 16-byte row: the last byte of each row is padding.
    const TPixels24 View = C.Image.View();
    for (int32_t y = 0; y < 3; ++y) View.Row(y)[15] = 0xEE;
    EXPECT_TRUE(Memory.Shows(CursorKey(), View));
}

TEST(FrameMemory, RemembersTheLatestPicture) {
    TFrameMemory Memory;
    TCapture First;
    Memory.Remember(CursorKey(), First.Image.View());
    TCapture Second;
    Second.Image.Pixel(1, 1)[1] = 0;
    TFrameKey Moved = CursorKey();
    Moved.CursorAt.X -= 3;
    Memory.Remember(Moved, Second.Image.View());
    EXPECT_TRUE(Memory.Shows(Moved, Second.Image.View()));
    EXPECT_FALSE(Memory.Shows(CursorKey(), First.Image.View()));
    EXPECT_FALSE(Memory.Shows(Moved, First.Image.View()));
}

}  // namespace
}  // namespace tq
