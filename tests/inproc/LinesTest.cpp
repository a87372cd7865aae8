// The line windows and the tracking tick of the real controller, on real windows under Wine. The
// controller's other windows are plain stand-ins here (tests/support/LinesController.h): a form for the
// magnifier, a panel for the coordinate bar and a paint box that counts its paints. The tests drive the
// ticks themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/Display.h"
#include "controller/Lines.h"
#include "controller/core/Display.h"
#include "forms/Controls.h"
#include "forms/Screen.h"
#include "tests/support/Cases.h"
#include "tests/support/LinesController.h"
#include "tests/support/Pump.h"
#include "tests/support/Screen.h"

namespace tq {
namespace {

constexpr DWORD kLineExStyle = 0x08080020;  // WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT

using test::TLinesController;
using test::WindowBounds;

bool IsTopMost(HWND Wnd) { return (GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// True when A lies above B in the z-order of top-level windows.
bool IsAbove(HWND A, HWND B) {
    for (HWND W = GetWindow(A, GW_HWNDNEXT); W != nullptr; W = GetWindow(W, GW_HWNDNEXT))
        if (W == B) return true;
    return false;
}

// Records every WM_WINDOWPOSCHANGING a window receives, by subclassing it for the test's duration.
class TPositionRequests {
public:
    explicit TPositionRequests(HWND Wnd) : FWnd(Wnd) {
        Registry()[Wnd] = this;
        FOld = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TPositionRequests::Proc)));
    }
    ~TPositionRequests() {
        SetWindowLongPtrW(FWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOld));
        Registry().erase(FWnd);
    }
    TPositionRequests(const TPositionRequests&) = delete;
    TPositionRequests& operator=(const TPositionRequests&) = delete;

    size_t Count() const { return FFlags.size(); }
    const std::vector<UINT>& Flags() const { return FFlags; }
    void Clear() { FFlags.clear(); }

private:
    static std::map<HWND, TPositionRequests*>& Registry() {
        static std::map<HWND, TPositionRequests*> Map;
        return Map;
    }
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
        TPositionRequests* Self = Registry()[Wnd];
        if (Msg == WM_WINDOWPOSCHANGING) Self->FFlags.push_back(reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
        return CallWindowProcW(Self->FOld, Wnd, Msg, wParam, lParam);
    }

    HWND FWnd;
    WNDPROC FOld = nullptr;
    std::vector<UINT> FFlags;
};

// ---- The display environment on the live platform --------------------------------------------------

TEST(DisplayInProc, MonitorQueriesReadTheLiveList) {
    const std::vector<TRect> Monitors = forms::Screen.MonitorRects();
    ASSERT_FALSE(Monitors.empty());
    TRect R{1, 2, 3, 4};
    MonitorRectAt(-5, -5, R);  // outside every monitor: the first one
    EXPECT_EQ(R, Monitors[0]);
    EXPECT_EQ(MonitorIndexAt(-5, -5), 0);
    const TRect& Last = Monitors.back();
    MonitorRectAt(Last.Right - 1, Last.Bottom - 1, R);
    EXPECT_EQ(R, Monitors[static_cast<size_t>(MonitorIndexAt(Last.Right - 1, Last.Bottom - 1))]);
}

TEST(DisplayInProc, ScaledUsesTheDisplaysDpi) {
    TDisplayFacts Facts;
    Facts.Dpi = 96;
    EXPECT_EQ(TDisplay(Facts).Scaled(37), 37);
    Facts.Dpi = 144;
    const TDisplay At144(Facts);
    EXPECT_EQ(At144.Scaled(37), 56);
    EXPECT_EQ(At144.Scaled(-11), -16);
}

TEST(DisplayInProc, AMadeUpMonitorSetServesTheMonitorQueries) {
    TDisplayFacts Facts;
    Facts.Monitors = {TRect{0, 0, 1000, 800}, TRect{1000, 0, 2600, 900}};
    const TDisplay Display(Facts);
    TRect R;
    Display.MonitorRectAt(1500, 100, R);
    EXPECT_EQ(R, (TRect{1000, 0, 2600, 900}));
    Display.MonitorRectAt(-5, -5, R);  // outside every monitor: the first one
    EXPECT_EQ(R, (TRect{0, 0, 1000, 800}));
}

