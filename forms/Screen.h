#pragma once
// The screen's facts as the platform reports them at each call: pixels per inch, the virtual desktop,
// and the monitors in the platform's enumeration order (exclusive Right and Bottom).

#include <vector>

#include "base/Geometry.h"

namespace forms {

class TScreen {
public:
    int PixelsPerInch() const;
    int DesktopLeft() const;
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;
    int MonitorCount() const;
    // The bounds of every monitor; throws EFormsError when the platform lists none.
    std::vector<tq::TRect> MonitorRects() const;
};

extern TScreen Screen;

}  // namespace forms
