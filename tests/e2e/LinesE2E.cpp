// The crosshair's lines seen from another process, as a user would see them: where the two line
// windows stand for the pointer, how they are made, which the line mode shows, and the colour they put
// on the screen. The two-monitor and 144-dpi cases run in sessions of their own (tests/e2e/lines.cmake)
// and skip themselves elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/core/Display.h"
#include "forms/Forms.h"
#include "tests/e2e/E2E.h"

namespace {

using e2e::Describe;
using e2e::Monitors;
using e2e::TProcess;
using e2e::WaitUntil;
using e2e::WindowBounds;
using tq::TBounds;
using tq::TPoint;
using tq::TRect;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr DWORD kLineExStyle = 0x08080020;  // WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT
constexpr DWORD kWait = 15000;              // bound for every wait on the crosshair

// The line windows of a running crosshair: its top-level forms with the line's extended style.
// Horizontal and vertical are told apart by the shape the first refresh gives them.
struct TLines {
    HWND Horz = nullptr;
    HWND Vert = nullptr;
};

TLines FindLines(DWORD Pid) {
    struct TSearch {
        DWORD Pid;
        std::vector<HWND> Found;
    } Search{Pid, {}};
    EnumWindows(
        [](HWND W, LPARAM L) -> BOOL {
            auto* S = reinterpret_cast<TSearch*>(L);
            DWORD Owner = 0;
            GetWindowThreadProcessId(W, &Owner);
            wchar_t Class[64] = L"";
            GetClassNameW(W, Class, 64);
            // Raising into the top-most band adds WS_EX_TOPMOST to the style the line was made with.
            const DWORD ExStyle = static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE)) & ~DWORD{WS_EX_TOPMOST};
            if (Owner == S->Pid && wcscmp(Class, forms::kFormClass) == 0 && ExStyle == kLineExStyle)
                S->Found.push_back(W);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Search));
    TLines Lines;
    for (HWND W : Search.Found) {
        const TBounds B = WindowBounds(W);
        (B.Width > B.Height ? Lines.Horz : Lines.Vert) = W;
    }
    return Lines;
}

// Where the lines of a given thickness stand for a pointer, by the monitor list of this session.
struct TExpected {
    TBounds Horz, Vert;
};
TExpected ExpectedLines(TPoint P, int Width) {
    const TRect M = tq::MonitorRectAt(P.X, P.Y, Monitors());
    const int Offset = Width >= 2 ? 1 : 0;
    return {{M.Left, P.Y - Offset, M.Right - M.Left + 1, Width}, {P.X - Offset, M.Top, Width, M.Bottom - M.Top + 1}};
}

