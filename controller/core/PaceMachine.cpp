#include "controller/core/PaceMachine.h"

namespace tq {

bool TPace::ReadsToldMove(int64_t NowUs) const {
    if (!FWakeAtUs) return true;
    return !FOptions.AsItWas && NowUs >= *FWakeAtUs;
}

TPaceRefresh TPace::Told(bool Moved, const TFrameFacts& Frames) {
    if (!Moved) return TPaceRefresh::None;
    FLastToldUs = Frames.NowUs;
    FRest = Woken(FRest);
    return Move(Frames);
}

bool TPace::TickReadsPointer(int64_t NowUs, bool Watching) const {
    // Without a source every tick reads the pointer; with one, the tick leaves the pointer to the
    // notifications while they follow it.
    return !Watching || !TickLeavesPointer(FWakeAtUs.has_value(), FLastToldUs, NowUs);
}

TPaceRefresh TPace::Ticked(TTickSeen Seen, const TFrameFacts& Frames, TRestFacts Facts) {
    TPaceRefresh Refresh = TPaceRefresh::None;
    // Whether the tick counts against the rest: a moved pointer, or one the notifications follow.
    bool Busy = false;
    switch (Seen) {
        case TTickSeen::NotTracking:
        case TTickSeen::Unread:
            break;
        case TTickSeen::Left:
            Busy = true;
            break;
        case TTickSeen::Still:
            // Resting, one tick stands for ten of a still pointer, and refreshes as the tenth does.
            Refresh = FRest.Resting ? TPaceRefresh::RestingTick : TPaceRefresh::Tick;
            break;
        case TTickSeen::Moved:
            Busy = true;
            if (Facts.MoveSource) {
                // A move no source told of: followed now or at the frame's end, as a told one, so that
                // moving costs one refresh a frame; ticks that keep finding such moves hold the rest off.
                FHoldRestUntilUs = RestHeldUntil(FLastUntoldUs, FHoldRestUntilUs, Frames.NowUs);
                FLastUntoldUs = Frames.NowUs;
                Refresh = Move(Frames);
            } else {
                Refresh = TPaceRefresh::Tick;
            }
            break;
    }
    Facts.FrameEndDue = FWakeAtUs.has_value();
    Facts.UntoldMoves = UntoldMovesHoldRest(FHoldRestUntilUs, Frames.NowUs);
    FRest = AfterTick(FRest, Busy, Facts);
    return Refresh;
}

TPaceRefresh TPace::WakeCame() {
    if (!FWakeAtUs) return TPaceRefresh::None;
    FWakeAtUs.reset();
    return TPaceRefresh::Follow;
}

TPaceRefresh TPace::Move(const TFrameFacts& Frames) {
    if (FWakeAtUs && FOptions.AsItWas) return TPaceRefresh::None;
    const TMoveStep Step = StepForMove(FLastFollowUs, FWakeAtUs, Frames, !FOptions.AsItWas);
    switch (Step.Action) {
        case TMoveAction::RefreshNow:
            FWakeAtUs.reset();
            return TPaceRefresh::Follow;
        case TMoveAction::RefreshAtFrameEnd:
            FWakeAtUs = Step.AtUs;
            return TPaceRefresh::None;
        case TMoveAction::AlreadyDue:
            break;
    }
    return TPaceRefresh::None;
}

}  // namespace tq
