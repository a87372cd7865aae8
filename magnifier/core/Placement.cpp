#include "magnifier/core/Placement.h"

#include <algorithm>

#include "base/CheckedInt.h"

namespace tq {

// Rectangles come from the platform and sizes from the command line; the arithmetic is done in 64
// bits and clamped back into range, so that no input can overflow it.

bool IsHorizontalTaskbar(const TRect& Taskbar, const TScaleFn& Scale) {
    const int64_t Width = Abs64(int64_t{Taskbar.Right} - Taskbar.Left);
    const int64_t Height = int64_t{Taskbar.Bottom} - Taskbar.Top;
    return Width > Abs64(Height) && Height > Scale(kMinTaskbarHeight);
}

TPoint TaskbarCentre(const TRect& Taskbar) {
    // C++ division truncates toward zero, as the rule asks.
    return {ClampToInt32((int64_t{Taskbar.Left} + Taskbar.Right) / 2),
            ClampToInt32((int64_t{Taskbar.Top} + Taskbar.Bottom) / 2)};
}

int32_t TaskbarHeight(const TRect& Taskbar, const TRect& Monitor, const TScaleFn& Scale) {
    if (!IsHorizontalTaskbar(Taskbar, Scale)) return 0;
    // A taskbar whose top edge is not below the middle of its monitor stands at the top.
    if ((int64_t{Monitor.Top} + Monitor.Bottom) / 2 >= Taskbar.Top) return 0;
    // Too far above the monitor's bottom to be a bottom taskbar.
    const int64_t MaxHeight = Scale(kMaxTaskbarHeight);
    if (int64_t{Taskbar.Top} <= int64_t{Monitor.Bottom} - MaxHeight) return 0;
    return ClampToInt32(std::min<int64_t>(MaxHeight, Abs64(int64_t{Taskbar.Bottom} - Taskbar.Top)));
}

TPoint MinScreenSize(TPoint PrimarySize, const std::vector<TRect>& Monitors) {
    TPoint Size = PrimarySize;
    if (Monitors.size() <= 1) return Size;
    for (const TRect& M : Monitors) {
        const int32_t Width = ClampToInt32(int64_t{M.Right} - M.Left);
        const int32_t Height = ClampToInt32(int64_t{M.Bottom} - M.Top);
        if (Width < Size.X) Size.X = Width;
        if (Height < Size.Y) Size.Y = Height;
    }
    return Size;
}

int32_t MaxPanelWidth(int32_t MinScreenWidth) {
    return ClampToInt32(std::max<int64_t>(kMinPanelLimit, int64_t{MinScreenWidth} / 2 - 60));
}

int32_t MaxPanelHeight(int32_t MinScreenHeight, int32_t TaskbarHeight) {
    return ClampToInt32(std::max<int64_t>(kMinPanelLimit, (int64_t{MinScreenHeight} - TaskbarHeight) / 2 - 60));
}

TSize MagnifierSize(int32_t Mode, int32_t AWidth, int32_t AHeight, const TMagnifierMetrics& Metrics,
                    const TScaleFn& Scale) {
    const int32_t BoxWidth = std::min(Metrics.MaxPanelWidth, Scale(Metrics.PanelSize + 4));
    if (IsStripMode(Mode)) {
        return {ClampToInt32(int64_t{AWidth} - 1), std::min(Metrics.MaxPanelHeight, Scale(Metrics.PanelSize - 86))};
    }
    if (IsColumnMode(Mode)) {
        return {BoxWidth, ClampToInt32(int64_t{AHeight} - Metrics.TaskbarHeight - 1)};
    }
    return {BoxWidth, std::min(Metrics.MaxPanelHeight, Scale(Metrics.PanelSize + 44))};
}

int32_t InfoPanelHeight(int32_t Mode, const TScaleFn& Scale) {
    return Scale(IsStripMode(Mode) ? kInfoPanelLowHeight : kInfoPanelTallHeight);
}

TPoint MagnifierHome(const TRect& Monitor, TSize Size, int32_t TaskbarHeight) {
    return {ClampToInt32(int64_t{Monitor.Right} - Size.Width),
            ClampToInt32(int64_t{Monitor.Bottom} - Size.Height - TaskbarHeight)};
}

bool IsNearHome(TPoint Pointer, TPoint Home, TSize Size) {
    const int64_t X = Pointer.X;
    const int64_t Y = Pointer.Y;
    return int64_t{Home.X} - kNearHomeMargin <= X && X <= int64_t{Home.X} + Size.Width + kNearHomeMargin &&
           int64_t{Home.Y} - kNearHomeMargin <= Y && Y <= int64_t{Home.Y} + Size.Height + kNearHomeMargin;
}

TBounds MagnifierPlacement(int32_t Mode, TPoint Pointer, const TRect& Monitor, TSize Size, int32_t TaskbarHeight) {
    const TPoint Home = MagnifierHome(Monitor, Size, TaskbarHeight);
    const TBounds AtHome{Home.X, Home.Y, Size.Width, Size.Height};
    if (!IsNearHome(Pointer, Home, Size)) return AtHome;
    // Near home the window flees to the monitor's top-left corner; a window that already spans the
    // monitor in that direction has nowhere to go and stays.
    const bool Spans = IsColumnMode(Mode) ? Home.X == Monitor.Left : Home.Y == Monitor.Top;
    if (Spans) return AtHome;
    return {Monitor.Left, Monitor.Top, Size.Width, Size.Height};
}

}  // namespace tq
