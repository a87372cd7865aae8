#pragma once
// What every Windows test layer and the in-process benchmarks read off the session, from the outside
// (Win32 only, no form layer): a process's top-level windows, a window's bounds, the monitors, the
// screen's pixels and DPI, the commit charge, and bounded polling.

#include <windows.h>
#include <psapi.h>

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace tq::test {

// The layout expectations of the tests are written for the rig's default session: one 1920 x 1080
// monitor at 96 pixels per inch, without a taskbar.
inline bool IsSessionScreen() {
    return GetSystemMetrics(SM_CXSCREEN) == 1920 && GetSystemMetrics(SM_CYSCREEN) == 1080 &&
           GetSystemMetrics(SM_CMONITORS) == 1;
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

// The screen's pixels per inch as this process sees them.
inline int ScreenDpi() {
    HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    return Dpi;
}

// The process's commit charge in bytes: PagefileUsage (Wine answers PrivateUsage with 0; on Windows
// both are the same value). 0 when it cannot be read.
inline SIZE_T CommitCharge() {
    PROCESS_MEMORY_COUNTERS Counters{};
    Counters.cb = sizeof Counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof Counters)) return 0;
    return Counters.PagefileUsage;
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
