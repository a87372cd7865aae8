// The form layer's drawing: handle owners, font, pen, brush, canvas and the 24-bit bitmap, on real GDI.

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "forms/Graphics.h"
#include "magnifier/core/SmoothResize.h"
#include "tests/support/Cases.h"
#include "tests/support/Screen.h"

namespace forms {
namespace {

// The pixel at (X, Y) of a 24-bit bitmap as 0x00BBGGRR, read through ScanLine.
TColor PixelAt(TBitmap& Bitmap, int X, int Y) {
    // ScanLine(Y) gives the start of row Y counted from the top, and each pixel there is three
    // bytes in the order blue, green, red. p[0] goes to bits 16 to 23 and p[2] to bits 0 to 7, so
    // the bytes 00 00 FF read back as 0x0000FF.
    const uint8_t* p = Bitmap.ScanLine(Y) + X * 3;
    return TColor{p[0]} << 16 | TColor{p[1]} << 8 | TColor{p[2]};
}

void FillWhite(TBitmap& Bitmap) {
    // The brush is set to solid before its colour because a clear brush makes FillRect paint
    // nothing. A clear style left behind by an earlier step would otherwise leave the bitmap
    // unchanged.
    Bitmap.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Bitmap.Canvas().Brush().SetColor(0xFFFFFF);
    Bitmap.Canvas().FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
}

// A picture in which every pixel differs from its neighbours, written straight into the rows.
void FillPattern(TBitmap& Bitmap) {
    for (int y = 0; y < Bitmap.Height(); ++y) {
        uint8_t* row = Bitmap.ScanLine(y);
        // The value wraps modulo 256. Along a row it rises by 7 a byte, so 21 a pixel in each
        // channel, and by 31 a row. For example, row 1, byte 2 holds 31 + 14 + 1 = 46.
        for (int i = 0; i < Bitmap.Width() * 3; ++i) row[i] = static_cast<uint8_t>(y * 31 + i * 7 + 1);
    }
}

std::vector<uint8_t> Snapshot(TBitmap& Bitmap) {
    // Only Width * 3 bytes of each row are copied, top row first. The padding at the row ends is
    // left out, so two snapshots compare the visible pixels alone.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < Bitmap.Height(); ++y) {
        const uint8_t* row = Bitmap.ScanLine(y);
        bytes.insert(bytes.end(), row, row + Bitmap.Width() * 3);
    }
    return bytes;
}

// ----------------------------------------------------------------------------------------------------
// Bitmap size and rows

struct SizeCase {
    const char* Name;
    int Width, Height;
    ptrdiff_t RowBytes;  // 3 bytes a pixel, padded to 4
    // False when either side is zero. In that case SetSize makes no section, Handle is null,
    // ScanLine throws and Pixels has null Bits.
    bool HasSection;
};

class BitmapSize : public testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSize, TakesTheSizeWithRowsPaddedToFourBytes) {
    const SizeCase& c = GetParam();
    TBitmap bitmap;
    bitmap.SetSize(c.Width, c.Height);
    EXPECT_EQ(bitmap.Width(), c.Width);
    EXPECT_EQ(bitmap.Height(), c.Height);
    EXPECT_EQ(bitmap.Handle() != nullptr, c.HasSection);
    if (!c.HasSection) {
        EXPECT_THROW(bitmap.ScanLine(0), EFormsError);
        EXPECT_EQ(bitmap.Pixels().Bits, nullptr);
        return;
    }
    EXPECT_EQ(bitmap.RowBytes(), c.RowBytes);
    DIBSECTION dib{};
    // GetObjectW fills and returns the full DIBSECTION size only for a DIB section. This assert
    // therefore proves the handle is a section with reachable bits, and not a device-dependent
    // bitmap.
    ASSERT_EQ(GetObjectW(bitmap.Handle(), sizeof dib, &dib), int{sizeof dib});
    EXPECT_EQ(dib.dsBm.bmWidth, c.Width);
    EXPECT_EQ(dib.dsBm.bmHeight, c.Height);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(dib.dsBm.bmWidthBytes, c.RowBytes);
    // A clip rectangle covering the whole bitmap shows that the canvas DC has the new section
    // selected at the requested size.
    EXPECT_EQ(bitmap.Canvas().ClipRect(), (TRect{0, 0, c.Width, c.Height}));
}

