// The magnifier's controls on real windows: panel bevels, captions and layout, the self-sizing label,
// and the paint box's OnPaint.

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <memory>
#include <string>

#include "forms/Controls.h"
#include "tests/support/Cases.h"
#include "tests/support/Screen.h"

namespace forms {
namespace {

constexpr TColor kInfoBlue = 10184499;  // 0x9B6733
constexpr TColor kBarGrey = 13158600;   // 0xC8C8C8

TColor PixelAt(TBitmap& Bitmap, int X, int Y) {
    const uint8_t* p = Bitmap.ScanLine(Y) + X * 3;
    return TColor{p[0]} << 16 | TColor{p[1]} << 8 | TColor{p[2]};
}

TColor SysColor(int Index) { return static_cast<TColor>(GetSysColor(Index)); }

// The control's client area as its own paint draws it (WM_PRINTCLIENT), into a bitmap of its size.
std::unique_ptr<TBitmap> Print(TWinControl& Control) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Control.Width(), Control.Height());
    SendMessageW(Control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap->Canvas().Handle()), PRF_CLIENT);
    return bitmap;
}

// What the window shows now, read back from its DC.
std::unique_ptr<TBitmap> Grab(TWinControl& Control) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Control.Width(), Control.Height());
    TReleaseDC dc(Control.Handle(), GetDC(Control.Handle()));
    EXPECT_TRUE(BitBlt(bitmap->Canvas().Handle(), 0, 0, Control.Width(), Control.Height(), dc.Get(), 0, 0, SRCCOPY));
    return bitmap;
}

int CountPixels(TBitmap& Bitmap, TColor Color) {
    int n = 0;
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x) n += PixelAt(Bitmap, x, y) == Color ? 1 : 0;
    return n;
}

bool HasPendingPaint(TWinControl& Control) { return GetUpdateRect(Control.Handle(), nullptr, FALSE) != FALSE; }

// A shown, borderless host form; every test builds its controls on it.
class Controls : public testing::Test {
protected:
    void SetUp() override {
        FForm.SetBounds(40, 40, 244, 284);
        FForm.Show();
        Application.ProcessMessages();
    }
    void TearDown() override { Application.ProcessMessages(); }

    template <class T>
    T* Make(TWinControl* Parent) {
        return FForm.Adopt(std::make_unique<T>(Parent));
    }

    TForm FForm;
};

// ----------------------------------------------------------------------------------------------------
// Panel

TEST_F(Controls, PanelCaptionDrawsInItsFontAndRepaintsOnlyWhenItDiffers) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 200, 20);
    bar->SetColor(kBarGrey);
    bar->SetBevelOuter(TBevelCut::bvNone);
    bar->Font().SetBold(true);
    auto empty = Print(*bar);
    EXPECT_EQ(CountPixels(*empty, kBarGrey), 200 * 20);

    bar->SetCaption(L"X , Y = 1000 , 500");
    auto black = Print(*bar);
    EXPECT_GT(CountPixels(*black, 0), 20) << "black text";

    // Writing the same text asks for no paint; another text or a font colour does.
    ValidateRect(bar->Handle(), nullptr);
    bar->SetCaption(L"X , Y = 1000 , 500");
    EXPECT_FALSE(HasPendingPaint(*bar));
    bar->SetCaption(L"X , Y = 1001 , 500");
    EXPECT_TRUE(HasPendingPaint(*bar));
    ValidateRect(bar->Handle(), nullptr);
    bar->Font().SetColor(128);  // the paused readout: dark red
    EXPECT_TRUE(HasPendingPaint(*bar));
    auto red = Print(*bar);
    EXPECT_EQ(CountPixels(*red, 0), 0);
    EXPECT_GT(CountPixels(*red, 128), 20);
}

TEST_F(Controls, PanelCaptionReachesTheScreenAfterRepaint) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 200, 20);
    bar->SetColor(kBarGrey);
    bar->SetDoubleBuffered(true);
    bar->Repaint();
    EXPECT_EQ(CountPixels(*Grab(*bar), 0), 0);
    bar->SetCaption(L"X , Y = 12 , 34");
    bar->Repaint();
    EXPECT_GT(CountPixels(*Grab(*bar), 0), 10);
}

