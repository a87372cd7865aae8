// Every monitor at its own scale: the magnifier on a made-up desktop of monitors at different pixels per
// inch (the display seam, TDisplayFacts, with a scale per monitor and a made-up pointer) is laid out on
// each monitor exactly as on a desktop of that monitor alone at its scale; it is laid out anew before it
// shows on a monitor of another scale, and makes its fonts once per scale. The taskbar's limits are at
// its own monitor's scale. Wine gives every monitor one scale, so only the seam makes a mixed desktop.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controller/Display.h"
#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/Screen.h"
#include "forms/SystemLibrary.h"
#include "magnifier/Magnifier.h"
#include "tests/inproc/ControllerFixture.h"
#include "tests/support/Cases.h"
#include "tests/support/Pump.h"
#include "tests/support/Screen.h"

namespace tq::test {
namespace {

// The made-up pointer: every read of a made-up display gives it.
TPoint GPointer{0, 0};
BOOL WINAPI MadeUpPointer(LPPOINT P) {
    P->x = GPointer.X;
    P->y = GPointer.Y;
    return TRUE;
}

class TTracking : public TTrackingView {
public:
    explicit TTracking(int Mode) : FMode(Mode) {}
    int Mode() const override { return FMode; }
    bool Paused() const override { return false; }
    TPoint CrossPos() const override { return TPoint{-1, -1}; }
    bool Showing() const override { return true; }

private:
    int FMode;
};

// A monitor of a made-up desktop and its own pixels per inch.
struct TScaledMonitor {
    TRect Bounds;
    int Dpi;
};

// The magnifier made as the controller makes it, on a made-up desktop whose first monitor is the main
// one (the screen's figure at start is its scale), with the made-up pointer at Pointer.
class TScaledMagnifier {
public:
    // StartDpi: the screen's figure at start, when it is not the main monitor's scale.
    // DpiNow: the system's answer when a monitor's scale is read afresh (none: nothing is read afresh).
    TScaledMagnifier(const std::vector<TScaledMonitor>& Monitors, int Mode, TPoint Pointer, bool Shown = false,
                     std::optional<TRect> Taskbar = std::nullopt, int StartDpi = 0, int (*DpiNow)(int) = nullptr)
        : FTracking(Mode) {
        TDisplayFacts Facts;
        Facts.MonitorDpiNow = DpiNow;
        Facts.Dpi = StartDpi > 0 ? StartDpi : Monitors.front().Dpi;
        Facts.CursorPos = &MadeUpPointer;
        Facts.MinScreenSize = TPoint{INT32_MAX, INT32_MAX};
        for (const TScaledMonitor& M : Monitors) {
            Facts.Monitors.push_back(M.Bounds);
            Facts.MonitorDpis.push_back(M.Dpi);
            Facts.MinScreenSize.X = std::min(Facts.MinScreenSize.X, M.Bounds.Right - M.Bounds.Left);
            Facts.MinScreenSize.Y = std::min(Facts.MinScreenSize.Y, M.Bounds.Bottom - M.Bounds.Top);
        }
        Facts.Taskbar = Taskbar;
        FDisplay = std::make_unique<TDisplay>(Facts);
        FMagnifier =
            std::make_unique<TMagnifier>(*FDisplay, FTracking, TPaintSettings{2, 255, false, false, false}, 240);
        GPointer = Pointer;
        FMagnifier->CreateMagnifier();
        FMagnifier->CreateHelpRows(true, std::nullopt);
        FMagnifier->CreateZoomBox();
        FMagnifier->CreateCaptureBitmaps();
        FMagnifier->UpdateHelpRows();
        if (Shown) FMagnifier->Show();
    }
    ~TScaledMagnifier() {
        FMagnifier.reset();
        FDisplay.reset();
    }
    TScaledMagnifier(const TScaledMagnifier&) = delete;
    TScaledMagnifier& operator=(const TScaledMagnifier&) = delete;

