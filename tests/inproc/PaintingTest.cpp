// The zoom box picture in this process: a window of our own shows a known pattern under the pointer,
// the real controller paints its zoom box, and the box is compared pixel by pixel with the pattern
// captured, marked and enlarged as the paint should have done it.

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controller/MainForm.h"
#include "controller/core/Pace.h"
#include "controller/core/Settings.h"
#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/Screen.h"
#include "magnifier/core/CaptureMethod.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/SmoothResize.h"
#include "tests/support/Cases.h"
#include "tests/support/LinePixel.h"
#include "tests/support/Pump.h"
#include "tests/support/Screen.h"

namespace tq {
namespace {

using forms::Application;

// ---- The pattern window ------------------------------------------------------------------------------

// A colour for every pixel of the pattern, different from each of its neighbours.
TColor PatternAt(int X, int Y) {
    const uint32_t R = (X * 37 + Y * 11) & 0xFF;
    const uint32_t G = (X * 13 + Y * 53 + 7) & 0xFF;
    const uint32_t B = ((X ^ Y) * 29 + 3) & 0xFF;
    return B << 16 | G << 8 | R;
}

// The test's own cursor: an opaque black 8 x 8 block at its top-left corner, the rest transparent,
// hotspot (3, 5).
constexpr int kCursorBlock = 8;
constexpr POINT kCursorHotspot{3, 5};

HCURSOR MakeBlockCursor(int Block = kCursorBlock, POINT Hotspot = kCursorHotspot) {
    uint8_t AndMask[32 * 4];
    uint8_t XorMask[32 * 4] = {};
    for (int y = 0; y < 32; ++y)
        for (int b = 0; b < 4; ++b)
            AndMask[y * 4 + b] = y < Block && b == 0 ? static_cast<uint8_t>(0xFF >> Block) : 0xFF;
    return CreateCursor(GetModuleHandleW(nullptr), Hotspot.x, Hotspot.y, 32, 32, AndMask, XorMask);
}

class PatternWindow {
public:
    PatternWindow(int Left, int Top, int Width, int Height) : FLeft(Left), FTop(Top), FWidth(Width), FHeight(Height) {
        static const ATOM Class = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &PatternWindow::WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TQPaintingTestPattern";
            return RegisterClassW(&wc);
        }();
        (void)Class;
        Fill();
        FWnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"TQPaintingTestPattern", L"", WS_POPUP, Left, Top,
                               Width, Height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        ShowWindow(FWnd, SW_SHOW);
        UpdateWindow(FWnd);
    }
    ~PatternWindow() { DestroyWindow(FWnd); }
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    HWND Handle() const { return FWnd; }
    bool Contains(int X, int Y) const { return X >= FLeft && X < FLeft + FWidth && Y >= FTop && Y < FTop + FHeight; }
    TColor At(int ScreenX, int ScreenY) const { return PatternAt(ScreenX - FLeft, ScreenY - FTop) ^ VariantMask(); }

    // Another pattern on the same place: every pixel changes colour. Variant 0 is the first one.
    void SetVariant(int Variant) {
        FVariant = Variant;
        Fill();
        InvalidateRect(FWnd, nullptr, FALSE);
        UpdateWindow(FWnd);
    }

    // Waits (bounded) until the screen shows the pattern, as a capture will see it.
    bool WaitUntilOnScreen() const {
        for (int i = 0; i < 100; ++i) {
            Application.ProcessMessages();
            const COLORREF a = test::ScreenPixel(FLeft + 1, FTop + 2);
            const COLORREF b = test::ScreenPixel(FLeft + FWidth - 2, FTop + FHeight - 3);
            if (a == At(FLeft + 1, FTop + 2) && b == At(FLeft + FWidth - 2, FTop + FHeight - 3)) return true;
            Sleep(20);
        }
        return false;
    }

private:
    TColor VariantMask() const { return static_cast<TColor>(FVariant) * 0x3C5A96u & 0xFFFFFFu; }

    void Fill() {
        FPixels.resize(static_cast<size_t>(FWidth) * FHeight);
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                const TColor c = PatternAt(x, y) ^ VariantMask();  // 0x00BBGGRR to a DIB's 0x00RRGGBB
                FPixels[static_cast<size_t>(y) * FWidth + x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
            }
    }

    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
        if (Msg == WM_NCCREATE)
            SetWindowLongPtrW(Wnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* Self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
        if (Msg == WM_PAINT && Self != nullptr) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Wnd, &ps);
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof bi.bmiHeader;
            bi.bmiHeader.biWidth = Self->FWidth;
            bi.bmiHeader.biHeight = -Self->FHeight;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            SetDIBitsToDevice(dc, 0, 0, Self->FWidth, Self->FHeight, 0, 0, 0, Self->FHeight, Self->FPixels.data(), &bi,
                              DIB_RGB_COLORS);
            EndPaint(Wnd, &ps);
            return 0;
        }
        if (Msg == WM_ERASEBKGND) return 1;
        return DefWindowProcW(Wnd, Msg, wParam, lParam);
    }

    int FLeft, FTop, FWidth, FHeight;
    int FVariant = 0;
    std::vector<uint32_t> FPixels;
    HWND FWnd = nullptr;
};

// ---- Pictures ----------------------------------------------------------------------------------------

// A picture as 0x00BBGGRR values, row by row.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
    Picture() = default;
    Picture(int W, int H) : Width(W), Height(H), Pixels(static_cast<size_t>(W) * H, 0) {}
    TColor& At(int X, int Y) { return Pixels[static_cast<size_t>(Y) * Width + X]; }
    TColor At(int X, int Y) const { return Pixels[static_cast<size_t>(Y) * Width + X]; }
    // What an XOR pen of Color does to one pixel; pixels outside are left alone, as GDI clips them.
    void Xor(int X, int Y, TColor Color) {
        if (X >= 0 && Y >= 0 && X < Width && Y < Height) At(X, Y) ^= Color & 0xFFFFFF;
    }
};