TEST(DisplayInProc, LoadDisplayApisFindsAllFiveEntriesOnceOnly) {
    ASSERT_TRUE(IsNt6OrLater());  // Wine reports Windows 7 by default
    TDisplay Display;
    Display.LoadDisplayApis();
    ASSERT_NE(Display.DwmLibrary(), nullptr);
    EXPECT_NE(Display.Entries().DwmIsCompositionEnabled, nullptr);
    EXPECT_NE(Display.Entries().DwmGetWindowAttribute, nullptr);
    EXPECT_NE(Display.Entries().WindowFromPhysicalPoint, nullptr);
    EXPECT_NE(Display.Entries().GetPhysicalCursorPos, nullptr);
    EXPECT_NE(Display.Entries().SetPhysicalCursorPos, nullptr);
    EXPECT_TRUE(Display.PhysicalApis());
    const HMODULE First = Display.DwmLibrary();
    Display.LoadDisplayApis();
    EXPECT_EQ(Display.DwmLibrary(), First);
    Display.FreeLibrary();  // as the controller's end does: falls back to GetCursorPos
    EXPECT_EQ(Display.DwmLibrary(), nullptr);
    EXPECT_FALSE(Display.PhysicalApis());
}

// Stand-ins for the platform's GetPhysicalCursorPos.
BOOL WINAPI PhysicalAt777(LPPOINT P) {
    P->x = 777;
    P->y = 333;
    return TRUE;
}
BOOL WINAPI PhysicalFails(LPPOINT P) {
    P->x = -99999;  // garbage left behind by a failed call
    P->y = -99999;
    return FALSE;
}

struct TCursorCase {
    const char* Name;
    int Dpi;
    bool PhysicalApis;
    TGetPhysicalCursorPos Entry;
    bool ReadsPhysical;
};

class GetCursorPointTest : public ::testing::TestWithParam<TCursorCase> {};

TEST_P(GetCursorPointTest, ChoosesThePhysicalEntryOnlyAbove96Dpi) {
    const auto& C = GetParam();
    TDisplayFacts Facts;
    Facts.Dpi = C.Dpi;
    Facts.PhysicalCursorPos = C.PhysicalApis ? C.Entry : nullptr;
    const TDisplay Display(Facts);
    ASSERT_TRUE(SetCursorPos(123, 456));
    TPoint P{5, 6};
    Display.GetCursorPoint(P);
    EXPECT_EQ(P, (C.ReadsPhysical ? TPoint{777, 333} : TPoint{123, 456}));
    // The plain read tells of the cursor showing with the pointer; the physical entry does not.
    const std::optional<TCursorSeen> Seen = Display.CursorSeen();
    ASSERT_EQ(Seen.has_value(), !C.ReadsPhysical);
    if (Seen) {
        CURSORINFO Info{};
        Info.cbSize = sizeof Info;
        ASSERT_TRUE(GetCursorInfo(&Info));
        EXPECT_EQ(Seen->At, P);
        EXPECT_EQ(Seen->Cursor, Info.hCursor);
        EXPECT_EQ(Seen->Flags, Info.flags);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GetCursorPointTest,
                         ::testing::Values(TCursorCase{"At144Physical", 144, true, &PhysicalAt777, true},
                                           TCursorCase{"At96Logical", 96, true, &PhysicalAt777, false},
                                           TCursorCase{"WithoutAllFiveLogical", 144, false, &PhysicalAt777, false}),
                         tq::test::CaseName());

TEST(GetCursorPointTest, WithoutTheCursorInTheZoomThePlainReadAsksOnlyForThePoint) {
    TDisplay Display;
    Display.ReadCursorWithPointer(false);
    ASSERT_TRUE(SetCursorPos(123, 456));
    TPoint P{5, 6};
    ASSERT_TRUE(Display.GetCursorPoint(P));
    EXPECT_EQ(P, (TPoint{123, 456}));
    EXPECT_FALSE(Display.CursorSeen().has_value());
}

TEST(GetCursorPointTest, AFailedReadLeavesThePointAlone) {
    TDisplayFacts Facts;
    Facts.Dpi = 144;
    Facts.PhysicalCursorPos = &PhysicalFails;
    const TDisplay Display(Facts);
    TPoint P{5, 6};
    Display.GetCursorPoint(P);
    EXPECT_EQ(P, (TPoint{5, 6}));
    EXPECT_FALSE(Display.CursorSeen().has_value());
}

// ---- The line windows -------------------------------------------------------------------------------

TEST(LineWindows, AreCreatedHiddenClickThroughAndBlended) {
    TLinesController C(2, 3, 0x00FF00);
    EXPECT_FALSE(C.Lines().Shown());
    for (HWND Wnd : {C.Horz(), C.Vert()}) {
        EXPECT_FALSE(IsWindowVisible(Wnd));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Wnd, GWL_EXSTYLE)), kLineExStyle);
        BYTE Alpha = 0;
        DWORD Flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(Wnd, nullptr, &Alpha, &Flags));
        EXPECT_EQ(Alpha, 175);
        EXPECT_EQ(Flags, static_cast<DWORD>(LWA_ALPHA));
        EXPECT_EQ(GetWindow(Wnd, GW_OWNER), forms::Application.Handle());
        EXPECT_EQ(GetWindowLongW(Wnd, GWL_STYLE) & WS_CAPTION, 0);
    }
    EXPECT_EQ(WindowBounds(C.Horz()).Width, 10);
    EXPECT_EQ(WindowBounds(C.Horz()).Height, 3);
    EXPECT_EQ(WindowBounds(C.Vert()).Width, 3);
    EXPECT_EQ(WindowBounds(C.Vert()).Height, 10);
    EXPECT_EQ(C.Lines().Horz()->Color(), 0x00FF00u);
}

