#pragma once
// The probe of what a plain copy of the screen does with a layered window: once a line window has
// stood still for a while, a short piece of it is copied plainly (never with CAPTUREBLT, which would
// take the pointer off the screen) and judged (magnifier/core/CaptureMethod.h). The controller hands
// the verdict to the display service, which the capture asks. Off the tick's path once decided: the
// controller asks it only while nothing is known.
//
// Where no line shows (the reading mode), the probe shows a window of its own instead: a short layered
// dash over an even part of the magnifier's coordinate bar, owned by the magnifier's window so that it
// stays right above it, click-through and never activated. It shows only for the ticks a probe needs
// and hides after it; while its probes cannot decide it shows ever more rarely, yet never stops for
// good; once decided it never shows again, unless the composition changes.

#include <windows.h>

#include <memory>
#include <optional>

#include "base/Color.h"
#include "base/Geometry.h"
#include "forms/Forms.h"
#include "forms/Graphics.h"
#include "magnifier/core/CaptureMethod.h"

namespace tq {

// A line window as a probe reads it.
struct TProbedLine {
    HWND Window = nullptr;  // for its opacity
    TBounds Bounds;
    bool Vertical = false;
    TColor Color = 0;
    // Where the lines cross: kept clear of. None for the probe's own dash, copied whole.
    std::optional<TPoint> Cross;
    // What is known to lie below it (the dash: the coordinate bar's colour); only samples over it count.
    std::optional<TColor> Below;
};

// Where the probe may show its own dash: an even part of the magnifier (screen bounds) and its
// colour, and the magnifier's window, which owns the dash.
struct TDashPlace {
    HWND Magnifier = nullptr;
    TBounds Even;
    TColor Color = 0;
};

// Copies the screen's block at Block into Into (sized to it by the caller), plainly; false when it
// cannot be read.
using TScreenCopy = bool (*)(const TBounds& Block, forms::TBitmap& Into);

// The platform's plain copy: BitBlt from the screen with SRCCOPY alone.
bool CopyScreenPlainly(const TBounds& Block, forms::TBitmap& Into);

class TCaptureProbe {
public:
    TCaptureProbe() = default;
    ~TCaptureProbe();
    TCaptureProbe(const TCaptureProbe&) = delete;
    TCaptureProbe& operator=(const TCaptureProbe&) = delete;

    // One tick with the line a probe would read now (none: no line shows) and, for a tick without a
    // line, where the probe's own dash may show (none: nowhere, and no probe). The verdict of a probe
    // that ran and decided at this tick; NotSeen otherwise. Never throws.
    TPlainCopy AfterTick(const std::optional<TProbedLine>& ShownLine, const std::optional<TDashPlace>& Place) noexcept;
    // The answer is no longer known (the desktop's composition changed): probe afresh.
    void Restart() noexcept;
    // Hides the dash (the crosshair withdraws). Never throws.
    void HideDash() noexcept;
    // Frees the dash's window; before the magnifier's, which owns it. Never throws.
    void FreeDash() noexcept;
    // The dash's window (null: never made, or freed).
    HWND DashWindow() const;
    // Reads the screen through Copy from now on (a test's stand-in for another kind of desktop).
    void CopyThrough(TScreenCopy Copy) { FCopy = Copy; }
    int Probes() const { return FProbes; }
    // Whether the next probe is near, so that the fast ticks count the line's stillness (between probes
    // the tracking timer may rest).
    bool Soon() const { return ProbeSoon(FSinceProbe, FWaitTicks); }

private:
    TPlainCopy Probe(const TProbedLine& Line);
    // Shows the dash at its place (made on demand, for the magnifier's window) and hands it back as the
    // line to probe; none when the place has no room for it.
    std::optional<TProbedLine> ShowDash(const TDashPlace& Place);

    TScreenCopy FCopy = &CopyScreenPlainly;
    std::optional<TBounds> FLastBounds;  // where the probed line stood at the last tick
    int FStillTicks = 0;
    int FSinceProbe = kProbeRetryTicks;  // the first probe need not wait
    int FWaitTicks = kProbeRetryTicks;   // what the next probe waits after the last (ProbeWaitTicks)
    int FProbes = 0;
    int FDashProbes = 0;                   // probes of the dash since the start or the last restart
    std::optional<forms::TBitmap> FBlock;  // made at the first probe
    std::unique_ptr<forms::TForm> FDash;   // made at its first showing; owned by the magnifier's window
    HWND FDashOwner = nullptr;             // the magnifier's window it was made for
};

}  // namespace tq