// Row sizes are Width * 3 rounded up to a multiple of four. A width of 1 gives 3, rounded to 4; 4
// gives exactly 12; 5 gives 15, rounded to 16; 81 gives 243, rounded to 244. A zero side gives no
// section, so RowBytes is not checked for those cases.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapSize,
                         testing::Values(SizeCase{"OnePixel", 1, 1, 4, true},
                                         SizeCase{"FourWideNeedsNoPadding", 4, 3, 12, true},
                                         SizeCase{"FiveWidePadsOneByte", 5, 2, 16, true},
                                         SizeCase{"Capture81x54", 81, 54, 244, true},
                                         SizeCase{"ZeroWidth", 0, 7, 0, false}, SizeCase{"ZeroHeight", 7, 0, 0, false},
                                         SizeCase{"Empty", 0, 0, 0, false}),
                         tq::test::CaseName());

TEST(Bitmap, ScanLineCountsRowsFromTheTopOverBottomUpStorage) {
    TBitmap bitmap;
    bitmap.SetSize(5, 4);
    FillWhite(bitmap);
    // SetPixel takes a COLORREF, which is 0x00BBGGRR, so RGB(255, 0, 0) is 0x0000FF. It is written
    // through GDI and read back through ScanLine, so both views must agree on which row is the
    // top.
    SetPixel(bitmap.Canvas().Handle(), 0, 0, RGB(255, 0, 0));  // top-left: red
    SetPixel(bitmap.Canvas().Handle(), 4, 3, RGB(0, 0, 255));  // bottom-right: blue

    EXPECT_EQ(PixelAt(bitmap, 0, 0), TColor{0x0000FF});
    EXPECT_EQ(PixelAt(bitmap, 4, 3), TColor{0xFF0000});
    const uint8_t* top = bitmap.ScanLine(0);
    EXPECT_EQ(top[0], 0);    // blue byte first
    EXPECT_EQ(top[2], 255);  // red byte last
    // Bottom-up storage: each row lies one stride below the one above it in memory.
    for (int y = 1; y < 4; ++y) EXPECT_EQ(bitmap.ScanLine(y - 1) - bitmap.ScanLine(y), bitmap.RowBytes());

    const TPixels24View view = bitmap.Pixels();
    EXPECT_EQ(view.Width, 5);
    EXPECT_EQ(view.Height, 4);
    // Bits is the top row, and the negative stride steps down the picture toward lower addresses.
    // For 5 pixels wide, RowBytes is 16, so Stride is -16 and row 3 starts at Bits - 48.
    EXPECT_EQ(view.Stride, -bitmap.RowBytes());
    for (int y = 0; y < 4; ++y) EXPECT_EQ(view.Bits + y * view.Stride, bitmap.ScanLine(y));
}

TEST(Bitmap, ItsPixelsFeedTheResamplerTopRowFirst) {
    TBitmap source;
    source.SetSize(3, 2);
    FillPattern(source);
    TBitmap dest;
    dest.SetSize(6, 4);
    // Both views come from Pixels, and the result is compared through PixelAt, which numbers rows
    // from the top. The check at (2x, 2y) therefore ties the view's row order to ScanLine's row
    // order in both bitmaps.
    tq::SmoothResize(source.Pixels(), dest.Pixels());
    // A whole factor of 2: every even column of every even row is a source pixel as it was.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(dest, 2 * x, 2 * y), PixelAt(source, x, y)) << x << "," << y;
}

TEST(Bitmap, ScanLineOutsideTheRowsThrows) {
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    // Besides -1 and 3, just outside the three rows, the extreme values INT_MIN and INT_MAX must
    // also be refused. Row 2, the last one, is accepted.
    for (int y : {-1, 3, INT_MIN, INT_MAX}) EXPECT_THROW(bitmap.ScanLine(y), EFormsError) << y;
    EXPECT_NO_THROW(bitmap.ScanLine(2));
}

