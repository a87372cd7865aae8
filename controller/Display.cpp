// Monitors, DPI scaling, the pointer and the optional display functions. The arithmetic lives in
// controller/core/Display.*; this file reads the platform's facts and hands them in.

#include "controller/Display.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ErrorPolicy.h"
#include "controller/core/Display.h"
#include "forms/Screen.h"
#include "forms/SystemLibrary.h"
#include "magnifier/core/CaptureMethod.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/Placement.h"

namespace tq {

namespace {

constexpr wchar_t kTaskbarClass[] = L"Shell_TrayWnd";
// DwmGetWindowAttribute's DWMWA_CLOAKED (Windows 8 on): a DWORD, nonzero while the window is cloaked.
constexpr DWORD kDwmCloaked = 14;

// GetProcAddress gives a generic entry; the typed pointer is the one the platform documents.
template <class TFunction>
TFunction ProcAddress(HMODULE Module, const char* Name) {
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}

// The platform's version, read once for the whole process.
const OSVERSIONINFOW& ProcessVersion() {
    static const OSVERSIONINFOW Version = [] {
        OSVERSIONINFOW Info{};
        Info.dwOSVersionInfoSize = sizeof Info;
        if (!GetVersionExW(&Info)) Info.dwPlatformId = 0;  // unknown: not the NT family
        return Info;
    }();
    return Version;
}

}  // namespace

// PointInRect is the core's (controller/core/Display.cpp): the same function for both builds.

int MonitorIndexAt(int X, int Y) {
    // When the list cannot be read: the first monitor.
    return IgnoreFailure(0, [&] { return MonitorIndexAt(X, Y, forms::Screen.MonitorRects()); });
}

void MonitorRectAt(int X, int Y, TRect& R) {
    // One reading of the monitor list serves both the search and the rectangle, so the index always
    // names an entry of the list it came from. No monitor at all is a failure for the caller.
    R = MonitorRectAt(X, Y, forms::Screen.MonitorRects());
}

bool IsNt6OrLater() {
    const OSVERSIONINFOW& Version = ProcessVersion();
    return Version.dwPlatformId == VER_PLATFORM_WIN32_NT && Version.dwMajorVersion >= 6;
}

void GetTaskbarRect(TRect& R) {
    // Platform calls only: nothing here throws.
    R = kNoTaskbarRect;
    if (const HWND Taskbar = FindWindowW(kTaskbarClass, nullptr)) {
        RECT Rect{R.Left, R.Top, R.Right, R.Bottom};
        GetWindowRect(Taskbar, &Rect);  // on failure the rectangle keeps what it holds
        R = TRect{Rect.left, Rect.top, Rect.right, Rect.bottom};
    }
}

int GetWindowsVersionClass() {
    // Nothing here throws: a failed query gives -1.
    OSVERSIONINFOA Info{};
    Info.dwOSVersionInfoSize = sizeof Info;  // 148
    // GCC and clang: the query is deprecated, and still the one that answers.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    if (!GetVersionExA(&Info)) return -1;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    const std::string_view ServicePack(Info.szCSDVersion, strnlen(Info.szCSDVersion, sizeof Info.szCSDVersion));
    return WindowsVersionClassOf(
        TVersionReport{Info.dwPlatformId, Info.dwMajorVersion, Info.dwMinorVersion, ServicePack});
}

TDisplay::TDisplay(const TDisplayFacts& Facts)
    : FMadeUp(true), FDpi(Facts.Dpi), FTaskbarHeight(Facts.TaskbarHeight), FMinScreenSize(Facts.MinScreenSize) {
    UseVersionClass(Facts.VersionClass);
    if (!Facts.Monitors.empty()) FMonitors = Facts.Monitors;
    FMonitorDpis = Facts.MonitorDpis;
    FTaskbarRect = Facts.Taskbar;
    if (FTaskbarRect) FTaskbarHeight = GetTaskbarHeight();
    FMadeUpCursorPos = Facts.CursorPos;
    FEntries.DwmGetWindowAttribute = Facts.WindowAttribute;
    FMadeUpDpiNow = Facts.MonitorDpiNow;
    if (Facts.PhysicalCursorPos != nullptr) {
        FPhysicalApis = true;
        FEntries.GetPhysicalCursorPos = Facts.PhysicalCursorPos;
    }
}

void TDisplay::ReadDpi() {
    // Windows 8.1 on tells each monitor's own scale; before, every monitor has the screen's figure at
    // start. From the system folder only, as every library the program loads.
    if (FShcoreLib.Get() == nullptr) {
        FShcoreLib.Reset(forms::LoadSystemLibrary(L"shcore.dll"));
        if (FShcoreLib.Get() != nullptr)
            FGetDpiForMonitor = ProcAddress<TGetDpiForMonitor>(FShcoreLib.Get(), "GetDpiForMonitor");
    }
    FLayoutSeen.reset();  // the monitors' scales are read at their next use
    FDpi = EffectiveDpi(forms::Screen.PixelsPerInch());
}

void TDisplay::ReadTaskbarHeight() {
    if (FMadeUp) {
        if (FTaskbarRect) FTaskbarHeight = GetTaskbarHeight();
        return;
    }
    // The monitors' scales first: the taskbar's limits are at its own monitor's.
    FLayoutSeen.reset();
    FollowLayout();
}

int TDisplay::GetTaskbarHeight() const {
    // A failure gives 0: no taskbar is kept free.
    return IgnoreFailure(0, [&] {
        TRect Taskbar;
        if (FTaskbarRect) {
            Taskbar = *FTaskbarRect;
        } else {
            GetTaskbarRect(Taskbar);
        }
        // A centre outside every monitor belongs to the first one, like a self-hiding taskbar's.
        const TPoint Centre = TaskbarCentre(Taskbar);
        // The limits are lengths at 96 dpi like every other, at the scale of the taskbar's own monitor.
        const int Dpi = DpiOfMonitorAt(Centre.X, Centre.Y);
        const TScaleFn Scale = [Dpi](int32_t Value) { return ScaledBy(Value, Dpi); };
        if (!IsHorizontalTaskbar(Taskbar, Scale)) return 0;
        TRect Monitor;
        MonitorRectAt(Centre.X, Centre.Y, Monitor);
        return tq::TaskbarHeight(Taskbar, Monitor, Scale);
    });
}

std::vector<int> TDisplay::ReadMonitorDpis() const {
    std::vector<int> Dpis;
    if (FGetDpiForMonitor == nullptr) return Dpis;
    const std::vector<TRect>& Monitors = forms::Screen.MonitorRects();
    for (size_t I = 0; I < Monitors.size(); ++I) Dpis.push_back(ReadMonitorDpi(static_cast<int>(I), Monitors[I]));
    return Dpis;
}

int TDisplay::ReadMonitorDpi(int Index, const TRect& Monitor) const {
    if (FMadeUp) return FMadeUpDpiNow != nullptr ? FMadeUpDpiNow(Index) : 0;
    if (FGetDpiForMonitor == nullptr) return 0;
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the user chose for the monitor
    const RECT Rect{Monitor.Left, Monitor.Top, Monitor.Right, Monitor.Bottom};
    const HMONITOR Handle = MonitorFromRect(&Rect, MONITOR_DEFAULTTONULL);
    UINT X = 0;
    UINT Y = 0;
    const bool Read = Handle != nullptr && SUCCEEDED(FGetDpiForMonitor(Handle, kEffectiveDpi, &X, &Y));
    return Read ? static_cast<int>(X) : 0;  // 0: the figure at start
}

void TDisplay::FollowMonitorScale(int X, int Y) const {
    // A failure leaves the kept scales as they are.
    IgnoreFailure([&] {
        const std::vector<TRect>& Monitors = FMonitors ? *FMonitors : forms::Screen.MonitorRects();
        const int Index = tq::MonitorIndexAt(X, Y, Monitors);
        if (FScaleMonitor == Index || static_cast<size_t>(Index) >= Monitors.size()) return;
        FScaleMonitor = Index;
        const int Now = ReadMonitorDpi(Index, Monitors[static_cast<size_t>(Index)]);
        if (Now <= 0) return;  // none offered: the kept one stands
        if (FMonitorDpis.size() < Monitors.size()) FMonitorDpis.resize(Monitors.size(), 0);
        int& Kept = FMonitorDpis[static_cast<size_t>(Index)];
        if (Kept == Now) return;
        Kept = Now;
        // The taskbar's limits are at its own monitor's scale, which may be this one.
        if (!FMadeUp || FTaskbarRect) FTaskbarHeight = GetTaskbarHeight();
    });
}

void TDisplay::FollowLayout() const {
    if (FMadeUp) return;
    IgnoreFailure([&] {
        // The kept layout, read anew after the display changed (forms::Screen.LayoutChanged).
        forms::Screen.MonitorRects();
        const uint64_t Reads = forms::Screen.LayoutReads();
        if (FLayoutSeen == Reads) return;
        FLayoutSeen = Reads;
        FScaleMonitor.reset();  // the monitors may be others now
        // In this order: the taskbar's limits are at its monitor's scale.
        FMonitorDpis = ReadMonitorDpis();
        FTaskbarHeight = GetTaskbarHeight();
        FMinScreenSize = GetMinScreenSize();
    });
}

int TDisplay::DpiOfMonitorAt(int X, int Y) const {
    // No monitor list: the figure at start.
    return IgnoreFailure(EffectiveDpi(FDpi), [&] {
        const std::vector<TRect>& Monitors = FMonitors ? *FMonitors : forms::Screen.MonitorRects();
        return MonitorDpiAt(X, Y, Monitors, FMonitorDpis, FDpi);
    });
}

int TDisplay::DpiAt(int X, int Y) const {
    FollowLayout();
    FollowMonitorScale(X, Y);
    return DpiOfMonitorAt(X, Y);
}

int TDisplay::TaskbarHeight() const {
    FollowLayout();
    return FTaskbarHeight;
}

TPoint TDisplay::MinScreenSize() const {
    FollowLayout();
    return FMinScreenSize;
}

void TDisplay::ChangeMonitorDpis(std::vector<int> Dpis) {
    FMonitorDpis = std::move(Dpis);
    if (FTaskbarRect) FTaskbarHeight = GetTaskbarHeight();
}

void TDisplay::ReloadDisplayApis() {
    FDwmLib.Reset();
    FPhysicalApis = false;
    FEntries = TDisplayEntries{};
    LoadDisplayApis();
}

void TDisplay::LoadDisplayApis() {
    if (FPhysicalApis || !IsNt6OrLater() || FDwmLib.Get() != nullptr) return;
    // Platform calls only: nothing here throws. An entry that cannot be found stays null, and then
    // FPhysicalApis stays false.
    // From the system folder only: never a library of that name lying beside the program.
    FDwmLib.Reset(forms::LoadSystemLibrary(L"dwmapi.dll"));
    if (FDwmLib.Get() != nullptr) {
        FEntries.DwmGetWindowAttribute = ProcAddress<TDwmGetWindowAttribute>(FDwmLib.Get(), "DwmGetWindowAttribute");
        FEntries.DwmIsCompositionEnabled =
            ProcAddress<TDwmIsCompositionEnabled>(FDwmLib.Get(), "DwmIsCompositionEnabled");
    }
    // Already loaded in every GUI process: no reference is taken.
    if (HMODULE User32 = GetModuleHandleW(L"user32.dll")) {
        FEntries.WindowFromPhysicalPoint = ProcAddress<TWindowFromPhysicalPoint>(User32, "WindowFromPhysicalPoint");
        FEntries.GetPhysicalCursorPos = ProcAddress<TGetPhysicalCursorPos>(User32, "GetPhysicalCursorPos");
        FEntries.SetPhysicalCursorPos = ProcAddress<TSetPhysicalCursorPos>(User32, "SetPhysicalCursorPos");
    }
    FPhysicalApis = FEntries.DwmIsCompositionEnabled != nullptr && FEntries.WindowFromPhysicalPoint != nullptr &&
                    FEntries.GetPhysicalCursorPos != nullptr && FEntries.SetPhysicalCursorPos != nullptr &&
                    FEntries.DwmGetWindowAttribute != nullptr;
}

void TDisplay::ReadMinScreenSize() {
    if (!FMadeUp) FMinScreenSize = GetMinScreenSize();
}

TPoint TDisplay::GetMinScreenSize() const {
    TPoint S;
    IgnoreFailure([&] {
        S = TPoint{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        S = tq::MinScreenSize(S, forms::Screen.MonitorRects());
    });
    return S;
}

void TDisplay::ReadVersion() { UseVersionClass(GetWindowsVersionClass()); }

void TDisplay::UseVersionClass(int VersionClass) {
    FWinVersion = VersionClass;
    FCaptureFlag = CaptureFlagFor(FWinVersion);
}

void TDisplay::FreeLibrary() noexcept {
    if (FDwmLib.Get() != nullptr) {
        FDwmLib.Reset();
        FPhysicalApis = false;  // their entries went with the library
        FEntries = TDisplayEntries{};
    }
    if (FShcoreLib.Get() != nullptr) {
        FGetDpiForMonitor = nullptr;  // went with the library: every monitor has the figure at start
        FShcoreLib.Reset();
        FLayoutSeen.reset();
    }
}

int TDisplay::Scaled(int Value) const { return ScaledBy(Value, FDpi); }

int TDisplay::ScaledFor(int Value, int Dpi) const { return ScaledBy(Value, Dpi); }

bool TDisplay::GetCursorPoint(TPoint& P) const {
    // Platform calls only: nothing here throws, and a failed read is seen in its result.
    // FDpi is above 96 exactly when the screen reported more than 96 at start.
    POINT Position{};
    FCursorSeen.reset();
    BOOL Read = FALSE;
    if (FMadeUpCursorPos != nullptr) {
        Read = FMadeUpCursorPos(&Position);
    } else if (FDpi > kDesignDpi && FPhysicalApis && FEntries.GetPhysicalCursorPos != nullptr) {
        Read = FEntries.GetPhysicalCursorPos(&Position);
    } else if (!FReadCursor) {
        Read = GetCursorPos(&Position);
    } else {
        // The plain read asks for the cursor too: the same call, and the zoom box's paint of this pointer
        // then does without one of its own (each is a round trip to the window system).
        CURSORINFO Info{};
        Info.cbSize = sizeof Info;
        if (GetCursorInfo(&Info)) {
            Read = TRUE;
            Position = Info.ptScreenPos;
            FCursorSeen = TCursorSeen{TPoint{Position.x, Position.y}, Info.hCursor, Info.flags};
        } else {
            Read = GetCursorPos(&Position);
        }
    }
    // Where the platform cannot report the pointer (the lock screen, a secure desktop), whatever it
    // left in Position is no pointer: the last one read stands for it.
    if (Read) FLastPointer = TPoint{Position.x, Position.y};
    if (!FLastPointer) return false;
    P = *FLastPointer;
    return true;
}

bool WindowCloaked(HWND Window, TDwmGetWindowAttribute DwmGetWindowAttribute) noexcept {
    DWORD Cloak = 0;
    return DwmGetWindowAttribute != nullptr &&
           SUCCEEDED(DwmGetWindowAttribute(Window, kDwmCloaked, &Cloak, sizeof Cloak)) && Cloak != 0;
}

bool TDisplay::Cloaked(HWND Window) const { return WindowCloaked(Window, FEntries.DwmGetWindowAttribute); }

void TDisplay::MonitorRectAt(int X, int Y, TRect& R) const {
    if (FMonitors) {
        R = tq::MonitorRectAt(X, Y, *FMonitors);
        return;
    }
    tq::MonitorRectAt(X, Y, R);
}

}  // namespace tq
