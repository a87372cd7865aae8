#pragma once
// What every Windows test layer and the in-process benchmarks read off the session, from the outside
// (Win32 only, no form layer): a process's top-level windows, a window's bounds, the monitors, the
// screen's pixels and DPI, the commit charge, and bounded polling.

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace tq::test {

// The screen's pixels per inch as this process sees them (the test programs are per-monitor DPI
// aware by their manifest, as the program is, so this is the desktop's own setting).
inline int ScreenDpi() {
    HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    return Dpi;
}

// The taskbar's place when one shows on the desktop (Wine's explorer owns one of no size, which counts
// as none).
inline bool VisibleTaskbar(RECT& Where) {
    HWND Taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    return Taskbar != nullptr && IsWindowVisible(Taskbar) && GetWindowRect(Taskbar, &Where) &&
           Where.right > Where.left && Where.bottom > Where.top;
}

// The layout rows of the tests are written for the rig's default session: one 1920 x 1080 monitor at
// 96 pixels per inch, without a taskbar. On any other desktop (a Windows machine, the rig's other
// sessions) this says what differs, for the test's skip; on that one it is empty.
inline std::string OtherThanSessionScreen() {
    std::string Other;
    const auto Add = [&Other](const std::string& What) { Other += (Other.empty() ? "" : ", ") + What; };
    if (const int N = GetSystemMetrics(SM_CMONITORS); N != 1) Add(std::to_string(N) + " monitors");
    if (const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN); W != 1920 || H != 1080)
        Add("a " + std::to_string(W) + " x " + std::to_string(H) + " main monitor");
    if (const int Dpi = ScreenDpi(); Dpi != 96) Add(std::to_string(Dpi) + " dpi");
    if (RECT Taskbar; VisibleTaskbar(Taskbar))
        Add("a taskbar at (" + std::to_string(Taskbar.left) + ", " + std::to_string(Taskbar.top) + ", " +
            std::to_string(Taskbar.right) + ", " + std::to_string(Taskbar.bottom) + ")");
    return Other.empty() ? Other
                         : "the rows are written for one 1920 x 1080 monitor at 96 dpi without a taskbar; "
                           "this desktop has " +
                               Other;
}

inline bool IsSessionScreen() { return OtherThanSessionScreen().empty(); }

// For a test of the magnifier's corners, which a taskbar moves: the taskbar this desktop shows, for
// the test's skip, or empty.
inline std::string ATaskbarShows() {
    RECT Taskbar;
    if (!VisibleTaskbar(Taskbar)) return "";
    return "written for monitors without a taskbar, which lifts the magnifier; this desktop has one at (" +
           std::to_string(Taskbar.left) + ", " + std::to_string(Taskbar.top) + ", " + std::to_string(Taskbar.right) +
           ", " + std::to_string(Taskbar.bottom) + ")";
}

// For a test of two monitors without a taskbar (the rig's two-monitor session): what this desktop
// lacks, for the test's skip, or empty.
inline std::string OtherThanTwoMonitors() {
    if (const int N = GetSystemMetrics(SM_CMONITORS); N < 2)
        return "needs two monitors; this desktop has " + std::to_string(N);
    return ATaskbarShows();
}

// A window's place on the screen as left, top, width and height.
inline TBounds WindowBounds(HWND Wnd) {
    RECT R{};
    GetWindowRect(Wnd, &R);
    return TBounds{R.left, R.top, R.right - R.left, R.bottom - R.top};
}

inline std::string Describe(const TBounds& B) {
    return std::to_string(B.Left) + "," + std::to_string(B.Top) + " " + std::to_string(B.Width) + "x" +
           std::to_string(B.Height);
}

// The session's monitors, in the platform's order.
inline std::vector<TRect> Monitors() {
    std::vector<TRect> Rects;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT R, LPARAM Data) -> BOOL {
            reinterpret_cast<std::vector<TRect>*>(Data)->push_back(TRect{R->left, R->top, R->right, R->bottom});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Rects));
    return Rects;
}

// The screen's pixel at (X, Y), as 0x00BBGGRR.
inline COLORREF ScreenPixel(int X, int Y) {
    HDC Screen = GetDC(nullptr);
    const COLORREF Pixel = GetPixel(Screen, X, Y);
    ReleaseDC(nullptr, Screen);
    return Pixel;
}

// The process's commit charge in bytes: PagefileUsage (Wine answers PrivateUsage with 0; on Windows
// both are the same value). 0 when it cannot be read.
inline SIZE_T CommitCharge() {
    PROCESS_MEMORY_COUNTERS Counters{};
    Counters.cb = sizeof Counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof Counters)) return 0;
    return Counters.PagefileUsage;
}

// The process's GDI objects as GetGuiResources counts them.
inline DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// Whether GetGuiResources counts GDI objects here: Windows does; Wine (whose ntdll exports
// wine_get_version) answers 0 for every process, so a leak assertion on the count is empty there and
// real on Windows. A test that uses the count says which it is (ExpectGdiCounted).
inline bool GdiCounted() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr; }

// Before a leak test's rounds: on Windows a process that has drawn holds GDI objects, so a count of 0
// would make the test's assertion empty; under Wine it says that only Windows asserts the count.
inline bool ExpectGdiCounted(DWORD Before) {
    if (GdiCounted()) return Before > 0;
    std::printf(
        "[   NOTE   ] GetGuiResources counts nothing under Wine: the GDI objects are compared on Windows "
        "only; here the handle limit and the commit charge find a leak\n");
    std::fflush(stdout);
    return true;
}

inline std::wstring ClassOf(HWND Wnd) {
    wchar_t Class[128] = L"";
    GetClassNameW(Wnd, Class, 128);
    return Class;
}

// The top-level windows of a process, in z-order.
inline std::vector<HWND> ProcessWindows(DWORD Pid) {
    struct TSearch {
        DWORD Pid;
        std::vector<HWND> Found;
    } Search{Pid, {}};
    EnumWindows(
        [](HWND W, LPARAM L) -> BOOL {
            auto* S = reinterpret_cast<TSearch*>(L);
            DWORD Owner = 0;
            GetWindowThreadProcessId(W, &Owner);
            if (Owner == S->Pid) S->Found.push_back(W);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

// The first top-level window of the class that belongs to the process (only a visible one with
// VisibleOnly), or null.
inline HWND FindProcessWindow(DWORD Pid, const wchar_t* ClassName, bool VisibleOnly = false) {
    for (HWND W : ProcessWindows(Pid)) {
        if (ClassOf(W) == ClassName && (!VisibleOnly || IsWindowVisible(W))) return W;
    }
    return nullptr;
}

// Polls until Holds() is true or Ms have passed; says whether it came true.
template <class F>
bool WaitUntil(DWORD Ms, F Holds) {
    const DWORD End = GetTickCount() + Ms;
    for (;;) {
        if (Holds()) return true;
        if (static_cast<LONG>(End - GetTickCount()) <= 0) return false;
        Sleep(20);
    }
}

// Polls until Found() returns a window or Ms have passed.
template <class F>
HWND WaitFor(DWORD Ms, F Found) {
    HWND W = nullptr;
    WaitUntil(Ms, [&] { return (W = Found()) != nullptr; });
    return W;
}

}  // namespace tq::test