TEST(Bitmap, SameSizeKeepsTheSectionAndItsPixels) {
    TBitmap bitmap;
    bitmap.SetSize(10, 6);
    const HBITMAP first = bitmap.Handle();
    FillPattern(bitmap);
    const auto before = Snapshot(bitmap);

    // Setting the size, the width or the height to the value it already has must not remake the
    // section. The handle and every pixel therefore stay as they were.
    bitmap.SetSize(10, 6);
    bitmap.SetWidth(10);
    bitmap.SetHeight(6);
    EXPECT_EQ(bitmap.Handle(), first);
    EXPECT_EQ(Snapshot(bitmap), before);

    bitmap.SetHeight(7);
    EXPECT_EQ(bitmap.Width(), 10);
    EXPECT_EQ(bitmap.Height(), 7);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which is how the
    // deletion is observed.
    EXPECT_EQ(GetObjectType(first), 0u) << "the old section is deleted";
    // A new section starts black, and the memory DC draws on it.
    EXPECT_EQ(PixelAt(bitmap, 9, 6), TColor{0});
    FillWhite(bitmap);
    EXPECT_EQ(PixelAt(bitmap, 9, 6), TColor{0xFFFFFF});
}

TEST(Bitmap, BackToEmptyFreesTheSection) {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    const HBITMAP section = bitmap.Handle();
    // A zero width is enough to drop the section, even with a non-zero height.
    bitmap.SetSize(0, 8);
    EXPECT_EQ(bitmap.Handle(), nullptr);
    EXPECT_EQ(GetObjectType(section), 0u);
    EXPECT_THROW(bitmap.ScanLine(0), EFormsError);
}

struct BadSize {
    const char* Name;
    int Width, Height;
};

class BitmapBadSize : public testing::TestWithParam<BadSize> {};

TEST_P(BitmapBadSize, ThrowsAndKeepsTheBitmap) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    const HBITMAP section = bitmap.Handle();
    // A refused size must change nothing: width, height, handle and rows all stay as they were
    // before the call.
    EXPECT_THROW(bitmap.SetSize(GetParam().Width, GetParam().Height), EFormsError);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Handle(), section);
    EXPECT_NO_THROW(bitmap.ScanLine(3));
}

// The first two cases are negative sides. The next two multiply to well beyond int range. The last
// has a single row of INT_MAX pixels. In the 256 MiB case, a row is 65536 * 3 = 196608 bytes. 1365
// rows take 268,369,920 bytes, just under 256 MiB (268,435,456), so row 1366 is the one that
// crosses it.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapBadSize,
                         testing::Values(BadSize{"NegativeWidth", -5, 10}, BadSize{"NegativeHeight", 10, -1},
                                         BadSize{"HundredThousandSquared", 100000, 100000},
                                         BadSize{"IntMax", INT_MAX, INT_MAX},
                                         BadSize{"OneRowTooMany", 65536, 1366},  // 196608 * 1366 > 256 MiB
                                         BadSize{"OneHugeRow", INT_MAX, 1}),
                         tq::test::CaseName());

// ----------------------------------------------------------------------------------------------------
// Canvas drawing

TEST(Canvas, XorPenTwiceRestoresThePicture) {
    TBitmap bitmap;
    bitmap.SetSize(21, 13);
    FillPattern(bitmap);
    const auto before = Snapshot(bitmap);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetMode(TPenMode::pmXor);
    // As a COLORREF, 0xFF7FFF has red FF, green 7F and blue FF. Under XOR this flips the blue and
    // red bytes fully and green by 0x7F.
    canvas.Pen().SetColor(0xFF7FFF);
    canvas.Pen().SetWidth(1);

    const auto cross = [&] {
        canvas.MoveTo(0, 6);
        // The horizontal line on row 6 and the vertical one in column 10 both cover (10, 6). Being
        // XORed twice, that pixel keeps its original bytes after a single cross.
        canvas.LineTo(21, 6);
        canvas.MoveTo(10, 0);
        canvas.LineTo(10, 13);
    };
    cross();
    // Once: each line pixel is the picture XOR the pen; the crossing pixel is inverted twice.
    const uint8_t* row = bitmap.ScanLine(6);
    // Pixel 3 starts at byte 9 of the row. rowStart indexes the snapshot, which has no padding: 6
    // * 21 * 3 = 378, although the bitmap's own rows are 64 bytes.
    const size_t at = 3 * 3;  // pixel (3, 6)
    const size_t rowStart = 6 * 21 * 3;
    EXPECT_EQ(row[at + 0], before[rowStart + at + 0] ^ 0xFF);  // blue
    EXPECT_EQ(row[at + 1], before[rowStart + at + 1] ^ 0x7F);  // green
    EXPECT_EQ(row[at + 2], before[rowStart + at + 2] ^ 0xFF);  // red
    // Byte 30 is pixel 10, three bytes a pixel.
    EXPECT_EQ(std::memcmp(row + 30, &before[rowStart + 30], 3), 0) << "crossing pixel (10, 6)";

    // The second cross XORs every line pixel again, which restores it. The crossing pixel, XORed
    // four times in all, is also unchanged.
    cross();
    EXPECT_EQ(Snapshot(bitmap), before);
}