struct TShowCase {
    const char* Name;
    int Mode;
    bool Horz, Vert;
};

class ShowWindowsTest : public ::testing::TestWithParam<TShowCase> {};

TEST_P(ShowWindowsTest, ShowsTheLinesOfTheMode) {
    const auto& P = GetParam();
    TLinesController C(P.Mode);
    C.ShowWindows();
    EXPECT_TRUE(C.Lines().Shown());
    EXPECT_EQ(IsWindowVisible(C.Horz()) != FALSE, P.Horz);
    EXPECT_EQ(IsWindowVisible(C.Vert()) != FALSE, P.Vert);
    EXPECT_TRUE(IsWindowVisible(C.MagnifierWindow()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowWindowsTest,
                         ::testing::Values(TShowCase{"Horizontal", 0, true, false},
                                           TShowCase{"Vertical", 1, false, true}, TShowCase{"Both", 2, true, true},
                                           TShowCase{"Reading", 3, false, false},
                                           TShowCase{"OutOfRange", 7, true, true}),
                         tq::test::CaseName());

// ---- The tick cycle ---------------------------------------------------------------------------------

TEST(TickCycle, NothingHappensBeforeShowWindows) {
    TLinesController C(2);
    SetCursorPos(300, 300);
    for (int I = 0; I < 12; ++I) C.Tick();
    C.ForcedTick();
    EXPECT_EQ(C.Lines().TickCount(), 0);
    EXPECT_EQ(C.Lines().LastCursor(), (TPoint{-1, -1}));
    EXPECT_EQ(C.Lines().CrossPos(), (TPoint{-1, -1}));
    EXPECT_EQ(C.Paints, 0);
    EXPECT_EQ(C.Readout(), L"");
    EXPECT_EQ(WindowBounds(C.Horz()).Width, 10);
}

TEST(TickCycle, AStillPointerRefreshesAtTheTenthTickOnly) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    C.SetReadout(L"unchanged");
    const int PaintsBefore = C.Paints;
    for (int Tick = 1; Tick <= 9; ++Tick) {
        C.Tick();
        EXPECT_EQ(C.Lines().TickCount(), Tick);
        EXPECT_EQ(C.Paints, PaintsBefore) << "tick " << Tick;
        EXPECT_EQ(C.Readout(), L"unchanged") << "tick " << Tick;
    }
    C.Tick();
    EXPECT_EQ(C.Lines().TickCount(), 0);
    EXPECT_EQ(C.Paints, PaintsBefore + 1);
    EXPECT_EQ(C.Readout(), L"X , Y = 300 , 400");
}

TEST(TickCycle, AForcedTickRefreshesAndCounts) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    C.Tick();
    C.Tick();
    C.SetReadout(L"unchanged");
    const int PaintsBefore = C.Paints;
    C.ForcedTick();
    EXPECT_EQ(C.Lines().TickCount(), 3);
    EXPECT_EQ(C.Paints, PaintsBefore + 1);
    EXPECT_EQ(C.Readout(), L"X , Y = 300 , 400");
}