    TMagnifier& Magnifier() { return *FMagnifier; }
    TDisplay& Display() { return *FDisplay; }
    // A tick's refresh with the pointer at P: the readout, then the picture.
    void RefreshAt(TPoint P) {
        GPointer = P;
        FMagnifier->WriteReadout("X , Y = " + std::to_string(P.X) + " , " + std::to_string(P.Y));
        FMagnifier->PaintAt(P);
    }

private:
    TTracking FTracking;
    std::unique_ptr<TDisplay> FDisplay;
    std::unique_ptr<TMagnifier> FMagnifier;
};

// What is compared of two magnifiers: every place, length and font height of the tree, and the texts.
struct TLayout {
    TBounds Window;
    TBounds ZoomBox;
    TBounds InfoPanel;
    TBounds CoordPanel;
    TBounds PausedLabel;
    std::array<TBounds, kHelpRowCount> Rows{};
    int CoordFont = 0;
    int LabelFont = 0;
    std::array<int, kHelpRowCount> RowFonts{};
    std::wstring Row0;
    std::wstring Row2;
    bool operator==(const TLayout&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TBounds& B) {
    return Out << "(" << B.Left << ", " << B.Top << ", " << B.Width << " x " << B.Height << ")";
}

std::ostream& operator<<(std::ostream& Out, const TLayout& L) {
    Out << "window " << L.Window << ", zoom box " << L.ZoomBox << ", info " << L.InfoPanel << ", bar " << L.CoordPanel
        << ", label " << L.PausedLabel << ", fonts " << L.CoordFont << "/" << L.LabelFont << "/" << L.RowFonts[0]
        << ", rows";
    for (const TBounds& R : L.Rows) Out << " " << R;
    return Out << ", row 0 of " << L.Row0.size() << " characters";
}

TLayout LayoutOf(TMagnifier& M) {
    const TMagnifierControls C = M.Controls();
    TLayout L;
    L.Window = C.Window->Bounds();
    L.ZoomBox = C.ZoomBox->Bounds();
    L.InfoPanel = C.InfoPanel->Bounds();
    L.CoordPanel = C.CoordPanel->Bounds();
    L.PausedLabel = C.PausedLabel->Bounds();
    for (int I = 0; I < kHelpRowCount; ++I) {
        // A hidden row is not aligned: of it only its top and height count.
        const TBounds Row = C.HelpRows[I]->Bounds();
        L.Rows[I] = C.HelpRows[I]->Visible() ? Row : TBounds{0, Row.Top, 0, Row.Height};
        L.RowFonts[I] = C.HelpRows[I]->Font().Height();
    }
    L.CoordFont = C.CoordPanel->Font().Height();
    L.LabelFont = C.PausedLabel->Font().Height();
    L.Row0 = C.HelpRows[0]->Caption();
    L.Row2 = C.HelpRows[2]->Caption();
    return L;
}

// The same monitor alone on a desktop, at its scale, with the pointer at P.
TLayout AloneAt(const TScaledMonitor& Monitor, int Mode, TPoint P) {
    TScaledMagnifier Alone({Monitor}, Mode, P);
    return LayoutOf(Alone.Magnifier());
}

// A point well inside a monitor, far from the magnifier's home in its bottom-right corner.
TPoint InsideOf(const TScaledMonitor& M) { return TPoint{M.Bounds.Left + 300, M.Bounds.Top + 300}; }

// ---- On each monitor as on that monitor alone ---------------------------------------------------------

struct MixedDesktopCase {
    const char* Name;
    std::vector<TScaledMonitor> Monitors;  // the first is the main one
};

class MixedDesktop : public ::testing::TestWithParam<MixedDesktopCase> {};

TEST_P(MixedDesktop, OnEachMonitorTheMagnifierIsAsOnThatMonitorAlone) {
    const MixedDesktopCase& C = GetParam();
    for (int Mode = 0; Mode <= 3; ++Mode) {
        SCOPED_TRACE("mode " + std::to_string(Mode));
        // Made with the pointer on the main monitor, then taken by the pointer to each monitor in turn
        // and back to the first.
        TScaledMagnifier Mixed(C.Monitors, Mode, InsideOf(C.Monitors.front()));
        EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(C.Monitors.front(), Mode, InsideOf(C.Monitors.front())))
            << "made on the main monitor";
        std::vector<size_t> Visits;
        for (size_t I = 1; I < C.Monitors.size(); ++I) Visits.push_back(I);
        Visits.push_back(0);
        for (const size_t I : Visits) {
            SCOPED_TRACE("monitor " + std::to_string(I) + " at " + std::to_string(C.Monitors[I].Dpi) + " dpi");
            const TPoint P = InsideOf(C.Monitors[I]);
            Mixed.RefreshAt(P);
            EXPECT_EQ(Mixed.Magnifier().ScaleDpi(), C.Monitors[I].Dpi);
            EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(C.Monitors[I], Mode, P));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixedDesktop,
    ::testing::Values(
        MixedDesktopCase{"main 96, 144 right", {{{0, 0, 2560, 1600}, 96}, {{2560, 0, 5440, 1800}, 144}}},
        MixedDesktopCase{"main 144, 96 left", {{{0, 0, 2880, 1800}, 144}, {{-2560, 0, 0, 1600}, 96}}},
        MixedDesktopCase{"main 120, 240 right, 96 below",
                         {{{0, 0, 2560, 1600}, 120}, {{2560, 0, 6400, 2160}, 240}, {{0, 1600, 2560, 3200}, 96}}},
        MixedDesktopCase{"main 240, 120 left, 144 above",
                         {{{0, 0, 3840, 2160}, 240}, {{-2560, 0, 0, 1600}, 120}, {{0, -1800, 2880, 0}, 144}}},
        MixedDesktopCase{"main 96, 240 left", {{{0, 0, 2560, 1600}, 96}, {{-3840, -560, 0, 1600}, 240}}}),
    CaseName());

// The single-monitor runs the rows compare with are themselves at their scale: the box of the 240 size
// in mode 2 at each scale (at 144 dpi the 366 x 426 of the README).
TEST(MonitorScale, AloneTheBoxHasTheSizeOfItsScale) {
    struct Row {
        int Dpi;
        TSize Box;
    };
    for (const Row& R : {Row{96, {244, 284}}, Row{120, {305, 355}}, Row{144, {366, 426}}, Row{240, {610, 710}}}) {
        SCOPED_TRACE(R.Dpi);
        const TLayout L = AloneAt({{0, 0, 3840, 2160}, R.Dpi}, 2, TPoint{300, 300});
        EXPECT_EQ(L.Window.Width, R.Box.Width);
        EXPECT_EQ(L.Window.Height, R.Box.Height);
    }
}

// ---- The flight between scales -------------------------------------------------------------------------
// Two made-up monitors over the session's screen, so that the windows really show and paint.

const std::vector<TScaledMonitor> kLeft96Right144 = {{{0, 0, 960, 1080}, 96}, {{960, 0, 1920, 1080}, 144}};

// Every place the magnifier's window took, as its procedure saw it.
std::vector<TBounds> GPlaces;
HWND GWatched = nullptr;
LRESULT CALLBACK WatchPlaces(int Code, WPARAM wParam, LPARAM lParam) {
    const auto* Message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (Code == HC_ACTION && Message->hwnd == GWatched && Message->message == WM_WINDOWPOSCHANGED) {
        const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message->lParam);
        if (!(Pos->flags & SWP_NOSIZE) || !(Pos->flags & SWP_NOMOVE)) {
            RECT R{};
            GetWindowRect(Message->hwnd, &R);
            GPlaces.push_back(TBounds{R.left, R.top, R.right - R.left, R.bottom - R.top});
        }
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}

TEST(MonitorScale, TheFlightToAMonitorOfAnotherScaleShowsNoFrameOfTheOldSize) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    TScaledMagnifier Mixed(kLeft96Right144, 2, TPoint{300, 300}, true);
    Pump(50);
    const TLayout Left = LayoutOf(Mixed.Magnifier());
    const TLayout Right = AloneAt(kLeft96Right144[1], 2, TPoint{1300, 300});
    ASSERT_NE(Left.Window.Width, Right.Window.Width);