// Reads a Width x Height block at (X, Y) of a device context (a window's, or the screen's).
Picture ReadBlock(HDC Source, int X, int Y, int Width, int Height) {
    Picture Out(Width, Height);
    if (Out.Width <= 0 || Out.Height <= 0) return Out;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = Out.Width;
    bi.bmiHeader.biHeight = -Out.Height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HDC Memory = CreateCompatibleDC(Source);
    HBITMAP Section = CreateDIBSection(Source, &bi, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HGDIOBJ Old = SelectObject(Memory, Section);
    BitBlt(Memory, 0, 0, Out.Width, Out.Height, Source, X, Y, SRCCOPY);
    GdiFlush();
    const auto* Px = static_cast<const uint32_t*>(Bits);
    for (int i = 0; i < Out.Width * Out.Height; ++i) {
        const uint32_t v = Px[i];  // 0x00RRGGBB
        Out.Pixels[i] = (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
    }
    SelectObject(Memory, Old);
    DeleteObject(Section);
    DeleteDC(Memory);
    return Out;
}

// Reads a window's client area through its own device context.
Picture ReadWindow(HWND Wnd) {
    RECT rc{};
    GetClientRect(Wnd, &rc);
    HDC Window = GetDC(Wnd);
    Picture Out = ReadBlock(Window, 0, 0, rc.right, rc.bottom);
    ReleaseDC(Wnd, Window);
    return Out;
}

// The capture the paint should make: the screen block at the origin, from the pattern where it lies
// and black beyond the desktop's edge (the whole test screen outside the pattern is not compared).
Picture ExpectedCapture(const PatternWindow& Pattern, const TCaptureGeometry& G) {
    Picture Cap(G.Width, G.Height);
    for (int y = 0; y < G.Height; ++y)
        for (int x = 0; x < G.Width; ++x) {
            const int sx = G.Origin.X + x, sy = G.Origin.Y + y;
            Cap.At(x, y) = Pattern.Contains(sx, sy) ? Pattern.At(sx, sy) : 0;
        }
    return Cap;
}

void XorRow(Picture& P, int Y, int X0, int X1, TColor C) {
    for (int x = X0; x <= X1; ++x) P.Xor(x, Y, C);
}
void XorColumn(Picture& P, int X, int Y0, int Y1, TColor C) {
    for (int y = Y0; y <= Y1; ++y) P.Xor(X, y, C);
}

// Square pixels: each capture pixel becomes a Zoom x Zoom square; only the box's part is kept.
Picture EnlargeSquare(const Picture& Cap, int Zoom, int BoxWidth, int BoxHeight) {
    Picture Out(BoxWidth, BoxHeight);
    for (int y = 0; y < BoxHeight; ++y)
        for (int x = 0; x < BoxWidth; ++x) Out.At(x, y) = Cap.At(x / Zoom, y / Zoom);
    return Out;
}

// Smooth: the resampler's own output, cut to the box.
Picture EnlargeSmooth(const Picture& Cap, int Zoom, int BoxWidth, int BoxHeight) {
    TImage24 Source(Cap.Width, Cap.Height, true);
    for (int y = 0; y < Cap.Height; ++y)
        for (int x = 0; x < Cap.Width; ++x) {
            uint8_t* p = Source.Pixel(x, y);
            const TColor c = Cap.At(x, y);
            p[0] = c >> 16 & 0xFF;
            p[1] = c >> 8 & 0xFF;
            p[2] = c & 0xFF;
        }
    TImage24 Dest(Cap.Width * Zoom, Cap.Height * Zoom, true);
    SmoothResize(Source.View(), Dest.View());
    Picture Out(BoxWidth, BoxHeight);
    for (int y = 0; y < BoxHeight; ++y)
        for (int x = 0; x < BoxWidth; ++x) {
            const uint8_t* p = Dest.Pixel(x, y);
            Out.At(x, y) = TColor{p[0]} << 16 | TColor{p[1]} << 8 | p[2];
        }
    return Out;
}

// Counts the differing pixels and describes the first few.
::testing::AssertionResult SamePicture(const Picture& Expected, const Picture& Actual) {
    if (Expected.Width != Actual.Width || Expected.Height != Actual.Height)
        return ::testing::AssertionFailure() << "size " << Actual.Width << "x" << Actual.Height << ", expected "
                                             << Expected.Width << "x" << Expected.Height;
    int Differences = 0;
    std::ostringstream First;
    First << std::hex;
    for (int y = 0; y < Expected.Height; ++y)
        for (int x = 0; x < Expected.Width; ++x)
            if (Expected.At(x, y) != Actual.At(x, y) && ++Differences <= 8)
                First << std::dec << " (" << x << "," << y << ")" << std::hex << " is " << Actual.At(x, y) << " not "
                      << Expected.At(x, y) << ";";
    if (Differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::dec << Differences << " pixels differ:" << First.str();
}

// ---- The controller ----------------------------------------------------------------------------------

struct PaintSetup {
    int Zoom = 2;
    int SizeCode = 1;  // 240
    int Mode = 2;
    bool ShowCursor = false;
    bool ZoomCursor = false;
    bool Smooth = false;
};

std::unique_ptr<TMainForm> MakePainter(const PaintSetup& S) {
    Application.ResetTerminated();
    std::ostringstream Line;
    Line << "TQCrossHair.exe x " << S.Zoom << " " << S.SizeCode << " 255 " << S.Mode << " 1 " << S.ShowCursor << " "
         << S.ZoomCursor << " " << S.Smooth;
    auto Form = TMainForm::Create(SplitCommandLine(Line.str()));
    // The test paints by itself: no ticks, and no line windows over the pattern.
    Form->Timer().SetEnabled(false);
    Form->FormShow(Form.get());
    Form->Show();
    if (Form->Lines() != nullptr) Form->Lines()->HideWindows();
    Application.ProcessMessages();
    return Form;
}

// Puts the pointer on P and paints the zoom box; returns what the box shows.
Picture PaintAt(TMainForm& Form, TPoint P) {
    SetCursorPos(P.X, P.Y);
    Application.ProcessMessages();
    forms::Must(Form.Magnifier()->Controls().ZoomBox, "zoom box").Repaint();
    Application.ProcessMessages();
    return ReadWindow(Form.Magnifier()->Controls().ZoomBox->Handle());
}

// Pauses the crosshair with its crossing point at Cross: the pointer goes there, the running crosshair
// follows it (a forced tick, or the forced tick of continuing), then pauses; the lines are hidden again.
void PauseAt(TMainForm& Form, TPoint Cross) {
    SetCursorPos(Cross.X, Cross.Y);
    if (Form.Paused()) {
        Form.TogglePause();
    } else {
        Form.Tick(true);
    }
    Form.TogglePause();
    Form.Lines()->HideWindows();
    Application.ProcessMessages();
}

// The picture's settings change on the running painter, as Change says.
template <class F>
void ChangeSettings(TMainForm& Form, F Change) {
    TPaintSettings Settings = Form.Magnifier()->Painter().Settings();
    Change(Settings);
    Form.Magnifier()->Painter().ChangeSettings(Settings);
}

TCaptureGeometry GeometryOf(TMainForm& Form, TPoint P) {
    return CaptureGeometry(P, Form.Magnifier()->Controls().ZoomBox->Width(),
                           Form.Magnifier()->Controls().ZoomBox->Height(), Form.Magnifier()->Painter().Settings().Zoom,
                           Form.Magnifier()->Painter().Settings().Smooth)
        .value();
}

constexpr TColor kLineXor = 0xFFFFFF ^ 255;  // the line colour 255 inverted

class Painting : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Pattern.WaitUntilOnScreen()) << "the pattern never reached the screen"; }
    // Far from the magnifier's home corner (bottom right) and its strip (bottom edge).
    PatternWindow Pattern{200, 150, 800, 400};
    const TPoint P{600, 350};
};

// ---- Square and smooth pixels ------------------------------------------------------------------------

struct ZoomCase {
    const char* Name;
    int Zoom;
    bool Smooth;
};

class PaintingZoom : public Painting, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PaintingZoom, ShowsThePatternEnlarged) {
    const ZoomCase& C = GetParam();
    auto Form = MakePainter(PaintSetup{.Zoom = C.Zoom, .Smooth = C.Smooth});
    ASSERT_NE(Form->Magnifier()->Controls().ZoomBox, nullptr);
    const Picture Shown = PaintAt(*Form, P);
    const TCaptureGeometry G = GeometryOf(*Form, P);
    EXPECT_EQ(Form->Magnifier()->Painter().Capture()->Width(), G.Width);
    EXPECT_EQ(Form->Magnifier()->Painter().Capture()->Height(), G.Height);
    if (C.Smooth) {
        EXPECT_EQ(Form->Magnifier()->Painter().SmoothBitmap()->Width(), G.ZoomedWidth);
        EXPECT_EQ(Form->Magnifier()->Painter().SmoothBitmap()->Height(), G.ZoomedHeight);
    } else {
        EXPECT_EQ(Form->Magnifier()->Painter().SmoothBitmap()->Width(), 0) << "stays empty while smooth zoom is off";
    }
    // Under this system the capture includes layered windows, so no lines are drawn into it.
    ASSERT_EQ(Form->Display().CaptureFlag(), kCaptureBlt);
    const Picture Cap = ExpectedCapture(Pattern, G);
    const Picture Expected = C.Smooth ? EnlargeSmooth(Cap, C.Zoom, Shown.Width, Shown.Height)
                                      : EnlargeSquare(Cap, C.Zoom, Shown.Width, Shown.Height);
    EXPECT_TRUE(SamePicture(Expected, Shown));
}

INSTANTIATE_TEST_SUITE_P(Painting, PaintingZoom,
                         ::testing::Values(ZoomCase{"Square2", 2, false}, ZoomCase{"Square4", 4, false},
                                           ZoomCase{"Smooth2", 2, true}, ZoomCase{"Smooth1IsACopy", 1, true}),
                         tq::test::CaseName());

// ---- Lines and crosses without CAPTUREBLT ------------------------------------------------------------

TEST_F(Painting, LinesThroughTheLivePointerWithoutCaptureBlt) {
    auto Form = MakePainter(PaintSetup{.Zoom = 3});
    Form->UseVersionClass(6);  // as on Windows XP
    const Picture Shown = PaintAt(*Form, P);
    const TCaptureGeometry G = GeometryOf(*Form, P);
    Picture Cap = ExpectedCapture(Pattern, G);
    XorRow(Cap, G.Centre.Y, 0, G.Width - 1, kLineXor);
    XorColumn(Cap, G.Centre.X, 0, G.Height - 1, kLineXor);  // the crossing is inverted twice
    EXPECT_EQ(Cap.At(G.Centre.X, G.Centre.Y), Pattern.At(P.X, P.Y));
    EXPECT_TRUE(SamePicture(EnlargeSquare(Cap, 3, Shown.Width, Shown.Height), Shown));
}