TEST(TickCycle, APointerThatCannotBeReadKeepsTheLastPosition) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    C.ReadPointerThrough(&PhysicalFails);
    const int PaintsBefore = C.Paints;
    C.Tick();
    EXPECT_EQ(C.Lines().LastCursor(), (TPoint{300, 400}));
    EXPECT_EQ(C.Paints, PaintsBefore);  // no movement seen
    C.ForcedTick();
    EXPECT_EQ(C.Lines().CrossPos(), (TPoint{300, 400}));
    EXPECT_EQ(WindowBounds(C.Horz()).Top, 400);
}

struct TPlaceCase {
    const char* Name;
    int LineWidth;
    TPoint Pointer;
    int Before;  // pixels of the lines before the pointer's row and column
    const wchar_t* Readout;
};

class LinePlacementTest : public ::testing::TestWithParam<TPlaceCase> {};

// The lines span the pointer's monitor, the main one whatever its size (the session's 1920 x 1080 gives
// 1921 pixels), one pixel longer than it, and sit on the pointer: width 1 on its row and column, from
// width 2 on starting one pixel before them.
TEST_P(LinePlacementTest, TheLinesSitOnThePointer) {
    const auto& P = GetParam();
    const int MonitorWidth = GetSystemMetrics(SM_CXSCREEN), MonitorHeight = GetSystemMetrics(SM_CYSCREEN);
    TLinesController C(2, P.LineWidth);
    C.ShowWindows();
    ASSERT_TRUE(SetCursorPos(P.Pointer.X, P.Pointer.Y));
    C.Tick();
    EXPECT_EQ(WindowBounds(C.Horz()), (TBounds{0, P.Pointer.Y - P.Before, MonitorWidth + 1, P.LineWidth}));
    EXPECT_EQ(WindowBounds(C.Vert()), (TBounds{P.Pointer.X - P.Before, 0, P.LineWidth, MonitorHeight + 1}));
    EXPECT_EQ(C.Lines().CrossPos(), P.Pointer);
    EXPECT_EQ(C.Readout(), P.Readout);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePlacementTest,
                         ::testing::Values(
                             //         name       width  pointer   before  readout
                             TPlaceCase{"Width1", 1, {100, 200}, 0, L"X , Y = 100 , 200"},
                             TPlaceCase{"Width3", 3, {100, 200}, 1, L"X , Y = 100 , 200"},
                             TPlaceCase{"Width2", 2, {640, 10}, 1, L"X , Y = 640 , 10"},
                             TPlaceCase{"TopLeftCorner", 1, {0, 0}, 0, L"X , Y = 0 , 0"}),
                         tq::test::CaseName());

// A refresh that finds the lines in place, on top of everything, asks the platform for nothing.
TEST(TickCycle, ARefreshWithTheLinesInPlaceMovesAndResizesNothing) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    TPositionRequests Horz(C.Horz());
    TPositionRequests Vert(C.Vert());
    C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 0u);
    EXPECT_EQ(Vert.Count(), 0u);
    // Moving along the line: the horizontal one stays, the vertical one only changes its left.
    SetCursorPos(350, 400);
    C.Tick();
    EXPECT_EQ(Horz.Count(), 0u);
    EXPECT_EQ(Vert.Count(), 1u);
    EXPECT_EQ(WindowBounds(C.Vert()).Left, 350);
    EXPECT_TRUE(IsTopMost(C.Horz()));
    EXPECT_TRUE(IsAbove(C.Vert(), C.Horz()));
}

// Only a shown window above the lines makes a refresh raise them: a hidden one does not show over
// them, and a raise past it would change nothing on the screen.
TEST(TickCycle, ARefreshRaisesTheLinesPastShownWindowsOnly) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    forms::TForm Above;
    Above.SetBounds(0, 0, 50, 50);
    SetWindowPos(Above.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_FALSE(IsWindowVisible(Above.Handle()));
    TPositionRequests Horz(C.Horz());
    TPositionRequests Vert(C.Vert());
    C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 0u) << "raised past a hidden window";
    EXPECT_EQ(Vert.Count(), 0u);

    SetWindowPos(Above.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(IsAbove(Above.Handle(), C.Vert()));
    C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 1u);
    EXPECT_EQ(Vert.Count(), 1u);
    EXPECT_TRUE(IsAbove(C.Vert(), C.Horz()));
    EXPECT_TRUE(IsAbove(C.Horz(), Above.Handle()));
}