// A crosshair started with the given colour, mode and thickness, quit by its text at the end.
class TCrossHair {
public:
    TCrossHair(unsigned Color, int Mode, int Width)
        : FProcess(TProcess::Start(L"TQCrossHair.exe", L"x 2 1 " + std::to_wstring(Color) + L" " +
                                                           std::to_wstring(Mode) + L" " + std::to_wstring(Width) +
                                                           L" 1 0 0")) {}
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

// ---- One monitor, 96 dpi -------------------------------------------------------------------------------

struct TLineCase {
    const char* Name;
    int Width;
};

class LinesE2E : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LinesE2E, TheLinesStandOnThePointerAndFollowIt) {
    const int Width = GetParam().Width;
    const TPoint First{300, 400};
    ASSERT_TRUE(SetCursorPos(First.X, First.Y));
    TCrossHair C(65280, 2, Width);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    const TExpected Expected = ExpectedLines(First, Width);
    ASSERT_TRUE(C.WaitForLines(Expected, Lines))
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
    ASSERT_TRUE(SetCursorPos(Second.X, Second.Y));
    EXPECT_TRUE(C.WaitForLines(ExpectedLines(Second, Width), Lines)) << "the lines did not follow the pointer";
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesE2E, ::testing::Values(TLineCase{"Thickness1", 1}, TLineCase{"Thickness3", 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The line colour of position 4 reaches the screen's pixels (alpha-blended where a compositor blends).
TEST(LinesE2EScreen, TheLinesColourTheScreen) {
    const TPoint P{400, 300};
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(65280, 2, 3);  // pure green, both lines, three pixels
    ASSERT_TRUE(C.Started());
    TLines Lines;
    ASSERT_TRUE(C.WaitForLines(ExpectedLines(P, 3), Lines));
    const auto Sample = [](int X, int Y) {
        HDC Screen = GetDC(nullptr);
        const COLORREF C = GetPixel(Screen, X, Y);
        ReleaseDC(nullptr, Screen);
        return C;
    };
    const auto Green = [](COLORREF Pixel) {
        return GetGValue(Pixel) >= 0xA0 && GetRValue(Pixel) <= 0x40 && GetBValue(Pixel) <= 0x40;
    };
    // Points on each line, left of and above the magnifier, which keeps away from the pointer. The
    // X server draws a window a moment after it stands in place: wait for the colour, then check it.
    WaitUntil(kWait, [&] { return Green(Sample(50, P.Y)) && Green(Sample(P.X, 30)); });
    const COLORREF OnHorz = Sample(50, P.Y);
    const COLORREF OnVert = Sample(P.X, 30);
    for (COLORREF Pixel : {OnHorz, OnVert}) {
        EXPECT_GE(GetGValue(Pixel), 0xA0) << std::hex << Pixel;
        EXPECT_LE(GetRValue(Pixel), 0x40) << std::hex << Pixel;
        EXPECT_LE(GetBValue(Pixel), 0x40) << std::hex << Pixel;
    }
    EXPECT_NE(Sample(50, P.Y + 5), OnHorz);  // beside the line: not the line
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
    ASSERT_TRUE(C.WaitForLines(ExpectedLines(P, 1), Lines));
    Sleep(200);  // a few more refreshes: nothing shows what the mode hides
    EXPECT_EQ(IsWindowVisible(Lines.Horz) != FALSE, M.Horz);
    EXPECT_EQ(IsWindowVisible(Lines.Vert) != FALSE, M.Vert);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesE2EModes,
                         ::testing::Values(TModeCase{"Horizontal", 0, true, false},
                                           TModeCase{"Vertical", 1, false, true},
                                           TModeCase{"Both", 2, true, true},
                                           TModeCase{"Reading", 3, false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Two monitors (the rig's "dual" session: 800x600 and 640x480 side by side) ---------------------------

TEST(LinesDualE2E, TheLinesSpanOnlyThePointersMonitorAndFollowItAcross) {
    const std::vector<TRect> M = Monitors();
    if (M.size() < 2) GTEST_SKIP() << "needs two monitors (TQ_RIG_PREFIX=dual)";
    const TPoint OnFirst{M[0].Left + 100, M[0].Top + 200};
    const TPoint OnSecond{M[1].Left + 150, M[1].Top + 100};
    ASSERT_TRUE(SetCursorPos(OnFirst.X, OnFirst.Y));
    TCrossHair C(255, 2, 1);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    const TExpected First = ExpectedLines(OnFirst, 1);
    EXPECT_EQ(First.Horz.Width, M[0].Right - M[0].Left + 1);
    EXPECT_TRUE(C.WaitForLines(First, Lines))
        << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << " / "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");

    ASSERT_TRUE(SetCursorPos(OnSecond.X, OnSecond.Y));
    const TExpected Second = ExpectedLines(OnSecond, 1);
    EXPECT_EQ(Second.Horz.Left, M[1].Left);
    EXPECT_EQ(Second.Vert.Height, M[1].Bottom - M[1].Top + 1);
    EXPECT_TRUE(C.WaitForLines(Second, Lines))
        << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << " / "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");
}

// ---- 144 dpi (the rig's "dpi144" session) ---------------------------------------------------------------

TEST(LinesDpiE2E, ThePointerIsReadInPhysicalPixels) {
    SetProcessDPIAware();  // this process too works in physical pixels
    HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    if (Dpi != 144) GTEST_SKIP() << "needs a screen at 144 dpi (TQ_RIG_PREFIX=dpi144)";
    const TPoint P{1500, 900};  // beyond the 96-dpi view of a 1920 x 1080 screen at 150 % (1280 x 720)
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(255, 2, 3);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    EXPECT_TRUE(C.WaitForLines(ExpectedLines(P, 3), Lines))
        << (Lines.Horz ? Describe(WindowBounds(Lines.Horz)) : "none") << " / "
        << (Lines.Vert ? Describe(WindowBounds(Lines.Vert)) : "none");
}

}  // namespace
