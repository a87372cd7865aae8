#pragma once
// TPace: the tracking's pace as one object. The controller feeds it what happens (a move told by the
// system, a tick of the tracking timer, the wake at a frame's end, a follow of the lines, a hotkey or a
// command, the end of the tracking) and carries out its answers: the refresh it asks for, the wake it
// keeps set (WakeAtUs) and the tracking timer's interval (TimerMs). Its decisions are the plain
// functions of Pace.h; it only keeps their state.
//
// While moves flow, their stream is the clock: a move told within the frame of the last refresh sets
// the wake for the frame's end, and the first move told at or after that time refreshes at once, so
// that the refresh of a frame never waits on a timer while the pointer moves. The wake serves the last
// move of a burst; the shell keeps it on the most precise clock the system offers.
//
// No <windows.h>: the same object runs in the program and in the simulation of the platform's timers
// and queue that proves the pace (tests/support/PaceSim.h).

#include <cstdint>
#include <optional>

#include "controller/core/Pace.h"

namespace tq {

// Which pace: this one, or the one before it, kept to measure the two side by side (bench/).
struct TPaceOptions {
    // The pace as it was when the frame's end rode on a window timer alone: every move told while the
    // wake is set is left to it, however late it comes, and the first move after a quiet frame
    // refreshes at once even where the composition shows it only at the frame's end.
    bool AsItWas = false;
};

// The refresh a step of the pace asks for.
enum class TPaceRefresh {
    None,
    Follow,       // the lines follow the pointer, read now, outside the ticks' count (TLines::Follow)
    Tick,         // the tick's own refresh (TLines::Tick)
    RestingTick,  // the resting tick's, which stands for ten still ticks (TLines::RestingTick)
};

// What a tick of the tracking timer saw.
enum class TTickSeen {
    NotTracking,  // the lines are not shown
    Left,         // it left the pointer to the notifications (TickReadsPointer said no)
    Unread,       // the platform could not report the pointer
    Still,        // the pointer stands where the lines were placed for it
    Moved,        // the pointer stands elsewhere
};

class TPace {
public:
    explicit TPace(TPaceOptions Options = {}) : FOptions(Options) {}

    // A notification of a move came at Now: whether the pointer is to be read for it. Not while the
    // wake is set and its time has not come: its refresh reads the pointer then.
    bool ReadsToldMove(int64_t NowUs) const;
    // The pointer read for that notification, Moved when it stands elsewhere than the lines; a report
    // of no move (a button, the wheel) changes nothing.
    TPaceRefresh Told(bool Moved, const TFrameFacts& Frames);

    // A tick of the tracking timer at Now: whether it reads the pointer. Watching: a source of move
    // notifications is registered.
    bool TickReadsPointer(int64_t NowUs, bool Watching) const;
    // What the tick saw, at Frames.NowUs: the refresh it makes, and the timer's rest decided. Facts:
    // what else keeps the timer from resting (its FrameEndDue and UntoldMoves are the pace's own).
    TPaceRefresh Ticked(TTickSeen Seen, const TFrameFacts& Frames, TRestFacts Facts);

    // The wake came (its time, or late; a wake no longer set asks for nothing).
    TPaceRefresh WakeCame();
    // The lines followed a moved pointer at Now.
    void Followed(int64_t NowUs) { FLastFollowUs = NowUs; }
    // A hotkey or a command: the fast tick comes back.
    void Wake() { FRest = Woken(FRest); }
    // The tracking stops (the lines withdrawn, the program ending): no wake is set any more.
    void Stop() { FWakeAtUs.reset(); }

    // The wake to keep set (none: none).
    std::optional<int64_t> WakeAtUs() const { return FWakeAtUs; }
    // The tracking timer's interval.
    uint32_t TimerMs() const { return TimerIntervalMs(FRest); }
    bool Resting() const { return FRest.Resting; }
    // Whether ticks keep finding moves that no source told of (the timer then does not rest).
    bool FindsUntoldMoves(int64_t NowUs) const { return UntoldMovesHoldRest(FHoldRestUntilUs, NowUs); }

private:
    // A move to follow, told or found: now, or at the frame's end.
    TPaceRefresh Move(const TFrameFacts& Frames);

    TPaceOptions FOptions;
    TRest FRest;
    std::optional<int64_t> FLastFollowUs;
    std::optional<int64_t> FLastToldUs;
    std::optional<int64_t> FWakeAtUs;
    std::optional<int64_t> FLastUntoldUs;
    std::optional<int64_t> FHoldRestUntilUs;
};

}  // namespace tq
