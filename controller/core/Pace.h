#pragma once
// The tracking's pace: when a move of the pointer that the system reported refreshes the crosshair,
// and how fast the tracking timer ticks.
//
// The system tells of the pointer's moves (raw mouse input, the cursor's location event). The first
// move after a quiet frame refreshes at once; further moves within the same frame of the monitor
// collapse into one refresh at the frame's end, just before the composition where its phase is known,
// so that each frame shows the freshest pointer and a 1,000 Hz mouse costs one refresh a frame.
// While nothing moves and nothing needs the fast tick, the timer rests: it ticks ten times slower, and
// each resting tick refreshes as every tenth tick does, so the picture, the raise and the look at the
// foreground keep their rhythm. Without a source of move notifications it never rests.
//
// Times are microseconds of one monotonic clock (the shell's performance counter).

#include <cstdint>
#include <optional>
#include <span>

#include "base/Geometry.h"

namespace tq {

// The tracking timer's two intervals: the fast tick, and the resting tick that stands for ten of them.
inline constexpr uint32_t kTickMs = 10;
inline constexpr uint32_t kRestingTickMs = 100;
// The timer rests only after this many ticks in a row found the pointer still with nothing else
// needing the fast tick: one whole round of the still ticks, whose tenth refreshes.
inline constexpr int32_t kQuietTicksBeforeRest = 10;

// The refresh rate taken when a monitor reports none (0, or 1: the hardware's default).
inline constexpr int32_t kDefaultRefreshHz = 60;
// The frame-end refresh runs this long before the composition, at most half a frame before it: time
// for the refresh to reach the screen in the same frame.
inline constexpr int64_t kComposeLeadUs = 2000;

// A monitor's bounds and the refresh rate its display reports (Hz; 0 or 1 when it reports none).
struct TMonitorRate {
    TRect Bounds;
    int32_t RefreshHz = 0;
    friend bool operator==(const TMonitorRate&, const TMonitorRate&) = default;
};

// The length of one frame at a refresh rate, in microseconds: kDefaultRefreshHz where the rate is
// below 2 (none reported); rounded up to a whole microsecond.
int64_t FramePeriodUs(int32_t RefreshHz);

// The frame length of the monitor under the point: the first monitor that holds it (the edges
// inclusive, as the monitor service counts them), the first monitor when none does, the default rate
// when the list is empty.
int64_t FramePeriodAt(TPoint Point, std::span<const TMonitorRate> Monitors);

// A performance counter's ticks as microseconds (Frequency: ticks a second, above 0), exactly and
// without overflow for any count the counter can reach.
int64_t MicrosecondsOf(int64_t Ticks, int64_t Frequency);

// When the compositor shows the next frames, where the system tells it: one vertical blank and the
// period between them.
struct TCompositionPhase {
    int64_t VBlankUs = 0;
    int64_t PeriodUs = 0;
    // Whether a compositor composes the frames, so that a window's move shows at the next blank (false:
    // the composition is off, as under Wine, which tells a phase all the same; a move shows at once).
    bool Composed = true;
};

// The compositor's phase is asked for again after this long; in between its blanks are counted on from
// the last answer (the period drifts by nanoseconds a frame), so that a move costs no question to it.
inline constexpr int64_t kPhaseReadEveryUs = 1000000;

// Whether the phase is to be asked for now: never asked (LastReadUs empty), asked kPhaseReadEveryUs or
// longer ago, or the clock went back.
bool PhaseDue(std::optional<int64_t> LastReadUs, int64_t NowUs);

// What the pace knows of the frames at a move.
struct TFrameFacts {
    int64_t NowUs = 0;
    int64_t FramePeriodUs = 0;  // of the monitor under the pointer (FramePeriodAt)
    std::optional<TCompositionPhase> Phase;
};

// The end of the frame that holds the instant At: with the composition's phase, kComposeLeadUs (at
// most half a period) before the first vertical blank after At that is not closer than that to it;
// without it, one frame period after At.
int64_t FrameEndAfter(int64_t AtUs, const TFrameFacts& Frames);

// Where a compositor composes and its phase is known: the latest time at or after At from which a
// refresh still reaches the next composition (kComposeLeadUs, at most half a period, before its
// vertical blank). Otherwise At itself.
int64_t ComposedFrameEndAtOrAfter(int64_t AtUs, const TFrameFacts& Frames);

// What a noted move does.
enum class TMoveAction {
    RefreshNow,         // the first move after a quiet frame (without the composition's phase: with it,
                        // at the end of its frame), or one at or after the frame's end
    RefreshAtFrameEnd,  // within the frame of the last refresh: once, at its end
    AlreadyDue,         // a frame-end refresh is due later: it will read the pointer then
};

struct TMoveStep {
    TMoveAction Action = TMoveAction::RefreshNow;
    int64_t AtUs = 0;  // RefreshAtFrameEnd: when
    friend bool operator==(const TMoveStep&, const TMoveStep&) = default;
};

// A move noted at Frames.NowUs, the last refresh that followed the pointer having been at
// LastRefreshUs (none yet) and a frame-end refresh being due at FrameEndUs (none). A move at or after
// the due time refreshes now and stands for that refresh: while moves flow, their stream is the clock,
// and the frame's refresh waits on no timer.
// ComposedFirstMove false: the first move after a quiet frame refreshes now even with the phase known
// (the pace as it was).
TMoveStep StepForMove(std::optional<int64_t> LastRefreshUs, std::optional<int64_t> FrameEndUs,
                      const TFrameFacts& Frames, bool ComposedFirstMove = true);

// Whether a tick of the fast timer leaves the pointer to the move notifications instead of reading it:
// a frame-end refresh is due (it reads the pointer then), or a moved pointer was told of within the last
// tick (LastToldUs: the notifications are following it; a move they miss is found by the first tick
// after a tick's length without one).
bool TickLeavesPointer(bool FrameEndDue, std::optional<int64_t> LastToldUs, int64_t NowUs);

// The timer interval for a wait from Now until At, in whole milliseconds rounded up, at least 1 and
// at most 1000.
uint32_t DelayMs(int64_t NowUs, int64_t AtUs);

// What allows the timer to rest besides a still pointer.
struct TRestFacts {
    bool MoveSource = false;    // a source of move notifications is registered
    bool KeyHeld = false;       // a hotkey's key is held: the ticks look for its release
    bool ProbeWaiting = false;  // the capture probe has not decided, and its next probe is near
    bool FrameEndDue = false;   // a frame-end refresh is due
    bool Tracking = false;      // the lines follow the pointer (shown, not withdrawn)
    bool UntoldMoves = false;   // ticks keep finding moves that no source told of (UntoldMovesHoldRest)
    friend bool operator==(const TRestFacts&, const TRestFacts&) = default;
};

// A tick that finds a move no source told of within kUntoldRepeatUs of the last such find shows that
// the sources miss moves (a pen, touch, a remote-control tool, a program that sets the pointer): the
// timer then keeps its fast tick for kUntoldHoldUs, so that such a pointer is followed at the tick's
// rate and not the rest's. One find alone (a notification on its way when the tick read) holds nothing.
inline constexpr int64_t kUntoldRepeatUs = 1000000;
inline constexpr int64_t kUntoldHoldUs = 2000000;

// Until when the rest is held off after a tick found an untold move at Now, the last such find having
// been at LastUntoldUs and the rest held until HeldUntilUs before (none: not held).
std::optional<int64_t> RestHeldUntil(std::optional<int64_t> LastUntoldUs, std::optional<int64_t> HeldUntilUs,
                                     int64_t NowUs);
// Whether the rest is held off at Now (a clock gone back ends the hold).
bool UntoldMovesHoldRest(std::optional<int64_t> HeldUntilUs, int64_t NowUs);

// Whether nothing but the pointer's stillness keeps the timer from resting.
bool RestAllowed(const TRestFacts& Facts);

// The timer's state of rest.
struct TRest {
    int32_t QuietTicks = 0;  // ticks in a row with a still pointer and the rest allowed (capped)
    bool Resting = false;
    friend bool operator==(const TRest&, const TRest&) = default;
};

// After a tick of the timer: Moved when the tick found the pointer elsewhere than the tick before.
TRest AfterTick(TRest Rest, bool Moved, const TRestFacts& Facts);
// A move notification, a hotkey or a command: the fast tick is back, and the quiet counts afresh.
TRest Woken(TRest Rest);
// The timer's interval for the state.
uint32_t TimerIntervalMs(const TRest& Rest);

}  // namespace tq