// The readout is written at the timer's rate: painted at once, without a paint cycle.
TEST_F(Controls, PanelCaptionNowPaintsAtOnceWithoutAPaintCycle) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 200, 20);
    bar->SetColor(kBarGrey);
    bar->SetDoubleBuffered(true);
    bar->Repaint();
    EXPECT_EQ(CountPixels(*Grab(*bar), 0), 0);
    bar->SetCaptionNow(L"X , Y = 12 , 34");
    EXPECT_FALSE(HasPendingPaint(*bar)) << "no paint asked of the platform";
    EXPECT_EQ(bar->Caption(), L"X , Y = 12 , 34");
    auto shown = Grab(*bar);
    EXPECT_GT(CountPixels(*shown, 0), 10) << "the text is on the screen";
    // The same as the platform's paint.
    auto printed = Print(*bar);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(PixelAt(*shown, x, y), PixelAt(*printed, x, y)) << x << "," << y;
    // The same text again paints nothing: what was drawn over the bar stays.
    HDC dc = GetDC(bar->Handle());
    PatBlt(dc, 0, 0, 200, 20, WHITENESS);
    ReleaseDC(bar->Handle(), dc);
    bar->SetCaptionNow(L"X , Y = 12 , 34");
    EXPECT_EQ(CountPixels(*Grab(*bar), 0xFFFFFF), 200 * 20);
}

struct AlignmentCase {
    const char* Name;
    TAlignment Alignment;
    int MinLeft, MaxLeft;  // where the text's first column may lie in a 200-wide panel
};

class PanelAlignment : public Controls, public testing::WithParamInterface<AlignmentCase> {};

