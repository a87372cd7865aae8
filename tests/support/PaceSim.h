#pragma once
// A simulation of the tracking's pace on a platform: the program's own pace object (TPace, not a copy
// of its rules) driven by a model of the platform's clock, timers and message queue, with a mouse that
// moves the pointer and a monitor that composes frames. Plain C++, no <windows.h>: it runs natively in
// the pure tests, which assert what the pace promises, and in the benchmarks, which print its figures.
//
// The model, and where its rules come from:
//   - Window timers (SetTimer; the tracking timer, and the frame-end timer of the pace as it was): never
//     sooner than 10 ms (USER_TIMER_MINIMUM). On Windows they fire on the system's clock tick, 15.625 ms
//     by default (Microsoft's SetTimer and About Timers pages; a 100 ms timer then comes every 109 ms);
//     under Wine to the millisecond, some 0.4 ms late (measured here, WINE-NOTES.md). A periodic timer
//     counts its next expiry from its last. WM_TIMER is taken only when nothing else is queued.
//   - The precise wake (a high-resolution waitable timer the message loop waits on): taken once the
//     queue is empty, after WM_TIMER, 50 us late on Windows (to be measured on Windows by the test
//     bundle's kit), 0.4 ms under Wine.
//   - The mouse's reports: raw input queued 0.1 ms after the move on Windows, 1 ms under Wine (measured
//     here: p50 0.6 to 1.9 ms); the cursor's location event posts one message until it is taken; a
//     move nobody tells of is found only by a tick.
//   - Costs on the user-interface thread: 10 us a message, 20 us a read of the pointer, 200 us a refresh
//     (the lines show its point when it ends).
//   - The compositor: frames at the monitor's rate, the phase known to the pace (as the compositor
//     tells it) or not (the pace then counts frames from its own refreshes).

#include <cstdint>
#include <string>

namespace tq::sim {

enum class TTimerRules { Windows, Wine };
enum class TPaceDesign {
    AsItIs,  // the frame's end on the precise wake, and a move told at or after it refreshes at once
    AsItWas  // the frame's end on a window timer, and every move told while it is set left to it
};
enum class TMoveSource { RawInput, CursorEvent, Untold };

struct TSimSetup {
    TTimerRules Timers = TTimerRules::Windows;
    TPaceDesign Design = TPaceDesign::AsItIs;
    int32_t MouseHz = 1000;
    int32_t MonitorHz = 144;
    bool PhaseKnown = true;
};

// What the compositions showed. Stale: how long before a composition the pointer left the place the
// lines show there (0 while it is still there), in frames of the monitor.
struct TSimFigures {
    double StaleP99Frames = 0;
    double StaleMaxFrames = 0;
    // The most refreshes that moved the lines between two compositions.
    int32_t RefreshesPerFrameMax = 0;
    // The longest from the last move of a stretch of motion until a refresh had placed the lines
    // there, in frames.
    double LastPointFrames = 0;
    // The share of the compositions while the mouse moves whose lines stand where they stood at the one
    // before (0 to 1).
    double FramesWithoutNewPosition = 0;
    int64_t Refreshes = 0;
    int64_t Compositions = 0;
};

// A second of steady motion from rest, then four bursts of 120 ms with 380 ms of rest between them,
// every move reported as raw input.
TSimFigures SimulateMotion(const TSimSetup& Setup);

// Single moves from rest (the timer resting), each told by Source (or by nobody): the longest from a
// move until a refresh had placed the lines there, in frames.
double SimulateMovesFromRest(const TSimSetup& Setup, TMoveSource Source);

// The setup's row for the benchmark's table:
//   TABLE <label> <windows|wine> mouse <Hz> monitor <Hz> phase <known|unknown> stale-p99-frames <x>
//   refreshes-per-frame-max <y> last-point-frames <z> frames-without-new-position <share>
std::string TableRow(const char* Label, const TSimSetup& Setup, const TSimFigures& Figures);

}  // namespace tq::sim