TEST_F(Painting, PausedTheLinesFollowTheFrozenPointAndTheCrossMarksThePointer) {
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    Form->UseVersionClass(6);
    const TCaptureGeometry G = GeometryOf(*Form, P);
    // Left of the capture, within its rows: only the horizontal line.
    PauseAt(*Form, TPoint{G.Origin.X - 30, G.Origin.Y + 12});
    const Picture Shown = PaintAt(*Form, P);
    Picture Cap = ExpectedCapture(Pattern, G);
    XorRow(Cap, 12, 0, G.Width - 1, kLineXor);
    XorRow(Cap, G.Centre.Y, G.Centre.X - 10, G.Centre.X + 10, kPauseCrossColor);
    XorColumn(Cap, G.Centre.X, G.Centre.Y - 10, G.Centre.Y + 10, kPauseCrossColor);
    EXPECT_TRUE(SamePicture(EnlargeSquare(Cap, 2, Shown.Width, Shown.Height), Shown));

    // Above the capture, within its columns: only the vertical line.
    PauseAt(*Form, TPoint{G.Origin.X + 7, G.Origin.Y - 1});
    const Picture Shown2 = PaintAt(*Form, P);
    Picture Cap2 = ExpectedCapture(Pattern, G);
    XorColumn(Cap2, 7, 0, G.Height - 1, kLineXor);
    XorRow(Cap2, G.Centre.Y, G.Centre.X - 10, G.Centre.X + 10, kPauseCrossColor);
    XorColumn(Cap2, G.Centre.X, G.Centre.Y - 10, G.Centre.Y + 10, kPauseCrossColor);
    EXPECT_TRUE(SamePicture(EnlargeSquare(Cap2, 2, Shown2.Width, Shown2.Height), Shown2));
}

TEST_F(Painting, ReadingCrossAtZoom4) {
    auto Form = MakePainter(PaintSetup{.Zoom = 4, .Mode = 3});
    const Picture Shown = PaintAt(*Form, P);
    const TCaptureGeometry G = GeometryOf(*Form, P);
    Picture Cap = ExpectedCapture(Pattern, G);
    XorRow(Cap, G.Centre.Y, G.Centre.X - 4, G.Centre.X + 4, kLineXor);
    XorColumn(Cap, G.Centre.X, G.Centre.Y - 4, G.Centre.Y + 4, kLineXor);
    EXPECT_TRUE(SamePicture(EnlargeSquare(Cap, 4, Shown.Width, Shown.Height), Shown));
}

struct CentreBoxCase {
    const char* Name;
    bool Smooth;
};

class PaintingCentreBox : public Painting, public ::testing::WithParamInterface<CentreBoxCase> {};

TEST_P(PaintingCentreBox, OutlinesThePointersPixelAtZoom6) {
    const bool Smooth = GetParam().Smooth;
    auto Form = MakePainter(PaintSetup{.Zoom = 6, .Mode = 3, .Smooth = Smooth});
    const Picture Shown = PaintAt(*Form, P);
    const TCaptureGeometry G = GeometryOf(*Form, P);
    const Picture Cap = ExpectedCapture(Pattern, G);
    Picture Expected =
        Smooth ? EnlargeSmooth(Cap, 6, Shown.Width, Shown.Height) : EnlargeSquare(Cap, 6, Shown.Width, Shown.Height);
    const TRect B = CentreBox(G, Smooth);
    XorRow(Expected, B.Top, B.Left, B.Right - 1, kLineXor);
    XorRow(Expected, B.Bottom - 1, B.Left, B.Right - 1, kLineXor);
    XorColumn(Expected, B.Left, B.Top + 1, B.Bottom - 2, kLineXor);
    XorColumn(Expected, B.Right - 1, B.Top + 1, B.Bottom - 2, kLineXor);
    EXPECT_TRUE(SamePicture(Expected, Shown));
}

INSTANTIATE_TEST_SUITE_P(Painting, PaintingCentreBox,
                         ::testing::Values(CentreBoxCase{"Square", false}, CentreBoxCase{"Smooth", true}),
                         tq::test::CaseName());

// ---- The cursor --------------------------------------------------------------------------------------

struct CursorCase {
    const char* Name;
    int Zoom;
    bool ZoomCursor;
    bool Smooth;
};

class PaintingCursor : public Painting, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(PaintingCursor, DrawsOurCursorWithItsHotspotOnThePointer) {
    const CursorCase& C = GetParam();
    HCURSOR Block = MakeBlockCursor();
    ASSERT_NE(Block, nullptr);
    auto Form =
        MakePainter(PaintSetup{.Zoom = C.Zoom, .ShowCursor = true, .ZoomCursor = C.ZoomCursor, .Smooth = C.Smooth});
    SetCursorPos(P.X, P.Y);
    SetForegroundWindow(Pattern.Handle());
    SetCursor(Block);
    ShowCursor(TRUE);
    CURSORINFO Info{};
    Info.cbSize = sizeof Info;
    ASSERT_TRUE(GetCursorInfo(&Info));
    ASSERT_EQ(Info.hCursor, Block) << "the test could not set its own cursor";

    forms::Must(Form->Magnifier()->Controls().ZoomBox, "zoom box").Repaint();
    const Picture Shown = ReadWindow(Form->Magnifier()->Controls().ZoomBox->Handle());
    const TCaptureGeometry G = GeometryOf(*Form, P);
    Picture Cap = ExpectedCapture(Pattern, G);
    Picture Expected;
    if (C.ZoomCursor) {
        // Drawn into the capture with its hotspot on the pointer's pixel, then enlarged with it.
        for (int y = 0; y < kCursorBlock; ++y)
            for (int x = 0; x < kCursorBlock; ++x)
                Cap.At(G.Centre.X - kCursorHotspot.x + x, G.Centre.Y - kCursorHotspot.y + y) = 0;
        EXPECT_EQ(Form->Magnifier()->Painter().CursorDrawPos(),
                  (TPoint{G.Centre.X - kCursorHotspot.x, G.Centre.Y - kCursorHotspot.y}));
        Expected = C.Smooth ? EnlargeSmooth(Cap, C.Zoom, Shown.Width, Shown.Height)
                            : EnlargeSquare(Cap, C.Zoom, Shown.Width, Shown.Height);
    } else {
        Expected = C.Smooth ? EnlargeSmooth(Cap, C.Zoom, Shown.Width, Shown.Height)
                            : EnlargeSquare(Cap, C.Zoom, Shown.Width, Shown.Height);
        const TPoint H = CursorHotspot(G, C.Smooth);
        const TPoint At{H.X - kCursorHotspot.x, H.Y - kCursorHotspot.y};
        EXPECT_EQ(Form->Magnifier()->Painter().CursorDrawPos(), At);
        for (int y = 0; y < kCursorBlock; ++y)
            for (int x = 0; x < kCursorBlock; ++x) Expected.At(At.X + x, At.Y + y) = 0;
    }
    EXPECT_TRUE(SamePicture(Expected, Shown));
    Form.reset();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    DestroyCursor(Block);
}

INSTANTIATE_TEST_SUITE_P(Painting, PaintingCursor,
                         ::testing::Values(CursorCase{"AtItsOwnSizeSquare3", 3, false, false},
                                           CursorCase{"AtItsOwnSizeSmooth2", 2, false, true},
                                           CursorCase{"ZoomedSquare4", 4, true, false}),
                         tq::test::CaseName());

// ---- The desktop's edge, bad zooms -------------------------------------------------------------------

TEST(PaintingEdge, PastTheDesktopsEdgeTheCaptureIsBlack) {
    PatternWindow Corner(0, 0, 300, 200);
    ASSERT_TRUE(Corner.WaitUntilOnScreen());
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    const TPoint Near{10, 5};
    const Picture Shown = PaintAt(*Form, Near);
    const TCaptureGeometry G = GeometryOf(*Form, Near);
    ASSERT_LT(G.Origin.X, 0);
    ASSERT_LT(G.Origin.Y, 0);
    EXPECT_EQ(G.Centre, (TPoint{Near.X - G.Origin.X, Near.Y - G.Origin.Y}));
    const Picture Cap = ExpectedCapture(Corner, G);  // black left of and above the desktop
    EXPECT_EQ(Cap.At(0, 0), 0u);
    EXPECT_TRUE(SamePicture(EnlargeSquare(Cap, 2, Shown.Width, Shown.Height), Shown));
}