// The white text's rows and first column in a picture: {left, top, bottom}, bottom -1 when there is none.
struct Ink {
    int Left, Top, Bottom;
};
Ink WhiteInk(TBitmap& Bitmap) {
    Ink ink{Bitmap.Width(), Bitmap.Height(), -1};
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            if (PixelAt(Bitmap, x, y) == 0xFFFFFF) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

// The panel centres the caption's text cell (the font's full height, internal leading and descent
// included), as the platform's single-line vertical centring does, not the ink: where the ink sits
// in the cell is the font's affair. The cell's place is found from the ink, less the ink's offset in
// a cell drawn at a known place, so that the check holds with any font.
TEST_P(PanelAlignment, PlacesTheTextAndCentresItVertically) {
    const std::wstring caption = L"Пауза";  // the Russian captions must show
    auto* row = Make<TPanel>(&FForm);
    row->SetBounds(0, 0, 200, 16);
    row->SetBevelOuter(TBevelCut::bvNone);
    row->SetColor(kInfoBlue);
    row->Font().SetColor(0xFFFFFF);
    row->SetAlignment(GetParam().Alignment);
    row->SetCaption(caption);
    auto bitmap = Print(*row);
    const Ink shown = WhiteInk(*bitmap);
    ASSERT_GE(shown.Bottom, 0) << "no white text";
    EXPECT_GE(shown.Left, GetParam().MinLeft);
    EXPECT_LE(shown.Left, GetParam().MaxLeft);

    // The same caption in the same font with its cell's top-left corner at (0, 0).
    TBitmap cell;
    cell.SetSize(200, 40);
    cell.Canvas().Font() = row->Font();
    cell.Canvas().Brush().SetColor(kInfoBlue);
    cell.Canvas().FillRect(TRect{0, 0, 200, 40});
    cell.Canvas().TextOut(0, 0, caption);
    const Ink inCell = WhiteInk(cell);
    ASSERT_GE(inCell.Bottom, 0) << "no white text in the cell";
    EXPECT_EQ(shown.Bottom - shown.Top, inCell.Bottom - inCell.Top) << "the same text, the same rows";
    TEXTMETRICW metrics{};
    {
        TSelectObject font(cell.Canvas().Handle(), row->Font().Handle());
        ASSERT_TRUE(GetTextMetricsW(cell.Canvas().Handle(), &metrics));
    }
    const int cellTop = shown.Top - inCell.Top;
    EXPECT_NEAR(cellTop, (16 - metrics.tmHeight) / 2.0, 1.0)
        << "a cell of " << metrics.tmHeight << " rows at row " << cellTop << ", ink rows " << shown.Top << ".."
        << shown.Bottom;
}

INSTANTIATE_TEST_SUITE_P(Alignments, PanelAlignment,
                         testing::Values(AlignmentCase{"LeftJustify", TAlignment::taLeftJustify, 0, 3},
                                         AlignmentCase{"Centre", TAlignment::taCenter, 60, 95}),
                         tq::test::CaseName());

struct BevelCase {
    const char* Name;
    TBevelCut Outer, Inner;
    // Colours of the top-left and bottom-right pixel of ring 0 (the edge) and ring 1.
    int Ring0TopLeft, Ring0BottomRight, Ring1TopLeft, Ring1BottomRight;  // system colour indexes, -1: panel
};

class PanelBevels : public Controls, public testing::WithParamInterface<BevelCase> {};

TEST_P(PanelBevels, DrawsOnePixelPerBevelInThePlatformsEdgeColours) {
    const BevelCase& c = GetParam();
    constexpr TColor kFace = 0x336699;
    auto* panel = Make<TPanel>(&FForm);
    panel->SetBounds(0, 0, 40, 30);
    panel->SetColor(kFace);
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelInner(c.Inner);
    auto bitmap = Print(*panel);
    const auto expect = [&](int Index) { return Index < 0 ? kFace : SysColor(Index); };
    EXPECT_EQ(PixelAt(*bitmap, 0, 0), expect(c.Ring0TopLeft));
    EXPECT_EQ(PixelAt(*bitmap, 20, 0), expect(c.Ring0TopLeft));
    EXPECT_EQ(PixelAt(*bitmap, 39, 29), expect(c.Ring0BottomRight));
    EXPECT_EQ(PixelAt(*bitmap, 39, 15), expect(c.Ring0BottomRight));
    EXPECT_EQ(PixelAt(*bitmap, 1, 1), expect(c.Ring1TopLeft));
    EXPECT_EQ(PixelAt(*bitmap, 38, 28), expect(c.Ring1BottomRight));
    EXPECT_EQ(PixelAt(*bitmap, 2, 2), kFace);
    EXPECT_EQ(PixelAt(*bitmap, 37, 27), kFace);
}

INSTANTIATE_TEST_SUITE_P(Bevels, PanelBevels,
                         testing::Values(BevelCase{"None", TBevelCut::bvNone, TBevelCut::bvNone, -1, -1, -1, -1},
                                         BevelCase{"RaisedOuter", TBevelCut::bvRaised, TBevelCut::bvNone,
                                                   COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, -1, -1},
                                         BevelCase{"LoweredInnerOnly", TBevelCut::bvNone, TBevelCut::bvLowered,
                                                   COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1, -1},
                                         BevelCase{"FrameRaisedOuterLoweredInner", TBevelCut::bvRaised,
                                                   TBevelCut::bvLowered, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                                   COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}),
                         tq::test::CaseName());

// The magnifier's tree at 96 pixels per inch, mode 2, panel size 240: the window 244 x 284, the frame's
// two bevels 2 pixels on every side, the information panel 120 at the bottom, the zoom area 240 x 160.
TEST_F(Controls, AlignedChildrenSitInsideTheBevels) {
    auto* frame = Make<TPanel>(&FForm);
    frame->SetBevelInner(TBevelCut::bvLowered);
    frame->SetBevelOuter(TBevelCut::bvRaised);
    frame->SetAlign(TAlign::alClient);
    auto* zoom = Make<TPanel>(frame);
    zoom->SetBevelOuter(TBevelCut::bvNone);
    zoom->SetAlign(TAlign::alClient);
    auto* info = Make<TPanel>(frame);
    info->SetBevelOuter(TBevelCut::bvNone);
    info->SetHeight(120);
    info->SetAlign(TAlign::alBottom);
    auto* bar = Make<TPanel>(info);
    bar->SetHeight(20);
    bar->SetAlign(TAlign::alTop);
    auto* row0 = Make<TPanel>(info);
    row0->SetBevelOuter(TBevelCut::bvNone);
    row0->SetHeight(16);
    row0->SetAlign(TAlign::alTop);
    auto* box = Make<TPaintBox>(zoom);
    box->SetAlign(TAlign::alClient);

    EXPECT_EQ(frame->Bounds(), (TBounds{0, 0, 244, 284}));
    EXPECT_EQ(info->Bounds(), (TBounds{2, 162, 240, 120}));
    EXPECT_EQ(zoom->Bounds(), (TBounds{2, 2, 240, 160}));
    EXPECT_EQ(box->Bounds(), (TBounds{0, 0, 240, 160}));
    EXPECT_EQ(bar->Bounds(), (TBounds{0, 0, 240, 20}));
    EXPECT_EQ(row0->Bounds(), (TBounds{0, 20, 240, 16}));
    RECT r{};
    GetWindowRect(box->Handle(), &r);
    EXPECT_EQ(r.left, 40 + 2);  // the form, then the frame's bevels
    EXPECT_EQ(r.bottom - r.top, 160);

    // The strip of modes 0 and 3: the low information panel.
    info->SetHeight(37);
    EXPECT_EQ(zoom->Bounds(), (TBounds{2, 2, 240, 243}));
    // Without bevels the children take the whole frame.
    frame->SetBevelInner(TBevelCut::bvNone);
    frame->SetBevelOuter(TBevelCut::bvNone);
    EXPECT_EQ(zoom->Bounds(), (TBounds{0, 0, 244, 247}));
    EXPECT_EQ(info->Bounds(), (TBounds{0, 247, 244, 37}));
}

// ----------------------------------------------------------------------------------------------------
// Label

SIZE MeasureText(const TFont& Font, const std::wstring& Text) {
    TFont font(Font);
    TReleaseDC screen(nullptr, GetDC(nullptr));
    TSelectObject selected(screen.Get(), font.Handle());
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), Text.c_str(), static_cast<int>(Text.size()), &size);
    return size;
}

