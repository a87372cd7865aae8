#pragma once
// What the magnifier reads of the display: the DPI scaling, the pointer, the monitors, the taskbar, the
// smallest monitor and the capture flag. The controller's display service (controller/Display.h)
// answers it; the magnifier holds it as a const view and never reaches for the controller.

#include <windows.h>

#include "base/Geometry.h"

namespace tq {

class TDisplayView {
public:
    // Value for 96 pixels per inch, scaled to the screen's.
    virtual int Scaled(int Value) const = 0;
    // The pointer (physical where offered); P keeps what the caller put there when it cannot be read.
    virtual void GetCursorPoint(TPoint& P) const = 0;
    // The monitor at (X, Y), the first one outside every monitor; no monitor at all is a failure.
    virtual void MonitorRectAt(int X, int Y, TRect& R) const = 0;
    // The height kept free for a horizontal taskbar; 0 without one.
    virtual int TaskbarHeight() const = 0;
    // The width and height of the smallest monitor.
    virtual TPoint MinScreenSize() const = 0;
    // CAPTUREBLT where the platform wants it for the screen capture, else 0.
    virtual DWORD CaptureFlag() const = 0;

protected:
    TDisplayView() = default;
    TDisplayView(const TDisplayView&) = default;
    TDisplayView& operator=(const TDisplayView&) = default;
    ~TDisplayView() = default;
};

}  // namespace tq