    GWatched = Mixed.Magnifier().Controls().Window->Handle();
    GPlaces.clear();
    HHOOK Hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &WatchPlaces, nullptr, GetCurrentThreadId());
    ASSERT_NE(Hook, nullptr);
    Mixed.RefreshAt(TPoint{1300, 300});
    Mixed.RefreshAt(TPoint{1301, 300});
    Mixed.RefreshAt(TPoint{300, 300});
    UnhookWindowsHookEx(Hook);
    Pump(50);

    // One move each way, each straight to its place at its size.
    EXPECT_EQ(GPlaces, (std::vector<TBounds>{Right.Window, Left.Window}));
    EXPECT_EQ(LayoutOf(Mixed.Magnifier()), Left);
}

TEST(MonitorScale, TheFontsAreMadeOncePerScaleNotPerRefresh) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    TScaledMagnifier Mixed(kLeft96Right144, 2, TPoint{300, 300}, true);
    const auto Refreshes = [&](TPoint From) {
        for (int I = 0; I < 10; ++I) {
            Mixed.RefreshAt(TPoint{From.X + I, From.Y + 2 * I});
            Pump(5);
        }
        Pump(50);
    };
    Refreshes(TPoint{300, 300});
    const uint64_t AtFirstScale = forms::FontsMade();
    Refreshes(TPoint{320, 340});
    EXPECT_EQ(forms::FontsMade(), AtFirstScale) << "refreshes at one scale";