TEST_F(Painting, ZoomOfZeroOrBelowPaintsNothingAndAnImpossibleZoomFailsCleanly) {
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    PaintAt(*Form, P);
    const int W = Form->Magnifier()->Painter().Capture()->Width();
    for (const int Zoom : {0, -3}) {
        ChangeSettings(*Form, [&](TPaintSettings& S) { S.Zoom = Zoom; });
        PaintAt(*Form, P);
        EXPECT_EQ(Form->Magnifier()->Painter().Capture()->Width(), W) << "no capture at zoom " << Zoom;
    }
    ChangeSettings(*Form, [](TPaintSettings& S) { S.Zoom = 2147483647; });
    for (const bool Smooth : {true, false}) {
        ChangeSettings(*Form, [&](TPaintSettings& S) { S.Smooth = Smooth; });
        PaintAt(*Form, P);
        EXPECT_EQ(Form->Magnifier()->Painter().Capture()->Width(), W)
            << "refused before anything is sized, smooth " << Smooth;
        EXPECT_EQ(Form->Magnifier()->Painter().SmoothBitmap()->Width(), 0);
    }
    // A large zoom that GDI can still draw: the pointer's single pixel fills the box.
    ChangeSettings(*Form, [](TPaintSettings& S) { S.Zoom = 100000; });
    const Picture Shown = PaintAt(*Form, P);
    EXPECT_EQ(Form->Magnifier()->Painter().Capture()->Width(), 1);
    Picture Expected(Shown.Width, Shown.Height);
    for (TColor& c : Expected.Pixels) c = Pattern.At(P.X, P.Y);
    EXPECT_TRUE(SamePicture(Expected, Shown));
    // And the controller still paints normally afterwards.
    ChangeSettings(*Form, [](TPaintSettings& S) { S.Zoom = 2; });
    const Picture Again = PaintAt(*Form, P);
    EXPECT_TRUE(SamePicture(EnlargeSquare(ExpectedCapture(Pattern, GeometryOf(*Form, P)), 2, Again.Width, Again.Height),
                            Again));
}

TEST(PaintingVersion, WineReportsWindows7SoTheCaptureTakesLayeredWindows) {
    // This Wine reports version 6.1 unless a program is set to an older one.
    EXPECT_EQ(GetWindowsVersionClass(), 7);
    auto Form = MakePainter(PaintSetup{});
    EXPECT_EQ(Form->Display().WinVersion(), 7);
    EXPECT_EQ(Form->Display().CaptureFlag(), kCaptureBlt);
}

// ---- Leaks -------------------------------------------------------------------------------------------

using test::CommitCharge;

// Each paint takes a screen DC and, with the cursor on, the icon's two bitmaps: one of them lost a
// paint would use up Wine's 65536 GDI handles long before the end, and the last paints would fail.
TEST_F(Painting, ThousandsOfPaintsLeakNothing) {
    HCURSOR Block = MakeBlockCursor();
    auto Form = MakePainter(PaintSetup{.Zoom = 2, .ShowCursor = true});
    SetCursorPos(P.X, P.Y);
    SetForegroundWindow(Pattern.Handle());
    SetCursor(Block);
    const auto Round = [&](int i) {
        // Every path: square and smooth, the cursor at its own size and in the capture, sizes changing.
        ChangeSettings(*Form, [&](TPaintSettings& S) {
            S.Smooth = i % 3 == 0;
            S.ZoomCursor = i % 2 == 0;
            S.Zoom = 2 + i % 3;
        });
        Form->Magnifier()->Controls().ZoomBox->Repaint();
    };
    for (int i = 0; i < 300; ++i) Round(i);
    const DWORD GdiBefore = test::GdiObjects();
    ASSERT_TRUE(test::ExpectGdiCounted(GdiBefore)) << "GetGuiResources counts no GDI object on Windows";
    const SIZE_T Before = CommitCharge();
    ASSERT_GT(Before, 0u) << "the commit charge cannot be read";
    constexpr int kPaints = 34000;
    for (int i = 0; i < kPaints; ++i) {
        Round(i);
        if (i % 500 == 0) Application.ProcessMessages();
    }
    const SIZE_T After = CommitCharge();
    EXPECT_LE(test::GdiObjects(), GdiBefore);
    EXPECT_LT(After, Before + (SIZE_T{2} << 20)) << "grew by " << (After - Before) << " bytes";
    // Still painting correctly: the cursor was drawn, so its bitmaps could still be had.
    // First a cursor in the capture at its true place (capture coordinates), so that the box's paint
    // below must draw its own to show at the expected place (box coordinates).
    ChangeSettings(*Form, [](TPaintSettings& S) {
        S.Smooth = false;
        S.ZoomCursor = true;
        S.Zoom = 3;
    });
    Form->Magnifier()->Controls().ZoomBox->Repaint();
    const TPoint InCapture = Form->Magnifier()->Painter().CursorDrawPos();
    ChangeSettings(*Form, [](TPaintSettings& S) {
        S.ZoomCursor = false;
        S.Zoom = 2;
    });
    Form->Magnifier()->Controls().ZoomBox->Repaint();
    const TCaptureGeometry G = GeometryOf(*Form, P);
    const TPoint H = CursorHotspot(G, false);
    ASSERT_NE(InCapture, (TPoint{H.X - kCursorHotspot.x, H.Y - kCursorHotspot.y}));
    EXPECT_EQ(Form->Magnifier()->Painter().CursorDrawPos(), (TPoint{H.X - kCursorHotspot.x, H.Y - kCursorHotspot.y}));
    Form.reset();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    DestroyCursor(Block);
}

// ---- Refreshes straight on the window ------------------------------------------------------------------
// The tick paints the zoom box straight on its window, and not at all when the window shows the
// picture already. What the box shows must always be what the platform's own paint would show.

constexpr TColor kScribble = 0x123456;

// Draws over the whole box behind the paint's back, as if the box showed something else.
void Scribble(HWND Box) {
    RECT R{};
    GetClientRect(Box, &R);
    HDC DC = GetDC(Box);
    HBRUSH Brush = CreateSolidBrush(kScribble);
    FillRect(DC, &R, Brush);
    DeleteObject(Brush);
    ReleaseDC(Box, DC);
}

bool AllScribbled(const Picture& P) {
    for (const TColor C : P.Pixels)
        if (C != kScribble) return false;
    return !P.Pixels.empty();
}

// Puts the pointer on P and paints the box as a tick does; returns what the box shows.
Picture RefreshAt(TMainForm& Form, TPoint P) {
    SetCursorPos(P.X, P.Y);
    Application.ProcessMessages();
    forms::Must(Form.Magnifier()->Controls().ZoomBox, "zoom box").PaintDirect();
    return ReadWindow(Form.Magnifier()->Controls().ZoomBox->Handle());
}

// Our own cursor, current for this process, as the cursor tests set it.
void UseCursor(const PatternWindow& Pattern, HCURSOR Cursor) {
    SetForegroundWindow(Pattern.Handle());
    SetCursor(Cursor);
    ShowCursor(TRUE);
}

struct RefreshCase {
    const char* Name;
    PaintSetup Setup;
};

class PaintingRefresh : public Painting, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(PaintingRefresh, StraightOnTheWindowShowsThePictureOfThePlatformsPaint) {
    const PaintSetup& S = GetParam().Setup;
    HCURSOR Block = MakeBlockCursor();
    auto Form = MakePainter(S);
    SetCursorPos(P.X, P.Y);
    if (S.ShowCursor) UseCursor(Pattern, Block);
    const Picture Reference = PaintAt(*Form, P);
    Scribble(Form->Magnifier()->Controls().ZoomBox->Handle());
    ASSERT_TRUE(AllScribbled(ReadWindow(Form->Magnifier()->Controls().ZoomBox->Handle())));
    const Picture Direct = RefreshAt(*Form, P);
    EXPECT_TRUE(SamePicture(Reference, Direct));
    EXPECT_FALSE(AllScribbled(Reference));
    Form.reset();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    DestroyCursor(Block);
}

