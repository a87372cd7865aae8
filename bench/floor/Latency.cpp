// How long the crosshair lags behind the pointer, measured from another process as a user would see
// it: the pointer is moved and the time is taken until both line windows stand at the new point, and
// until the magnifier's coordinate readout shows a new picture. The pointer is moved three ways, in
// turns: by SendInput (as a mouse does), by SetCursorPos (as a program does) and by the X server
// (xdotool, one long-lived process reading its commands from a pipe, as the X side of a remote or
// virtual desktop does). Every move lands on a window of the benchmark's own, which covers the
// monitor below the crosshair's top-most windows and is the foreground window: a user's pointer is
// always over some window, and Wine tells a program of a move onto a spot without a window of its own
// only late. Beside the crosshair the same for the floor program at two levels, in the same run, in
// turns: "floor" (TQFloor.exe 2: the polling design with nothing else) and "floor-notified"
// (TQFloor.exe 3: the same plus raw mouse input, the lines moved at each notified move); and any other
// build of the crosshair named on the command line, in turns with this one.
//
// A SetCursorPos move is made by a thread of the benchmark that owns no window, as a program that
// moves the pointer is seldom the one whose window is under it. Made by the thread that owns the
// window under the pointer, Wine sends no raw input for it (none in 240 such moves), so a program that
// follows notifications follows it at its timer's tick; made by another thread, onto the same window,
// it comes as raw input to every program about 1 ms later (X reports the warp as a move to the
// window's own thread). Windows sends no raw input for any SetCursorPos: there the cursor's location
// event tells of it.
//
// The fast mouse: a thread without windows moves the pointer by SendInput 1,000 times a second for a
// second (a gaming mouse's report rate), each move to another place, while the benchmark reads the
// horizontal line every millisecond. At each reading the line is stale by how long before it the
// pointer left the place the line shows (0 while the pointer is still there): the p50 and p99 of
// those readings, and how many times a second the line moved; for the notified floor (TQFloor.exe 3)
// and each build of the crosshair, in turns, once per round.
//
//   TQLatency.exe [MOVES] [ROUNDS] [--x-mover PATH] [--fast-ms MS] [LABEL=PROGRAM]...
//
//   MOVES     moves per program, round and kind of move (default 60); ROUNDS default 2
//   MS        how long the fast mouse moves, in ms (default 1000; 0: not at all)
//   PATH      a pipe that an `xdotool -` reads (bench/latency.sh makes it); without it no X moves
//   LABEL=PROGRAM   another build of the crosshair, relative to this program's folder
//                   (TQCrossHair@cffd5ee=before\TQCrossHair.exe); TQCrossHair=TQCrossHair.exe always
//
// Runs inside the rig's session (bench/run.sh through bench/latency.sh); TQCrossHair.exe and TQFloor.exe
// are looked for in its own folder. Prints one line per program and kind of move, then
//   TABLE latency <program> <sendinput|setcursorpos|xdotool> p50 <ms> p99 <ms>
//   TABLE latency <program> readout p50 <ms> p99 <ms>
//   TABLE latency <program> fast-mouse stale-p50 <ms> stale-p99 <ms> line-moves-per-second <n>
//         mouse-moves-per-second <n>
// for each program (the floors' as "floor" and "floor-notified", without a readout; the fast mouse for
// the notified floor and the crosshair's builds). Every wait of the benchmark keeps its millisecond
// (TPreciseWait), on Windows too.

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/floor/Watch.h"

