// A move of the mouse seen from another process as a user would see it: the lines come to the new point
// when the system tells of the move, before the next refresh of a still pointer was due. Seen from
// here, those refreshes (a resting tick, or the tenth tick) show as the raise of the lines above a
// top-most window of the test; their spacing is the rhythm of a still pointer, and the lines standing
// at the new point before a rhythm has passed since the last one is the test's order. The lag itself
// is the benchmark's to measure; the test prints it.
//
// Under Wine, raising the test's window (whichever window, wherever it stands) makes the system report
// a move of the pointer to where it stands: the program wakes to the fast tick, and the second refresh
// seen here is the tenth tick's rather than a resting one. The rhythm is the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "forms/Forms.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Mouse.h"

namespace {

using e2e::TProcess;
using e2e::WindowBounds;
using tq::TBounds;
using tq::TPoint;

constexpr DWORD kWait = 15000;  // bound for every wait on the crosshair

// The program's two line windows (its top-level forms with the line's extended style), told apart by
// the shape the first refresh gives them.
struct TLineWindows {
    HWND Horz = nullptr;
    HWND Vert = nullptr;
};

TLineWindows LineWindows(DWORD Pid) {
    TLineWindows Lines;
    for (HWND W : e2e::ProcessWindows(Pid)) {
        const DWORD ExStyle = static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE)) & ~DWORD{WS_EX_TOPMOST};
        if (tq::test::ClassOf(W) != forms::kFormClass || ExStyle != e2e::kLineExStyle) continue;
        const TBounds B = WindowBounds(W);
        (B.Width > B.Height ? Lines.Horz : Lines.Vert) = W;
    }
    return Lines;
}

bool LinesAt(const TLineWindows& Lines, TPoint P) {
    return Lines.Horz != nullptr && Lines.Vert != nullptr && WindowBounds(Lines.Horz).Top == P.Y &&
           WindowBounds(Lines.Vert).Left == P.X;
}

// Whether Upper stands above Lower in the z-order.
bool Above(HWND Upper, HWND Lower) {
    int Steps = 0;
    for (HWND W = GetWindow(Lower, GW_HWNDPREV); W != nullptr && Steps < 1000; W = GetWindow(W, GW_HWNDPREV), ++Steps) {
        if (W == Upper) return true;
    }
    return false;
}

double NowMs() {
    LARGE_INTEGER Counter{};
    LARGE_INTEGER Frequency{};
    QueryPerformanceCounter(&Counter);
    QueryPerformanceFrequency(&Frequency);
    return static_cast<double>(Counter.QuadPart) * 1000.0 / static_cast<double>(Frequency.QuadPart);
}

// Polls Holds every millisecond or so for at most Ms; the time it first held (0 when it never did).
template <class F>
double WhenHolds(DWORD Ms, F Holds) {
    const double End = NowMs() + Ms;
    while (NowMs() < End) {
        if (Holds()) return NowMs();
        Sleep(1);
    }
    return 0;
}

// The crosshair with both lines, started with the pointer at First, its line windows found once they
// stand there; ended by its text, so that it gives its hotkeys' atoms back.
class TCrosshair {
public:
    explicit TCrosshair(TPoint First) : FProgram(L"TQCrossHair.exe", L"x 2 1 255 2 1 1 0 0") {
        FStarted = FProgram.Started() && e2e::WaitForProcessWindow(FProgram, tq::kCrossHairClassW, kWait, true);
        if (!FStarted) return;
        FOnPointer = WhenHolds(kWait, [&] {
                         FLines = LineWindows(FProgram.Pid());
                         return LinesAt(FLines, First);
                     }) > 0;
    }
    ~TCrosshair() {
        if (e2e::SendText("TQQuitNow")) FProgram.WaitForExit(kWait);
    }
    TCrosshair(const TCrosshair&) = delete;
    TCrosshair& operator=(const TCrosshair&) = delete;
    bool Started() const { return FStarted; }
    bool OnPointer() const { return FOnPointer; }
    const TLineWindows& Lines() const { return FLines; }

private:
    TProcess FProgram;
    bool FStarted = false;
    bool FOnPointer = false;
    TLineWindows FLines;
};