// A stand-in for DwmGetWindowAttribute that reports the windows of GCloaked cloaked (Wine cloaks none).
std::vector<HWND> GCloaked;
HRESULT WINAPI CloakedAttribute(HWND Window, DWORD Attribute, PVOID Value, DWORD Size) {
    constexpr DWORD kDwmCloaked = 14;  // DWMWA_CLOAKED
    if (Attribute != kDwmCloaked || Size != sizeof(DWORD)) return E_INVALIDARG;
    const bool Cloaked = std::find(GCloaked.begin(), GCloaked.end(), Window) != GCloaked.end();
    *static_cast<DWORD*>(Value) = Cloaked ? 2 : 0;  // DWM_CLOAKED_SHELL
    return S_OK;
}

// A window that is shown yet cloaked, as Windows 8 and later keep shell windows, covers nothing: the
// still refresh does not raise the lines past it, ten times a second. Once it is uncloaked it does.
TEST(TickCycle, ARefreshLooksPastCloakedWindows) {
    TDisplayFacts Facts;
    Facts.WindowAttribute = &CloakedAttribute;
    TLinesController C(2, 1, 255, TBounds{1700, 900, 100, 100}, Facts);
    C.ShowWindows();
    C.SettleAt({300, 400});
    forms::TForm Above;
    Above.SetBounds(0, 0, 50, 50);
    SetWindowPos(Above.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(IsWindowVisible(Above.Handle()));
    ASSERT_TRUE(IsAbove(Above.Handle(), C.Vert()));
    GCloaked = {Above.Handle()};
    TPositionRequests Horz(C.Horz());
    TPositionRequests Vert(C.Vert());
    for (int Refresh = 0; Refresh < 3; ++Refresh) C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 0u) << "raised past a cloaked window";
    EXPECT_EQ(Vert.Count(), 0u);
    EXPECT_TRUE(IsAbove(Above.Handle(), C.Vert()));

    GCloaked.clear();
    C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 1u) << "not raised past the window once it is in view";
    EXPECT_EQ(Vert.Count(), 1u);
    EXPECT_TRUE(IsAbove(C.Vert(), C.Horz()));
    EXPECT_TRUE(IsAbove(C.Horz(), Above.Handle()));
}

// Lines the compositor keeps out of view (on another virtual desktop, say) are not raised past a
// window in view: the raise would change nothing on the screen. In view again, they are.
TEST(TickCycle, CloakedLinesAreLeftWhereTheyStand) {
    TDisplayFacts Facts;
    Facts.WindowAttribute = &CloakedAttribute;
    TLinesController C(2, 1, 255, TBounds{1700, 900, 100, 100}, Facts);
    C.ShowWindows();
    C.SettleAt({300, 400});
    forms::TForm Above;
    Above.SetBounds(0, 0, 50, 50);
    SetWindowPos(Above.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(IsAbove(Above.Handle(), C.Vert()));
    GCloaked = {C.Horz(), C.Vert()};
    TPositionRequests Horz(C.Horz());
    TPositionRequests Vert(C.Vert());
    C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 0u);
    EXPECT_EQ(Vert.Count(), 0u);

    GCloaked.clear();
    C.ForcedTick();
    EXPECT_EQ(Horz.Count(), 1u);
    EXPECT_EQ(Vert.Count(), 1u);
    EXPECT_TRUE(IsAbove(C.Horz(), Above.Handle()));
}

