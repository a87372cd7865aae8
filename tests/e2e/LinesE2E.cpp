// The crosshair's lines seen from another process, as a user would see them: where the two line
// windows stand for the pointer, how they are made, which the line mode shows, and the colour they put
// on the screen. The two-monitor and 144-dpi cases run in sessions of their own (tests/e2e/lines.cmake)
// and skip themselves elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Forms.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Cases.h"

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

// ---- One monitor, 96 dpi -------------------------------------------------------------------------------

// On the session's one 1920 x 1080 monitor the pointer goes to (300, 400), then to (700, 250).
struct TLineCase {
    const char* Name;
    int Width;
    TExpected AtFirst, AtSecond;
};

class LinesE2E : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LinesE2E, TheLinesStandOnThePointerAndFollowIt) {
    if (!tq::test::IsSessionScreen()) GTEST_SKIP() << "written for the rig's 1920 x 1080 session";
    const int Width = GetParam().Width;
    const TPoint First{300, 400};
    ASSERT_TRUE(e2e::MovePointer(First.X, First.Y));
    TCrossHair C(65280, 2, Width);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    ASSERT_TRUE(C.WaitForLines(GetParam().AtFirst, Lines))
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
    EXPECT_TRUE(C.WaitForLines(GetParam().AtSecond, Lines)) << "the lines did not follow the pointer";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesE2E,
    ::testing::Values(
        //        name          width  at (300, 400): horizontal, vertical   at (700, 250): horizontal, vertical
        TLineCase{"Thickness1", 1, {{0, 400, 1921, 1}, {300, 0, 1, 1081}}, {{0, 250, 1921, 1}, {700, 0, 1, 1081}}},
        TLineCase{"Thickness3", 3, {{0, 399, 1921, 3}, {299, 0, 3, 1081}}, {{0, 249, 1921, 3}, {699, 0, 3, 1081}}}),
    tq::test::CaseName());

// The line colour of position 4 reaches the screen's pixels (alpha-blended where a compositor blends).
TEST(LinesE2EScreen, TheLinesColourTheScreen) {
    if (!tq::test::IsSessionScreen()) GTEST_SKIP() << "written for the rig's 1920 x 1080 session";
    const TPoint P{400, 300};
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(65280, 2, 3);  // pure green, both lines, three pixels
    ASSERT_TRUE(C.Started());
    TLines Lines;
    ASSERT_TRUE(C.WaitForLines({{0, 299, 1921, 3}, {399, 0, 3, 1081}}, Lines));
    const auto Sample = tq::test::ScreenPixel;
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
    if (!tq::test::IsSessionScreen()) GTEST_SKIP() << "written for the rig's 1920 x 1080 session";
    const auto& M = GetParam();
    const TPoint P{500, 500};
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    TCrossHair C(255, M.Mode, 1);
    ASSERT_TRUE(C.Started());
    TLines Lines;
    // Hidden lines are placed too.
    ASSERT_TRUE(C.WaitForLines({{0, 500, 1921, 1}, {500, 0, 1, 1081}}, Lines));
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
    if (M.size() < 2) GTEST_SKIP() << "needs two monitors (TQ_RIG_PREFIX=dual)";
    ASSERT_EQ(M.size(), 2u);
    ASSERT_EQ(M[0], (TRect{0, 0, 800, 600}));
    ASSERT_EQ(M[1], (TRect{800, 0, 1440, 480}));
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
    if (tq::test::ScreenDpi() != 144) GTEST_SKIP() << "needs a screen at 144 dpi (TQ_RIG_PREFIX=dpi144)";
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
