#pragma once
// How the magnifier copies the screen, decided by what this machine does rather than by its version.
//
// A copy of the screen with CAPTUREBLT holds the layered windows (the line windows among them), but on
// Windows 10 and 11 it takes the pointer off the screen for the copy: at the timer's rate the pointer
// the user aims with blinks, and over a remote session it jitters. Where the desktop is composited a
// plain copy holds the layered windows as well, so there the flag buys nothing. Which one this machine
// is, a probe finds out once the lines show: it copies a short piece of a line window with its
// neighbourhood plainly (a plain copy never touches the pointer) and looks whether the line is in it.
// Where no line shows (the reading mode), it shows a short layered dash of its own over an even part of
// the magnifier's coordinate bar for as long as it needs, and looks at that instead. Until it knows,
// the capture does what the version calls for.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Pixels24.h"
#include "magnifier/core/Placement.h"

namespace tq {

// What a plain copy of the screen was seen to do with a layered window.
enum class TPlainCopy {
    NotSeen,        // no probe has decided yet (or the desktop's composition changed since)
    HoldsLayered,   // the line was in the copy, opaque or blended over what lies below
    MissesLayered,  // the copy showed what lies below the line
};

// How one capture is made.
struct TCaptureMethod {
    uint32_t RasterFlag = 0;  // OR-ed into SRCCOPY: 0 or CAPTUREBLT (kCaptureBlt)
    bool HoldsLines = false;  // the copy holds the line windows: no lines are drawn into it
    friend bool operator==(const TCaptureMethod&, const TCaptureMethod&) = default;
};

// The method for a Windows version class (-1..7, WindowsVersionClassOf) and what a plain copy was
// seen to do. A plain copy that holds layered windows is taken plainly and without drawn lines, on
// any version. Otherwise the version decides: from Vista on (class 7) with CAPTUREBLT, which brings
// the line windows along; before, plainly with the lines drawn into the copy.
TCaptureMethod CaptureMethodFor(int32_t VersionClass, TPlainCopy Seen);

// ---- The probe ----------------------------------------------------------------------------------

// A probe waits until the line has stood at the same place for this many ticks (its picture has
// reached the screen by then, through a compositor too)...
inline constexpr int32_t kProbeStillTicks = 10;
// ...and after a probe that could not decide (the line over a background of its own colour, or over
// busy text), this many ticks before the next one.
inline constexpr int32_t kProbeRetryTicks = 100;
// The piece of the line a probe copies: at most this long, at least kProbeMinLength, and this far
// from the crossing point (where the pointer and the other line are).
inline constexpr int32_t kProbeLength = 64;
inline constexpr int32_t kProbeMinLength = 16;
inline constexpr int32_t kProbeGap = 32;
// Lines thicker than this are not probed: the version decides for them.
inline constexpr int32_t kProbeMaxThickness = 64;

// Whether a probe runs at this tick: the line has stood still for kProbeStillTicks ticks, and the
// last probe (if any) was at least WaitTicks ago (ProbeWaitTicks).
bool ProbeDue(int32_t StillTicks, int32_t TicksSinceProbe, int32_t WaitTicks = kProbeRetryTicks);

// Whether the probe needs the fast ticks now: from kProbeStillTicks ticks before the next probe may be
// due (WaitTicks after the last; the first one at once), when the line's stillness is counted and the
// dash may show. Between probes the tracking timer may rest, and the count goes on at its pace.
bool ProbeSoon(int32_t TicksSinceProbe, int32_t WaitTicks = kProbeRetryTicks);

// The block of the screen a probe copies for a line window at Line (its bounds; Vertical: the
// vertical line) whose lines cross at Cross: a piece along the line away from the crossing (right of
// it or below, else left or above), across the line's whole thickness and one pixel beyond it on each
// side. Empty when the line is too thick or too short for a piece away from the crossing.
std::optional<TBounds> ProbeBlock(const TBounds& Line, bool Vertical, TPoint Cross);

// ---- The program's own probe window, where no line shows -----------------------------------------

// A part of the screen of one even colour.
struct TEvenArea {
    TBounds Bounds;
    TColor Color = 0;
};

// The part of the magnifier's coordinate bar at Bar (its bounds on the screen) whose colour is even in
// the mode: in the strip modes, the bar's left quarter inside its bevel, left of where the paused
// label and the centred readout can be. Empty in the other modes (a line shows there) and where the
// bar is too small.
std::optional<TBounds> EvenPartOfCoordBar(int32_t Mode, const TBounds& Bar, const TScaleFn& Scale);

// Where the dash stands in an even area: one pixel thick across its middle, from its left end,
// kProbeLength long or as long as the area is (at least kProbeMinLength), with a row of the area above
// and below it. Empty when the area is too small.
std::optional<TBounds> ProbeDash(const TBounds& Even);

// The block a probe copies for the dash: the dash with the row above and the row below it.
TBounds DashBlock(const TBounds& Dash);

// The dash's colour over an area of colour Below: each channel at the other end of its range, so that
// the dash and its blend stand out from Below.
TColor DashColour(TColor Below);

// The dash is probed this many times kProbeRetryTicks apart. One that still could not decide (the
// magnifier covered, a desktop whose colours the judge cannot read) waits twice as long after each
// further probe, up to kMaxDashWaitTicks: it would flash once a second for nothing, yet it never stops
// for good, since until a probe decides the capture keeps CAPTUREBLT, which on Windows 10 and 11 takes
// the pointer off the screen at every copy.
inline constexpr int32_t kQuickDashProbes = 3;
// About five minutes of the resting timer's ticks, half a minute of the fast one's.
inline constexpr int32_t kMaxDashWaitTicks = 3000;

// The ticks the next probe waits after the last one: kProbeRetryTicks for a line; for the dash (Dash:
// no line shows), after DashProbes probes of it, as long for the first kQuickDashProbes, then doubled
// for each further one, never beyond kMaxDashWaitTicks.
int32_t ProbeWaitTicks(bool Dash, int32_t DashProbes);

// Whether the dash shows at this tick: from kProbeStillTicks before the next probe of it is due (the
// first one at once, then ProbeWaitTicks after the last), so that it has stood still when the probe
// runs; it hides after each probe.
bool DashShows(int32_t TicksSinceProbe, int32_t DashProbes);

// One place along the line, across it: the pixel just before the line, the pixel in the middle of the
// line, and the pixel just after it (0x00BBGGRR).
struct TLineSample {
    TColor Before = 0;
    TColor On = 0;
    TColor After = 0;
    friend bool operator==(const TLineSample&, const TLineSample&) = default;
};

// The samples of a copied ProbeBlock, one per pixel along the line.
std::vector<TLineSample> LineSamples(const TPixels24& Block, bool Vertical);

// What the samples show of a line of LineColor drawn with opacity Alpha (of 255). A sample counts
// only where both neighbours agree (the background is even there) and the line's colour stands out
// from them. There, the copy holds the line when the middle pixel is the line's colour (a layered
// window shown opaque) or its blend over the neighbours, and misses it when the middle pixel is the
// neighbours' colour. At least 8 such samples, nine in ten of them agreeing, decide; anything else
// leaves it NotSeen. A wrong "misses" costs only the pointer's blink that the flag has always cost; a
// wrong "holds" would lose the lines, so it needs the line's colour seen where the line is.
TPlainCopy JudgeLineSamples(std::span<const TLineSample> Samples, TColor LineColor, uint8_t Alpha);

// The samples whose neighbours both show Below, the colour known to lie below the probed window: a
// window of another program over it leaves no evidence.
std::vector<TLineSample> SamplesOver(std::span<const TLineSample> Samples, TColor Below);

}  // namespace tq
