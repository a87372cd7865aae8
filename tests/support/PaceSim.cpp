#include "tests/support/PaceSim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "controller/core/Pace.h"
#include "controller/core/PaceMachine.h"

namespace tq::sim {

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr int64_t kWindowsClockTickUs = 15625;
constexpr int64_t kClockTickPhaseUs = 3000;  // where the system's clock ticks fall
constexpr int64_t kTimerFloorUs = 10000;     // USER_TIMER_MINIMUM
constexpr int64_t kWineTimerLateUs = 400;
constexpr int64_t kWindowsWakeLateUs = 50;
constexpr int64_t kWineWakeLateUs = 400;
constexpr int64_t kWindowsInputDelayUs = 100;
constexpr int64_t kWineInputDelayUs = 1000;
constexpr int64_t kMessageUs = 10;
constexpr int64_t kPointerReadUs = 20;
constexpr int64_t kRefreshUs = 200;
constexpr int64_t kFirstBlankUs = 1234;  // the compositor's first vertical blank
// Ten still ticks of the tenth refreshing: the lines' own count.
constexpr int32_t kStillRefreshEvery = 10;

// A window timer under the platform's rules.
struct TWindowTimer {
    int64_t IntervalUs = 0;
    int64_t FireAtUs = kNever;  // when its WM_TIMER can be taken (kNever: not set)
    bool Periodic = true;
};

// The world: the pointer's moves, the queue, the timers, the pace and the lines.
class TWorld {
public:
    TWorld(const TSimSetup& Setup, std::vector<int64_t> Moves, TMoveSource Source)
        : FSetup(Setup),
          FMoves(std::move(Moves)),
          FSource(Source),
          FPace(TPaceOptions{.AsItWas = Setup.Design == TPaceDesign::AsItWas}) {
        FTracking.IntervalUs = int64_t{kTickMs} * 1000;
        SetTimer(FTracking, 0);
        FFrameEndTimer.Periodic = false;
        // The reports of the moves, in the order they reach the queue.
        const int64_t Delay = Setup.Timers == TTimerRules::Windows ? kWindowsInputDelayUs : kWineInputDelayUs;
        if (Source != TMoveSource::Untold)
            for (const int64_t At : FMoves) FReports.push_back(At + Delay);
    }

    // Runs until End.
    void Run(int64_t EndUs) {
        size_t NextReport = 0;
        while (FNow < EndUs) {
            // Reports that reached the queue by now.
            for (; NextReport < FReports.size() && FReports[NextReport] <= FNow; ++NextReport) {
                // The cursor's event posts one message until it is taken.
                if (FSource == TMoveSource::CursorEvent && FCursorMessageQueued) continue;
                FQueue.push_back(FReports[NextReport]);
                FCursorMessageQueued = FSource == TMoveSource::CursorEvent;
            }
            // The queue first, WM_TIMER when nothing else waits, then the precise wake (the loop waits
            // on it only once the queue is empty).
            if (!FQueue.empty()) {
                FQueue.pop_front();
                FCursorMessageQueued = false;
                Notified();
            } else if (FFrameEndTimer.FireAtUs <= FNow &&
                       FFrameEndTimer.FireAtUs <= FTracking.FireAtUs) {  // the earlier timer first
                FFrameEndTimer.FireAtUs = kNever;
                Wake();
            } else if (FTracking.FireAtUs <= FNow) {
                TimerFired(FTracking);
                Tick();
            } else if (FWakeFireUs <= FNow) {
                FWakeFireUs = kNever;
                Wake();
            } else {
                // Idle until something comes.
                int64_t Next = std::min({EndUs, FWakeFireUs, FFrameEndTimer.FireAtUs, FTracking.FireAtUs});
                if (NextReport < FReports.size()) Next = std::min(Next, FReports[NextReport]);
                FNow = std::max(FNow + 1, Next);
            }
        }
    }

    // The refreshes that moved the lines: when each ended, and the point it showed (the count of moves
    // made when it read the pointer).
    struct TShown {
        int64_t StartUs;
        int64_t EndUs;
        size_t Point;
    };
    const std::vector<TShown>& Shown() const { return FShown; }
    int64_t Refreshes() const { return FRefreshes; }

private:
    size_t PointerAt(int64_t At) const {
        return static_cast<size_t>(std::upper_bound(FMoves.begin(), FMoves.end(), At) - FMoves.begin());
    }

