// The crosshair's lines seen from another process, as a user would see them: where the two line
// windows stand for the pointer, how they are made, which the line mode shows, and the colour they put
// on the screen. The lines span the pointer's monitor whatever its size, DPI or taskbar: these tests
// read the main monitor from the desktop. The two-monitor and 144-dpi cases are written for sessions of
// the rig's own (tests/e2e/lines.cmake) and skip themselves elsewhere, saying why.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Forms.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Cases.h"
#include "tests/support/LinePixel.h"

namespace {

using e2e::Describe;
using e2e::kLineExStyle;
using e2e::Monitors;
using e2e::TProcess;
using e2e::WaitUntil;
using e2e::WindowBounds;
using tq::TBounds;
using tq::TPoint;
using tq::TRect;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr DWORD kWait = 15000;  // bound for every wait on the crosshair

// The line windows of a running crosshair: its top-level forms with the line's extended style.
// Horizontal and vertical are told apart by the shape the first refresh gives them.
struct TLines {
    HWND Horz = nullptr;
    HWND Vert = nullptr;
};

TLines FindLines(DWORD Pid) {
    TLines Lines;
    for (HWND W : e2e::ProcessWindows(Pid)) {
        // Raising into the top-most band adds WS_EX_TOPMOST to the style the line was made with.
        const DWORD ExStyle = static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE)) & ~DWORD{WS_EX_TOPMOST};
        if (tq::test::ClassOf(W) != forms::kFormClass || ExStyle != kLineExStyle) continue;
        const TBounds B = WindowBounds(W);
        (B.Width > B.Height ? Lines.Horz : Lines.Vert) = W;
    }
    return Lines;
}

// Where the two lines stand: one pixel longer than the pointer's monitor, across the pointer's row and
// column (from thickness 2 on starting one pixel before them).
struct TExpected {
    TBounds Horz, Vert;
};

// A crosshair started with the given colour, mode and thickness, quit by its text at the end.
class TCrossHair {
public:
    TCrossHair(unsigned Color, int Mode, int Width)
        : FProcess(L"TQCrossHair.exe", L"x 2 1 " + std::to_wstring(Color) + L" " + std::to_wstring(Mode) + L" " +
                                           std::to_wstring(Width) + L" 1 0 0") {}
    ~TCrossHair() {
        if (e2e::SendText("TQQuitNow")) FProcess.WaitForExit(kWait);
    }
    bool Started() { return FProcess.Started() && e2e::WaitForProcessWindow(FProcess, kController, kWait, true); }
    DWORD Pid() const { return FProcess.Pid(); }

    // Waits until both line windows exist and stand where Expected says.
    bool WaitForLines(const TExpected& Expected, TLines& Lines) {
        return e2e::WaitFor(kWait, [&]() -> HWND {
                   Lines = FindLines(FProcess.Pid());
                   if (!Lines.Horz || !Lines.Vert) return nullptr;
                   return WindowBounds(Lines.Horz) == Expected.Horz && WindowBounds(Lines.Vert) == Expected.Vert
                              ? Lines.Horz
                              : nullptr;
               }) != nullptr;
    }

private:
    TProcess FProcess;
};

// ---- The main monitor, whatever its size and DPI ----------------------------------------------------------

// The main monitor, where the pointer goes in these tests (every point they use lies within 800 x 600).
TRect MainMonitor() { return TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// Where the lines of thickness Width stand for the pointer at P on monitor M: one pixel longer than the
// monitor, Before pixels before the pointer's row and column.
TExpected LinesFor(const TRect& M, TPoint P, int Width, int Before) {
    return {{M.Left, P.Y - Before, M.Right - M.Left + 1, Width}, {P.X - Before, M.Top, Width, M.Bottom - M.Top + 1}};
}

// The pointer goes to (300, 400), then to (700, 250); on the rig's 1920 x 1080 screen, for instance,
// thickness 3 gives the lines (0, 399) 1921 x 3 and (299, 0) 3 x 1081 first.
struct TLineCase {
    const char* Name;
    int Width;
    int Before;  // pixels of the line before the pointer's row and column
};

class LinesE2E : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LinesE2E, TheLinesStandOnThePointerAndFollowIt) {
    const int Width = GetParam().Width;
    const TRect M = MainMonitor();
    const TPoint First{300, 400};
    ASSERT_TRUE(e2e::MovePointer(First.X, First.Y));
    TCrossHair C(65280, 2, Width);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    ASSERT_TRUE(C.WaitForLines(LinesFor(M, First, Width, GetParam().Before), Lines))
        << "horizontal " << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << ", vertical "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");

