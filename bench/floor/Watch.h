#pragma once
// What the benchmarks that watch a program from another process share (TQLatency, TQStalls, the
// measurement kit's TQMeasure): the programs they start from their own folder, a clock in
// milliseconds and a wait that keeps it, the windows of a process as the screen shows them, the
// pointer moved and the keys pressed as the mouse and the keyboard would, and the percentiles. Plain
// Win32.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Screen.h"

namespace tq::bench {

using tq::test::Press;

// The extended style of a line window (the program's and the floor's alike).
inline constexpr DWORD kLineExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;  // 0x08080020

// A QueryPerformanceCounter count in milliseconds: the benchmarks' clock.
inline double MsOf(LONGLONG Count) {
    static const double PerMs = [] {
        LARGE_INTEGER F;
        QueryPerformanceFrequency(&F);
        return static_cast<double>(F.QuadPart) / 1000.0;
    }();
    return static_cast<double>(Count) / PerMs;
}

inline double NowMs() {
    LARGE_INTEGER C;
    QueryPerformanceCounter(&C);
    return MsOf(C.QuadPart);
}

// A wait that keeps its millisecond on Windows as well: there Sleep(1) and a 1 ms time-out of a wait
// last until the next clock tick (15.625 ms by default), which would make every figure of a benchmark
// that polls a multiple of the tick. A high-resolution waitable timer where the system has one
// (CreateWaitableTimerExW with CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, Windows 10 1803 on); before
// that this process's own timer resolution raised to 1 ms (timeBeginPeriod, late-bound from the
// system's winmm.dll) and a plain waitable timer. Under Wine every wait keeps its millisecond anyway.
class TPreciseWait {
public:
    // The calling thread's own: a waitable timer wakes one waiter, so that two threads sharing one
    // would steal each other's wakes.
    static TPreciseWait& Get() {
        static thread_local TPreciseWait Wait;
        return Wait;
    }
    TPreciseWait(const TPreciseWait&) = delete;
    TPreciseWait& operator=(const TPreciseWait&) = delete;

    // How the waits are made, for the benchmarks' output.
    const char* Kind() const { return FKind; }

    // Waits Ms milliseconds; with Messages it returns early when a message arrives for the thread.
    void Wait(double Ms, bool Messages) {
        if (FTimer == nullptr) {
            if (Messages) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(Ms + 0.5), QS_ALLINPUT);
            } else {
                Sleep(static_cast<DWORD>(Ms + 0.5));
            }
            return;
        }
        LARGE_INTEGER Due;
        Due.QuadPart = -static_cast<LONGLONG>(Ms * 10000);  // relative, in 100 ns
        if (!SetWaitableTimer(FTimer, &Due, 0, nullptr, nullptr, FALSE)) return;
        MsgWaitForMultipleObjects(1, &FTimer, FALSE, static_cast<DWORD>(Ms) + 100, Messages ? QS_ALLINPUT : 0);
    }

private:
    static constexpr DWORD kHighResolution = 0x2;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

    TPreciseWait() {
        using TCreate = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
        const auto Create = reinterpret_cast<TCreate>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateWaitableTimerExW")));
        if (Create != nullptr) FTimer = Create(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
        if (FTimer != nullptr) {
            FKind = "high-resolution waitable timer";
            return;
        }
        wchar_t Path[MAX_PATH];
        const UINT N = GetSystemDirectoryW(Path, MAX_PATH);
        const std::wstring Winmm = std::wstring(Path, N) + L"\\winmm.dll";
        if (const HMODULE Module = LoadLibraryW(Winmm.c_str()); Module != nullptr) {
            using TPeriod = UINT(WINAPI*)(UINT);
            const auto Begin =
                reinterpret_cast<TPeriod>(reinterpret_cast<void*>(GetProcAddress(Module, "timeBeginPeriod")));
            if (Begin != nullptr && Begin(1) == 0) FKind = "waitable timer, timer resolution 1 ms";
        }
        FTimer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        if (FTimer == nullptr) FKind = "Sleep";
    }
    ~TPreciseWait() {
        if (FTimer != nullptr) CloseHandle(FTimer);
    }

    HANDLE FTimer = nullptr;
    const char* FKind = "waitable timer at the system's resolution";
};

// Sleeps Ms milliseconds, to the millisecond where the system allows it.
inline void PreciseSleep(double Ms) { TPreciseWait::Get().Wait(Ms, false); }

