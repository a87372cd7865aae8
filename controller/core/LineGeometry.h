#pragma once
// What one tick of the tracking timer decides, as plain functions: whether it refreshes, where the
// two line windows go on the pointer's monitor, which windows the line mode shows and raises, and
// the coordinate readout. The timer, the windows and the pointer are the Win32 shell around this.

#include <cstdint>
#include <string>

#include "base/Geometry.h"

namespace tq {

// A still pointer still refreshes at every tenth tick, so the lines get raised again and the
// magnifier repainted even when nothing moves.
inline constexpr int32_t kIdleRefreshTick = 10;

// The length a line window has before the first refresh gives it the monitor's width or height.
inline constexpr int32_t kInitialLineLength = 10;

// The thickest line window we create: the platform's window extents are 16-bit on the X side, and a
// thickness from the command line is stored without a range check.
inline constexpr int32_t kMaxLineThickness = 32767;

// FTickCount + 1. The counter normally runs 1..10 and back to 0, but a tick that fails after counting
// skips the reset, so it can run on; it then wraps from the largest to the smallest value instead of
// overflowing.
int32_t NextTickCount(int32_t TickCount);

// Whether this tick refreshes, TickCount being the value already counted up: a forced tick always
// does, the tenth tick does, and so does any movement of the pointer since the previous tick.
bool TickRefreshes(bool Forced, int32_t TickCount, TPoint Pointer, TPoint LastCursor);

// The counter as a completed tick leaves it: the tenth tick starts the count again.
int32_t SettledTickCount(int32_t TickCount);

// The thickness a line window gets from FLineWidth: as given, but never below 0 or above
// kMaxLineThickness.
int32_t LineThickness(int32_t LineWidth);

// The first bounds of a line window: thickness across, kInitialLineLength along.
TBounds InitialLineBounds(bool Vertical, int32_t LineWidth);

// Where the two windows go for a crossing point on a monitor. The lines are one pixel longer than the
// monitor (Right - Left + 1 and Bottom - Top + 1), which matches the inclusive point test of
// PointInRect. A line of width 1 covers the crossing point's row (column) only; from width 2 on it
// starts one pixel before it, so width 3 is centred on the point. Arithmetic is done in 64 bits and
// clamped into the 32-bit range.
struct TLineBounds {
    TBounds Horz;
    TBounds Vert;
    friend bool operator==(const TLineBounds&, const TLineBounds&) = default;
};
TLineBounds LineBounds(const TRect& Monitor, TPoint CrossPos, int32_t LineWidth);

// Which line windows a line mode shows: 0 the horizontal one, 1 the vertical one, 3 neither, and 2
// or any other value both.
struct TLineSet {
    bool Horz = false;
    bool Vert = false;
    friend bool operator==(const TLineSet&, const TLineSet&) = default;
};
TLineSet LinesShownInMode(int32_t Mode);

// Which windows a refresh raises into the top-most band: in the reading mode (3) the magnifier and
// no line; otherwise the horizontal line unless the mode is 1, then the vertical one unless it is 0.
bool RaisesMagnifier(int32_t Mode);
TLineSet LinesRaisedInMode(int32_t Mode);

// ---- Whether a raise would change anything ------------------------------------------------------

// One window of the z-order above a window of ours, as the raise check reads it, the nearest first.
enum class TWindowAbove {
    Hidden,   // not shown: nothing of it is seen
    Cloaked,  // shown, yet kept out of view by the compositor (Windows 8 and later keep shell windows so)
    Shown,    // shown and in view: it may cover ours
    Target,   // the window ours is meant to stand right below: the other line, or, for the window raised
              // last, the top of the z-order
    Top,      // no window above any more, though ours is meant to stand below another
};

// What the check reads of the z-order above a window of ours, one question at a time, so that it asks
// the window system no more than it needs.
class TStackReader {
public:
    // The next window up, starting from ours.
    virtual TWindowAbove NextAbove() = 0;
    // Whether ours is itself kept out of view by the compositor (on another virtual desktop, say).
    virtual bool OwnCloaked() = 0;

protected:
    TStackReader() = default;
    TStackReader(const TStackReader&) = default;
    TStackReader& operator=(const TStackReader&) = default;
    ~TStackReader() = default;
};

// The most windows the check looks past before it has the window raised anyway.
inline constexpr int32_t kMaxWindowsLookedPast = 8;

// Whether raising a window of ours into the top-most band, right below its target, would leave it
// where it stands, so that the refresh leaves the raise out: the window is shown and top-most, and
// between it and its target stand only windows nobody sees (hidden, or cloaked although shown), at
// most kMaxWindowsLookedPast of them. A window of ours that the compositor keeps out of view itself
// is left where it stands too: a raise would change nothing on the screen, and the refresh after it
// comes into view raises it. Shown: ours is shown; TopMost: ours is in the top-most band.
bool StandsWhereRaised(bool Shown, bool TopMost, TStackReader& Stack);

// The coordinate readout: "X , Y = 100 , 200" for the crossing point while running; while paused
// " X , Y = -12 , 30", the pointer's offset from the frozen crossing point (with one leading blank).
std::string ReadoutText(bool Paused, TPoint CrossPos, TPoint Pointer);

}  // namespace tq
