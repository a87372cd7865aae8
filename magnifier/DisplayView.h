#pragma once
// What the magnifier reads of the display: the DPI scaling (every monitor at its own scale), the pointer,
// the monitors, the taskbar, the smallest monitor and how the screen is captured. The controller's display service
// (controller/Display.h) answers it; the magnifier holds it as a const view and never reaches for the controller.

#include <windows.h>

#include <optional>

#include "base/Geometry.h"
#include "magnifier/CursorSeen.h"
#include "magnifier/core/CaptureMethod.h"

namespace tq {

class TDisplayView {
public:
    // Value for 96 pixels per inch, scaled to the screen's figure at start.
    virtual int Scaled(int Value) const = 0;
    // The pixels per inch of the monitor at (X, Y), the monitor MonitorRectAt gives: its own where the
    // system offers it, else the screen's figure at start. Never below 96.
    virtual int DpiAt(int X, int Y) const = 0;
    // Value for 96 pixels per inch, on a monitor of Dpi pixels per inch.
    virtual int ScaledFor(int Value, int Dpi) const = 0;
    // The pointer (physical where offered). When the platform cannot report it (the lock screen, the
    // secure desktop), the last pointer that was read; false, and P left alone, when none ever was.
    virtual bool GetCursorPoint(TPoint& P) const = 0;
    // The cursor the platform showed with the pointer GetCursorPoint last read, where that read told of
    // it; none where the last read did not (a failed read, the physical entry, a made-up pointer).
    virtual std::optional<TCursorSeen> CursorSeen() const = 0;
    // The monitor at (X, Y), the first one outside every monitor; no monitor at all is a failure.
    virtual void MonitorRectAt(int X, int Y, TRect& R) const = 0;
    // The height kept free for a horizontal taskbar (its limits at its own monitor's scale); 0 without one.
    virtual int TaskbarHeight() const = 0;
    // The width and height of the smallest monitor.
    virtual TPoint MinScreenSize() const = 0;
    // How the screen is captured: with CAPTUREBLT or plainly, and whether the copy holds the lines.
    virtual TCaptureMethod CaptureMethod() const = 0;

protected:
    TDisplayView() = default;
    TDisplayView(const TDisplayView&) = default;
    TDisplayView& operator=(const TDisplayView&) = default;
    ~TDisplayView() = default;
};

}  // namespace tq