TEST_F(Controls, AutoSizedLabelTakesTheExtentOfItsCaption) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 240, 20);
    bar->Font().SetBold(true);
    auto* label = Make<TLabel>(bar);
    EXPECT_EQ(label->Width(), 0) << "no caption yet";
    label->SetHeight(20);
    label->SetWidth(50);
    label->SetTransparent(true);
    label->SetAutoSize(true);
    label->SetTop(3);
    label->SetLeft(3);
    label->Font() = bar->Font();
    label->SetCaption(L"Paused");

    const SIZE paused = MeasureText(label->Font(), L"Paused");
    EXPECT_EQ(label->Bounds(), (TBounds{3, 3, paused.cx, paused.cy}));
    EXPECT_GT(paused.cx, 20);

    label->Font().SetHeight(-16);
    const SIZE taller = MeasureText(label->Font(), L"Paused");
    EXPECT_EQ(label->Bounds(), (TBounds{3, 3, taller.cx, taller.cy}));
    EXPECT_GT(taller.cy, paused.cy);

    // The label's font is its own copy: recolouring the bar leaves it black.
    bar->Font().SetColor(128);
    EXPECT_EQ(label->Font().Color(), TColor{0});

    label->SetAutoSize(false);
    label->SetCaption(L"Paused for a longer while");
    EXPECT_EQ(label->Width(), taller.cx);
}

TEST_F(Controls, TransparentLabelShowsItsParentsColour) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 240, 20);
    bar->SetColor(kBarGrey);
    auto* label = Make<TLabel>(bar);
    label->SetCaption(L"Paused");
    label->SetColor(0x00FF00);

    auto opaque = Print(*label);
    EXPECT_EQ(PixelAt(*opaque, 0, 0), TColor{0x00FF00});
    label->SetTransparent(true);
    auto transparent = Print(*label);
    EXPECT_EQ(PixelAt(*transparent, 0, 0), kBarGrey);
    EXPECT_EQ(CountPixels(*transparent, 0x00FF00), 0);
    EXPECT_GT(CountPixels(*transparent, 0), 5) << "the caption in black";
}

TEST_F(Controls, HiddenLabelHasAHiddenWindow) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 240, 20);
    auto* label = Make<TLabel>(bar);
    label->Hide();
    EXPECT_FALSE(IsWindowVisible(label->Handle()));
    label->Show();
    EXPECT_TRUE(IsWindowVisible(label->Handle()));
}