// A shown window of the test: under the pointer's path the foreground window (the system reports raw
// mouse input then); away from the pointer and the lines, one put in the top-most band above the lines
// on demand (raised under the pointer, Wine would tell of a move of the pointer into it).
class TTestWindow {
public:
    TTestWindow(const TBounds& B, bool Foreground) {
        FWnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, B.Left, B.Top, B.Width,
                               B.Height, nullptr, nullptr, nullptr, nullptr);
        if (FWnd != nullptr && Foreground) SetForegroundWindow(FWnd);
    }
    ~TTestWindow() {
        if (FWnd != nullptr) DestroyWindow(FWnd);
    }
    TTestWindow(const TTestWindow&) = delete;
    TTestWindow& operator=(const TTestWindow&) = delete;
    HWND Handle() const { return FWnd; }
    void Raise() const { SetWindowPos(FWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

private:
    HWND FWnd = nullptr;
};

// How long after a still refresh the test moves the mouse: well inside the resting rhythm (100 ms).
constexpr DWORD kAfterRefreshMs = 20;

TEST(PointerWatchE2E, AMoveBySendInputBringsTheLinesBeforeTheNextStillRefresh) {
    const TTestWindow Window(TBounds{100, 100, 700, 500}, true);
    const TTestWindow Marker(TBounds{900, 600, 40, 40}, false);
    ASSERT_NE(Window.Handle(), nullptr);
    ASSERT_NE(Marker.Handle(), nullptr);
    const TPoint First = tq::test::MoveMouseTo(300, 300);
    ASSERT_EQ(First, (TPoint{300, 300}));
    const TCrosshair Program(First);
    ASSERT_TRUE(Program.Started()) << "the crosshair did not start";
    ASSERT_TRUE(Program.OnPointer()) << "the lines never came to the pointer";
    const TLineWindows& Lines = Program.Lines();

    // Ten still ticks, the probe's verdict on the even window below the line, ten more: at rest.
    Sleep(800);
    // Two refreshes of a still pointer in a row, each seen as the lines rising above the marker.
    const auto NextRefresh = [&] {
        Marker.Raise();
        return WhenHolds(2000, [&] { return Above(Lines.Vert, Marker.Handle()); });
    };
    const double R1 = NextRefresh();
    const double R2 = NextRefresh();
    ASSERT_GT(R1, 0) << "no refresh raised the lines";
    ASSERT_GT(R2, 0) << "no second refresh raised the lines";

    // Soon after such a refresh: a move of the mouse onto the window, as the hardware reports it. Not
    // at once: under Wine the refresh's raise of the lines comes back about 4 ms later as reports of
    // the pointer where the X server has it, and a SendInput move made before those are handled is
    // read as the old point by every program until up to two still refreshes later.
    Sleep(kAfterRefreshMs);
    const TPoint Second{420, 360};
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dx = static_cast<LONG>((Second.X * 65536LL + 32768) / GetSystemMetrics(SM_CXVIRTUALSCREEN));
    In.mi.dy = static_cast<LONG>((Second.Y * 65536LL + 32768) / GetSystemMetrics(SM_CYVIRTUALSCREEN));
    In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    const double Moved = NowMs();
    ASSERT_EQ(SendInput(1, &In, sizeof In), 1u);
    const double There = WhenHolds(kWait, [&] { return LinesAt(Lines, Second); });
    ASSERT_GT(There, 0) << "the lines never came to the new point";

    const double Rhythm = R2 - R1;
    std::printf("still refreshes %.1f ms apart; the move came %.1f ms after one, the lines %.1f ms after the move\n",
                Rhythm, Moved - R2, There - Moved);
    // The next refresh of a still pointer was due a rhythm after the last one; the lines stood at the new
    // point before.
    EXPECT_LT(There - R2, Rhythm) << "the lines waited for a tick";
}

// Takes this thread's messages (its windows') for about Ms milliseconds.
void PumpFor(DWORD Ms) {
    const double End = NowMs() + Ms;
    MSG Msg;
    while (NowMs() < End) {
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
        Sleep(1);
    }
}

// Whether the test runs under Wine, whose user32 raises no location event of the cursor itself.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

double Percentile(std::vector<double> Values, double Share) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    const auto At = static_cast<size_t>(Share * static_cast<double>(Values.size() - 1) + 0.5);
    return Values[std::min(At, Values.size() - 1)];
}

