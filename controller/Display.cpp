// Monitors, DPI scaling, the pointer and the optional display functions. The arithmetic lives in
// controller/core/Display.*; this file reads the platform's facts and hands them in.

#include "controller/Display.h"

#include <cstring>
#include <string_view>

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
    : FDpi(Facts.Dpi), FTaskbarHeight(Facts.TaskbarHeight), FMinScreenSize(Facts.MinScreenSize) {
    UseVersionClass(Facts.VersionClass);
    if (!Facts.Monitors.empty()) FMonitors = Facts.Monitors;
    if (Facts.PhysicalCursorPos != nullptr) {
        FPhysicalApis = true;
        FEntries.GetPhysicalCursorPos = Facts.PhysicalCursorPos;
    }
}

void TDisplay::ReadDpi() { FDpi = EffectiveDpi(forms::Screen.PixelsPerInch()); }

void TDisplay::ReadTaskbarHeight() { FTaskbarHeight = GetTaskbarHeight(); }

int TDisplay::GetTaskbarHeight() const {
    // A failure gives 0: no taskbar is kept free.
    return IgnoreFailure(0, [&] {
        // The limits are lengths at 96 dpi like every other: FDpi is read before the taskbar.
        const TScaleFn Scale = [this](int32_t Value) { return Scaled(Value); };
        TRect Taskbar;
        GetTaskbarRect(Taskbar);
        if (!IsHorizontalTaskbar(Taskbar, Scale)) return 0;
        // A centre outside every monitor belongs to the first one, like a self-hiding taskbar's.
        const TPoint Centre = TaskbarCentre(Taskbar);
        TRect Monitor;
        MonitorRectAt(Centre.X, Centre.Y, Monitor);
        return tq::TaskbarHeight(Taskbar, Monitor, Scale);
    });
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
    TPoint S;
    IgnoreFailure([&] {
        S = TPoint{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        S = tq::MinScreenSize(S, forms::Screen.MonitorRects());
    });
    FMinScreenSize = S;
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
    }
}

int TDisplay::Scaled(int Value) const { return ScaledBy(Value, FDpi); }

bool TDisplay::GetCursorPoint(TPoint& P) const {
    // Platform calls only: nothing here throws, and a failed read is seen in its result.
    // FDpi is above 96 exactly when the screen reported more than 96 at start.
    POINT Position{};
    const BOOL Read = FDpi > kDesignDpi && FPhysicalApis && FEntries.GetPhysicalCursorPos != nullptr
                          ? FEntries.GetPhysicalCursorPos(&Position)
                          : GetCursorPos(&Position);
    // Where the platform cannot report the pointer (the lock screen, a secure desktop), whatever it
    // left in Position is no pointer: the last one read stands for it.
    if (Read) FLastPointer = TPoint{Position.x, Position.y};
    if (!FLastPointer) return false;
    P = *FLastPointer;
    return true;
}

void TDisplay::MonitorRectAt(int X, int Y, TRect& R) const {
    if (FMonitors) {
        R = tq::MonitorRectAt(X, Y, *FMonitors);
        return;
    }
    tq::MonitorRectAt(X, Y, R);
}

}  // namespace tq