// A buffered control that changes between two sizes (the magnifier's bar and panels at every change
// between a box and a strip) paints from the buffer of each size, made once; a third size lets the
// oldest go. Every paint covers the whole control.
TEST_F(Controls, ABufferedControlKeepsTheBufferOfTheSizeBeforeForAChangeBack) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBevelOuter(TBevelCut::bvNone);
    bar->SetDoubleBuffered(true);
    TColor colour = 0x102030;
    const auto PaintAs = [&](int Width, int Height) {
        bar->SetBounds(0, 0, Width, Height);
        bar->SetColor(colour);
        bar->Repaint();
        auto shown = Grab(*bar);
        EXPECT_EQ(CountPixels(*shown, colour), Width * Height) << Width << " x " << Height;
        colour += 0x010101;
        return bar->BufferBitmap();
    };
    const HBITMAP wide = PaintAs(240, 20);
    ASSERT_NE(wide, nullptr);
    const HBITMAP square = PaintAs(120, 90);
    EXPECT_NE(square, wide);
    EXPECT_NE(GetObjectType(wide), 0u) << "the buffer of the size before was deleted";
    for (int change = 0; change < 3; ++change) {
        EXPECT_EQ(PaintAs(240, 20), wide);
        EXPECT_EQ(PaintAs(120, 90), square);
    }
    const HBITMAP third = PaintAs(200, 40);
    EXPECT_NE(third, wide);
    EXPECT_NE(third, square);
    EXPECT_EQ(GetObjectType(wide), 0u) << "the buffer before the last is kept";
    EXPECT_EQ(PaintAs(120, 90), square);
}

// ----------------------------------------------------------------------------------------------------
// Paint box

TEST_F(Controls, PaintBoxCallsOnPaintAtRepaintWithAWorkingCanvas) {
    auto* zoom = Make<TPanel>(&FForm);
    zoom->SetBevelOuter(TBevelCut::bvNone);
    zoom->SetAlign(TAlign::alClient);
    zoom->SetDoubleBuffered(true);
    auto* box = Make<TPaintBox>(zoom);
    box->SetAlign(TAlign::alClient);
    Application.ProcessMessages();

    int paints = 0;
    void* sender = nullptr;
    box->OnPaint = [&](void* Sender) {
        ++paints;
        sender = Sender;
        TCanvas& canvas = box->Canvas();
        canvas.Brush().SetColor(0x0000FF);
        canvas.FillRect(TRect{0, 0, 10, 10});
        // Settings made here stay for the next paint.
        canvas.Pen().SetMode(TPenMode::pmXor);
        canvas.Pen().SetColor(0xFFFFFF);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Rectangle(120, 78, 126, 84);
    };
    EXPECT_THROW(box->Canvas(), EFormsError);
    box->Repaint();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(sender, box);
    EXPECT_THROW(box->Canvas(), EFormsError) << "only while painting";
    EXPECT_TRUE(box->DoubleBuffered()) << "buffered like its parent";

    auto shown = Grab(*box);
    EXPECT_EQ(PixelAt(*shown, 5, 5), TColor{0x0000FF});
    EXPECT_EQ(PixelAt(*shown, 20, 20), box->Color()) << "the rest shows the box's colour";
    EXPECT_EQ(PixelAt(*shown, 120, 78), box->Color() ^ 0xFFFFFF) << "the box's corner, inverted";
    EXPECT_EQ(PixelAt(*shown, 126, 84), box->Color());
    EXPECT_EQ(PixelAt(*shown, 122, 80), box->Color()) << "hollow";

    const int before = paints;
    box->Repaint();
    EXPECT_EQ(paints, before + 1);
}

// Painted straight on the window, the box is neither filled nor buffered: what OnPaint leaves undrawn
// keeps what the window showed.
TEST_F(Controls, PaintBoxPaintsDirectlyWithoutFillingOrAPaintCycle) {
    auto* zoom = Make<TPanel>(&FForm);
    zoom->SetBevelOuter(TBevelCut::bvNone);
    zoom->SetAlign(TAlign::alClient);
    zoom->SetDoubleBuffered(true);
    auto* box = Make<TPaintBox>(zoom);
    box->SetAlign(TAlign::alClient);
    Application.ProcessMessages();
    TColor colour = 0x0000FF;
    bool direct = false;
    box->OnPaint = [&](void*) {
        direct = box->PaintingDirect();
        TCanvas& canvas = box->Canvas();
        canvas.Brush().SetColor(colour);
        canvas.FillRect(TRect{0, 0, 10, 10});
    };
    box->Repaint();
    EXPECT_FALSE(direct);
    EXPECT_EQ(PixelAt(*Grab(*box), 20, 20), box->Color());

    colour = 0x00FF00;
    HDC dc = GetDC(box->Handle());
    PatBlt(dc, 0, 0, 40, 40, BLACKNESS);
    ReleaseDC(box->Handle(), dc);
    box->PaintDirect();
    EXPECT_TRUE(direct);
    EXPECT_FALSE(box->Painting());
    EXPECT_THROW(box->Canvas(), EFormsError);
    EXPECT_FALSE(HasPendingPaint(*box));
    auto shown = Grab(*box);
    EXPECT_EQ(PixelAt(*shown, 5, 5), TColor{0x00FF00}) << "drawn";
    EXPECT_EQ(PixelAt(*shown, 20, 20), TColor{0}) << "not filled: the window keeps what it showed";
    EXPECT_EQ(PixelAt(*shown, 60, 60), box->Color());
}