INSTANTIATE_TEST_SUITE_P(
    Painting, PaintingRefresh,
    ::testing::Values(RefreshCase{"Square2", {.Zoom = 2}}, RefreshCase{"Smooth2", {.Zoom = 2, .Smooth = true}},
                      RefreshCase{"CursorSquare3", {.Zoom = 3, .ShowCursor = true}},
                      RefreshCase{"CursorSmooth2", {.Zoom = 2, .ShowCursor = true, .Smooth = true}},
                      RefreshCase{"ZoomedCursorSquare4", {.Zoom = 4, .ShowCursor = true, .ZoomCursor = true}},
                      RefreshCase{"ReadingCross4", {.Zoom = 4, .Mode = 3}},
                      RefreshCase{"CentreBoxSquare6", {.Zoom = 6, .Mode = 3}},
                      RefreshCase{"CentreBoxSmooth6", {.Zoom = 6, .Mode = 3, .Smooth = true}}),
    [](const ::testing::TestParamInfo<RefreshCase>& Info) { return std::string(Info.param.Name); });

TEST_F(Painting, ARefreshLeavesAPictureThatTheBoxShowsAlone) {
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    const Picture First = RefreshAt(*Form, P);
    EXPECT_TRUE(SamePicture(EnlargeSquare(ExpectedCapture(Pattern, GeometryOf(*Form, P)), 2, First.Width, First.Height),
                            First));
    // Nothing changed: the window is not drawn again, so what was drawn over it stays.
    Scribble(Form->Magnifier()->Controls().ZoomBox->Handle());
    EXPECT_TRUE(AllScribbled(RefreshAt(*Form, P))) << "the same picture was drawn again";
    // One pixel further, the picture differs and is drawn.
    const TPoint Next{P.X + 1, P.Y};
    const Picture Moved = RefreshAt(*Form, Next);
    EXPECT_TRUE(SamePicture(
        EnlargeSquare(ExpectedCapture(Pattern, GeometryOf(*Form, Next)), 2, Moved.Width, Moved.Height), Moved));
    // A paint of the platform's cycle may have drawn only a part of the window: the next refresh
    // draws again.
    Form->Magnifier()->Controls().ZoomBox->Repaint();
    Scribble(Form->Magnifier()->Controls().ZoomBox->Handle());
    EXPECT_TRUE(SamePicture(Moved, RefreshAt(*Form, Next)));
}

TEST_F(Painting, AScreenThatChangesUnderAStillPointerShowsAtTheNextIdleRefresh) {
    // Reading mode: the ticks raise the magnifier and leave the lines hidden, off the pattern.
    auto Form = MakePainter(PaintSetup{.Zoom = 4, .Mode = 3});
    const auto Expected = [&] {
        const TCaptureGeometry G = GeometryOf(*Form, P);
        Picture Cap = ExpectedCapture(Pattern, G);
        XorRow(Cap, G.Centre.Y, G.Centre.X - 4, G.Centre.X + 4, kLineXor);
        XorColumn(Cap, G.Centre.X, G.Centre.Y - 4, G.Centre.Y + 4, kLineXor);
        return EnlargeSquare(Cap, 4, Form->Magnifier()->Controls().ZoomBox->Width(),
                             Form->Magnifier()->Controls().ZoomBox->Height());
    };
    const auto Shown = [&] { return ReadWindow(Form->Magnifier()->Controls().ZoomBox->Handle()); };
    SetCursorPos(P.X, P.Y);
    Form->Tick(true);  // a forced tick: the pointer now stands still
    Form->Lines()->RestartCount();
    EXPECT_TRUE(SamePicture(Expected(), Shown()));

    for (const int Variant : {1, 0, 2}) {
        const Picture Old = Shown();
        Pattern.SetVariant(Variant);
        ASSERT_TRUE(Pattern.WaitUntilOnScreen());
        const Picture Now = Expected();
        ASSERT_FALSE(SamePicture(Old, Now)) << "the pattern did not change";
        // Ticks 1 to 9 of a still pointer refresh nothing; the tenth does and shows the new screen.
        for (int Tick = 1; Tick <= 9; ++Tick) Form->Tick(false);
        EXPECT_TRUE(SamePicture(Old, Shown())) << "variant " << Variant;
        Form->Tick(false);
        EXPECT_EQ(Form->Lines()->TickCount(), 0);
        EXPECT_TRUE(SamePicture(Now, Shown())) << "variant " << Variant << ": a stale picture";
    }
    Pattern.SetVariant(0);
}

// Resting, the timer ticks ten times slower and each of its ticks refreshes as the tenth still tick
// does: a change of the screen under the pointer shows at the very next tick.
TEST_F(Painting, AScreenThatChangesUnderARestingPointerShowsAtEachRestingTick) {
    auto Form = MakePainter(PaintSetup{.Zoom = 4, .Mode = 3});
    // The probe decided, with the capture the version calls for (as undecided): only the pointer's
    // stillness keeps the timer from resting now.
    Form->UsePlainCopy(TPlainCopy::MissesLayered);
    const auto Expected = [&] {
        const TCaptureGeometry G = GeometryOf(*Form, P);
        Picture Cap = ExpectedCapture(Pattern, G);
        XorRow(Cap, G.Centre.Y, G.Centre.X - 4, G.Centre.X + 4, kLineXor);
        XorColumn(Cap, G.Centre.X, G.Centre.Y - 4, G.Centre.Y + 4, kLineXor);
        return EnlargeSquare(Cap, 4, Form->Magnifier()->Controls().ZoomBox->Width(),
                             Form->Magnifier()->Controls().ZoomBox->Height());
    };
    const auto Shown = [&] { return ReadWindow(Form->Magnifier()->Controls().ZoomBox->Handle()); };
    SetCursorPos(P.X, P.Y);
    test::Pump(100);  // the move's notification, if the system sends one, comes now
    Form->Tick(true);
    for (int Tick = 0; Tick < kQuietTicksBeforeRest; ++Tick) Form->RunningTimerTimer(&Form->Timer());
    ASSERT_TRUE(Form->Resting());
    EXPECT_EQ(Form->Timer().Interval(), kRestingTickMs);
    EXPECT_TRUE(SamePicture(Expected(), Shown()));

    for (const int Variant : {1, 0, 2}) {
        const Picture Old = Shown();
        Pattern.SetVariant(Variant);
        ASSERT_TRUE(Pattern.WaitUntilOnScreen());
        const Picture Now = Expected();
        ASSERT_FALSE(SamePicture(Old, Now)) << "the pattern did not change";
        ASSERT_TRUE(Form->Resting());
        Form->RunningTimerTimer(&Form->Timer());
        EXPECT_EQ(Form->Lines()->TickCount(), 0);
        EXPECT_TRUE(SamePicture(Now, Shown())) << "variant " << Variant << ": a stale picture";
        EXPECT_TRUE(Form->Resting());
    }
    Pattern.SetVariant(0);
}

struct CursorChangeCase {
    const char* Name;
    int Zoom;
    bool ZoomCursor;
    bool Smooth;
};

class PaintingCursorChange : public Painting, public ::testing::WithParamInterface<CursorChangeCase> {};

// What the box should show with the pointer on P and a Block x Block cursor with the given hotspot
// (none when Block is 0).
Picture WithCursor(TMainForm& Form, const PatternWindow& Pattern, TPoint P, const CursorChangeCase& C, int Block,
                   POINT Hotspot) {
    const TCaptureGeometry G = GeometryOf(Form, P);
    Picture Cap = ExpectedCapture(Pattern, G);
    const int W = Form.Magnifier()->Controls().ZoomBox->Width(), H = Form.Magnifier()->Controls().ZoomBox->Height();
    if (C.ZoomCursor) {
        for (int y = 0; y < Block; ++y)
            for (int x = 0; x < Block; ++x) Cap.At(G.Centre.X - Hotspot.x + x, G.Centre.Y - Hotspot.y + y) = 0;
    }
    Picture Out = C.Smooth ? EnlargeSmooth(Cap, C.Zoom, W, H) : EnlargeSquare(Cap, C.Zoom, W, H);
    if (!C.ZoomCursor) {
        const TPoint At = CursorHotspot(G, C.Smooth);
        for (int y = 0; y < Block; ++y)
            for (int x = 0; x < Block; ++x) Out.At(At.X - Hotspot.x + x, At.Y - Hotspot.y + y) = 0;
    }
    return Out;
}

