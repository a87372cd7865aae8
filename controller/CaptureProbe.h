#pragma once
// The probe of what a plain copy of the screen does with a layered window: once a line window has
// stood still for a while, a short piece of it is copied plainly (never with CAPTUREBLT, which would
// take the pointer off the screen) and judged (magnifier/core/CaptureMethod.h). The controller hands
// the verdict to the display service, which the capture asks. Off the tick's path once decided: the
// controller asks it only while nothing is known.

#include <windows.h>

#include <optional>

#include "base/Color.h"
#include "base/Geometry.h"
#include "forms/Graphics.h"
#include "magnifier/core/CaptureMethod.h"

namespace tq {

// A line window as a probe reads it.
struct TProbedLine {
    HWND Window = nullptr;  // for its opacity
    TBounds Bounds;
    bool Vertical = false;
    TColor Color = 0;
    TPoint Cross;  // where the lines cross: kept clear of
};

// Copies the screen's block at Block into Into (sized to it by the caller), plainly; false when it
// cannot be read.
using TScreenCopy = bool (*)(const TBounds& Block, forms::TBitmap& Into);

// The platform's plain copy: BitBlt from the screen with SRCCOPY alone.
bool CopyScreenPlainly(const TBounds& Block, forms::TBitmap& Into);

class TCaptureProbe {
public:
    TCaptureProbe() = default;
    TCaptureProbe(const TCaptureProbe&) = delete;
    TCaptureProbe& operator=(const TCaptureProbe&) = delete;

    // One tick with the line a probe would read now (none: no line shows). The verdict of a probe that
    // ran and decided at this tick; NotSeen otherwise. Never throws.
    TPlainCopy AfterTick(const std::optional<TProbedLine>& Line) noexcept;
    // The answer is no longer known (the desktop's composition changed): probe afresh.
    void Restart() noexcept;
    // Reads the screen through Copy from now on (a test's stand-in for another kind of desktop).
    void CopyThrough(TScreenCopy Copy) { FCopy = Copy; }
    int Probes() const { return FProbes; }

private:
    TPlainCopy Probe(const TProbedLine& Line);

    TScreenCopy FCopy = &CopyScreenPlainly;
    std::optional<TBounds> FLastBounds;  // where the probed line stood at the last tick
    int FStillTicks = 0;
    int FSinceProbe = kProbeRetryTicks;  // the first probe need not wait
    int FProbes = 0;
    std::optional<forms::TBitmap> FBlock;  // made at the first probe
};

}  // namespace tq