TEST_F(Controls, AFailingOnPaintReachesTheApplicationAndEndsThePaint) {
    auto* box = Make<TPaintBox>(&FForm);
    box->SetBounds(0, 0, 50, 50);
    Application.ProcessMessages();
    box->OnPaint = [&](void*) {
        box->Canvas();
        throw EFormsError("paint failed");
    };
    int failures = 0;
    auto previous = Application.OnException;
    Application.OnException = [&](void*, std::exception_ptr) { ++failures; };
    box->Repaint();
    Application.OnException = previous;
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(box->Painting());
    EXPECT_THROW(box->Canvas(), EFormsError);
    ValidateRect(box->Handle(), nullptr);
}

TEST_F(Controls, PaintBoxWithoutOnPaintShowsItsColour) {
    auto* box = Make<TPaintBox>(&FForm);
    box->SetBounds(0, 0, 30, 30);
    box->SetColor(0x445566);
    box->Repaint();
    EXPECT_EQ(CountPixels(*Grab(*box), 0x445566), 30 * 30);
}

// ----------------------------------------------------------------------------------------------------
// Leaks: the coordinate bar is written and painted at the timer's rate.

using tq::test::CommitCharge;

TEST_F(Controls, PaintingTheBarLeaksNothing) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 240, 20);
    bar->SetColor(kBarGrey);
    bar->Font().SetBold(true);
    TBitmap target;
    target.SetSize(240, 20);
    HDC dc = target.Canvas().Handle();
    const auto round = [&](int i) {
        // Each round remakes the background brush and the font.
        bar->SetCaption(L"X , Y = " + std::to_wstring(i) + L" , 500");
        bar->SetColor(i % 2 == 0 ? kBarGrey : kInfoBlue);
        bar->Font().SetBold(i % 2 == 0);
        SendMessageW(bar->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    };
    for (int i = 0; i < 200; ++i) round(i);
    const SIZE_T before = CommitCharge();
    ASSERT_GT(before, 0u) << "the commit charge cannot be read";
    // One GDI object lost a round would hold some 100 bytes each: 2 MB and more.
    for (int i = 0; i < 20000; ++i) round(i);
    const SIZE_T after = CommitCharge();
    EXPECT_LT(after, before + (SIZE_T{1} << 20)) << "grew by " << (after - before) << " bytes";
    EXPECT_GT(CountPixels(target, 0) + CountPixels(target, 128), 10) << "still painting";
}

// The window's own paint cycle, double-buffered, as the timer drives it (fewer rounds: each one
// reaches the X server).
TEST_F(Controls, RepaintingTheBarOnScreenLeaksNothing) {
    auto* bar = Make<TPanel>(&FForm);
    bar->SetBounds(0, 0, 240, 20);
    bar->SetDoubleBuffered(true);
    const auto round = [&](int i) {
        bar->SetCaption(L"X , Y = " + std::to_wstring(i) + L" , 500");
        bar->Repaint();
    };
    for (int i = 0; i < 100; ++i) round(i);
    const SIZE_T before = CommitCharge();
    ASSERT_GT(before, 0u) << "the commit charge cannot be read";
    for (int i = 0; i < 1000; ++i) round(i);
    const SIZE_T after = CommitCharge();
    // A device context or buffer bitmap lost a paint would hold hundreds of bytes to kilobytes each.
    EXPECT_LT(after, before + (SIZE_T{256} << 10)) << "grew by " << (after - before) << " bytes";
    EXPECT_GT(CountPixels(*Grab(*bar), 0), 10) << "still painting";
}

}  // namespace
}  // namespace forms