namespace {

using namespace tq::bench;

constexpr DWORD kStartWaitMs = 20000;
// A move not followed within this counts as this long.
constexpr double kGiveUpMs = 1000;
constexpr wchar_t kCrossHairArgs[] = L"x 2 1 255 2 1 1 0 0";  // zoom 2, 240 box, both lines, cursor on

struct TTarget {
    HWND Horz = nullptr;
    HWND Vert = nullptr;
    RECT Readout{};  // screen rectangle of the coordinate bar; empty when there is none
};

// The readout bar: the magnifier's child as wide as its zoom area that is the tallest below 40
// pixels (the bar is 20 high, the help rows 16).
BOOL CALLBACK FindBar(HWND Child, LPARAM Data) {
    auto* Best = reinterpret_cast<std::pair<HWND, RECT>*>(Data);
    const RECT R = WindowRect(Child);
    const RECT Parent = WindowRect(GetAncestor(Child, GA_ROOT));
    const LONG Width = R.right - R.left, Height = R.bottom - R.top;
    if (IsWindowVisible(Child) && Width == Parent.right - Parent.left - 4 && Height < 40 &&
        (Best->first == nullptr || Height > Best->second.bottom - Best->second.top)) {
        *Best = {Child, R};
    }
    return TRUE;
}

// Waits until the process shows its two line windows (moved to the pointer at least once) and, when
// WithReadout, its magnifier with the readout bar.
bool FindTarget(const TChild& Child, bool WithReadout, TTarget& T) {
    const double End = NowMs() + kStartWaitMs;
    while (NowMs() < End) {
        T = TTarget{};
        const TCrosshairView View = ViewOf(Child.Pid());
        T.Horz = View.Horz;
        T.Vert = View.Vert;
        const HWND Magnifier = View.Magnifier;
        if (T.Horz != nullptr && T.Vert != nullptr && WithReadout && Magnifier != nullptr) {
            std::pair<HWND, RECT> Bar{nullptr, RECT{}};
            EnumChildWindows(Magnifier, &FindBar, reinterpret_cast<LPARAM>(&Bar));
            if (Bar.first != nullptr) {
                T.Readout = Bar.second;
                return true;
            }
        } else if (T.Horz != nullptr && T.Vert != nullptr && !WithReadout) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

// A copy of what the screen shows in a rectangle, kept in one bitmap of ours.
class TScreenPatch {
public:
    explicit TScreenPatch(const RECT& R) : FRect(R) {
        FWidth = R.right - R.left;
        FHeight = R.bottom - R.top;
        if (FWidth <= 0 || FHeight <= 0) return;
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = FWidth;
        Info.bmiHeader.biHeight = -FHeight;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        FDC = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FDC, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        if (FBitmap != nullptr) FOld = SelectObject(FDC, FBitmap);
    }
    ~TScreenPatch() {
        if (FDC != nullptr) {
            if (FOld != nullptr) SelectObject(FDC, FOld);
            DeleteDC(FDC);
        }
        if (FBitmap != nullptr) DeleteObject(FBitmap);
    }
    TScreenPatch(const TScreenPatch&) = delete;
    TScreenPatch& operator=(const TScreenPatch&) = delete;

    bool Valid() const { return FBits != nullptr; }

    // Reads the screen; returns the pixels.
    std::vector<uint32_t> Read() {
        std::vector<uint32_t> Out;
        if (!Valid()) return Out;
        HDC Screen = GetDC(nullptr);
        BitBlt(FDC, 0, 0, FWidth, FHeight, Screen, FRect.left, FRect.top, SRCCOPY);
        ReleaseDC(nullptr, Screen);
        GdiFlush();
        Out.assign(FBits, FBits + static_cast<size_t>(FWidth) * FHeight);
        return Out;
    }

private:
    RECT FRect;
    int FWidth = 0, FHeight = 0;
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    uint32_t* FBits = nullptr;
};

// The ways a move is made.
enum class TMover { SendInput, SetCursorPos, X };
constexpr std::array<TMover, 3> kMovers{TMover::SendInput, TMover::SetCursorPos, TMover::X};
constexpr std::array<const char*, 3> kMoverNames{"sendinput", "setcursorpos", "xdotool"};

struct TSamples {
    std::array<std::vector<double>, 3> Lines;  // by mover
    std::vector<double> Readout;
    std::vector<double> Stale;      // the fast mouse's readings
    double LineMovesPerSecond = 0;  // the fast mouse's: the last round's
    double MouseMovesPerSecond = 0;
};

// A program measured: the floor at one level, or a build of the crosshair.
struct TProgram {
    std::string Label;
    std::wstring Exe;
    bool Floor = false;
    std::wstring Args;
    bool FastMouse = false;  // moved by the fast mouse as well
    TSamples Samples;
};

TProgram FloorProgram(const char* Label, const wchar_t* Level, bool FastMouse) {
    return TProgram{Label, L"TQFloor.exe", true, Level, FastMouse, {}};
}

TProgram CrossHairProgram(const std::string& Label, const std::wstring& Exe) {
    return TProgram{Label, Exe, false, kCrossHairArgs, true, {}};
}

// The benchmark's own window under every move: the whole primary monitor, below the top-most windows
// of the programs measured, the foreground window. Its messages are handled while the benchmark
// waits (Pump), so that the X server's moves over it reach Wine at once.
LRESULT CALLBACK BackdropProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(Wnd, Msg, wParam, lParam);
}

HWND MakeBackdrop() {
    WNDCLASSW Class{};
    Class.lpfnWndProc = BackdropProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    Class.lpszClassName = L"TQLatencyBackdrop";
    if (RegisterClassW(&Class) == 0) return nullptr;
    const HWND Wnd = CreateWindowExW(0, Class.lpszClassName, L"TQLatency", WS_POPUP | WS_VISIBLE, 0, 0,
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                     Class.hInstance, nullptr);
    if (Wnd != nullptr) {
        SetForegroundWindow(Wnd);
        UpdateWindow(Wnd);
    }
    return Wnd;
}

// Handles the thread's messages for up to Ms milliseconds.
void Pump(DWORD Ms) {
    MSG Msg;
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
    TPreciseWait::Get().Wait(Ms, true);
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
}

void Wait(DWORD Ms) {
    const double End = NowMs() + Ms;
    for (double Now = NowMs(); Now < End; Now = NowMs()) Pump(static_cast<DWORD>(End - Now) + 1);
}

// The X server's pointer, moved by an `xdotool -` that reads its commands from a pipe.
class TXMover {
public:
    explicit TXMover(const std::string& Path) {
        if (Path.empty()) return;
        FPipe = CreateFileA(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    }
    ~TXMover() {
        if (Valid()) CloseHandle(FPipe);
    }
    TXMover(const TXMover&) = delete;
    TXMover& operator=(const TXMover&) = delete;
    bool Valid() const { return FPipe != INVALID_HANDLE_VALUE; }
    bool MoveTo(POINT P) {
        char Line[64];
        const int N = std::snprintf(Line, sizeof Line, "mousemove %ld %ld\n", P.x, P.y);
        DWORD Written = 0;
        return Valid() && WriteFile(FPipe, Line, static_cast<DWORD>(N), &Written, nullptr) && Written == DWORD(N);
    }

private:
    HANDLE FPipe = INVALID_HANDLE_VALUE;
};

// SetCursorPos from a thread of its own that owns no window, one move at a time: MoveTo hands the point
// over and returns once the pointer was set (bounded).
class TCursorSetter {
public:
    TCursorSetter() {
        FRequest = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        FDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (FRequest != nullptr && FDone != nullptr)
            FThread = CreateThread(nullptr, 0, &TCursorSetter::Run, this, 0, nullptr);
    }
    ~TCursorSetter() {
        if (FThread != nullptr) {
            FQuit = true;
            SetEvent(FRequest);
            WaitForSingleObject(FThread, 5000);
            CloseHandle(FThread);
        }
        if (FRequest != nullptr) CloseHandle(FRequest);
        if (FDone != nullptr) CloseHandle(FDone);
    }
    TCursorSetter(const TCursorSetter&) = delete;
    TCursorSetter& operator=(const TCursorSetter&) = delete;
    bool Valid() const { return FThread != nullptr; }
    bool MoveTo(POINT P) {
        if (!Valid()) return false;
        FPoint = P;
        SetEvent(FRequest);
        return WaitForSingleObject(FDone, 1000) == WAIT_OBJECT_0;
    }

private:
    static DWORD WINAPI Run(LPVOID Data) {
        auto* Self = static_cast<TCursorSetter*>(Data);
        while (WaitForSingleObject(Self->FRequest, INFINITE) == WAIT_OBJECT_0 && !Self->FQuit) {
            SetCursorPos(Self->FPoint.x, Self->FPoint.y);
            SetEvent(Self->FDone);
        }
        return 0;
    }

    HANDLE FRequest = nullptr;
    HANDLE FDone = nullptr;
    HANDLE FThread = nullptr;
    // Handed over under the events' order: written before FRequest is set, read after it is seen.
    POINT FPoint{};
    std::atomic<bool> FQuit{false};
};

// The fast mouse: moves by SendInput from a thread of its own that owns no window, one a millisecond
// (TPreciseWait; each wake moves to the point of the millisecond it is in, so that a late wake skips
// points rather than falling behind). The I-th point's y differs from the points around it for a
// whole sweep, so that the horizontal line's place tells which move it shows.
class TFastMouse {
public:
    TFastMouse(POINT Top, LONG Height, double Ms)
        : FTop(Top), FHeight(std::max<LONG>(Height, 50)), FCount(static_cast<int>(Ms)), FSentAt(FCount + 1, 0) {}
    TFastMouse(const TFastMouse&) = delete;
    TFastMouse& operator=(const TFastMouse&) = delete;
    ~TFastMouse() { Join(); }

    // The I-th point: down and up the sweep of FHeight rows, x moving along.
    POINT Point(int I) const {
        const LONG Phase = I % (2 * FHeight);
        const LONG Y = Phase < FHeight ? Phase : 2 * FHeight - 1 - Phase;
        return POINT{FTop.x + (I * 7) % 400, FTop.y + Y};
    }

    bool Start() {
        FThread = CreateThread(nullptr, 0, &TFastMouse::Run, this, 0, nullptr);
        return FThread != nullptr;
    }
    void Join() {
        if (FThread == nullptr) return;
        WaitForSingleObject(FThread, 10000);
        CloseHandle(FThread);
        FThread = nullptr;
    }
    bool Running() const { return FThread != nullptr && WaitForSingleObject(FThread, 0) == WAIT_TIMEOUT; }

    // How many of the points were moved to so far (each one's time is set before it counts), and the
    // index of the last; the time of a point that was skipped is that of the next one moved to.
    int Sent() const { return FSent.load(std::memory_order_acquire); }
    int Last() const { return FLast.load(std::memory_order_acquire); }
    double SentAt(int I) const { return FSentAt[static_cast<size_t>(I)]; }
    int Count() const { return FCount; }
    double Began() const { return FSentAt[0]; }
    double Ended() const { return FEnded; }

    // How stale a line at row Y is at time Now: 0 when the last point moved to has that row, else how
    // long ago the pointer left the last point with it; -1 when no point moved to so far has it.
    double StaleAt(LONG Y, double Now) const {
        const int Last = this->Last();
        if (Last < 0) return -1;
        for (int I = Last; I >= 0 && I > Last - 4 * FHeight; --I)
            if (Point(I).y == Y) return I == Last ? 0 : Now - SentAt(I + 1);
        return -1;
    }

private:
    static DWORD WINAPI Run(LPVOID Data) {
        auto* Self = static_cast<TFastMouse*>(Data);
        const double Start = NowMs();
        int Previous = -1;
        for (;;) {
            const int Due = static_cast<int>(NowMs() - Start);
            if (Due >= Self->FCount) break;
            if (Due > Previous) {
                const double At = NowMs();
                for (int I = Previous + 1; I <= Due; ++I) Self->FSentAt[static_cast<size_t>(I)] = At;
                SendMove(Self->Point(Due));
                Self->FLast.store(Due, std::memory_order_release);
                Self->FSent.fetch_add(1, std::memory_order_acq_rel);
                Previous = Due;
            }
            PreciseSleep(0.5);
        }
        Self->FSentAt[static_cast<size_t>(Self->FCount)] = NowMs();
        Self->FEnded = NowMs();
        return 0;
    }

    POINT FTop;
    LONG FHeight;
    int FCount;
    std::vector<double> FSentAt;  // written by the mover before FLast names the point
    std::atomic<int> FSent{0};
    std::atomic<int> FLast{-1};
    double FEnded = 0;
    HANDLE FThread = nullptr;
};

// One second (Ms) of the fast mouse over the program's lines: the horizontal line read every
// millisecond while the mouse moves.
void MeasureFastMouse(const TTarget& T, double Ms, TSamples& Out) {
    const LONG Top = 100;
    const LONG Height = std::min<LONG>(900, GetSystemMetrics(SM_CYSCREEN) - 2 * Top);
    TFastMouse Mouse(POINT{300, Top}, Height, Ms);
    // The lines at the first point before the mouse starts.
    SendMove(Mouse.Point(0));
    Wait(200);
    if (!Mouse.Start()) return;
    LONG Shown = WindowRect(T.Horz).top;
    int LineMoves = 0;
    while (Mouse.Running()) {
        const LONG Y = WindowRect(T.Horz).top;
        const double Now = NowMs();
        if (Y != Shown) {
            ++LineMoves;
            Shown = Y;
        }
        const double Stale = Mouse.StaleAt(Y, Now);
        if (Stale >= 0) Out.Stale.push_back(Stale);
        Pump(1);
    }
    Mouse.Join();
    const double Seconds = std::max(1.0, Mouse.Ended() - Mouse.Began()) / 1000;
    Out.LineMovesPerSecond = LineMoves / Seconds;
    Out.MouseMovesPerSecond = Mouse.Sent() / Seconds;
}

// The I-th point of the walk: both coordinates change at every move, and the walk stays in the top
// left of the screen, well away from the magnifier in the bottom-right corner.
POINT WalkPoint(int I) { return POINT{300 + (I * 137) % 900, 250 + (I * 89) % 450}; }

void Measure(const TTarget& T, int Moves, int FirstPoint, TXMover& X, TCursorSetter& Setter, TSamples& Out) {
    TScreenPatch Bar(T.Readout);
    srand(12345 + FirstPoint);
    for (int I = 0; I < Moves * static_cast<int>(kMovers.size()); ++I) {
        const size_t Kind = static_cast<size_t>(I) % kMovers.size();
        const TMover Mover = kMovers[Kind];
        if (Mover == TMover::X && !X.Valid()) continue;
        const POINT P = WalkPoint(FirstPoint + I);
        // Let the last move settle, and come at a different time within the 10 ms tick each time.
        Wait(30 + rand() % 10);
        const std::vector<uint32_t> Before = Bar.Read();
        const double Start = NowMs();
        switch (Mover) {
            case TMover::SendInput:
                SendMove(P);
                break;
            case TMover::SetCursorPos:
                Setter.MoveTo(P);
                break;
            case TMover::X:
                X.MoveTo(P);
                break;
        }
        double LinesAt = -1, ReadoutAt = Bar.Valid() ? -1 : 0;
        while (LinesAt < 0 || ReadoutAt < 0) {
            const double Now = NowMs() - Start;
            if (Now > kGiveUpMs) {
                if (LinesAt < 0) LinesAt = kGiveUpMs;
                if (ReadoutAt < 0) ReadoutAt = kGiveUpMs;
                break;
            }
            if (LinesAt < 0 && WindowRect(T.Horz).top == P.y && WindowRect(T.Vert).left == P.x) LinesAt = Now;
            if (ReadoutAt < 0 && Bar.Read() != Before) ReadoutAt = NowMs() - Start;
            Pump(1);
        }
        Out.Lines[Kind].push_back(LinesAt);
        if (Bar.Valid()) Out.Readout.push_back(ReadoutAt);
    }
}

// One round of one program: started, measured, ended. False when it did not show its lines.
bool RunRound(TProgram& Program, int Moves, int FirstPoint, TXMover& X, TCursorSetter& Setter, double FastMs) {
    TChild Child(Program.Exe, Program.Args);
    TTarget T;
    const bool Shown = Child.Started() && FindTarget(Child, !Program.Floor, T);
    if (Shown) Measure(T, Moves, FirstPoint, X, Setter, Program.Samples);
    if (Shown && Program.FastMouse && FastMs > 0) MeasureFastMouse(T, FastMs, Program.Samples);
    if (Program.Floor) {
        QuitFloor(Child.Pid());
    } else {
        QuitCrossHair();
    }
    if (!Shown) std::fprintf(stderr, "latency: %s did not show its lines\n", Program.Label.c_str());
    return Shown;
}

void Report(const TProgram& Program) {
    for (size_t K = 0; K < kMovers.size(); ++K) {
        const std::vector<double>& V = Program.Samples.Lines[K];
        if (V.empty()) continue;
        std::printf("LATENCY %-20s %-12s lines   p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (%zu moves)\n",
                    Program.Label.c_str(), kMoverNames[K], Percentile(V, 0.5), Percentile(V, 0.9), Percentile(V, 0.99),
                    Percentile(V, 1.0), V.size());
    }
    const std::vector<double>& R = Program.Samples.Readout;
    if (!R.empty())
        std::printf("LATENCY %-20s %-12s readout p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms\n",
                    Program.Label.c_str(), "all", Percentile(R, 0.5), Percentile(R, 0.9), Percentile(R, 0.99),
                    Percentile(R, 1.0));
    const std::vector<double>& S = Program.Samples.Stale;
    if (!S.empty())
        std::printf(
            "LATENCY %-20s %-12s stale   p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (%zu readings; "
            "the line moved %.0f times a second, the mouse %.0f)\n",
            Program.Label.c_str(), "fast-mouse", Percentile(S, 0.5), Percentile(S, 0.9), Percentile(S, 0.99),
            Percentile(S, 1.0), S.size(), Program.Samples.LineMovesPerSecond, Program.Samples.MouseMovesPerSecond);
}

void Table(const TProgram& Program) {
    for (size_t K = 0; K < kMovers.size(); ++K) {
        const std::vector<double>& V = Program.Samples.Lines[K];
        if (V.empty()) continue;
        std::printf("TABLE latency %s %s p50 %.1f p99 %.1f\n", Program.Label.c_str(), kMoverNames[K],
                    Percentile(V, 0.5), Percentile(V, 0.99));
    }
    const std::vector<double>& R = Program.Samples.Readout;
    if (!R.empty())
        std::printf("TABLE latency %s readout p50 %.1f p99 %.1f\n", Program.Label.c_str(), Percentile(R, 0.5),
                    Percentile(R, 0.99));
    const std::vector<double>& S = Program.Samples.Stale;
    if (!S.empty())
        std::printf(
            "TABLE latency %s fast-mouse stale-p50 %.1f stale-p99 %.1f line-moves-per-second %.0f "
            "mouse-moves-per-second %.0f\n",
            Program.Label.c_str(), Percentile(S, 0.5), Percentile(S, 0.99), Program.Samples.LineMovesPerSecond,
            Program.Samples.MouseMovesPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> Numbers;
    std::string XPipe;
    std::vector<TProgram> Programs;
    double FastMs = 1000;
    Programs.push_back(FloorProgram("floor", L"2", false));
    Programs.push_back(FloorProgram("floor-notified", L"3", true));
    Programs.push_back(CrossHairProgram("TQCrossHair", L"TQCrossHair.exe"));
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        const size_t Equals = Arg.find('=');
        if (Arg == "--x-mover" && I + 1 < argc) {
            XPipe = argv[++I];
        } else if (Arg == "--fast-ms" && I + 1 < argc) {
            FastMs = std::max(0, atoi(argv[++I]));
        } else if (Equals != std::string::npos) {
            const std::string Exe = Arg.substr(Equals + 1);
            Programs.push_back(CrossHairProgram(Arg.substr(0, Equals), std::wstring(Exe.begin(), Exe.end())));
        } else {
            Numbers.push_back(atoi(argv[I]));
        }
    }
    const int Moves = Numbers.size() > 0 ? std::max(1, Numbers[0]) : 60;
    const int Rounds = Numbers.size() > 1 ? std::max(1, Numbers[1]) : 2;
    TXMover X(XPipe);
    TCursorSetter Setter;
    if (!Setter.Valid()) {
        std::fprintf(stderr, "latency: no thread to move the pointer from\n");
        return 1;
    }
    if (!XPipe.empty() && !X.Valid()) {
        std::fprintf(stderr, "latency: cannot write to the X mover's pipe %s\n", XPipe.c_str());
        return 1;
    }
    if (MakeBackdrop() == nullptr) {
        std::fprintf(stderr, "latency: no window of its own to move the pointer over\n");
        return 1;
    }
    Wait(300);
    SetCursorPos(WalkPoint(0).x, WalkPoint(0).y);
    int Point = 1;
    bool Ok = true;
    for (int Round = 0; Round < Rounds && Ok; ++Round) {
        // Each round in another order, so that no program always follows the same one.
        for (size_t K = 0; K < Programs.size() && Ok; ++K)
            Ok =
                RunRound(Programs[(K + static_cast<size_t>(Round)) % Programs.size()], Moves, Point, X, Setter, FastMs);
        Point += Moves * static_cast<int>(kMovers.size());
    }
    if (!Ok) return 1;
    std::printf("LATENCY waits: %s\n", TPreciseWait::Get().Kind());
    for (const TProgram& Program : Programs) Report(Program);
    for (const TProgram& Program : Programs) Table(Program);
    std::fflush(stdout);
    return 0;
}