    TFrameFacts Facts() const {
        std::optional<TCompositionPhase> Phase;
        if (FSetup.PhaseKnown)
            Phase = TCompositionPhase{kFirstBlankUs, static_cast<int64_t>(std::llround(1e6 / FSetup.MonitorHz))};
        return TFrameFacts{FNow, FramePeriodUs(FSetup.MonitorHz), Phase};
    }

    size_t ReadPointer() {
        FNow += kPointerReadUs;
        return PointerAt(FNow);
    }

    // A refresh of the lines to Point (a follow, or a tick's).
    void Refresh(size_t Point) {
        const int64_t Start = FNow;
        FNow += kRefreshUs;
        ++FRefreshes;
        if (Point != FLinesPoint) FShown.push_back(TShown{Start, FNow, Point});
        FLinesPoint = Point;
    }

    void Follow(size_t Point, int64_t At) {
        if (Point == FLinesPoint) return;  // the lines' follow refreshes only for a moved pointer
        Refresh(Point);
        FPace.Followed(At);
    }

    void Notified() {
        FNow += kMessageUs;
        if (!FPace.ReadsToldMove(FNow)) return;
        const size_t Point = ReadPointer();
        const int64_t At = FNow;
        if (FPace.Told(Point != FLinesPoint, Facts()) == TPaceRefresh::Follow) Follow(Point, At);
        CarryOut();
    }

    void Tick() {
        FNow += kMessageUs;
        const int64_t At = FNow;
        if (!FPace.TickReadsPointer(At, true)) {
            FPace.Ticked(TTickSeen::Left, Facts(), TRestFacts{.MoveSource = true, .Tracking = true});
            CarryOut();
            return;
        }
        const size_t Point = ReadPointer();
        const bool Moved = Point != FLinesPoint;
        const TPaceRefresh Kind = FPace.Ticked(Moved ? TTickSeen::Moved : TTickSeen::Still, Facts(),
                                               TRestFacts{.MoveSource = true, .Tracking = true});
        if (Kind == TPaceRefresh::Follow) {
            Follow(Point, At);
        } else if (Kind == TPaceRefresh::RestingTick) {
            FStillTicks = 0;
            Refresh(Point);
        } else if (Kind == TPaceRefresh::Tick) {
            FStillTicks = Moved ? 0 : FStillTicks + 1;
            if (Moved || FStillTicks >= kStillRefreshEvery) {
                FStillTicks = 0;
                Refresh(Point);
                if (Moved) FPace.Followed(At);
            }
        }
        CarryOut();
    }

    void Wake() {
        FNow += kMessageUs;
        if (FPace.WakeCame() == TPaceRefresh::Follow) {
            const size_t Point = ReadPointer();
            Follow(Point, FNow);
        }
        CarryOut();
    }

    // The pace's word: its wake set on the design's clock, the tracking timer at its interval.
    void CarryOut() {
        const std::optional<int64_t> At = FPace.WakeAtUs();
        if (At != FWakeSet) {
            FWakeSet = At;
            if (FSetup.Design == TPaceDesign::AsItIs) {
                const int64_t Late = FSetup.Timers == TTimerRules::Windows ? kWindowsWakeLateUs : kWineWakeLateUs;
                FWakeFireUs = At ? std::max(*At, FNow) + Late : kNever;
            } else if (At) {
                FFrameEndTimer.IntervalUs = int64_t{DelayMs(FNow, *At)} * 1000;
                SetTimer(FFrameEndTimer, FNow);
            } else {
                FFrameEndTimer.FireAtUs = kNever;
            }
        }
        const int64_t Interval = int64_t{FPace.TimerMs()} * 1000;
        if (Interval != FTracking.IntervalUs) {
            FTracking.IntervalUs = Interval;
            SetTimer(FTracking, FNow);
        }
    }

