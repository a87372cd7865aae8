#pragma once
// The display service: the monitors, the DPI scaling, the pointer (physical where offered) and the last
// one read, the late-bound display functions, the taskbar's height, the smallest monitor, and how the
// screen is captured (the version's flag and what a plain copy was seen to do). The
// controller reads the platform's facts into it step by step while it is created (TMainForm::FormCreate);
// a test gives it made-up facts through TDisplayFacts instead.

#include <windows.h>

#include <optional>
#include <vector>

#include "base/Geometry.h"
#include "forms/Handles.h"
#include "magnifier/DisplayView.h"

namespace tq {

// The late-bound display functions.
using TDwmIsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
using TWindowFromPhysicalPoint = HWND(WINAPI*)(POINT);
using TGetPhysicalCursorPos = BOOL(WINAPI*)(LPPOINT);
using TSetPhysicalCursorPos = BOOL(WINAPI*)(int, int);
using TDwmGetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// The five entries as LoadDisplayApis found them (null: not found).
struct TDisplayEntries {
    TDwmIsCompositionEnabled DwmIsCompositionEnabled = nullptr;
    TWindowFromPhysicalPoint WindowFromPhysicalPoint = nullptr;
    TGetPhysicalCursorPos GetPhysicalCursorPos = nullptr;
    TSetPhysicalCursorPos SetPhysicalCursorPos = nullptr;
    TDwmGetWindowAttribute DwmGetWindowAttribute = nullptr;
};

// A made-up display for tests: what the platform would otherwise report.
struct TDisplayFacts {
    int Dpi = 96;
    std::vector<TRect> Monitors;  // empty: the session's own monitors
    // Non-null: the pointer is read through this entry as through GetPhysicalCursorPos (above 96 dpi).
    TGetPhysicalCursorPos PhysicalCursorPos = nullptr;
    int TaskbarHeight = 0;
    TPoint MinScreenSize{};
    int VersionClass = 6;  // the capture of Windows XP until a test says otherwise
};

// The platform's monitor list: the index and bounds of the monitor at (X, Y).
int MonitorIndexAt(int X, int Y);
void MonitorRectAt(int X, int Y, TRect& R);
bool IsNt6OrLater();
void GetTaskbarRect(TRect& R);
int GetWindowsVersionClass();

class TDisplay final : public TDisplayView {
public:
    // The live display; nothing is read before the Read steps below.
    TDisplay() = default;
    // A made-up display.
    explicit TDisplay(const TDisplayFacts& Facts);
    ~TDisplay() = default;
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // The steps of the controller's creation, in its order.
    void ReadDpi();
    void ReadTaskbarHeight();
    // Forgets the entries and the library, then loads them again.
    void ReloadDisplayApis();
    void LoadDisplayApis();
    void ReadMinScreenSize();
    void ReadVersion();
    // The capture of a platform of another version class (6: Windows XP, 7: Vista and later).
    void UseVersionClass(int VersionClass);
    // What a probe saw a plain copy of the screen do with a layered window (NotSeen: probe again).
    void SawPlainCopy(TPlainCopy Seen) { FPlainCopy = Seen; }
    // Frees the late-bound display library; the pointer is read with GetCursorPos from then on.
    void FreeLibrary() noexcept;

    int Scaled(int Value) const override;
    bool GetCursorPoint(TPoint& P) const override;
    void MonitorRectAt(int X, int Y, TRect& R) const override;
    int TaskbarHeight() const override { return FTaskbarHeight; }
    TPoint MinScreenSize() const override { return FMinScreenSize; }
    TCaptureMethod CaptureMethod() const override { return CaptureMethodFor(FWinVersion, FPlainCopy); }
    // CAPTUREBLT where the version calls for it, else 0.
    DWORD CaptureFlag() const { return FCaptureFlag; }
    TPlainCopy PlainCopy() const { return FPlainCopy; }

    int Dpi() const { return FDpi; }
    int WinVersion() const { return FWinVersion; }
    bool PhysicalApis() const { return FPhysicalApis; }
    HMODULE DwmLibrary() const { return FDwmLib.Get(); }
    TDisplayEntries Entries() const { return FEntries; }

private:
    int GetTaskbarHeight() const;

    int FDpi = 0;
    int FTaskbarHeight = 0;
    TPoint FMinScreenSize{};
    int FWinVersion = 0;
    DWORD FCaptureFlag = 0;
    TPlainCopy FPlainCopy = TPlainCopy::NotSeen;
    forms::TFreeLibrary FDwmLib;
    bool FPhysicalApis = false;
    TDisplayEntries FEntries;
    std::optional<std::vector<TRect>> FMonitors;  // made up: instead of the platform's list
    // The last pointer the platform reported: what every reader gets while it cannot report one. A
    // memory of the platform's answers rather than a setting, so reading the pointer keeps it.
    mutable std::optional<TPoint> FLastPointer;
};

}  // namespace tq
