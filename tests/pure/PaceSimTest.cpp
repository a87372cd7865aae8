// The pace on the platforms' timers, proved by simulation (tests/support/PaceSim.h): the program's own
// pace object driven by a model of Windows' window timers (10 ms at least, fired on the 15.625 ms clock
// tick, WM_TIMER last), of Wine's (to the millisecond) and of the precise wake, with mice of 125, 1,000
// and 8,000 reports a second and monitors of 60, 144 and 240 Hz, the compositor's phase known or not.

#include "tests/support/PaceSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller/core/Pace.h"

namespace tq::sim {
namespace {

std::vector<TSimSetup> EveryRow() {
    std::vector<TSimSetup> Rows;
    for (const TTimerRules Timers : {TTimerRules::Windows, TTimerRules::Wine})
        for (const int32_t Mouse : {125, 1000, 8000})
            for (const int32_t Monitor : {60, 144, 240})
                for (const bool Phase : {true, false})
                    Rows.push_back(TSimSetup{Timers, TPaceDesign::AsItIs, Mouse, Monitor, Phase});
    return Rows;
}

std::string RowName(const ::testing::TestParamInfo<TSimSetup>& Info) {
    const TSimSetup& S = Info.param;
    return std::string(S.Timers == TTimerRules::Windows ? "windows" : "wine") + "_mouse" + std::to_string(S.MouseHz) +
           "_monitor" + std::to_string(S.MonitorHz) + (S.PhaseKnown ? "_phase" : "_nophase");
}

// The lead the pace gives a frame-end refresh before the composition, in frames of the monitor.
double LeadFrames(int32_t MonitorHz) {
    const int64_t Period = FramePeriodUs(MonitorHz);
    return static_cast<double>(std::min(kComposeLeadUs, Period / 2)) / static_cast<double>(Period);
}

class PaceOnThePlatform : public ::testing::TestWithParam<TSimSetup> {};

// While the mouse moves: stale by at most a frame plus the lead at every composition, at most one
// refresh a frame, the last point of each stretch placed within a frame (plus the lead: the time the
// refresh is given to reach the screen).
TEST_P(PaceOnThePlatform, KeepsItsPromiseWhileTheMouseMoves) {
    const TSimSetup& S = GetParam();
    const TSimFigures F = SimulateMotion(S);
    SCOPED_TRACE(TableRow("pace-sim", S, F));
    ASSERT_GT(F.Compositions, 50);
    EXPECT_LE(F.StaleMaxFrames, 1.0 + LeadFrames(S.MonitorHz));
    EXPECT_LE(F.RefreshesPerFrameMax, 1);
    EXPECT_LE(F.LastPointFrames, 1.0 + LeadFrames(S.MonitorHz));
}

// A move from rest, told by raw input or by the cursor's location event, is shown within a frame (and
// the lead: where the composition's phase is known, the refresh goes at the end of the move's frame,
// where it reaches the same composition as one made at once).
TEST_P(PaceOnThePlatform, ShowsAMoveFromRestWithinAFrameWhicheverSourceTellsOfIt) {
    const TSimSetup& S = GetParam();
    EXPECT_LE(SimulateMovesFromRest(S, TMoveSource::RawInput), 1.0 + LeadFrames(S.MonitorHz));
    EXPECT_LE(SimulateMovesFromRest(S, TMoveSource::CursorEvent), 1.0 + LeadFrames(S.MonitorHz));
}

INSTANTIATE_TEST_SUITE_P(Rows, PaceOnThePlatform, ::testing::ValuesIn(EveryRow()), RowName);

// The same model shows the fault of the pace as it was (the frame's end on a window timer, moves told
// meanwhile dropped) on Windows at 144 and 240 Hz: frames without a new position, lines stale by more
// than a frame; at 60 Hz it held. A model that could not tell them apart would prove nothing.
TEST(PaceAsItWas, LagsOnWindowsTimersAboveSixtyHertz) {
    for (const int32_t Monitor : {144, 240}) {
        const TSimFigures F =
            SimulateMotion(TSimSetup{TTimerRules::Windows, TPaceDesign::AsItWas, 1000, Monitor, true});
        SCOPED_TRACE(
            TableRow("pace-sim-before", TSimSetup{TTimerRules::Windows, TPaceDesign::AsItWas, 1000, Monitor, true}, F));
        EXPECT_GT(F.FramesWithoutNewPosition, 0.3);
        EXPECT_GT(F.StaleP99Frames, 1.5);
    }
    const TSimFigures At60 = SimulateMotion(TSimSetup{TTimerRules::Windows, TPaceDesign::AsItWas, 1000, 60, true});
    EXPECT_LE(At60.StaleP99Frames, 1.2);
}

// A move nobody tells of (SetCursorPos on Windows, a pen or a remote-control tool where the cursor's
// event does not come) waits for the resting tick: more than a frame, at most the resting tick's 100 ms
// (about 109 on Windows' clock tick) and a frame.
TEST(PaceFromRest, AnUntoldMoveWaitsForTheRestingTick) {
    for (const TTimerRules Timers : {TTimerRules::Windows, TTimerRules::Wine}) {
        const double Frames = SimulateMovesFromRest(TSimSetup{.Timers = Timers}, TMoveSource::Untold);
        const double Ms = Frames * 1e3 / 144;
        EXPECT_GT(Frames, 2.0);
        EXPECT_LT(Ms, (Timers == TTimerRules::Windows ? 109.375 : 100.4) + 1e3 / 144 + 0.5);
    }
}

}  // namespace
}  // namespace tq::sim