    Refreshes(TPoint{1300, 300});
    const uint64_t AtSecondScale = forms::FontsMade();
    EXPECT_GT(AtSecondScale, AtFirstScale) << "the fonts of the new scale";
    // The coordinate bar, the paused label and the six rows, each once; nothing else.
    EXPECT_LE(AtSecondScale - AtFirstScale, 8u);
    Refreshes(TPoint{1320, 340});
    EXPECT_EQ(forms::FontsMade(), AtSecondScale) << "refreshes at the new scale";

    // Back and forth: the fonts of both scales are kept.
    for (int Trip = 0; Trip < 3; ++Trip) {
        Refreshes(TPoint{300, 300});
        Refreshes(TPoint{1300, 300});
    }
    EXPECT_EQ(forms::FontsMade(), AtSecondScale) << "back and forth between two scales";
    EXPECT_EQ(Mixed.Magnifier().Controls().CoordPanel->Font().Height(), -16);
}

// ---- A change of scale while running -----------------------------------------------------------------

TEST(MonitorScale, AChangeOfScaleWhileRunningIsFollowedAtTheNextRefresh) {
    const std::vector<TScaledMonitor> Before = {{{0, 0, 2560, 1600}, 96}, {{2560, 0, 5440, 1800}, 144}};
    const std::vector<TScaledMonitor> After = {{{0, 0, 2560, 1600}, 144}, {{2560, 0, 5440, 1800}, 120}};
    for (int Mode = 0; Mode <= 3; ++Mode) {
        SCOPED_TRACE("mode " + std::to_string(Mode));
        TScaledMagnifier Mixed(Before, Mode, TPoint{300, 300});
        ASSERT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(Before[0], Mode, TPoint{300, 300}));
        Mixed.Display().ChangeMonitorDpis({After[0].Dpi, After[1].Dpi});
        Mixed.RefreshAt(TPoint{301, 300});
        EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(After[0], Mode, TPoint{301, 300}));
        Mixed.RefreshAt(TPoint{2860, 300});
        EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(After[1], Mode, TPoint{2860, 300}));
    }
}

// The system's answers for the made-up monitors' scales, and how often it was asked.
std::vector<int> GSystemDpis;
int GScaleReads = 0;
int SystemDpi(int Index) {
    ++GScaleReads;
    return static_cast<size_t>(Index) < GSystemDpis.size() ? GSystemDpis[static_cast<size_t>(Index)] : 0;
}

