// Monitors, DPI scaling, the pointer and the optional display functions. The arithmetic lives in
// controller/core/Display.*; this file reads the platform's facts and hands them in.

#include "controller/MainForm.h"

#include "controller/core/Display.h"
#include "forms/Screen.h"

namespace tq {

namespace {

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

int TMainForm::Scaled(int Value) { return ScaledBy(Value, FDpi); }

void TMainForm::GetCursorPoint(TPoint& P) {
    // Platform calls only: nothing here throws, and a failed read is seen in its result.
    // FDpi is above 96 exactly when the screen reported more than 96 at start.
    POINT Position{};
    const BOOL Read = FDpi > kDesignDpi && FPhysicalApis && FGetPhysicalCursorPos != nullptr
                          ? FGetPhysicalCursorPos(&Position)
                          : GetCursorPos(&Position);
    // Where the platform cannot report the pointer (another desktop is active), P keeps what the
    // caller put there.
    if (Read) P = TPoint{Position.x, Position.y};
}

void TMainForm::LoadDisplayApis() {
    if (FPhysicalApis || !IsNt6OrLater() || FDwmLib.Get() != nullptr) return;
    // Platform calls only: nothing here throws. An entry that cannot be found stays null, and then
    // FPhysicalApis stays false.
    FDwmLib.Reset(LoadLibraryW(L"dwmapi.dll"));
    if (FDwmLib.Get() != nullptr) {
        FDwmGetWindowAttribute = ProcAddress<TDwmGetWindowAttribute>(FDwmLib.Get(), "DwmGetWindowAttribute");
        FDwmIsCompositionEnabled = ProcAddress<TDwmIsCompositionEnabled>(FDwmLib.Get(), "DwmIsCompositionEnabled");
    }
    // Already loaded in every GUI process: no reference is taken.
    if (HMODULE User32 = GetModuleHandleW(L"user32.dll")) {
        FWindowFromPhysicalPoint = ProcAddress<TWindowFromPhysicalPoint>(User32, "WindowFromPhysicalPoint");
        FGetPhysicalCursorPos = ProcAddress<TGetPhysicalCursorPos>(User32, "GetPhysicalCursorPos");
        FSetPhysicalCursorPos = ProcAddress<TSetPhysicalCursorPos>(User32, "SetPhysicalCursorPos");
    }
    FPhysicalApis = FDwmIsCompositionEnabled != nullptr && FWindowFromPhysicalPoint != nullptr &&
                    FGetPhysicalCursorPos != nullptr && FSetPhysicalCursorPos != nullptr &&
                    FDwmGetWindowAttribute != nullptr;
}

}  // namespace tq