    for (HWND W : {Lines.Horz, Lines.Vert}) {
        EXPECT_TRUE(IsWindowVisible(W));
        // Placed first, raised next in the same tick: wait for the raise too.
        EXPECT_TRUE(WaitUntil(kWait, [W] { return (GetWindowLongW(W, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }))
            << "the refresh raises the lines";
        BYTE Alpha = 0;
        DWORD Flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(W, nullptr, &Alpha, &Flags));
        EXPECT_EQ(Alpha, 175);
        EXPECT_EQ(Flags, static_cast<DWORD>(LWA_ALPHA));
    }

    const TPoint Second{700, 250};
    ASSERT_TRUE(e2e::MovePointer(Second.X, Second.Y));
    EXPECT_TRUE(C.WaitForLines(LinesFor(M, Second, Width, GetParam().Before), Lines))
        << "the lines did not follow the pointer";
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesE2E,
                         ::testing::Values(TLineCase{"Thickness1", 1, 0}, TLineCase{"Thickness3", 3, 1}),
                         tq::test::CaseName());

// A black window of this process beneath the lines, so that the colour they put on the screen is known
// where a compositor blends them with what lies beneath (on Windows; Wine shows them opaque).
class TBlackBackdrop {
public:
    explicit TBlackBackdrop(const TRect& R) {
        WNDCLASSW Wc{};
        Wc.lpfnWndProc = DefWindowProcW;
        Wc.hInstance = GetModuleHandleW(nullptr);
        Wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        Wc.lpszClassName = L"TQLinesE2EBackdrop";
        RegisterClassW(&Wc);
        FWnd = CreateWindowExW(WS_EX_TOOLWINDOW, Wc.lpszClassName, L"", WS_POPUP, R.Left, R.Top, R.Right - R.Left,
                               R.Bottom - R.Top, nullptr, nullptr, Wc.hInstance, nullptr);
        ShowWindow(FWnd, SW_SHOWNOACTIVATE);
        UpdateWindow(FWnd);
    }
    ~TBlackBackdrop() { DestroyWindow(FWnd); }
    TBlackBackdrop(const TBlackBackdrop&) = delete;
    TBlackBackdrop& operator=(const TBlackBackdrop&) = delete;

private:
    HWND FWnd = nullptr;
};

// The line colour of position 4 reaches the screen's pixels: opaque, or blended at the lines' opacity
// over the black beneath where a compositor blends; beside the line the black shows.
TEST(LinesE2EScreen, TheLinesColourTheScreen) {
    const TPoint P{400, 300};
    constexpr tq::TColor kGreen = 65280;
    constexpr tq::TColor kBlack = 0;
    TBlackBackdrop Beneath(TRect{0, 0, 460, 360});
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(kGreen, 2, 3);  // pure green, both lines, three pixels
    ASSERT_TRUE(C.Started());
    TLines Lines;
    ASSERT_TRUE(C.WaitForLines(LinesFor(MainMonitor(), P, 3, 1), Lines));
    const auto Sample = tq::test::ScreenPixel;
    const auto Line = [&](COLORREF Pixel) { return tq::test::ShowsLine(Pixel, kGreen, kBlack); };
    // Points on each line, left of and above the magnifier, which keeps away from the pointer. The
    // X server draws a window a moment after it stands in place: wait for the colour, then check it.
    WaitUntil(kWait, [&] { return Line(Sample(50, P.Y)) && Line(Sample(P.X, 30)); });
    EXPECT_TRUE(Line(Sample(50, P.Y))) << "on the horizontal line";
    EXPECT_TRUE(Line(Sample(P.X, 30))) << "on the vertical line";
    EXPECT_TRUE(tq::test::ShowsNoLine(Sample(50, P.Y + 5), kGreen, kBlack)) << "beside the line";
}

struct TModeCase {
    const char* Name;
    int Mode;
    bool Horz, Vert;
};

class LinesE2EModes : public ::testing::TestWithParam<TModeCase> {};

TEST_P(LinesE2EModes, OnlyTheLinesOfTheModeAreShown) {
    const auto& M = GetParam();
    const TPoint P{500, 500};
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(255, M.Mode, 1);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    // Hidden lines are placed too.
    ASSERT_TRUE(C.WaitForLines(LinesFor(MainMonitor(), P, 1, 0), Lines));
    Sleep(200);  // a few more refreshes: nothing shows what the mode hides
    EXPECT_EQ(IsWindowVisible(Lines.Horz) != FALSE, M.Horz);
    EXPECT_EQ(IsWindowVisible(Lines.Vert) != FALSE, M.Vert);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesE2EModes,
                         ::testing::Values(TModeCase{"Horizontal", 0, true, false},
                                           TModeCase{"Vertical", 1, false, true}, TModeCase{"Both", 2, true, true},
                                           TModeCase{"Reading", 3, false, false}),
                         tq::test::CaseName());

// ---- Two monitors (the rig's "dual" session: 800x600 and 640x480 side by side) ---------------------------

TEST(LinesDualE2E, TheLinesSpanOnlyThePointersMonitorAndFollowItAcross) {
    const std::vector<TRect> M = Monitors();
    const std::vector<TRect> Written{{0, 0, 800, 600}, {800, 0, 1440, 480}};
    if (M != Written) {
        std::string Here;
        for (const TRect& R : M)
            Here.append(" ").append(Describe(TBounds{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top}));
        GTEST_SKIP() << "written for the rig's two monitors, 800 x 600 and 640 x 480 side by side; this desktop has"
                     << Here;
    }
    const TPoint OnFirst{100, 200};
    const TPoint OnSecond{950, 100};
    ASSERT_TRUE(SetCursorPos(OnFirst.X, OnFirst.Y));
    TCrossHair C(255, 2, 1);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    // On the first monitor: as wide and as high as it, plus one.
    EXPECT_TRUE(C.WaitForLines({{0, 200, 801, 1}, {100, 0, 1, 601}}, Lines))
        << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << " / "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");

    ASSERT_TRUE(SetCursorPos(OnSecond.X, OnSecond.Y));
    // On the second: from its left edge, as wide and as high as it, plus one.
    EXPECT_TRUE(C.WaitForLines({{800, 100, 641, 1}, {950, 0, 1, 481}}, Lines))
        << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << " / "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");
}

// ---- 144 dpi (the rig's "dpi144" session) ---------------------------------------------------------------

TEST(LinesDpiE2E, ThePointerIsReadInPhysicalPixels) {
    SetProcessDPIAware();  // this process too works in physical pixels
    if (const int Dpi = tq::test::ScreenDpi(), W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
        Dpi != 144 || W != 1920 || H != 1080 || GetSystemMetrics(SM_CMONITORS) != 1)
        GTEST_SKIP() << "written for one 1920 x 1080 monitor at 144 dpi; this desktop has a " << W << " x " << H
                     << " main monitor at " << Dpi << " dpi and " << GetSystemMetrics(SM_CMONITORS) << " monitor(s)";
    const TPoint P{1500, 900};  // beyond the 96-dpi view of a 1920 x 1080 screen at 150 % (1280 x 720)
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(255, 2, 3);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    EXPECT_TRUE(C.WaitForLines({{0, 899, 1921, 3}, {1499, 0, 3, 1081}}, Lines))
        << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << " / "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");
}

}  // namespace
