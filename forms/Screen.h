#pragma once
// The screen's facts: pixels per inch, the virtual desktop, and the monitors in the platform's
// enumeration order (exclusive Right and Bottom).
//
// The layout (the virtual desktop and the monitors) is read from the platform once and kept: the
// tracking timer asks for it many times a second, and under some systems every such question costs
// round trips to the window system. It changes only with the display, which the platform announces to
// every top-level window (WM_DISPLAYCHANGE, WM_SETTINGCHANGE); whoever hears that calls
// LayoutChanged(), and the next question reads the platform again.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Geometry.h"

namespace forms {

class TScreen {
public:
    // Read from the platform at each call.
    int PixelsPerInch() const;
    int MonitorCount() const;

    // The kept layout.
    int DesktopLeft();
    int DesktopTop();
    int DesktopWidth();
    int DesktopHeight();
    tq::TBounds DesktopBounds();
    // The bounds of every monitor; throws EFormsError when the platform lists none (and keeps nothing,
    // so the next call asks again).
    const std::vector<tq::TRect>& MonitorRects();

    // Drops the kept layout: the display has changed.
    void LayoutChanged();
    // How many times the layout was read from the platform so far.
    uint64_t LayoutReads() const { return FLayoutReads; }

private:
    void ReadDesktop();

    std::optional<tq::TBounds> FDesktop;
    std::vector<tq::TRect> FMonitors;  // empty: not read
    uint64_t FLayoutReads = 0;
};

extern TScreen Screen;

}  // namespace forms