    // When a window timer due at Due fires.
    int64_t FireTime(int64_t DueUs) const {
        if (FSetup.Timers == TTimerRules::Wine) return DueUs + kWineTimerLateUs;
        // The first clock tick at or after the due time.
        const int64_t Ticks = (DueUs - kClockTickPhaseUs + kWindowsClockTickUs - 1) / kWindowsClockTickUs;
        return kClockTickPhaseUs + Ticks * kWindowsClockTickUs;
    }

    void SetTimer(TWindowTimer& Timer, int64_t AtUs) {
        Timer.FireAtUs = FireTime(AtUs + std::max(Timer.IntervalUs, kTimerFloorUs));
    }

    // A periodic timer counts its next expiry from its last; one whose WM_TIMER waited merges them.
    void TimerFired(TWindowTimer& Timer) {
        if (!Timer.Periodic) {
            Timer.FireAtUs = kNever;
            return;
        }
        int64_t Next = FireTime(Timer.FireAtUs + std::max(Timer.IntervalUs, kTimerFloorUs));
        while (Next <= FNow) Next = FireTime(Next + std::max(Timer.IntervalUs, kTimerFloorUs));
        Timer.FireAtUs = Next;
    }

    TSimSetup FSetup;
    std::vector<int64_t> FMoves;
    TMoveSource FSource;
    TPace FPace;
    std::vector<int64_t> FReports;
    std::deque<int64_t> FQueue;
    bool FCursorMessageQueued = false;
    TWindowTimer FTracking;
    TWindowTimer FFrameEndTimer;
    int64_t FWakeFireUs = kNever;
    std::optional<int64_t> FWakeSet;
    int64_t FNow = 0;
    size_t FLinesPoint = 0;
    int32_t FStillTicks = 0;
    int64_t FRefreshes = 0;
    std::vector<TShown> FShown;
};

// The compositions' times from Begin to End: at the known period from the first blank, or at the
// monitor's true rate (which the pace knows only rounded) where the phase is unknown.
std::vector<int64_t> Compositions(const TSimSetup& Setup, int64_t BeginUs, int64_t EndUs) {
    std::vector<int64_t> Times;
    const double Period = Setup.PhaseKnown ? std::llround(1e6 / Setup.MonitorHz) : 1e6 / Setup.MonitorHz;
    for (int64_t K = static_cast<int64_t>(std::ceil((BeginUs - kFirstBlankUs) / Period));; ++K) {
        const int64_t At = kFirstBlankUs + std::llround(K * Period);
        if (At > EndUs) break;
        if (At >= BeginUs) Times.push_back(At);
    }
    return Times;
}

// The point the lines show at At: the last refresh that ended by then.
size_t ShownAt(const std::vector<TWorld::TShown>& Shown, int64_t At) {
    size_t Point = 0;
    for (const TWorld::TShown& S : Shown) {
        if (S.EndUs > At) break;
        Point = S.Point;
    }
    return Point;
}

// The moves of a stretch of motion at Hz from Begin for Length.
void AddMotion(std::vector<int64_t>& Moves, int32_t Hz, int64_t BeginUs, int64_t LengthUs) {
    const double Step = 1e6 / Hz;
    for (int64_t K = 0;; ++K) {
        const int64_t At = BeginUs + std::llround(K * Step);
        if (At > BeginUs + LengthUs) break;
        Moves.push_back(At);
    }
}

// How long after the move that brought the pointer to Point the lines got there, in microseconds.
int64_t TimeToShow(const std::vector<TWorld::TShown>& Shown, const std::vector<int64_t>& Moves, size_t Point) {
    for (const TWorld::TShown& S : Shown) {
        if (S.Point >= Point) return S.EndUs - Moves[Point - 1];
    }
    return kNever;
}

}  // namespace