// A move that nobody reports but the cursor's location event: SetCursorPos from the thread that owns the
// window under the pointer (Wine raises no raw input for it), at rest. Told by the event (raised here
// naming a window, the only way Wine delivers it), the lines come at once; untold, at the resting tick
// (every 100 ms here, about 109 ms on Windows). The tries alternate, each at another part of the resting
// tick's period; the medians are compared, and the figures printed.
TEST(PointerWatchE2E, TheCursorsLocationEventBringsTheLinesToAMoveNothingElseTold) {
    const TTestWindow Window(TBounds{100, 100, 700, 500}, true);
    ASSERT_NE(Window.Handle(), nullptr);
    const TPoint First = tq::test::MoveMouseTo(150, 150);
    ASSERT_EQ(First, (TPoint{150, 150}));
    const TCrosshair Program(First);
    ASSERT_TRUE(Program.Started()) << "the crosshair did not start";
    ASSERT_TRUE(Program.OnPointer()) << "the lines never came to the pointer";
    const TLineWindows& Lines = Program.Lines();
    Sleep(800);  // the probe's verdict, then at rest

    constexpr int kTries = 16;
    std::vector<double> Told;
    std::vector<double> Untold;
    for (int I = 0; I < kTries; ++I) {
        // At rest again (ten still ticks after the last follow), at another part of the resting period.
        // The window's messages are taken meanwhile: under Wine a thread learns of the hooks registered
        // since (the program's) only when it asks for its messages, and raises no event to a hook it
        // does not know of.
        // An untold try comes more than a second after the one before it: ticks that keep finding moves
        // nobody told of hold the rest off for a while (a pen is followed at the fast tick), and the try
        // would then measure the fast tick instead of the rest.
        const bool Tell = I % 2 == 0;
        PumpFor((Tell ? 300 : 1100) + (I * 37) % 100);
        const TPoint To{170 + 25 * I, 160 + 17 * I};
        const double Moved = NowMs();
        ASSERT_TRUE(SetCursorPos(To.X, To.Y));
        if (Tell) NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, Window.Handle(), OBJID_CURSOR, CHILDID_SELF);
        const double There = WhenHolds(kWait, [&] { return LinesAt(Lines, To); });
        ASSERT_GT(There, 0) << "the lines never came to " << To.X << ", " << To.Y << " (try " << I << ")";
        (Tell ? Told : Untold).push_back(There - Moved);
    }
    const auto Show = [](const std::vector<double>& V) {
        std::string Text;
        char Figure[16];
        for (double Ms : V) {
            std::snprintf(Figure, sizeof Figure, " %.0f", Ms);
            Text.append(Figure);
        }
        return Text;
    };
    std::printf("lines after the move, ms: told by the event%s (median %.1f); untold%s (median %.1f)\n",
                Show(Told).c_str(), Percentile(Told, 0.5), Show(Untold).c_str(), Percentile(Untold, 0.5));
    // Within a frame or two, long before a resting tick.
    EXPECT_LE(Percentile(Told, 0.5), 40.0) << "the event did not bring the lines";
    // Under Wine nothing else tells of such a move: untold, it waits for the resting tick (on Windows the
    // system raises the event itself, and both are prompt).
    if (UnderWine()) {
        EXPECT_GT(Percentile(Untold, 0.5), Percentile(Told, 0.5) + 15.0)
            << "the untold move came as soon: something else reported it, and the event proved nothing";
    }
}

// Waits about a millisecond at a time: on a high-resolution waitable timer where the system offers one
// (Windows 10 1803 on, where Sleep(1) may take a whole clock tick), else by Sleep(1) (Wine sleeps to the
// millisecond).
class TMillisecondWait {
public:
    TMillisecondWait() {
        constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
        FTimer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
    }
    ~TMillisecondWait() {
        if (FTimer != nullptr) CloseHandle(FTimer);
    }
    TMillisecondWait(const TMillisecondWait&) = delete;
    TMillisecondWait& operator=(const TMillisecondWait&) = delete;
    void Wait() {
        LARGE_INTEGER Due{};
        Due.QuadPart = -10000;  // 1 ms, relative
        if (FTimer != nullptr && SetWaitableTimer(FTimer, &Due, 0, nullptr, nullptr, FALSE) &&
            WaitForSingleObject(FTimer, 1000) == WAIT_OBJECT_0)
            return;
        Sleep(1);
    }

private:
    HANDLE FTimer = nullptr;
};

// One move of the fast mouse, or one read of the horizontal line: when (NowMs) and where (the pointer's
// row, the line's top).
struct TAt {
    double Ms;
    int Y;
};

// How long before At.Ms the pointer left the row the line showed then (0 while it was still there), from
// the moves made (their rows never go back); negative when the row is none the pointer stood on.
double Staleness(const TAt& Read, const std::vector<TAt>& Moves) {
    for (size_t I = 0; I < Moves.size(); ++I) {
        if (Moves[I].Y != Read.Y) continue;
        size_t Next = I;
        while (Next < Moves.size() && Moves[Next].Y == Read.Y) ++Next;
        if (Next == Moves.size() || Moves[Next].Ms >= Read.Ms) return 0;
        return Read.Ms - Moves[Next].Ms;
    }
    return -1;
}