TEST(Canvas, LineToLeavesTheEndPointUndrawn) {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    FillWhite(bitmap);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Pen().SetColor(0);
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 2);
    // The first segment does not draw (5, 2), but the second one starts there and does. Row 2 is
    // therefore black from x = 1 through x = 5, and only (5, 6) stays undrawn.
    canvas.LineTo(5, 6);  // continues from the current position
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PixelAt(bitmap, x, 2), (x >= 1 && x <= 5) ? TColor{0} : TColor{0xFFFFFF}) << x;
    EXPECT_EQ(PixelAt(bitmap, 5, 5), TColor{0});
    EXPECT_EQ(PixelAt(bitmap, 5, 6), TColor{0xFFFFFF}) << "the last end point";
}

TEST(Canvas, FillRectFillsExactlyTheRectangleWithTheBrush) {
    TBitmap bitmap;
    bitmap.SetSize(6, 5);
    FillWhite(bitmap);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(0x123456);
    // Right and bottom are exclusive, so TRect{1, 2, 4, 4} paints columns 1 to 3 of rows 2 and 3,
    // which is six pixels.
    canvas.FillRect(TRect{1, 2, 4, 4});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(PixelAt(bitmap, x, y), inside ? TColor{0x123456} : TColor{0xFFFFFF}) << x << "," << y;
        }

    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.FillRect(TRect{0, 0, 6, 5});
    EXPECT_EQ(PixelAt(bitmap, 0, 0), TColor{0xFFFFFF}) << "a clear brush fills nothing";
    // Clearing the whole clip rectangle, as the capture is cleared before each copy.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(0);
    // On a bitmap canvas the clip rectangle is the whole 6 x 5 picture, so all 30 pixels become
    // black.
    canvas.FillRect(canvas.ClipRect());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(bitmap, x, y), TColor{0});
}

TEST(Canvas, HollowXorRectangleOutlinesTheSquareOnly) {
    TBitmap bitmap;
    bitmap.SetSize(12, 12);
    FillWhite(bitmap);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetMode(TPenMode::pmXor);
    canvas.Pen().SetColor(0xFFFFFF);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // White XOR white is black. Each outline pixel, the corners included, must be inverted exactly
    // once. A corner stroked twice would turn white again and fail the check.
    canvas.Rectangle(2, 3, 8, 9);  // a 6 x 6 square
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inSquare = x >= 2 && x < 8 && y >= 3 && y < 9;
            const bool edge = inSquare && (x == 2 || x == 7 || y == 3 || y == 8);
            EXPECT_EQ(PixelAt(bitmap, x, y), edge ? TColor{0} : TColor{0xFFFFFF}) << x << "," << y;
        }
}

TEST(Canvas, PenChangesTakeEffectAtTheNextStroke) {
    TBitmap bitmap;
    bitmap.SetSize(4, 2);
    FillWhite(bitmap);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(0x0000FF);
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);
    // A new pen colour only has to apply to the next stroke. The first line, already drawn, keeps
    // its colour.
    canvas.Pen().SetColor(0x00FF00);
    canvas.MoveTo(0, 1);
    canvas.LineTo(4, 1);
    EXPECT_EQ(PixelAt(bitmap, 2, 0), TColor{0x0000FF});
    EXPECT_EQ(PixelAt(bitmap, 2, 1), TColor{0x00FF00});
    // A negative pen width is refused with an exception rather than passed on to GDI.
    EXPECT_THROW(canvas.Pen().SetWidth(-1), EFormsError);
}

TEST(Canvas, WithoutADeviceContextEveryCallThrows) {
    // A canvas built on its own has no device context, so every call needing one throws instead of
    // drawing.
    TCanvas canvas;
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_THROW(canvas.Handle(), EFormsError);
    EXPECT_THROW(canvas.MoveTo(0, 0), EFormsError);
    EXPECT_THROW(canvas.LineTo(1, 1), EFormsError);
    EXPECT_THROW(canvas.FillRect(TRect{0, 0, 1, 1}), EFormsError);
    EXPECT_THROW(canvas.ClipRect(), EFormsError);
}