TSimFigures SimulateMotion(const TSimSetup& Setup) {
    std::vector<int64_t> Moves;
    struct TStretch {
        int64_t BeginUs, EndUs;
    };
    std::vector<TStretch> Stretches;
    // Motion starts where the timer rests (well after a round of still ticks), off the frames' grid.
    int64_t At = 600333;
    const auto Stretch = [&](int64_t LengthUs, int64_t RestUs) {
        const size_t First = Moves.size();
        AddMotion(Moves, Setup.MouseHz, At, LengthUs);
        Stretches.push_back(TStretch{Moves[First], Moves.back()});
        At = Moves.back() + RestUs;
    };
    Stretch(1000000, 400000);
    for (int I = 0; I < 4; ++I) Stretch(120000, 380000);

    TWorld World(Setup, Moves, TMoveSource::RawInput);
    World.Run(At + 200000);
    const std::vector<TWorld::TShown>& Shown = World.Shown();

    const double Period = 1e6 / Setup.MonitorHz;
    TSimFigures Figures;
    std::vector<double> Stale;
    int64_t Unchanged = 0;
    for (const TStretch& S : Stretches) {
        const std::vector<int64_t> Times = Compositions(Setup, S.BeginUs, S.EndUs);
        std::optional<size_t> Before;
        for (const int64_t V : Times) {
            const size_t Pointer = std::upper_bound(Moves.begin(), Moves.end(), V) - Moves.begin();
            const size_t Lines = ShownAt(Shown, V);
            // The pointer left the lines' point with the move after the one that brought it there.
            Stale.push_back(Lines >= Pointer ? 0.0 : static_cast<double>(V - Moves[Lines]) / Period);
            if (Before && *Before == Lines) ++Unchanged;
            Before = Lines;
        }
        Figures.Compositions += static_cast<int64_t>(Times.size());
        // The refreshes between two compositions, from the stretch's start until a frame after its end.
        const std::vector<int64_t> Frames = Compositions(Setup, S.BeginUs, S.EndUs + 2 * static_cast<int64_t>(Period));
        for (size_t K = 0; K + 1 < Frames.size(); ++K) {
            const auto Count = std::count_if(Shown.begin(), Shown.end(), [&](const TWorld::TShown& R) {
                return R.StartUs >= Frames[K] && R.StartUs < Frames[K + 1];
            });
            Figures.RefreshesPerFrameMax = std::max(Figures.RefreshesPerFrameMax, static_cast<int32_t>(Count));
        }
        const size_t Last = std::upper_bound(Moves.begin(), Moves.end(), S.EndUs) - Moves.begin();
        Figures.LastPointFrames =
            std::max(Figures.LastPointFrames, static_cast<double>(TimeToShow(Shown, Moves, Last)) / Period);
    }
    std::sort(Stale.begin(), Stale.end());
    if (!Stale.empty()) {
        Figures.StaleP99Frames = Stale[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(Stale.size()))) - 1];
        Figures.StaleMaxFrames = Stale.back();
    }
    if (Figures.Compositions > static_cast<int64_t>(Stretches.size()))
        Figures.FramesWithoutNewPosition =
            static_cast<double>(Unchanged) /
            static_cast<double>(Figures.Compositions - static_cast<int64_t>(Stretches.size()));
    Figures.Refreshes = World.Refreshes();
    return Figures;
}

double SimulateMovesFromRest(const TSimSetup& Setup, TMoveSource Source) {
    // Single moves 450 ms apart, each at another point of the clock's and the frames' phase.
    std::vector<int64_t> Moves;
    for (int I = 0; I < 12; ++I) Moves.push_back(600000 + I * 450000 + I * 1777);
    TWorld World(Setup, Moves, Source);
    World.Run(Moves.back() + 400000);
    int64_t Longest = 0;
    for (size_t Point = 1; Point <= Moves.size(); ++Point)
        Longest = std::max(Longest, TimeToShow(World.Shown(), Moves, Point));
    return static_cast<double>(Longest) / (1e6 / Setup.MonitorHz);
}

std::string TableRow(const char* Label, const TSimSetup& Setup, const TSimFigures& Figures) {
    char Row[320];
    std::snprintf(Row, sizeof Row,
                  "TABLE %s %s mouse %d monitor %d phase %s stale-p99-frames %.2f refreshes-per-frame-max %d "
                  "last-point-frames %.2f frames-without-new-position %.2f",
                  Label, Setup.Timers == TTimerRules::Windows ? "windows" : "wine", Setup.MouseHz, Setup.MonitorHz,
                  Setup.PhaseKnown ? "known" : "unknown", Figures.StaleP99Frames, Figures.RefreshesPerFrameMax,
                  Figures.LastPointFrames, Figures.FramesWithoutNewPosition);
    return Row;
}

}  // namespace tq::sim