TEST_P(PaintingCursorChange, ACursorThatChangesShapeShowsAtTheNextRefresh) {
    const CursorChangeCase& C = GetParam();
    constexpr POINT kOtherHotspot{1, 1};
    HCURSOR Big = MakeBlockCursor();
    HCURSOR Small = MakeBlockCursor(5, kOtherHotspot);
    ASSERT_NE(Big, nullptr);
    ASSERT_NE(Small, nullptr);
    auto Form =
        MakePainter(PaintSetup{.Zoom = C.Zoom, .ShowCursor = true, .ZoomCursor = C.ZoomCursor, .Smooth = C.Smooth});
    SetCursorPos(P.X, P.Y);
    UseCursor(Pattern, Big);
    EXPECT_TRUE(SamePicture(WithCursor(*Form, Pattern, P, C, kCursorBlock, kCursorHotspot), RefreshAt(*Form, P)));
    // The pointer stands still; only the cursor's shape changes, and with it the picture.
    SetCursor(Small);
    EXPECT_TRUE(SamePicture(WithCursor(*Form, Pattern, P, C, 5, kOtherHotspot), RefreshAt(*Form, P)));
    SetCursor(nullptr);  // no cursor at all
    EXPECT_TRUE(SamePicture(WithCursor(*Form, Pattern, P, C, 0, kOtherHotspot), RefreshAt(*Form, P)));
    SetCursor(Big);
    EXPECT_TRUE(SamePicture(WithCursor(*Form, Pattern, P, C, kCursorBlock, kCursorHotspot), RefreshAt(*Form, P)));
    Form.reset();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    DestroyCursor(Small);
    DestroyCursor(Big);
}