TEST(Canvas, LocksAreCounted) {
    TCanvas canvas;
    canvas.Lock();
    {
        // The guard adds one lock for its scope and removes it when the scope ends. An Unlock at
        // zero throws and leaves the count at zero.
        TCanvasLock lock(canvas);
        EXPECT_EQ(canvas.LockCount(), 2);
    }
    EXPECT_EQ(canvas.LockCount(), 1);
    canvas.Unlock();
    EXPECT_EQ(canvas.LockCount(), 0);
    EXPECT_THROW(canvas.Unlock(), EFormsError);
    EXPECT_EQ(canvas.LockCount(), 0);
}

TEST(Canvas, DrawingLeavesNoObjectOfItsOwnSelected) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    // The DC's current objects are read before any drawing, so the canvas may select its pen,
    // brush and font only for the length of each call. The section and the copy mix mode must stay
    // as the bitmap set them.
    HDC dc = bitmap.Canvas().Handle();
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    bitmap.Canvas().Brush().SetColor(0x808080);
    bitmap.Canvas().Rectangle(0, 0, 4, 4);
    bitmap.Canvas().TextOut(0, 0, L"x");
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap.Handle());
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
}

// ----------------------------------------------------------------------------------------------------
// Font

TEST(Font, MakesItsHandleOnceAndAgainOnlyAfterAChangeOfShape) {
    TFont font;
    int changes = 0;
    // OnChange counts every change that differs from the current value, including the colour,
    // which GDI does not see.
    font.OnChange = [&] { ++changes; };
    const HFONT first = font.Handle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(font.Handle(), first);

    font.SetHeight(font.Height());
    font.SetColor(font.Color());
    font.SetBold(font.Bold());
    font.SetName(font.Name());
    EXPECT_EQ(changes, 0) << "setting the same value is no change";

    font.SetColor(128);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(font.Handle(), first) << "the colour is not part of the GDI font";

    font.SetBold(true);
    EXPECT_EQ(changes, 2);
    const HFONT bold = font.Handle();
    EXPECT_NE(bold, first);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(bold, sizeof lf, &lf), int{sizeof lf});
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // The asserts on -11 and Tahoma check the defaults the font is built with; only the weight was
    // changed from them.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");

    // The font before is kept for a change back (a help row's weight at every mode change): going
    // back and forth makes no font anew.
    EXPECT_NE(GetObjectType(first), 0u) << "the font before was deleted";
    font.SetBold(false);
    EXPECT_EQ(font.Handle(), first);
    font.SetBold(true);
    EXPECT_EQ(font.Handle(), bold);
    // A third shape: the font before the last is deleted, the last one kept.
    font.SetHeight(-15);
    const HFONT third = font.Handle();
    EXPECT_NE(third, bold);
    EXPECT_EQ(GetObjectType(first), 0u) << "the font before the last is kept";
    EXPECT_NE(GetObjectType(bold), 0u);
    font.SetHeight(-11);
    EXPECT_EQ(font.Handle(), bold);

    // lfFaceName holds LF_FACESIZE wide characters including the terminating null, so a name of
    // LF_FACESIZE characters cannot fit and is refused.
    EXPECT_THROW(font.SetName(std::wstring(LF_FACESIZE, L'x')), EFormsError);
}

TEST(Font, CopyTakesThePropertiesButNotTheHandleNorTheHandler) {
    TFont source;
    source.SetHeight(-15);
    source.SetBold(true);
    source.SetColor(0xFFFFFF);
    int sourceChanges = 0;
    source.OnChange = [&] { ++sourceChanges; };
    const HFONT sourceHandle = source.Handle();

    TFont copy(source);
    EXPECT_EQ(copy.Height(), -15);
    EXPECT_TRUE(copy.Bold());
    EXPECT_EQ(copy.Color(), TColor{0xFFFFFF});
    EXPECT_NE(copy.Handle(), sourceHandle);
    EXPECT_FALSE(copy.OnChange);

    TFont target;
    int targetChanges = 0;
    target.OnChange = [&] { ++targetChanges; };
    // Assignment copies the properties but keeps the target's own OnChange. It fires once only
    // when something differed, so a second identical assignment fires nothing.
    target = source;
    EXPECT_EQ(targetChanges, 1);
    EXPECT_TRUE(target.OnChange) << "assignment keeps the target's handler";
    target = source;
    EXPECT_EQ(targetChanges, 1) << "nothing differs the second time";

    // Recolouring the source leaves the copy as it was.
    source.SetColor(128);
    EXPECT_EQ(target.Color(), TColor{0xFFFFFF});
    EXPECT_EQ(sourceChanges, 1);
}