// A process the benchmark started from its own folder (the test support's child process): ended by
// its handle when it goes, after GraceMs for it to end by itself. With Quiet its standard output and
// error go nowhere.
class TChild : public tq::test::TChildProcess {
public:
    TChild(const std::wstring& Program, const std::wstring& Args, bool Quiet = false, DWORD GraceMs = 10000)
        : TChildProcess(Program, Args, Quiet, GraceMs) {}
    // When CreateProcess was called (NowMs).
    double StartedAt() const { return MsOf(StartCount()); }
};

inline RECT WindowRect(HWND Wnd) {
    RECT R{};
    GetWindowRect(Wnd, &R);
    return R;
}

// The shown windows of a process.
inline std::vector<HWND> ShownProcessWindows(DWORD Pid) {
    std::vector<HWND> Found = tq::test::ProcessWindows(Pid);
    std::erase_if(Found, [](HWND W) { return !IsWindowVisible(W); });
    return Found;
}

inline bool IsLine(HWND W) {
    return (static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE)) & kLineExStyle) == kLineExStyle;
}

// What a user sees of a crosshair: its shown line windows and its magnifier (a shown window of more
// than 100 x 100 pixels that is not a line).
struct TCrosshairView {
    HWND Horz = nullptr;
    HWND Vert = nullptr;
    HWND Magnifier = nullptr;
};

inline TCrosshairView ViewOf(DWORD Pid) {
    TCrosshairView V;
    for (HWND W : ShownProcessWindows(Pid)) {
        const RECT R = WindowRect(W);
        const LONG Width = R.right - R.left, Height = R.bottom - R.top;
        if (IsLine(W)) {
            if (Width > 100 && Height < 100) V.Horz = W;
            if (Height > 100 && Width < 100) V.Vert = W;
        } else if (Width > 100 && Height > 100) {
            V.Magnifier = W;
        }
    }
    return V;
}

// Whether any shown window of the process covers a part of the virtual screen (the program's hidden
// controller stands outside it).
inline bool ShowsAnything(DWORD Pid) {
    const RECT Screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    for (HWND W : ShownProcessWindows(Pid)) {
        RECT R = WindowRect(W), Common{};
        if (IntersectRect(&Common, &R, &Screen)) return true;
    }
    return false;
}

// A move by SendInput in absolute coordinates of the primary monitor: the coordinate that the system's
// scaling (x * width / 65536) brings back to the pixel.
inline void SendMove(POINT P) {
    const LONG Width = GetSystemMetrics(SM_CXSCREEN), Height = GetSystemMetrics(SM_CYSCREEN);
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(P.x) * 65536 + Width - 1) / Width);
    In.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(P.y) * 65536 + Height - 1) / Height);
    In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &In, sizeof In);
}

// Sends a text to the running crosshair by WM_COPYDATA, bounded, as another process would.
inline void SendToCrossHair(const char* Text) {
    HWND W = FindWindowW(L"TarnquillScreenCrossHairPanel", nullptr);
    if (W == nullptr) return;
    std::string Copy = Text;
    COPYDATASTRUCT Data{0, static_cast<DWORD>(Copy.size() + 1), Copy.data()};
    DWORD_PTR Result = 0;
    SendMessageTimeoutW(W, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&Data), SMTO_ABORTIFHUNG, 5000, &Result);
}

inline void QuitCrossHair() { SendToCrossHair("TQQuitNow"); }

// Ends the floor program (TQFloor.exe) of that process: a close of its hidden owner window.
inline void QuitFloor(DWORD Pid) {
    for (HWND W = FindWindowW(L"TQFloorOwner", nullptr); W != nullptr;
         W = FindWindowExW(nullptr, W, L"TQFloorOwner", nullptr)) {
        DWORD Owner = 0;
        GetWindowThreadProcessId(W, &Owner);
        if (Owner == Pid) PostMessageW(W, WM_CLOSE, 0, 0);
    }
}

// Posts WM_CLOSE to every top-level window of the process.
inline void CloseWindowsOf(DWORD Pid) {
    for (HWND W : tq::test::ProcessWindows(Pid)) PostMessageW(W, WM_CLOSE, 0, 0);
}

// The nearest-rank percentile.
inline double Percentile(std::vector<double> V, double Q) {
    if (V.empty()) return 0;
    std::sort(V.begin(), V.end());
    size_t Rank = static_cast<size_t>(Q * static_cast<double>(V.size()) + 0.999999);
    Rank = std::clamp<size_t>(Rank, 1, V.size());
    return V[Rank - 1];
}

}  // namespace tq::bench