// A change of scale is told only to the windows on that monitor (WM_DPICHANGED), and ours may all stand
// on another: the scale is read afresh when the pointer enters the monitor, with one question to the
// system per entry, none per refresh.
TEST(MonitorScale, AScaleChangedUntoldIsReadWhenThePointerEntersItsMonitor) {
    const std::vector<TScaledMonitor> Before = {{{0, 0, 2560, 1600}, 96}, {{2560, 0, 5440, 1800}, 144}};
    const TScaledMonitor Changed{{2560, 0, 5440, 1800}, 120};
    for (int Mode = 0; Mode <= 3; ++Mode) {
        SCOPED_TRACE("mode " + std::to_string(Mode));
        GSystemDpis = {96, 144};
        TScaledMagnifier Mixed(Before, Mode, TPoint{300, 300}, false, std::nullopt, 0, &SystemDpi);
        // On the first monitor, the second one's scale changes without a word to us.
        GSystemDpis = {96, 120};
        Mixed.RefreshAt(TPoint{301, 300});
        EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(Before[0], Mode, TPoint{301, 300}));
        GScaleReads = 0;
        Mixed.RefreshAt(TPoint{2860, 300});
        EXPECT_EQ(Mixed.Magnifier().ScaleDpi(), 120);
        EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(Changed, Mode, TPoint{2860, 300}));
        EXPECT_EQ(GScaleReads, 1) << "one question on entering the monitor";
        for (int I = 1; I <= 5; ++I) Mixed.RefreshAt(TPoint{2860 + I, 300 + I});
        EXPECT_EQ(GScaleReads, 1) << "asked again within the monitor";
        // Back to the first monitor, and to the second again, whose scale went back meanwhile.
        Mixed.RefreshAt(TPoint{300, 300});
        GSystemDpis = {96, 144};
        Mixed.RefreshAt(TPoint{2860, 300});
        EXPECT_EQ(Mixed.Magnifier().ScaleDpi(), 144);
        EXPECT_EQ(LayoutOf(Mixed.Magnifier()), AloneAt(Before[1], Mode, TPoint{2860, 300}));
        EXPECT_EQ(GScaleReads, 3);
    }
}

// The messages that come with a change of the monitors or their scales, to the controller or to the
// magnifier's window, have the layout (and with it the monitors' scales) read again at its next use.
class MonitorScaleController : public ControllerTest {};

// The main monitor's own scale as the system tells it (the screen's at sign-in where it does not): on
// Windows it differs from the screen's figure once the user changed the scale without signing in again.
int MainMonitorDpi(bool& Offered) {
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const HMODULE Shcore = forms::LoadSystemLibrary(L"shcore.dll");
    UINT X = 0;
    UINT Y = 0;
    Offered = false;
    if (Shcore != nullptr) {
        const auto Get =
            reinterpret_cast<TGetDpiForMonitor>(reinterpret_cast<void*>(GetProcAddress(Shcore, "GetDpiForMonitor")));
        Offered = Get != nullptr;
        if (Get == nullptr || FAILED(Get(MonitorFromPoint(POINT{100, 100}, MONITOR_DEFAULTTOPRIMARY), 0, &X, &Y)))
            X = 0;
        FreeLibrary(Shcore);
    }
    return X > 0 ? static_cast<int>(X) : ScreenDpi();
}