TEST(Font, RussianTextHasGlyphsAndDraws) {
    const std::wstring text = L"Пауза / продолжить";
    TBitmap bitmap;
    bitmap.SetSize(200, 20);
    FillWhite(bitmap);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetBold(true);

    {
        // GetGlyphIndicesW reads the font selected in the DC. The guard selects the canvas font
        // for this block and puts the previous one back before TextExtent and TextOut.
        TSelectObject font(canvas.Handle(), canvas.Font().Handle());
        std::vector<WORD> glyphs(text.size());
        ASSERT_EQ(GetGlyphIndicesW(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS),
                  text.size());
        // With GGI_MARK_NONEXISTING_GLYPHS, a character the font cannot draw gets index 0xFFFF.
        for (size_t i = 0; i < text.size(); ++i) EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for character " << i;
    }

    const SIZE extent = canvas.TextExtent(text);
    EXPECT_GT(extent.cx, 50);
    EXPECT_GT(extent.cy, 8);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.TextOut(0, 0, text);
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) dark += PixelAt(bitmap, x, y) == 0 ? 1 : 0;
    EXPECT_GT(dark, 30) << "black text on white";
}

// ----------------------------------------------------------------------------------------------------
// Handle owners

TEST(Owners, GdiObjectDeletesOnceAndMovesItsHandle) {
    TGdiObject<HPEN> a(CreatePen(PS_SOLID, 1, 0));
    const HPEN pen = a.Get();
    ASSERT_NE(pen, nullptr);
    // After the move the source holds null, so only b deletes the pen. Assigning an empty owner
    // deletes it, which GetObjectType then reports as 0.
    TGdiObject<HPEN> b(std::move(a));
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), pen);
    EXPECT_EQ(GetObjectType(pen), DWORD{OBJ_PEN});
    b = TGdiObject<HPEN>();
    EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(Owners, SelectObjectPutsThePreviousObjectBack) {
    TDeleteDC dc(CreateCompatibleDC(nullptr));
    ASSERT_NE(dc.Get(), nullptr);
    const HGDIOBJ stock = GetCurrentObject(dc.Get(), OBJ_PEN);
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 3, 0));
    {
        TSelectObject selected(dc.Get(), pen.Get());
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), pen.Get());
        // The moved-from guard must restore nothing. Only the guard that ends last puts the stock
        // pen back, and a null object is refused outright.
        TSelectObject moved(std::move(selected));
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), pen.Get()) << "the move selects nothing back";
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), stock);
    EXPECT_THROW(TSelectObject(dc.Get(), nullptr), EFormsError);
}

TEST(Owners, ReleaseDCRemembersItsWindow) {
    // The window is null because GetDC(nullptr) returned the screen DC, and ReleaseDC needs the
    // same window. Reset releases the DC and leaves the owner empty.
    TReleaseDC screen(nullptr, GetDC(nullptr));
    ASSERT_NE(screen.Get(), nullptr);
    TReleaseDC moved(std::move(screen));
    EXPECT_EQ(screen.Get(), nullptr);
    EXPECT_NE(moved.Get(), nullptr);
    moved.Reset();
    EXPECT_EQ(moved.Get(), nullptr);
}

