#include "controller/core/Pace.h"

#include <algorithm>

#include "controller/core/Display.h"

namespace tq {

namespace {

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t A, int64_t B) {
    const int64_t Q = A / B;
    return (A % B != 0 && A < 0) ? Q - 1 : Q;
}

int64_t UsablePeriod(const TFrameFacts& Frames) {
    if (Frames.Phase && Frames.Phase->PeriodUs > 0) return Frames.Phase->PeriodUs;
    return Frames.FramePeriodUs > 0 ? Frames.FramePeriodUs : FramePeriodUs(0);
}

}  // namespace

int64_t FramePeriodUs(int32_t RefreshHz) {
    const int64_t Hz = RefreshHz < 2 ? kDefaultRefreshHz : RefreshHz;
    // Rounded up: a frame counted shorter than it is would let two refreshes fall into one.
    return (1000000 + Hz - 1) / Hz;
}

int64_t FramePeriodAt(TPoint Point, std::span<const TMonitorRate> Monitors) {
    if (Monitors.empty()) return FramePeriodUs(0);
    for (const TMonitorRate& Monitor : Monitors) {
        if (PointInRect(Point.X, Point.Y, Monitor.Bounds)) return FramePeriodUs(Monitor.RefreshHz);
    }
    return FramePeriodUs(Monitors.front().RefreshHz);
}

int64_t MicrosecondsOf(int64_t Ticks, int64_t Frequency) {
    if (Frequency <= 0) return 0;
    // Whole seconds and the rest apart: Ticks * 1,000,000 alone would overflow after some days.
    return Ticks / Frequency * 1000000 + Ticks % Frequency * 1000000 / Frequency;
}

bool PhaseDue(std::optional<int64_t> LastReadUs, int64_t NowUs) {
    return !LastReadUs || NowUs < *LastReadUs || NowUs - *LastReadUs >= kPhaseReadEveryUs;
}

int64_t FrameEndAfter(int64_t AtUs, const TFrameFacts& Frames) {
    const int64_t Period = UsablePeriod(Frames);
    if (!Frames.Phase || Frames.Phase->PeriodUs <= 0) return AtUs + Period;
    const int64_t Lead = std::min(kComposeLeadUs, Period / 2);
    // The first vertical blank later than At + Lead; the refresh goes Lead before it.
    const int64_t K = FloorDiv(AtUs + Lead - Frames.Phase->VBlankUs, Period) + 1;
    return Frames.Phase->VBlankUs + K * Period - Lead;
}

int64_t ComposedFrameEndAtOrAfter(int64_t AtUs, const TFrameFacts& Frames) {
    if (!Frames.Phase || Frames.Phase->PeriodUs <= 0 || !Frames.Phase->Composed) return AtUs;
    const int64_t Period = Frames.Phase->PeriodUs;
    const int64_t Lead = std::min(kComposeLeadUs, Period / 2);
    // The first vertical blank at least Lead after At; the refresh goes Lead before it.
    const int64_t K = FloorDiv(AtUs + Lead - Frames.Phase->VBlankUs + Period - 1, Period);
    return Frames.Phase->VBlankUs + K * Period - Lead;
}

TMoveStep StepForMove(std::optional<int64_t> LastRefreshUs, std::optional<int64_t> FrameEndUs,
                      const TFrameFacts& Frames, bool ComposedFirstMove) {
    if (FrameEndUs) {
        if (Frames.NowUs >= *FrameEndUs) return TMoveStep{TMoveAction::RefreshNow, Frames.NowUs};
        return TMoveStep{TMoveAction::AlreadyDue, *FrameEndUs};
    }
    if (!LastRefreshUs || Frames.NowUs >= FrameEndAfter(*LastRefreshUs, Frames)) {
        // The first move after a quiet frame. Where the compositor tells when it shows the next frame,
        // a refresh now and one at the frame's end would show at the same composition: only the one at
        // the frame's end is made, with the freshest pointer, and every composition gets at most one.
        // Without a compositor a window's move shows at once: now.
        const int64_t End = ComposedFirstMove ? ComposedFrameEndAtOrAfter(Frames.NowUs, Frames) : Frames.NowUs;
        if (End > Frames.NowUs) return TMoveStep{TMoveAction::RefreshAtFrameEnd, End};
        return TMoveStep{TMoveAction::RefreshNow, Frames.NowUs};
    }
    const int64_t End = FrameEndAfter(*LastRefreshUs, Frames);
    // Never more than a frame away, whatever the clock said of the last refresh.
    return TMoveStep{TMoveAction::RefreshAtFrameEnd, std::min(End, Frames.NowUs + UsablePeriod(Frames))};
}

bool TickLeavesPointer(bool FrameEndDue, std::optional<int64_t> LastToldUs, int64_t NowUs) {
    if (FrameEndDue) return true;
    // A clock that went back counts as a tick's length.
    return LastToldUs && NowUs >= *LastToldUs && NowUs - *LastToldUs < int64_t{kTickMs} * 1000;
}

uint32_t DelayMs(int64_t NowUs, int64_t AtUs) {
    if (AtUs <= NowUs) return 1;
    const int64_t Ms = (AtUs - NowUs + 999) / 1000;
    return Ms > 1000 ? 1000u : static_cast<uint32_t>(Ms);
}

std::optional<int64_t> RestHeldUntil(std::optional<int64_t> LastUntoldUs, std::optional<int64_t> HeldUntilUs,
                                     int64_t NowUs) {
    const bool Again = LastUntoldUs && NowUs >= *LastUntoldUs && NowUs - *LastUntoldUs <= kUntoldRepeatUs;
    if (!Again) return HeldUntilUs;
    return HeldUntilUs ? std::max(*HeldUntilUs, NowUs + kUntoldHoldUs) : NowUs + kUntoldHoldUs;
}

bool UntoldMovesHoldRest(std::optional<int64_t> HeldUntilUs, int64_t NowUs) {
    // A clock that went back ends the hold: it can only have been shorter.
    return HeldUntilUs && NowUs < *HeldUntilUs && *HeldUntilUs - NowUs <= kUntoldHoldUs;
}

bool RestAllowed(const TRestFacts& Facts) {
    return Facts.MoveSource && Facts.Tracking && !Facts.KeyHeld && !Facts.ProbeWaiting && !Facts.FrameEndDue &&
           !Facts.UntoldMoves;
}

TRest AfterTick(TRest Rest, bool Moved, const TRestFacts& Facts) {
    if (Moved || !RestAllowed(Facts)) return TRest{};
    Rest.QuietTicks = std::min(Rest.QuietTicks + 1, kQuietTicksBeforeRest);
    Rest.Resting = Rest.QuietTicks >= kQuietTicksBeforeRest;
    return Rest;
}

TRest Woken(TRest) { return TRest{}; }

uint32_t TimerIntervalMs(const TRest& Rest) { return Rest.Resting ? kRestingTickMs : kTickMs; }

}  // namespace tq
