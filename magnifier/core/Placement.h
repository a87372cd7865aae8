#pragma once
// The magnifier's geometry as plain functions: the taskbar rule, the smallest monitor, the size
// limits, the window size per line mode and the home / near-home placement. The Win32 shell
// (MagnifierWindow.cpp) reads the platform and applies what these return.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Geometry.h"
#include "base/LineMode.h"

namespace tq {

// Turns a length written for 96 pixels per inch into this screen's pixels (the controller's
// `Scaled`). Passed in so that the core does not depend on how the screen is asked.
using TScaleFn = std::function<int32_t(int32_t)>;

// Nothing narrower than this is ever asked of the magnifier's limits.
constexpr int32_t kMinPanelLimit = 150;
// A bottom taskbar counts only when it is higher than this...
constexpr int32_t kMinTaskbarHeight = 20;
// ...and its top edge lies less than this above the monitor's bottom; its height is capped to it.
// Both are lengths at 96 pixels per inch, scaled like every other length of the magnifier: the
// taskbar grows with the screen's scale (40 pixels at 96 dpi, 100 at 240), and unscaled limits would
// count it as no taskbar at all from 250 % on.
constexpr int32_t kMaxTaskbarHeight = 100;
// The pointer is "near home" within this many pixels around the magnifier's home rectangle.
constexpr int32_t kNearHomeMargin = 50;

// The information panel's height for 96 pixels per inch: one row under the coordinate bar for the
// full-width strips (modes 0 and 3), the bar and six rows for the others.
constexpr int32_t kInfoPanelLowHeight = 37;
constexpr int32_t kInfoPanelTallHeight = 120;

// The rectangle of the taskbar before a window of its class has been found: (-1, -1, -1, -1).
constexpr TRect kNoTaskbarRect{-1, -1, -1, -1};

// True when the rectangle may be a horizontal taskbar worth measuring: wider than high and more
// than Scale(20) pixels high. Only then is its monitor looked up.
bool IsHorizontalTaskbar(const TRect& Taskbar, const TScaleFn& Scale);

// The taskbar's centre, (Left + Right) div 2, (Top + Bottom) div 2: the point whose monitor it
// belongs to.
TPoint TaskbarCentre(const TRect& Taskbar);

// The height kept free at the bottom of every monitor: the height of a horizontal taskbar at the
// bottom of `Monitor` (its own monitor, Right and Bottom exclusive), at most Scale(100); 0 for no
// taskbar, an upright one, one of Scale(20) pixels or less, one at the top, or one whose top edge
// lies Scale(100) or more pixels above the monitor's bottom.
int32_t TaskbarHeight(const TRect& Taskbar, const TRect& Monitor, const TScaleFn& Scale);

// The smallest monitor width and the smallest monitor height, each taken by itself: the primary
// screen's size when there is one monitor or none, else the minimum over every monitor's
// Right - Left and Bottom - Top (X the width, Y the height).
TPoint MinScreenSize(TPoint PrimarySize, const std::vector<TRect>& Monitors);

// The magnifier's size limits: max(150, width div 2 - 60) and
// max(150, (height - taskbar) div 2 - 60).
int32_t MaxPanelWidth(int32_t MinScreenWidth);
int32_t MaxPanelHeight(int32_t MinScreenHeight, int32_t TaskbarHeight);

// What the sizing needs to know besides the mode and the monitor.
struct TMagnifierMetrics {
    int32_t PanelSize = 240;       // FPanelSize
    int32_t TaskbarHeight = 0;     // FTaskbarHeight
    int32_t MaxPanelWidth = 150;   // FMaxPanelWidth
    int32_t MaxPanelHeight = 150;  // FMaxPanelHeight
};

// The magnifier window's size for the line mode, given AWidth and AHeight one more than the
// pointer's monitor's width and height: a strip as wide as the monitor (modes 0 and 3), a column as
// high as the monitor less the taskbar (mode 1), a box (mode 2 and every other value).
TSize MagnifierSize(int32_t Mode, int32_t AWidth, int32_t AHeight, const TMagnifierMetrics& Metrics,
                    const TScaleFn& Scale);

// The information panel's height for the mode: Scaled(37) for the strips, Scaled(120) otherwise.
int32_t InfoPanelHeight(int32_t Mode, const TScaleFn& Scale);

// The home position of a W x H magnifier on the monitor M: its bottom-right corner lifted above
// the taskbar.
TPoint MagnifierHome(const TRect& Monitor, TSize Size, int32_t TaskbarHeight);

// True when the pointer lies within 50 pixels around the home rectangle, edges included.
bool IsNearHome(TPoint Pointer, TPoint Home, TSize Size);

// Where the magnifier goes for this pointer: home, or, when the pointer is near home, the monitor's
// top-left corner, unless the window already spans the monitor in the direction of that move
// (mode 1: home's left is the monitor's left; every other mode: home's top is the monitor's top).
TBounds MagnifierPlacement(int32_t Mode, TPoint Pointer, const TRect& Monitor, TSize Size, int32_t TaskbarHeight);

}  // namespace tq