TEST(Owners, FreeLibraryGivesBackItsOwnReferenceOnce) {
    // A system library this process has not loaded yet, so that its coming and going can be seen.
    const wchar_t* name = nullptr;
    // The candidates are tried in order, and the first one not yet in the process is taken. Its
    // unloading can then be seen through GetModuleHandleW.
    for (const wchar_t* candidate : {L"msimg32.dll", L"pdh.dll", L"mpr.dll", L"winmm.dll", L"dbghelp.dll"}) {
        if (GetModuleHandleW(candidate) == nullptr) {
            name = candidate;
            break;
        }
    }
    if (name == nullptr) GTEST_SKIP() << "every candidate library is loaded already";
    TFreeLibrary first(LoadLibraryW(name));
    ASSERT_NE(first.Get(), nullptr);
    {
        // A second LoadLibraryW returns the same module with one more reference. The second owner
        // gives back only that one, so the module stays loaded.
        TFreeLibrary second(LoadLibraryW(name));
        EXPECT_EQ(second.Get(), first.Get());
    }
    EXPECT_EQ(GetModuleHandleW(name), first.Get()) << "the first reference still holds it";
    TFreeLibrary moved(std::move(first));
    EXPECT_EQ(first.Get(), nullptr);
    moved.Reset();
    EXPECT_EQ(moved.Get(), nullptr);
    EXPECT_EQ(GetModuleHandleW(name), nullptr) << "freed once, by the owner that held it";
}

// ----------------------------------------------------------------------------------------------------
// Leaks. Each test makes and frees objects more often than a process may hold GDI handles (65536 in
// Wine's table, 10000 by default on Windows): one handle lost a round and a creation fails, which
// throws. Memory must stay flat too. Wine answers GetGuiResources with 0 and PrivateUsage with 0, so
// the commit charge is read from PagefileUsage (the same value on Windows).

constexpr int kRoundsBeyondTheHandleLimit = 70000;

using tq::test::CommitCharge;

template <class F>
void ExpectNoGrowth(F Round) {
    // The 200 warm-up rounds come first, so that caches filled once are not counted as growth.
    for (int i = 0; i < 200; ++i) Round(i);  // warm the heaps and the font cache up
    const DWORD gdiBefore = tq::test::GdiObjects();
    ASSERT_TRUE(tq::test::ExpectGdiCounted(gdiBefore)) << "GetGuiResources counts no GDI object on Windows";
    const SIZE_T before = CommitCharge();
    ASSERT_GT(before, 0u) << "the commit charge cannot be read";
    for (int i = 0; i < kRoundsBeyondTheHandleLimit; ++i) Round(i);
    const SIZE_T after = CommitCharge();
    EXPECT_LE(tq::test::GdiObjects(), gdiBefore);
    // After 70000 rounds, the GDI object count must not be above the count taken before them, and
    // the commit charge must have grown by less than 1 MiB (1 << 20 bytes).
    EXPECT_LT(after, before + (SIZE_T{1} << 20)) << "grew by " << (after - before) << " bytes";
}

TEST(Leaks, BitmapsComeAndGo) {
    ExpectNoGrowth([](int i) {
        TBitmap bitmap;
        // Each round makes a fresh bitmap of 8 to 14 pixels wide. It then widens it by one, which
        // replaces the section, and finally destroys everything at the end of the lambda.
        bitmap.SetSize(8 + i % 7, 6);
        bitmap.SetWidth(9 + i % 7);
        bitmap.Canvas().Pen().SetColor(static_cast<TColor>(i));
        bitmap.Canvas().MoveTo(0, 0);
        bitmap.Canvas().LineTo(10, 10);
        bitmap.Canvas().Brush().SetColor(static_cast<TColor>(i));
        bitmap.Canvas().FillRect(TRect{0, 0, 5, 5});
    });
}

TEST(Leaks, FontsPensAndBrushesAreRemade) {
    TBitmap bitmap;
    bitmap.SetSize(32, 16);
    TCanvas& canvas = bitmap.Canvas();
    ExpectNoGrowth([&](int i) {
        // One canvas is reused across rounds. Heights -8 to -16 and bold alternating give many
        // font shapes, and pen widths 1 to 3 and changing colours force new pens and brushes, so
        // every replaced object must be deleted.
        canvas.Font().SetHeight(-(8 + i % 9));
        canvas.Font().SetBold(i % 2 == 0);
        canvas.TextExtent(L"Ab");
        canvas.Pen().SetColor(static_cast<TColor>(i));
        canvas.Pen().SetWidth(1 + i % 3);
        canvas.Rectangle(0, 0, 8, 8);
        canvas.Brush().SetColor(static_cast<TColor>(i * 3));
        canvas.FillRect(TRect{0, 0, 4, 4});
    });
}

}  // namespace
}  // namespace forms