// A move that also has to raise the lines asks once per line window: position, size and the
// top-most band together.
TEST(TickCycle, AMoveTakesOneWindowPositionCallPerLine) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    forms::TForm Above;
    Above.SetBounds(0, 0, 50, 50);
    SetWindowPos(Above.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(IsAbove(Above.Handle(), C.Vert()));
    TPositionRequests Horz(C.Horz());
    TPositionRequests Vert(C.Vert());
    SetCursorPos(320, 430);
    C.Tick();
    ASSERT_EQ(Horz.Count(), 1u);
    ASSERT_EQ(Vert.Count(), 1u);
    for (const UINT Flags : {Horz.Flags()[0], Vert.Flags()[0]})
        EXPECT_EQ(Flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER), 0u) << std::hex << Flags;
    EXPECT_EQ(WindowBounds(C.Horz()).Top, 430);
    EXPECT_EQ(WindowBounds(C.Vert()).Left, 320);
    EXPECT_TRUE(IsAbove(C.Vert(), C.Horz()));
    EXPECT_TRUE(IsAbove(C.Horz(), Above.Handle()));

    // On top already: a move only moves, still in one call each.
    Horz.Clear();
    Vert.Clear();
    SetCursorPos(321, 431);
    C.Tick();
    ASSERT_EQ(Horz.Count(), 1u);
    ASSERT_EQ(Vert.Count(), 1u);
    for (const UINT Flags : {Horz.Flags()[0], Vert.Flags()[0]}) {
        EXPECT_NE(Flags & SWP_NOZORDER, 0u) << std::hex << Flags;
        EXPECT_EQ(Flags & SWP_NOMOVE, 0u) << std::hex << Flags;
    }
    TRect M;
    MonitorRectAt(321, 431, M);
    EXPECT_EQ(WindowBounds(C.Horz()), (TBounds{M.Left, 431, M.Right - M.Left + 1, 1}));
    EXPECT_EQ(WindowBounds(C.Vert()), (TBounds{321, M.Top, 1, M.Bottom - M.Top + 1}));
    EXPECT_EQ(C.Lines().Horz()->Bounds(), WindowBounds(C.Horz())) << "the form layer follows the window";
    EXPECT_EQ(C.Lines().Vert()->Bounds(), WindowBounds(C.Vert()));
}

TEST(TickCycle, PausedTheLinesStayAndTheReadoutGivesTheOffset) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({500, 400});
    const TBounds Horz = WindowBounds(C.Horz());
    const TBounds Vert = WindowBounds(C.Vert());
    C.TogglePauseState();
    SetCursorPos(488, 430);
    const int PaintsBefore = C.Paints;
    C.Tick();
    EXPECT_EQ(C.Readout(), L" X , Y = -12 , 30");
    EXPECT_EQ(C.Lines().CrossPos(), (TPoint{500, 400}));
    EXPECT_EQ(WindowBounds(C.Horz()), Horz);
    EXPECT_EQ(WindowBounds(C.Vert()), Vert);
    EXPECT_EQ(C.Paints, PaintsBefore + 1);
    EXPECT_TRUE(IsTopMost(C.Horz()));
}

struct TRaiseCase {
    const char* Name;
    int Mode;
    bool Horz, Vert, Magnifier;
};

class RaiseTest : public ::testing::TestWithParam<TRaiseCase> {};