INSTANTIATE_TEST_SUITE_P(Painting, PaintingCursorChange,
                         ::testing::Values(CursorChangeCase{"AtItsOwnSizeSquare3", 3, false, false},
                                           CursorChangeCase{"AtItsOwnSizeSmooth2", 2, false, true},
                                           CursorChangeCase{"ZoomedSquare4", 4, true, false}),
                         [](const ::testing::TestParamInfo<CursorChangeCase>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST_F(Painting, TheLayoutIsReadOnceAndAgainAfterTheDisplayChanged) {
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    RefreshAt(*Form, P);
    const uint64_t Reads = forms::Screen.LayoutReads();
    for (int i = 0; i < 5; ++i) {
        RefreshAt(*Form, TPoint{P.X + i, P.Y - i});
        Form->Tick(true);
    }
    EXPECT_EQ(forms::Screen.LayoutReads(), Reads) << "read again without a display change";
    // The ticks showed the lines; off the pattern with them again.
    Form->Lines()->HideWindows();
    for (const UINT Message : {WM_DISPLAYCHANGE, WM_SETTINGCHANGE}) {
        const uint64_t Before = forms::Screen.LayoutReads();
        SendMessageW(Form->Handle(), Message, 0, 0);
        const Picture Shown = RefreshAt(*Form, P);
        EXPECT_GT(forms::Screen.LayoutReads(), Before) << "message " << Message;
        EXPECT_TRUE(SamePicture(
            EnlargeSquare(ExpectedCapture(Pattern, GeometryOf(*Form, P)), 2, Shown.Width, Shown.Height), Shown));
    }
}

// ---- A new pointer scheme ------------------------------------------------------------------------------
// The system's cursors keep their handles when the user picks another pointer scheme or size; only
// their pictures change. WM_SETTINGCHANGE with SPI_SETCURSORS says so.

TEST_F(Painting, ANewPointerSchemeIsReadAndDrawnAgain) {
    HCURSOR Block = MakeBlockCursor();
    auto Form = MakePainter(PaintSetup{.Zoom = 3, .ShowCursor = true});
    SetCursorPos(P.X, P.Y);
    UseCursor(Pattern, Block);
    const HWND Box = Form->Magnifier()->Controls().ZoomBox->Handle();
    const Picture First = RefreshAt(*Form, P);
    const uint64_t Reads = Form->Magnifier()->Painter().CursorReads();
    ASSERT_GE(Reads, 1);
    RefreshAt(*Form, P);
    EXPECT_EQ(Form->Magnifier()->Painter().CursorReads(), Reads) << "the same cursor is read once";
    // Another setting changed: the cursor's facts stand, and a still picture is not drawn again.
    SendMessageW(Form->Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    Scribble(Box);
    EXPECT_TRUE(AllScribbled(RefreshAt(*Form, P)));
    EXPECT_EQ(Form->Magnifier()->Painter().CursorReads(), Reads);
    // The cursors changed: the handle's hotspot is read again, and the box is drawn again although
    // neither the screen nor the handle changed.
    SendMessageW(Form->Handle(), WM_SETTINGCHANGE, SPI_SETCURSORS, 0);
    const Picture After = RefreshAt(*Form, P);
    EXPECT_EQ(Form->Magnifier()->Painter().CursorReads(), Reads + 1);
    EXPECT_TRUE(SamePicture(First, After)) << "the stale picture stayed";
    Form.reset();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    DestroyCursor(Block);
}

// A read of the pointer that told of the cursor too spares the paint a question of its own: the
// cursor drawn is the one seen with the pointer painted, and one seen at another point is none of its.
TEST_F(Painting, TheCursorSeenWithThePointerIsTheOneDrawn) {
    HCURSOR Block = MakeBlockCursor();
    auto Form = MakePainter(PaintSetup{.Zoom = 3, .ShowCursor = true});
    SetCursorPos(P.X, P.Y);
    UseCursor(Pattern, Block);
    forms::TPaintBox& Box = forms::Must(Form->Magnifier()->Controls().ZoomBox, "zoom box");
    TZoomPainter& Painter = Form->Magnifier()->Painter();
    const forms::TNotifyEvent OwnPaint = Box.OnPaint;
    const auto PaintSeen = [&](std::optional<TCursorSeen> Seen) {
        Painter.ForgetPicture();
        Box.OnPaint = [&](void*) {
            Painter.Paint(Box, true, P,
                          TPaintState{.Mode = 2, .Capture = Form->Display().CaptureMethod(), .Cursor = Seen});
        };
        Box.PaintDirect();
        return ReadWindow(Box.Handle());
    };
    const Picture Asked = PaintSeen(std::nullopt);
    const Picture SeenHidden = PaintSeen(TCursorSeen{P, Block, 0});
    const Picture SeenElsewhere = PaintSeen(TCursorSeen{TPoint{P.X + 1, P.Y}, nullptr, 0});
    Box.OnPaint = OwnPaint;
    const Picture Plain =
        EnlargeSquare(ExpectedCapture(Pattern, GeometryOf(*Form, P)), 3, SeenHidden.Width, SeenHidden.Height);
    EXPECT_TRUE(SamePicture(Plain, SeenHidden)) << "the cursor seen hidden with the pointer was drawn";
    EXPECT_FALSE(SamePicture(Plain, Asked)) << "the platform's cursor was not drawn";
    EXPECT_TRUE(SamePicture(Asked, SeenElsewhere)) << "a cursor seen at another point stood for this one";
    Form.reset();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    DestroyCursor(Block);
}

// ---- How the screen is captured -------------------------------------------------------------------------
// A capture with CAPTUREBLT makes the pointer blink on Windows 10 and 11, so it is used only where a plain
// copy is seen to miss layered windows. Whatever the path, the lines show in the zoom exactly once: held
// by the copy, or drawn into it, never both and never neither.

// A plain window of one colour, under the piece of line that the probe reads: the probe needs an even
// background, and the pattern is as uneven as a picture can be.
class SolidWindow {
public:
    SolidWindow(int Left, int Top, int Width, int Height, TColor Colour) : FBrush(CreateSolidBrush(Colour)) {
        static const ATOM Class = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TQPaintingTestSolid";
            return RegisterClassW(&wc);
        }();
        (void)Class;
        FWnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"TQPaintingTestSolid", L"", WS_POPUP, Left, Top,
                               Width, Height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetClassLongPtrW(FWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(FBrush));
        ShowWindow(FWnd, SW_SHOWNOACTIVATE);
        UpdateWindow(FWnd);
    }
    ~SolidWindow() {
        DestroyWindow(FWnd);
        DeleteObject(FBrush);
    }
    SolidWindow(const SolidWindow&) = delete;
    SolidWindow& operator=(const SolidWindow&) = delete;

private:
    HBRUSH FBrush;
    HWND FWnd = nullptr;
};

constexpr TColor kSolidGrey = 0x808080;

// The screen block of a capture as a plain copy of the screen shows it now.
Picture ReadScreen(const TCaptureGeometry& G) {
    HDC Screen = GetDC(nullptr);
    Picture Out = ReadBlock(Screen, G.Origin.X, G.Origin.Y, G.Width, G.Height);
    ReleaseDC(nullptr, Screen);
    return Out;
}

// A desktop whose plain copy misses layered windows (Vista and 7 without composition, XP): the probe
// sees what lies below the line, here an even grey, and never the line.
bool CopyWithoutLayeredWindows(const TBounds&, forms::TBitmap& Into) {
    Into.Canvas().Brush().SetColor(kSolidGrey);
    Into.Canvas().FillRect(Into.Canvas().ClipRect());
    return true;
}

// The lines stand on Cross (the pointer there), and then, when Still, the ticks see them stand still
// long enough for the probe.
void RunLinesAt(TMainForm& Form, TPoint Cross, bool Still) {
    SetCursorPos(Cross.X, Cross.Y);
    Form.Lines()->ShowForMode(Form.Mode());  // the painter's set-up hid them
    Form.Tick(true);
    Application.ProcessMessages();
    for (int Tick = 0; Still && Tick < kProbeStillTicks + 2; ++Tick) {
        Form.Tick(false);
        Application.ProcessMessages();
    }
}

struct CapturePathCase {
    const char* Name;
    int VersionClass;
    bool CopyMisses;  // the probe reads a desktop whose plain copy misses layered windows (a stand-in)
    bool Still;       // the lines stand still long enough for the probe
    TPlainCopy Seen;
    TCaptureMethod Method;
    bool LinesInCopy;  // the copy holds the lines: else they are drawn into it
};

class PaintingCapturePath : public Painting, public ::testing::WithParamInterface<CapturePathCase> {
protected:
    // Right of the pattern, under the piece of the horizontal line that the probe reads.
    SolidWindow Solid{1000, 300, 200, 100, kSolidGrey};
    const TPoint Cross{980, 350};
};

TEST_P(PaintingCapturePath, TheLinesShowExactlyOnce) {
    const CapturePathCase& C = GetParam();
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    Form->UseVersionClass(C.VersionClass);
    if (C.CopyMisses) Form->ProbeThrough(&CopyWithoutLayeredWindows);
    RunLinesAt(*Form, Cross, C.Still);
    EXPECT_EQ(Form->Display().PlainCopy(), C.Seen);
    EXPECT_EQ(Form->Display().CaptureMethod(), C.Method);
    EXPECT_EQ(Form->CaptureProbe().Probes(), C.Still ? 1 : 0);

    // Where the copy misses the lines, this screen (where layered windows show in every copy) stands in
    // for one that misses them only without the lines.
    if (!C.LinesInCopy) {
        Form->Lines()->HideWindows();
        test::Pump(100);
    }
    const TCaptureGeometry G = GeometryOf(*Form, Cross);
    Picture Cap = ReadScreen(G);
    // What lies below a pixel of the block: the pattern, or the grey right of it.
    const auto Below = [&](int X, int Y) {
        const int ScreenX = G.Origin.X + X, ScreenY = G.Origin.Y + Y;
        return Pattern.Contains(ScreenX, ScreenY) ? Pattern.At(ScreenX, ScreenY) : kSolidGrey;
    };
    if (C.LinesInCopy) {
        // Held by the copy: the line across the whole block, over the pattern and the grey (its own
        // colour, or blended over them where a compositor blends).
        for (const int X : {0, G.Centre.X - 20, G.Width - 1})
            EXPECT_TRUE(test::ShowsLine(Cap.At(X, G.Centre.Y), 255, Below(X, G.Centre.Y))) << X;
    } else {
        EXPECT_TRUE(test::ShowsNoLine(Cap.At(0, G.Centre.Y), 255, Below(0, G.Centre.Y)))
            << "the lines are still on the screen";
        XorRow(Cap, G.Centre.Y, 0, G.Width - 1, kLineXor);
        XorColumn(Cap, G.Centre.X, 0, G.Height - 1, kLineXor);
    }
    const Picture Shown = PaintAt(*Form, Cross);
    EXPECT_TRUE(SamePicture(EnlargeSquare(Cap, 2, Shown.Width, Shown.Height), Shown));
}

constexpr TCaptureMethod kWithCaptureBlt{kCaptureBlt, true};
constexpr TCaptureMethod kPlainHoldingLines{0, true};
constexpr TCaptureMethod kPlainDrawingLines{0, false};

INSTANTIATE_TEST_SUITE_P(
    Painting, PaintingCapturePath,
    ::testing::Values(
        CapturePathCase{"PlainCopyHoldsThemWindows7", 7, false, true, TPlainCopy::HoldsLayered, kPlainHoldingLines,
                        true},
        CapturePathCase{"PlainCopyHoldsThemXp", 6, false, true, TPlainCopy::HoldsLayered, kPlainHoldingLines, true},
        CapturePathCase{"PlainCopyMissesThemWindows7", 7, true, true, TPlainCopy::MissesLayered, kWithCaptureBlt, true},
        CapturePathCase{"PlainCopyMissesThemXp", 6, true, true, TPlainCopy::MissesLayered, kPlainDrawingLines, false},
        CapturePathCase{"NotProbedYetWindows7", 7, false, false, TPlainCopy::NotSeen, kWithCaptureBlt, true},
        CapturePathCase{"NotProbedYetXp", 6, false, false, TPlainCopy::NotSeen, kPlainDrawingLines, false}),
    tq::test::CaseName());

TEST_F(Painting, TheProbeRunsOnceAndAgainWhenTheCompositionChanges) {
    SolidWindow Solid{1000, 300, 200, 100, kSolidGrey};
    const TPoint Cross{980, 350};
    auto Form = MakePainter(PaintSetup{.Zoom = 2});
    RunLinesAt(*Form, Cross, true);
    ASSERT_EQ(Form->Display().PlainCopy(), TPlainCopy::HoldsLayered);
    // Decided: the ticks leave it alone, wherever the lines go.
    RunLinesAt(*Form, TPoint{Cross.X, Cross.Y + 20}, true);
    EXPECT_EQ(Form->CaptureProbe().Probes(), 1);
    // Composition switched (Vista and 7): the version's capture until the probe has seen it again.
    SendMessageW(Form->Handle(), WM_DWMCOMPOSITIONCHANGED, 0, 0);
    EXPECT_EQ(Form->Display().PlainCopy(), TPlainCopy::NotSeen);
    EXPECT_EQ(Form->Display().CaptureMethod(), kWithCaptureBlt);
    RunLinesAt(*Form, Cross, true);
    EXPECT_EQ(Form->CaptureProbe().Probes(), 2);
    EXPECT_EQ(Form->Display().PlainCopy(), TPlainCopy::HoldsLayered);
    EXPECT_EQ(Form->Display().CaptureMethod(), kPlainHoldingLines);
}

// ---- Where no line shows: the probe's own dash --------------------------------------------------

// A desktop whose plain copy misses layered windows, for any probed window: the copy shows, across the
// whole block, the colour beside the window (the block's first row, read by a real plain copy).
bool CopyWhatLiesBeside(const TBounds& Block, forms::TBitmap& Into) {
    if (!CopyScreenPlainly(Block, Into)) return false;
    const COLORREF Beside = GetPixel(Into.Canvas().Handle(), 0, 0);
    Into.Canvas().Brush().SetColor(Beside);
    Into.Canvas().FillRect(Into.Canvas().ClipRect());
    return true;
}

// Every window of this thread that was about to be activated.
std::vector<HWND> GActivated;
LRESULT CALLBACK RecordActivation(int Code, WPARAM wParam, LPARAM lParam) {
    if (Code == HCBT_ACTIVATE) GActivated.push_back(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}

struct OwnProbeCase {
    const char* Name;
    int Mode;
    bool CopyMisses;  // the probe reads a desktop whose plain copy misses layered windows (a stand-in)
    bool DashShown;   // the probe shows its own dash: no line shows
    TPlainCopy Seen;
    TCaptureMethod Method;
    TPoint Cross;  // the line that a probe reads lies over the grey window
};

class PaintingOwnProbe : public Painting, public ::testing::WithParamInterface<OwnProbeCase> {
protected:
    SolidWindow Solid{1000, 300, 200, 200, kSolidGrey};
};

TEST_P(PaintingOwnProbe, DecidesInEveryModeWithoutTakingTheForeground) {
    const OwnProbeCase& C = GetParam();
    const TPoint Cross = C.Cross;
    auto Form = MakePainter(PaintSetup{.Zoom = 2, .Mode = C.Mode});
    Form->UseVersionClass(7);
    if (C.CopyMisses) Form->ProbeThrough(&CopyWhatLiesBeside);
    const HWND Foreground = GetForegroundWindow();
    GActivated.clear();
    const HHOOK Hook = SetWindowsHookExW(WH_CBT, &RecordActivation, nullptr, GetCurrentThreadId());
    ASSERT_NE(Hook, nullptr);

    // The first ticks: the dash shows right above the magnifier, over its coordinate bar, before the
    // probe has run.
    SetCursorPos(Cross.X, Cross.Y);
    Form->Lines()->ShowForMode(Form->Mode());
    Form->Tick(true);
    Application.ProcessMessages();
    const HWND DashWindow = Form->CaptureProbe().DashWindow();
    if (C.DashShown) {
        EXPECT_NE(DashWindow, nullptr) << "no dash was made";
    }
    if (C.DashShown && DashWindow != nullptr) {
        EXPECT_TRUE(IsWindowVisible(DashWindow));
        const HWND Magnifier = Form->Magnifier()->Handle();
        EXPECT_EQ(GetWindow(Magnifier, GW_HWNDPREV), DashWindow) << "not right above the magnifier";
        RECT DashRect{}, BarRect{};
        GetWindowRect(DashWindow, &DashRect);
        GetWindowRect(Form->Magnifier()->Controls().CoordPanel->Handle(), &BarRect);
        RECT Outside{};
        EXPECT_TRUE(SubtractRect(&Outside, &DashRect, &BarRect) == FALSE || IsRectEmpty(&Outside))
            << "the dash leaves the coordinate bar";
        EXPECT_GT(DashRect.right - DashRect.left, 0);
        constexpr LONG kDashStyle =
            WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        EXPECT_EQ(GetWindowLongW(DashWindow, GWL_EXSTYLE) & kDashStyle, kDashStyle);
        EXPECT_EQ(Form->CaptureProbe().Probes(), 0);
    } else {
        EXPECT_EQ(DashWindow, nullptr) << "a line shows: no dash";
    }
    for (int Tick = 0; Tick < kProbeStillTicks + 2; ++Tick) {
        Form->Tick(false);
        Application.ProcessMessages();
        if (DashWindow != nullptr) {
            EXPECT_NE(GetForegroundWindow(), DashWindow) << Tick;
        }
    }
    UnhookWindowsHookEx(Hook);

    EXPECT_EQ(Form->CaptureProbe().Probes(), 1);
    EXPECT_EQ(Form->Display().PlainCopy(), C.Seen);
    EXPECT_EQ(Form->Display().CaptureMethod(), C.Method);
    if (DashWindow != nullptr) {
        EXPECT_FALSE(IsWindowVisible(DashWindow)) << "the dash stayed after the probe";
        for (const HWND Activated : GActivated) EXPECT_NE(Activated, DashWindow) << "the dash was activated";
    }
    EXPECT_EQ(GetForegroundWindow(), Foreground);
    // Decided: the dash never shows again.
    for (int Tick = 0; Tick < kProbeRetryTicks + 2; ++Tick) Form->Tick(Tick % 10 == 0);
    Application.ProcessMessages();
    if (DashWindow != nullptr) {
        EXPECT_FALSE(IsWindowVisible(DashWindow));
    }
    EXPECT_EQ(Form->CaptureProbe().Probes(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Painting, PaintingOwnProbe,
    ::testing::Values(
        OwnProbeCase{"ReadingModeHolds", 3, false, true, TPlainCopy::HoldsLayered, kPlainHoldingLines, {980, 350}},
        OwnProbeCase{"ReadingModeMisses", 3, true, true, TPlainCopy::MissesLayered, kWithCaptureBlt, {980, 350}},
        OwnProbeCase{"HorizontalLineHolds", 0, false, false, TPlainCopy::HoldsLayered, kPlainHoldingLines, {980, 350}},
        OwnProbeCase{"VerticalLineHolds", 1, false, false, TPlainCopy::HoldsLayered, kPlainHoldingLines, {1100, 310}},
        OwnProbeCase{"BothLinesMiss", 2, true, false, TPlainCopy::MissesLayered, kWithCaptureBlt, {980, 350}}),
    tq::test::CaseName());

TEST_F(Painting, TheDashShowsAgainWhenTheCompositionChanges) {
    auto Form = MakePainter(PaintSetup{.Zoom = 2, .Mode = 3});
    SetCursorPos(P.X, P.Y);
    for (int Tick = 0; Tick < kProbeStillTicks + 2; ++Tick) Form->Tick(Tick == 0);
    Application.ProcessMessages();
    ASSERT_EQ(Form->Display().PlainCopy(), TPlainCopy::HoldsLayered);
    const HWND DashWindow = Form->CaptureProbe().DashWindow();
    ASSERT_NE(DashWindow, nullptr);
    EXPECT_FALSE(IsWindowVisible(DashWindow));
    SendMessageW(Form->Handle(), WM_DWMCOMPOSITIONCHANGED, 0, 0);
    Form->Tick(false);
    EXPECT_TRUE(IsWindowVisible(DashWindow)) << "the probe looks again";
    for (int Tick = 0; Tick < kProbeStillTicks + 2; ++Tick) Form->Tick(false);
    Application.ProcessMessages();
    EXPECT_EQ(Form->CaptureProbe().Probes(), 2);
    EXPECT_EQ(Form->Display().PlainCopy(), TPlainCopy::HoldsLayered);
    EXPECT_FALSE(IsWindowVisible(DashWindow));
    // Withdrawn mid-probe: the dash goes with the crosshair.
    SendMessageW(Form->Handle(), WM_DWMCOMPOSITIONCHANGED, 0, 0);
    Form->Tick(false);
    ASSERT_TRUE(IsWindowVisible(DashWindow));
    Form->Withdraw();
    EXPECT_FALSE(IsWindowVisible(DashWindow));
}

// A screen that cannot be read: every probe stays undecided.
bool CopyNothing(const TBounds&, forms::TBitmap&) { return false; }

// Never given up: until a probe decides, the capture keeps CAPTUREBLT, which on Windows takes the
// pointer off the screen at every copy. Three probes a retry apart, then each wait twice the last.
TEST_F(Painting, AnUndecidedDashTriesAgainEverMoreRarely) {
    auto Form = MakePainter(PaintSetup{.Zoom = 2, .Mode = 3});
    Form->ProbeThrough(&CopyNothing);
    SetCursorPos(P.X, P.Y);
    // Probes near ticks 10, 110, 210, then 410 and 810; the next near 1610.
    constexpr int kTicks = 1500;
    int ShownTicks = 0;
    for (int Tick = 0; Tick < kTicks; ++Tick) {
        Form->Tick(Tick == 0);
        if (IsWindowVisible(Form->CaptureProbe().DashWindow())) ++ShownTicks;
    }
    EXPECT_EQ(Form->CaptureProbe().Probes(), 5);
    EXPECT_EQ(Form->Display().PlainCopy(), TPlainCopy::NotSeen);
    EXPECT_GT(ShownTicks, 0);
    EXPECT_LE(ShownTicks, 5 * (kProbeStillTicks + 2)) << "the dash shows only for the ticks before a probe";
    EXPECT_FALSE(Form->CaptureProbe().Soon()) << "waiting, the timer may rest";
    EXPECT_FALSE(IsWindowVisible(Form->CaptureProbe().DashWindow()));
    // A new desktop composition: worth a look again at once.
    SendMessageW(Form->Handle(), WM_DWMCOMPOSITIONCHANGED, 0, 0);
    Form->Tick(false);
    EXPECT_TRUE(IsWindowVisible(Form->CaptureProbe().DashWindow()));
}

}  // namespace
}  // namespace tq