// A fast mouse (1,000 moves a second for 1.5 s, through SendInput from a thread without windows; a
// window of the test in the foreground and under the pointer, as raw input needs under Wine), the
// horizontal line read every millisecond. Asserted: what load cannot break (the line never stands still
// long while the pointer moves, and both lines come to the last point). Printed: how stale the line was
// at each read (how long before it the pointer left the row the line showed) and how often it moved; the
// frame-level figures are the benchmark's.
TEST(PointerWatchE2E, TheLinesKeepUpWithAFastMouse) {
    if (GetSystemMetrics(SM_CXSCREEN) < 1400 || GetSystemMetrics(SM_CYSCREEN) < 1000)
        GTEST_SKIP() << "needs a main monitor of at least 1400 x 1000 for the mouse's path";
    const TTestWindow Window(TBounds{100, 100, 1300, 900}, true);
    ASSERT_NE(Window.Handle(), nullptr);
    // The path: down one row every other move (the rows never go back), right three pixels in five.
    constexpr int kMoves = 1500;
    const auto PointOf = [](int Move) { return TPoint{300 + Move * 3 / 5, 200 + Move / 2}; };
    const TPoint First = tq::test::MoveMouseTo(PointOf(0).X, PointOf(0).Y);
    ASSERT_EQ(First, PointOf(0));
    const TCrosshair Program(First);
    ASSERT_TRUE(Program.Started()) << "the crosshair did not start";
    ASSERT_TRUE(Program.OnPointer()) << "the lines never came to the pointer";
    const TLineWindows& Lines = Program.Lines();
    PumpFor(500);

    // The mouse: each move at its millisecond, to where the path is then (a late thread skips ahead).
    std::vector<TAt> Moves;
    Moves.reserve(kMoves + 1);
    Moves.push_back(TAt{NowMs(), PointOf(0).Y});
    std::atomic<bool> Done{false};
    std::thread Mouse([&] {
        TMillisecondWait Tick;
        const int Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        const int Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        const int Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const double Start = NowMs();
        for (int Move = 1; Move <= kMoves; ++Move) {
            while (NowMs() < Start + Move) Tick.Wait();
            Move = std::max(Move, std::min(kMoves, static_cast<int>(NowMs() - Start)));
            const TPoint P = PointOf(Move);
            INPUT In{};
            In.type = INPUT_MOUSE;
            In.mi.dx = static_cast<LONG>(((P.X - Left) * 65536LL + 32768) / Width);
            In.mi.dy = static_cast<LONG>(((P.Y - Top) * 65536LL + 32768) / Height);
            In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
            SendInput(1, &In, sizeof In);
            Moves.push_back(TAt{NowMs(), P.Y});
        }
        Done = true;
    });
    // The line, read every millisecond while the mouse moves.
    std::vector<TAt> Reads;
    Reads.reserve(4000);
    {
        TMillisecondWait Tick;
        const double Bound = NowMs() + 10000;
        while (!Done && NowMs() < Bound) {
            const int Y = WindowBounds(Lines.Horz).Top;
            Reads.push_back(TAt{NowMs(), Y});
            Tick.Wait();
        }
    }
    Mouse.join();
    const TPoint Last = PointOf(kMoves);
    const double Stopped = Moves.back().Ms;
    const double There = WhenHolds(2000, [&] { return LinesAt(Lines, Last); });

    std::vector<double> Stale;
    int Unknown = 0;
    int LineMoves = 0;
    for (size_t I = 0; I < Reads.size(); ++I) {
        if (I > 0 && Reads[I].Y != Reads[I - 1].Y) ++LineMoves;
        const double S = Staleness(Reads[I], Moves);
        if (S < 0) {
            ++Unknown;
        } else {
            Stale.push_back(S);
        }
    }
    const double Span = (Stopped - Moves.front().Ms) / 1000;
    std::printf(
        "the mouse: %zu moves in %.2f s; the line: %zu reads, %d moves (%.0f a second); stale p50 %.1f ms, "
        "p99 %.1f ms, most %.1f ms; %d reads on a row the pointer never stood on; the last point %.0f ms "
        "after the last move\n",
        Moves.size() - 1, Span, Reads.size(), LineMoves, LineMoves / Span, Percentile(Stale, 0.5),
        Percentile(Stale, 0.99), Percentile(Stale, 1.0), Unknown, There > 0 ? There - Stopped : -1.0);
    ASSERT_GT(There, 0) << "the lines never came to the last point";
    ASSERT_FALSE(Stale.empty());
    // Never standing still for many frames while the pointer moves, whatever the load.
    EXPECT_LE(Percentile(Stale, 1.0), 150.0) << "the line stood still while the pointer moved";
    EXPECT_LE(Unknown, static_cast<int>(Reads.size()) / 20) << "the line stood where the pointer never was";
}

}  // namespace