// Each refresh lifts the windows of the mode above a top-most window that came later.
TEST_P(RaiseTest, RaisesOnlyTheWindowsOfTheMode) {
    const auto& P = GetParam();
    TLinesController C(P.Mode, 1, 0x0000FF);
    C.ShowWindows();
    forms::TForm Intruder;
    Intruder.SetBounds(0, 0, 50, 50);
    Intruder.Handle();
    SetWindowPos(Intruder.Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    C.Lines().SetLineColor(0x00FF00);  // a raised line takes the line colour on the way
    ASSERT_TRUE(SetCursorPos(200, 300));
    C.Tick();
    HWND Magnifier = C.MagnifierWindow();
    EXPECT_EQ(IsAbove(C.Horz(), Intruder.Handle()), P.Horz);
    EXPECT_EQ(IsTopMost(C.Horz()), P.Horz);
    EXPECT_EQ(IsWindowVisible(C.Horz()) != FALSE, P.Horz);
    EXPECT_EQ(C.Lines().Horz()->Color(), P.Horz ? 0x00FF00u : 0x0000FFu);
    EXPECT_EQ(IsAbove(C.Vert(), Intruder.Handle()), P.Vert);
    EXPECT_EQ(IsTopMost(C.Vert()), P.Vert);
    EXPECT_EQ(C.Lines().Vert()->Color(), P.Vert ? 0x00FF00u : 0x0000FFu);
    EXPECT_EQ(IsAbove(Magnifier, Intruder.Handle()), P.Magnifier);
    if (P.Horz && P.Vert) {
        EXPECT_TRUE(IsAbove(C.Vert(), C.Horz()));  // horizontal raised first
    }
    // Both lines are placed in every mode, shown or not.
    EXPECT_EQ(WindowBounds(C.Horz()).Top, 300);
    EXPECT_EQ(WindowBounds(C.Vert()).Left, 200);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaiseTest,
                         ::testing::Values(TRaiseCase{"Horizontal", 0, true, false, false},
                                           TRaiseCase{"Vertical", 1, false, true, false},
                                           TRaiseCase{"Both", 2, true, true, false},
                                           TRaiseCase{"Reading", 3, false, false, true}),
                         tq::test::CaseName());

// ---- What a tick asks of the windows, in order ----------------------------------------------------------

// The tick's order, pinned: the windows of the mode are raised (the magnifier in the reading mode), the
// lines are placed, the readout is written, then the zoom box paints. Each entry of Order is one
// request to a window: "M" the magnifier, "H" and "V" the lines, "paint:" with the readout the paint
// found already written.
struct TOrderCase {
    const char* Name;
    int Mode;
    bool Paused;
    const char* Order;
};

class TickOrderTest : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(TickOrderTest, RaisePlaceReadoutPaint) {
    const auto& P = GetParam();
    TLinesController C(P.Mode);
    C.ShowWindows();
    C.SettleAt({500, 400});
    // A top-most window over everything, so that each refresh has to raise the windows of the mode.
    forms::TForm Intruder;
    Intruder.SetBounds(0, 0, 50, 50);
    SetWindowPos(Intruder.Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (P.Paused) C.TogglePauseState();
    std::string Order;
    TPositionRequests Horz(C.Horz());
    TPositionRequests Vert(C.Vert());
    TPositionRequests Magnifier(C.MagnifierWindow());
    const auto Requests = [&] {
        Order += std::string(Magnifier.Count(), 'M') + std::string(Horz.Count(), 'H') + std::string(Vert.Count(), 'V');
        Magnifier.Clear();
        Horz.Clear();
        Vert.Clear();
    };
    C.OnPaint = [&] {
        Requests();
        Order += " paint:" + forms::Narrow(C.Readout());
    };
    SetCursorPos(520, 430);
    C.Tick();
    Requests();
    EXPECT_EQ(Order, P.Order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickOrderTest,
    ::testing::Values(
        //         name              mode paused  requests, then the paint with the readout it finds
        TOrderCase{"Horizontal", 0, false, "HV paint:X , Y = 520 , 430"},
        TOrderCase{"Vertical", 1, false, "HV paint:X , Y = 520 , 430"},
        TOrderCase{"Both", 2, false, "HV paint:X , Y = 520 , 430"},
        TOrderCase{"Reading", 3, false, "MHV paint:X , Y = 520 , 430"},
        TOrderCase{"HorizontalPaused", 0, true, "H paint: X , Y = 20 , 30"},
        TOrderCase{"VerticalPaused", 1, true, "V paint: X , Y = 20 , 30"},
        TOrderCase{"BothPaused", 2, true, "HV paint: X , Y = 20 , 30"},
        TOrderCase{"ReadingPaused", 3, true, "M paint: X , Y = 20 , 30"}),
    tq::test::CaseName());

// ---- Failures end the tick cleanly --------------------------------------------------------------------

TEST(TickFailures, AMissingLineWindowFailsTheTickAfterCounting) {
    TLinesController C(2);
    C.ShowWindows();
    C.SettleAt({300, 400});
    C.Lines().FreeWindows();
    SetCursorPos(310, 410);
    EXPECT_THROW(C.Tick(), forms::EFormsError);
    EXPECT_EQ(C.Lines().TickCount(), 1);
    EXPECT_EQ(C.Lines().LastCursor(), (TPoint{300, 400}));  // not stored: the tick ended early
    EXPECT_EQ(C.Lines().CrossPos(), (TPoint{310, 410}));
}

TEST(TickFailures, WithoutACoordinateBarTheLinesStillFollow) {
    TLinesController C(2);
    C.ShowWindows();
    C.DropCoordinateBar();  // still owned by the stand-in magnifier
    SetCursorPos(320, 240);
    EXPECT_THROW(C.Tick(), forms::EFormsError);
    EXPECT_EQ(WindowBounds(C.Horz()).Top, 240);
    EXPECT_EQ(WindowBounds(C.Vert()).Left, 320);
    EXPECT_EQ(C.Paints, 0);
}

TEST(TickFailures, TheTimerDiscardsAFailingTick) {
    TLinesController C(2);
    C.ShowWindows();
    C.DropCoordinateBar();
    SetCursorPos(330, 250);
    C.Timer().SetEnabled(true);
    test::Pump(300);
    C.Timer().SetEnabled(false);
    EXPECT_EQ(WindowBounds(C.Vert()).Left, 330);  // ticks ran, failed at the readout, were discarded
}

}  // namespace
}  // namespace tq
