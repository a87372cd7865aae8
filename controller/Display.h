#pragma once
// The display service: the monitors, the DPI scaling (the screen's figure at start, and every monitor's
// own where the system offers it), the pointer (physical where offered) and the last one read, the
// late-bound display functions, the taskbar's height, the smallest monitor, and how the screen is
// captured (the version's flag and what a plain copy was seen to do). The controller reads the
// platform's facts into it step by step while it is created (TMainForm::FormCreate); what depends on the
// monitors (their scales, the taskbar, the smallest monitor) is read again at its next use once the
// display has changed (forms::Screen.LayoutChanged), and a monitor's scale again whenever the pointer
// enters that monitor: a change of scale is told only to the windows on it. A test gives it made-up
// facts through TDisplayFacts instead.

#include <windows.h>

#include <cstdint>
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

// shcore.dll's GetDpiForMonitor (Windows 8.1 on): a monitor's own pixels per inch.
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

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
    int Dpi = 96;                 // the screen's figure at start
    std::vector<TRect> Monitors;  // empty: the session's own monitors
    // Each monitor's own pixels per inch, in the monitors' order (missing or 0: the figure at start, as
    // where the system offers none).
    std::vector<int> MonitorDpis;
    // Non-null: what the system answers when the scale of made-up monitor Index is read afresh (the
    // pointer entered it), as GetDpiForMonitor would; 0: none. A scale may change without a word to us.
    int (*MonitorDpiNow)(int Index) = nullptr;
    // Non-null: the pointer is read through this entry as through GetPhysicalCursorPos (above 96 dpi).
    TGetPhysicalCursorPos PhysicalCursorPos = nullptr;
    // Non-null: the pointer is read through this entry at every scale (a made-up pointer on made-up
    // monitors), instead of either of the platform's.
    TGetPhysicalCursorPos CursorPos = nullptr;
    int TaskbarHeight = 0;
    // Given: the taskbar's window rectangle, measured by the rule on the made-up monitors instead of
    // TaskbarHeight.
    std::optional<TRect> Taskbar;
    TPoint MinScreenSize{};
    // Non-null: windows' attributes are read through this entry as through DwmGetWindowAttribute (a
    // test's cloaked windows: Wine cloaks none).
    TDwmGetWindowAttribute WindowAttribute = nullptr;
    int VersionClass = 6;  // the capture of Windows XP until a test says otherwise
};

// The platform's monitor list: the index and bounds of the monitor at (X, Y).
int MonitorIndexAt(int X, int Y);
void MonitorRectAt(int X, int Y, TRect& R);
bool IsNt6OrLater();
void GetTaskbarRect(TRect& R);
int GetWindowsVersionClass();

// Whether the compositor keeps Window out of view (DWMWA_CLOAKED, Windows 8 on: by its program, by the
// shell, or through its owner), asked through DwmGetWindowAttribute (null, or refused before Windows 8:
// not cloaked). Never throws.
bool WindowCloaked(HWND Window, TDwmGetWindowAttribute DwmGetWindowAttribute) noexcept;

class TDisplay final : public TDisplayView {
public:
    // The live display; nothing is read before the Read steps below.
    TDisplay() = default;
    // A made-up display.
    explicit TDisplay(const TDisplayFacts& Facts);
    ~TDisplay() = default;
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // The steps of the controller's creation, in its order. The screen's figure at start, and the
    // monitors' own scales where the system offers them (GetDpiForMonitor, from the system folder).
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
    // Whether a plain read of the pointer asks for the cursor showing too (CursorSeen): worth it only
    // where the zoom box draws the cursor; on from the start.
    void ReadCursorWithPointer(bool Read) { FReadCursor = Read; }
    // Frees the late-bound display libraries; the pointer is read plainly from then on, and
    // every monitor has the figure at start.
    void FreeLibrary() noexcept;
    // The made-up monitors change their scales (a test's change of the scale while running).
    void ChangeMonitorDpis(std::vector<int> Dpis);

