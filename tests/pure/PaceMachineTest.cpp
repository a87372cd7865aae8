// The pace as one object: sequences of what the controller tells it, and what it answers, as the
// controller carries it out (a follow that moved the lines is told back as Followed).

#include "controller/core/PaceMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Cases.h"

namespace tq {
namespace {

constexpr int64_t k60Hz = 16667;

// One event: 't' a move told (the pointer read elsewhere than the lines), 'n' a report of no move,
// 'k' a tick that finds the pointer still (the lines' tick counts it), 'K' a tick that finds it moved, 'w' the wake; at
// a time.
struct TEvent {
    char Kind;
    int64_t AtUs;
};

struct MachineCase {
    const char* Name;
    std::vector<TEvent> Events;
    // After each event: 'F' a follow, 'T' the tick's refresh, 'R' the resting tick's, '-' none, '.'
    // the pointer not read (left to the wake or to the notifications).
    const char* Answers;
    std::optional<int64_t> WakeAtEnd;
    bool Source = true;
    TPaceOptions Options = {};
};

class PaceMachine : public ::testing::TestWithParam<MachineCase> {};

char Letter(TPaceRefresh Refresh) {
    switch (Refresh) {
        case TPaceRefresh::Follow:
            return 'F';
        case TPaceRefresh::Tick:
            return 'T';
        case TPaceRefresh::RestingTick:
            return 'R';
        case TPaceRefresh::None:
            break;
    }
    return '-';
}

TEST_P(PaceMachine, Answers) {
    const MachineCase& C = GetParam();
    TPace Pace(C.Options);
    std::string Seen;
    for (const TEvent& E : C.Events) {
        const TFrameFacts Frames{E.AtUs, k60Hz, std::nullopt};
        const TRestFacts Facts{.MoveSource = C.Source, .Tracking = true};
        TPaceRefresh Refresh = TPaceRefresh::None;
        bool Moved = false;
        switch (E.Kind) {
            case 't':
            case 'n':
                if (!Pace.ReadsToldMove(E.AtUs)) {
                    Seen += '.';
                    continue;
                }
                Moved = E.Kind == 't';
                Refresh = Pace.Told(Moved, Frames);
                break;
            case 'k':
            case 'K':
                if (!Pace.TickReadsPointer(E.AtUs, C.Source)) {
                    Pace.Ticked(TTickSeen::Left, Frames, Facts);
                    Seen += '.';
                    continue;
                }
                Moved = E.Kind == 'K';
                Refresh = Pace.Ticked(Moved ? TTickSeen::Moved : TTickSeen::Still, Frames, Facts);
                break;
            case 'w':
                Refresh = Pace.WakeCame();
                Moved = true;
                break;
            default:
                FAIL() << "no event " << E.Kind;
        }
        if (Refresh == TPaceRefresh::Follow || (Moved && Refresh == TPaceRefresh::Tick)) Pace.Followed(E.AtUs);
        Seen += Letter(Refresh);
    }
    EXPECT_EQ(Seen, C.Answers);
    EXPECT_EQ(Pace.WakeAtUs(), C.WakeAtEnd);
}

// The ten still ticks after which the timer rests, from 100 ms on.
std::vector<TEvent> StillTicks(int64_t From, int Count) {
    std::vector<TEvent> Events;
    for (int I = 0; I < Count; ++I) Events.push_back({'k', From + I * 10000});
    return Events;
}

std::vector<TEvent> Then(std::vector<TEvent> Events, const std::vector<TEvent>& More) {
    Events.insert(Events.end(), More.begin(), More.end());
    return Events;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaceMachine,
    ::testing::Values(
        MachineCase{"the first move follows at once", {{'t', 1000}}, "F", std::nullopt},
        MachineCase{"a second within the frame waits for its end", {{'t', 1000}, {'t', 2000}}, "F-", 17667},
        MachineCase{"moves before the end are left to the wake; one at the end refreshes at once",
                    {{'t', 1000}, {'t', 2000}, {'t', 9000}, {'t', 17667}, {'t', 18000}},
                    "F-.F-",
                    34334},
        MachineCase{"the wake refreshes the burst's last move",
                    {{'t', 1000}, {'t', 2000}, {'w', 17700}},
                    "F-F",
                    std::nullopt},
        MachineCase{"a wake no longer set asks for nothing", {{'t', 1000}, {'w', 17700}}, "F-", std::nullopt},
        MachineCase{"a report of no move takes nothing", {{'n', 1000}, {'t', 2000}, {'n', 3000}}, "-F-", std::nullopt},
        MachineCase{"as it was: moves after the frame's end still wait for the wake",
                    {{'t', 1000}, {'t', 2000}, {'t', 20000}, {'t', 30000}},
                    "F-..",
                    17667,
                    true,
                    TPaceOptions{.AsItWas = true}},
        MachineCase{"a tick leaves a told move to the notifications",
                    {{'t', 1000}, {'k', 5000}, {'k', 12000}},
                    "F.T",
                    std::nullopt},
        MachineCase{"a tick leaves the pointer while the wake is set",
                    {{'t', 1000}, {'t', 2000}, {'K', 30000}},
                    "F-.",
                    17667},
        MachineCase{"an untold move found by a tick follows at once", {{'K', 1000}}, "F", std::nullopt},
        MachineCase{"the next within the frame at its end", {{'K', 1000}, {'K', 11000}}, "F-", 17667},
        MachineCase{"without a source the tick refreshes itself",
                    {{'K', 1000}, {'K', 11000}, {'k', 21000}},
                    "TTT",
                    std::nullopt,
                    false},
        MachineCase{"resting, a still tick refreshes as the tenth does",
                    Then(StillTicks(0, 10), {{'k', 200000}, {'k', 300000}}), "TTTTTTTTTTRR", std::nullopt},
        MachineCase{"resting, a told move follows at once and ends the rest",
                    Then(StillTicks(0, 10), {{'t', 200000}, {'k', 215000}}), "TTTTTTTTTTFT", std::nullopt},
        MachineCase{"resting, an untold move found by the resting tick follows",
                    Then(StillTicks(0, 10), {{'K', 200000}, {'k', 210000}}), "TTTTTTTTTTFT", std::nullopt}),
    test::CaseName());

// The timer's rest and its hold: ticks that keep finding untold moves keep the fast tick.
TEST(PaceMachineRest, UntoldMovesHoldTheRestOffForAWhile) {
    TPace Pace;
    const TRestFacts Facts{.MoveSource = true, .Tracking = true};
    int64_t Now = 1000000;
    const auto Tick = [&](TTickSeen Seen) {
        Pace.Ticked(Seen, TFrameFacts{Now, k60Hz, std::nullopt}, Facts);
        if (Seen == TTickSeen::Moved) Pace.Followed(Now);
        Now += 10000;
    };
    for (int I = 0; I < kQuietTicksBeforeRest; ++I) Tick(TTickSeen::Still);
    ASSERT_TRUE(Pace.Resting());
    EXPECT_EQ(Pace.TimerMs(), kRestingTickMs);

    // A pen: the ticks find its moves, the sources tell of none.
    for (int I = 0; I < 5; ++I) Tick(TTickSeen::Moved);
    EXPECT_FALSE(Pace.Resting());
    EXPECT_TRUE(Pace.FindsUntoldMoves(Now));
    // Still for a second: the fast tick stays.
    for (int I = 0; I < 100; ++I) Tick(TTickSeen::Still);
    EXPECT_FALSE(Pace.Resting());
    EXPECT_EQ(Pace.TimerMs(), kTickMs);
    // The hold over: a round of still ticks, and the rest.
    for (int I = 0; I < 120 + kQuietTicksBeforeRest; ++I) Tick(TTickSeen::Still);
    EXPECT_TRUE(Pace.Resting());

    // A hotkey brings the fast tick back; the end of the tracking takes the wake back.
    Pace.Wake();
    EXPECT_EQ(Pace.TimerMs(), kTickMs);
    Pace.Told(true, TFrameFacts{Now, k60Hz, std::nullopt});
    Pace.Followed(Now);
    Pace.Told(true, TFrameFacts{Now + 1000, k60Hz, std::nullopt});
    ASSERT_TRUE(Pace.WakeAtUs().has_value());
    Pace.Stop();
    EXPECT_FALSE(Pace.WakeAtUs().has_value());
    EXPECT_EQ(Pace.WakeCame(), TPaceRefresh::None);
}

}  // namespace
}  // namespace tq