TEST_F(MonitorScaleController, TheScalesAreReadAgainAfterAChangeOfTheDisplay) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    TMainForm& F = Start(Positions(2));
    ASSERT_TRUE(F.UiReady());
    // The main monitor's own scale (under Wine, the screen's for every monitor; before Windows 8.1, the
    // screen's figure at start).
    bool Offered = false;
    const int Main = MainMonitorDpi(Offered);
    EXPECT_EQ(F.Display().MonitorDpisOffered(), Offered) << "GetDpiForMonitor from shcore.dll";
    EXPECT_EQ(F.Display().DpiAt(100, 100), Main);
    EXPECT_EQ(F.Magnifier()->ScaleDpi(), Main);
    const struct {
        HWND Window;
        UINT Message;
    } Sends[] = {{F.Handle(), WM_DPICHANGED},
                 {F.Handle(), WM_DISPLAYCHANGE},
                 {F.Handle(), WM_SETTINGCHANGE},
                 {F.Magnifier()->Handle(), WM_DPICHANGED}};
    for (const auto& S : Sends) {
        SCOPED_TRACE(S.Message);
        const uint64_t Before = forms::Screen.LayoutReads();
        RECT Suggested{0, 0, 100, 100};  // WM_DPICHANGED's suggested rectangle; the others take none
        const bool Dpi = S.Message == WM_DPICHANGED;
        SendMessageW(S.Window, S.Message, Dpi ? MAKEWPARAM(96, 96) : 0, Dpi ? reinterpret_cast<LPARAM>(&Suggested) : 0);
        EXPECT_EQ(F.Display().DpiAt(100, 100), Main);
        EXPECT_GT(forms::Screen.LayoutReads(), Before);
    }
}

// ---- The taskbar at its own monitor's scale ------------------------------------------------------------

struct TaskbarCase {
    const char* Name;
    std::vector<TScaledMonitor> Monitors;  // the first is the main one; the start figure is its scale
    int StartDpi;                          // the screen's figure at start, when it differs
    TRect Taskbar;
    int Expected;
};

class TaskbarScale : public ::testing::TestWithParam<TaskbarCase> {};

TEST_P(TaskbarScale, TheLimitsAreAtTheTaskbarsMonitorsScale) {
    const TaskbarCase& C = GetParam();
    TDisplayFacts Facts;
    Facts.Dpi = C.StartDpi;
    for (const TScaledMonitor& M : C.Monitors) {
        Facts.Monitors.push_back(M.Bounds);
        Facts.MonitorDpis.push_back(M.Dpi);
    }
    Facts.Taskbar = C.Taskbar;
    TDisplay Display(Facts);
    EXPECT_EQ(Display.TaskbarHeight(), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskbarScale,
    ::testing::Values(
        // Windows 10's taskbar at 250 %: 100 pixels; more than the 100 kept at 96 dpi only by its own scale.
        TaskbarCase{"main at 240, start figure 96", {{{0, 0, 3840, 2160}, 240}}, 96, {0, 2040, 3840, 2160}, 120},
        TaskbarCase{"main at 240, no own figure", {{{0, 0, 3840, 2160}, 0}}, 96, {0, 2040, 3840, 2160}, 0},
        // 25 pixels: a taskbar at 96 dpi, too low for one at 144 (more than 30 needed).
        TaskbarCase{"main at 144, start figure 96", {{{0, 0, 2880, 1620}, 144}}, 96, {0, 1595, 2880, 1620}, 0},
        TaskbarCase{"main at 96, start figure 144", {{{0, 0, 1920, 1080}, 96}}, 144, {0, 1055, 1920, 1080}, 25},
        // On a second monitor of its own scale, whatever the main one's.
        TaskbarCase{"on the second, at 240",
                    {{{0, 0, 1920, 1080}, 96}, {{1920, 0, 5760, 2160}, 240}},
                    96,
                    {1920, 2040, 5760, 2160},
                    120}),
    CaseName());

TEST(MonitorScale, TheColumnEndsAboveATaskbarMeasuredAtItsScale) {
    // The 120-pixel taskbar of a 240-dpi main monitor, the start figure 96: kept free.
    const std::vector<TScaledMonitor> Monitors = {{{0, 0, 3840, 2160}, 240}};
    TScaledMagnifier Column(Monitors, 1, TPoint{300, 300}, false, TRect{0, 2040, 3840, 2160}, 96);
    EXPECT_EQ(Column.Display().TaskbarHeight(), 120);
    const TBounds W = Column.Magnifier().Controls().Window->Bounds();
    EXPECT_EQ(W.Top + W.Height, 2040);
}

}  // namespace
}  // namespace tq::test