    int Scaled(int Value) const override;
    int DpiAt(int X, int Y) const override;
    int ScaledFor(int Value, int Dpi) const override;
    bool GetCursorPoint(TPoint& P) const override;
    // Whether the compositor keeps Window out of view although it is shown (DWMWA_CLOAKED, Windows 8
    // on: shell windows stand so in the z-order, and so do windows on another virtual desktop); false
    // where it cannot tell. One question to the window system.
    bool Cloaked(HWND Window) const;
    std::optional<TCursorSeen> CursorSeen() const override { return FCursorSeen; }
    void MonitorRectAt(int X, int Y, TRect& R) const override;
    int TaskbarHeight() const override;
    TPoint MinScreenSize() const override;
    TCaptureMethod CaptureMethod() const override { return CaptureMethodFor(FWinVersion, FPlainCopy); }
    // CAPTUREBLT where the version calls for it, else 0.
    DWORD CaptureFlag() const { return FCaptureFlag; }
    TPlainCopy PlainCopy() const { return FPlainCopy; }

    int Dpi() const { return FDpi; }
    int WinVersion() const { return FWinVersion; }
    bool PhysicalApis() const { return FPhysicalApis; }
    HMODULE DwmLibrary() const { return FDwmLib.Get(); }
    TDisplayEntries Entries() const { return FEntries; }
    // Whether the system offers the monitors' own scales.
    bool MonitorDpisOffered() const { return FGetDpiForMonitor != nullptr; }

private:
    int GetTaskbarHeight() const;
    TPoint GetMinScreenSize() const;
    // The monitors' own scales, in forms::Screen's order (0 where none is offered).
    std::vector<int> ReadMonitorDpis() const;
    // The live display: what depends on the monitors is read again once the layout was read anew.
    void FollowLayout() const;
    // The monitor at (X, Y) and its scale, without following the layout.
    int DpiOfMonitorAt(int X, int Y) const;
    // The system's scale for the monitor Monitor of the list, now (0: none offered).
    int ReadMonitorDpi(int Index, const TRect& Monitor) const;
    // When (X, Y) lies on another monitor than the last point asked about, that monitor's scale is read
    // afresh: a change of scale is told only to the windows on that monitor, and ours may all stand
    // elsewhere.
    void FollowMonitorScale(int X, int Y) const;

    bool FMadeUp = false;  // from TDisplayFacts: the platform's monitors, scales and taskbar are not read
    int FDpi = 0;
    mutable int FTaskbarHeight = 0;
    mutable TPoint FMinScreenSize{};
    int FWinVersion = 0;
    DWORD FCaptureFlag = 0;
    TPlainCopy FPlainCopy = TPlainCopy::NotSeen;
    forms::TFreeLibrary FDwmLib;
    bool FPhysicalApis = false;
    TDisplayEntries FEntries;
    TGetPhysicalCursorPos FMadeUpCursorPos = nullptr;  // made up: every read of the pointer
    forms::TFreeLibrary FShcoreLib;
    TGetDpiForMonitor FGetDpiForMonitor = nullptr;
    std::optional<std::vector<TRect>> FMonitors;  // made up: instead of the platform's list
    std::optional<TRect> FTaskbarRect;            // made up: instead of the shell's taskbar window
    // A memory of the platform's answers for the layout read FLayoutSeen-th (forms::Screen.LayoutReads):
    // the monitors' own scales (made up: as given), and, on the live display, the taskbar's height and
    // the smallest monitor, which follow a change of the monitors.
    mutable std::vector<int> FMonitorDpis;
    mutable std::optional<uint64_t> FLayoutSeen;
    // The monitor of the last point whose scale was asked for (the pointer's), in the layout read last.
    mutable std::optional<int> FScaleMonitor;
    int (*FMadeUpDpiNow)(int Index) = nullptr;  // made up: the system's answer for a monitor's scale
    // The last pointer the platform reported: what every reader gets while it cannot report one. A
    // memory of the platform's answers rather than a setting, so reading the pointer keeps it.
    mutable std::optional<TPoint> FLastPointer;
    // The cursor seen with the last read, where it was read with the pointer.
    bool FReadCursor = true;
    mutable std::optional<TCursorSeen> FCursorSeen;
};

}  // namespace tq
