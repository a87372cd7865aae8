// The tracking's pace: the frame length of the pointer's monitor, when a noted move refreshes, and when
// the timer rests.

#include "controller/core/Pace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Cases.h"

namespace tq {
namespace {

// ---- Frames ----------------------------------------------------------------------------------------

struct FramePeriodCase {
    // Each row pairs a refresh rate, as a monitor may report it, with the frame length in
    // microseconds that FramePeriodUs must give for it.
    const char* Name;
    int32_t Hz;
    int64_t PeriodUs;
};

class FramePeriod : public ::testing::TestWithParam<FramePeriodCase> {};

// The period is rounded up. 1,000,000 / 60 = 16,666.7 gives 16,667, and 75 Hz gives 13,334 rather
// than 13,333. Rates of 1 and below, 0 and -5 among them, fall back to the 60 Hz period of 16,667,
// while 2 Hz is taken as it is and gives 500,000.
TEST_P(FramePeriod, OfTheRate) { EXPECT_EQ(FramePeriodUs(GetParam().Hz), GetParam().PeriodUs); }

INSTANTIATE_TEST_SUITE_P(Cases, FramePeriod,
                         ::testing::Values(FramePeriodCase{"60 Hz", 60, 16667}, FramePeriodCase{"59 Hz", 59, 16950},
                                           FramePeriodCase{"75 Hz", 75, 13334}, FramePeriodCase{"144 Hz", 144, 6945},
                                           FramePeriodCase{"240 Hz", 240, 4167},
                                           FramePeriodCase{"none reported", 0, 16667},
                                           FramePeriodCase{"the hardware default", 1, 16667},
                                           FramePeriodCase{"negative", -5, 16667}, FramePeriodCase{"2 Hz", 2, 500000}),
                         test::CaseName());

// Each monitor is a rectangle (left, top, right, bottom) with its rate, and Point is the pointer
// in the same desktop coordinates.
struct FramePeriodAtCase {
    const char* Name;
    std::vector<TMonitorRate> Monitors;
    TPoint Point;
    int64_t PeriodUs;
};

class FramePeriodAtMonitor : public ::testing::TestWithParam<FramePeriodAtCase> {};

TEST_P(FramePeriodAtMonitor, OfThePointersMonitor) {
    const FramePeriodAtCase& C = GetParam();
    EXPECT_EQ(FramePeriodAt(C.Point, C.Monitors), C.PeriodUs);
}

// Two 1920 x 1080 monitors side by side, the left at 60 Hz and the right at 144 Hz, so picking the
// wrong one shows as 16,667 against 6,945.
const std::vector<TMonitorRate> kTwo{{{0, 0, 1920, 1080}, 60}, {{1920, 0, 3840, 1080}, 144}};

// A point on no monitor, a monitor whose rate is 0 and an empty list all end at 16,667. The first
// monitor is the fallback, and a rate of 0 falls back again to 60 Hz.
INSTANTIATE_TEST_SUITE_P(
    Cases, FramePeriodAtMonitor,
    ::testing::Values(FramePeriodAtCase{"first monitor", kTwo, {100, 100}, 16667},
                      FramePeriodAtCase{"second monitor", kTwo, {2500, 300}, 6945},
                      // The right edge belongs to the first monitor, as for the lines.
                      FramePeriodAtCase{"the shared edge is the first's", kTwo, {1920, 300}, 16667},
                      FramePeriodAtCase{"in no monitor: the first", kTwo, {-50, -50}, 16667},
                      FramePeriodAtCase{"a monitor that reports none", {{{0, 0, 800, 600}, 0}}, {10, 10}, 16667},
                      FramePeriodAtCase{"no monitor at all", {}, {10, 10}, 16667}),
    test::CaseName());

// Counter ticks at a given frequency become whole microseconds with the fraction dropped: 15 ticks
// of a 10 MHz counter are 1.5 µs and give 1.
TEST(PaceClock, CounterTicksAsMicroseconds) {
    EXPECT_EQ(MicrosecondsOf(10000000, 10000000), 1000000);
    EXPECT_EQ(MicrosecondsOf(15, 10000000), 1);
    EXPECT_EQ(MicrosecondsOf(3579545, 3579545), 1000000);
    // A year of a 10 MHz counter: the plain product would overflow 64 bits.
    EXPECT_EQ(MicrosecondsOf(int64_t{10000000} * 31536000 * 100, 10000000), int64_t{31536000} * 100 * 1000000);
    // A frequency of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(MicrosecondsOf(123, 0), 0);
}

// ---- A noted move ----------------------------------------------------------------------------------

constexpr int64_t k60Hz = 16667;

// Facts for a move at Now on a 60 Hz monitor, with a composition phase only where a row gives one.
// The frame length is set here directly, so rows can also pass lengths such as 6,944 that
// FramePeriodUs would not produce.
TFrameFacts At(int64_t Now, std::optional<TCompositionPhase> Phase = std::nullopt) {
    return TFrameFacts{Now, k60Hz, Phase};
}

// LastRefresh is when the last refresh went out and FrameEnd the time of a frame-end refresh
// already scheduled. Step is the action StepForMove must choose, together with the time it applies
// to.
struct MoveCase {
    const char* Name;
    std::optional<int64_t> LastRefresh;
    std::optional<int64_t> FrameEnd;
    TFrameFacts Frames;
    TMoveStep Step;
};

class MoveStep : public ::testing::TestWithParam<MoveCase> {};

// Without a phase the rule is one frame from the last refresh. A move 1 µs or 16,666 µs after a
// refresh at 1,000 is put off to 17,667, and one at 17,667 or later goes out at once. A refresh
// already due is neither doubled nor delayed: it is left alone until its time comes, and from then
// on the move refreshes now.
TEST_P(MoveStep, Decides) {
    const MoveCase& C = GetParam();
    // A last refresh later than the clock, 900,000 against a clock at 1,000, does not postpone the
    // move beyond one frame from now: it is set for 1,000 + 16,667 = 17,667.
    EXPECT_EQ(StepForMove(C.LastRefresh, C.FrameEnd, C.Frames), C.Step);
}

// A composition whose vertical blanks fall at 1,000,000 + k * 16,667.
constexpr TCompositionPhase kPhase{1000000, k60Hz};

// Blanks fall at 1,000,000 + k · 16,667 with a 2,000 µs lead. A refresh at 1,005,000 lies in the
// frame that ends at the blank 1,016,667, giving 1,014,667. A refresh at 1,015,000 lies inside
// that lead, so it counts toward 1,033,334, giving 1,031,334. Blanks extend backward as well: from
// 1,000,000 the blank before 900,000 is 899,998 and the next is 916,665, giving 914,665. At 360 Hz
// the lead is capped at half of 2,778, which is 1,389.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveStep,
    ::testing::Values(
        MoveCase{"the first move ever refreshes now",
                 std::nullopt,
                 std::nullopt,
                 At(500),
                 {TMoveAction::RefreshNow, 500}},
        MoveCase{"after a quiet frame: now", 1000, std::nullopt, At(1000 + k60Hz), {TMoveAction::RefreshNow, 17667}},
        MoveCase{"long after: now", 1000, std::nullopt, At(900000), {TMoveAction::RefreshNow, 900000}},
        MoveCase{"within the frame: at its end", 1000, std::nullopt, At(1001), {TMoveAction::RefreshAtFrameEnd, 17667}},
        MoveCase{"late in the frame: at its end",
                 1000,
                 std::nullopt,
                 At(17666),
                 {TMoveAction::RefreshAtFrameEnd, 17667}},
        MoveCase{"a frame-end refresh due: nothing more", 1000, 17667, At(5000), {TMoveAction::AlreadyDue, 17667}},
        MoveCase{"due, and its time has come: now", 1000, 17667, At(17667), {TMoveAction::RefreshNow, 17667}},
        MoveCase{"due, and long past: now", 1000, 17667, At(90000), {TMoveAction::RefreshNow, 90000}},
        MoveCase{"a 144 Hz monitor's shorter frame",
                 1000,
                 std::nullopt,
                 TFrameFacts{2000, 6944, std::nullopt},
                 {TMoveAction::RefreshAtFrameEnd, 7944}},
        MoveCase{"an unknown frame length: 60 Hz",
                 1000,
                 std::nullopt,
                 TFrameFacts{2000, 0, std::nullopt},
                 {TMoveAction::RefreshAtFrameEnd, 17667}},
        // With the composition's phase: 2 ms before the blank that ends the last refresh's frame.
        MoveCase{"phase: just before the next blank",
                 1005000,
                 std::nullopt,
                 At(1006000, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 1014667}},
        MoveCase{"phase: a refresh inside the lead belongs to the next frame",
                 1015000,
                 std::nullopt,
                 At(1015500, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 1031334}},
        MoveCase{"phase: the frame's end has passed: now",
                 1005000,
                 std::nullopt,
                 At(1014667, kPhase),
                 {TMoveAction::RefreshNow, 1014667}},
        MoveCase{"phase: the first move waits for its frame's end, where the composition shows it",
                 std::nullopt,
                 std::nullopt,
                 At(1006000, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 1014667}},
        MoveCase{"phase: after a quiet frame, the end of the move's own frame",
                 900000,
                 std::nullopt,
                 At(1020000, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 1031334}},
        MoveCase{"phase: a first move inside the lead goes to the next composition",
                 std::nullopt,
                 std::nullopt,
                 At(1015000, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 1031334}},
        MoveCase{"a phase without a compositor: the first move at once",
                 std::nullopt,
                 std::nullopt,
                 At(1006000, TCompositionPhase{1000000, k60Hz, false}),
                 {TMoveAction::RefreshNow, 1006000}},
        MoveCase{"a phase without a compositor: a move within the frame at its end, as counted from the blanks",
                 1005000,
                 std::nullopt,
                 At(1006000, TCompositionPhase{1000000, k60Hz, false}),
                 {TMoveAction::RefreshAtFrameEnd, 1014667}},
        MoveCase{"phase: a first move at a frame's end: now",
                 std::nullopt,
                 std::nullopt,
                 At(1014667, kPhase),
                 {TMoveAction::RefreshNow, 1014667}},
        MoveCase{"phase: a blank reported in the past",
                 5000000,
                 std::nullopt,
                 At(5000100, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 5014747}},
        MoveCase{"phase: a blank reported ahead of the clock",
                 900000,
                 std::nullopt,
                 At(900100, kPhase),
                 {TMoveAction::RefreshAtFrameEnd, 914665}},
        MoveCase{"phase: a 360 Hz composition leads by half a frame",
                 1000000,
                 std::nullopt,
                 At(1000100, TCompositionPhase{1000000, 2778}),
                 {TMoveAction::RefreshAtFrameEnd, 1001389}},
        MoveCase{"phase without a period: the monitor's frame",
                 1000,
                 std::nullopt,
                 At(2000, TCompositionPhase{1000000, 0}),
                 {TMoveAction::RefreshAtFrameEnd, 17667}},
        MoveCase{"a last refresh ahead of the clock: at most a frame away",
                 900000,
                 std::nullopt,
                 At(1000),
                 {TMoveAction::RefreshAtFrameEnd, 17667}}),
    test::CaseName());

// A 1,000 Hz mouse for one second at 60 Hz: the moves as the shell handles them, the timer firing
// when the frame-end refresh is due. One refresh a frame, and the first at once.
TEST(PaceBurst, AThousandMovesASecondMakeOneRefreshAFrame) {
    // The loop plays the shell's part. It holds the two values StepForMove needs and carries out
    // each step it returns, for one mouse report every 1,000 µs.
    std::optional<int64_t> LastRefresh;
    std::optional<int64_t> FrameEnd;
    std::vector<int64_t> Refreshes;
    for (int64_t Now = 0; Now < 1000000; Now += 1000) {
        // The timer is checked before the move of the same millisecond. That move then sees the
        // refresh just made and is put off to the next frame end instead of refreshing a second
        // time.
        if (FrameEnd && Now >= *FrameEnd) {  // the frame-end timer fires
            Refreshes.push_back(Now);
            LastRefresh = Now;
            FrameEnd.reset();
        }
        const TMoveStep Step = StepForMove(LastRefresh, FrameEnd, At(Now));
        if (Step.Action == TMoveAction::RefreshNow) {
            Refreshes.push_back(Now);
            LastRefresh = Now;
        } else if (Step.Action == TMoveAction::RefreshAtFrameEnd) {
            // Later moves in the same frame get AlreadyDue, which leaves FrameEnd unchanged.
            FrameEnd = Step.AtUs;
        }
    }
    ASSERT_FALSE(Refreshes.empty());
    EXPECT_EQ(Refreshes.front(), 0);
    // The timer of this loop fires on whole milliseconds, so each frame lasts 17 ms here.
    EXPECT_EQ(Refreshes.size(), 59u);
    // The trace runs as follows. There is a refresh at 0, the move at 1,000 asks for 16,667, and
    // the timer sees it at 17,000. That refresh's frame ends at 33,667, seen at 34,000. So
    // refreshes fall 17,000 apart, from 0 to 986,000, which makes 59.
    for (size_t I = 1; I < Refreshes.size(); ++I) EXPECT_EQ(Refreshes[I] - Refreshes[I - 1], 17000) << I;
}

// LastUntold is the previous untold move and HeldUntil the hold already in force. Held is what
// RestHeldUntil must return, and HeldAtNow is whether UntoldMovesHoldRest then keeps the rest away
// at Now.
struct HoldCase {
    const char* Name;
    std::optional<int64_t> LastUntold;
    std::optional<int64_t> HeldUntil;
    int64_t Now;
    std::optional<int64_t> Held;  // until when afterwards
    bool HeldAtNow;
};

class UntoldHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(UntoldHold, OfTheRest) {
    const HoldCase& C = GetParam();
    // Two untold moves at most a second apart, both ends included, give a hold until two seconds
    // after the later one: 4,990,000 then 5,000,000 hold until 7,000,000. An older hold is
    // replaced by that time, or else returned unchanged when no pair is found.
    const std::optional<int64_t> Held = RestHeldUntil(C.LastUntold, C.HeldUntil, C.Now);
    EXPECT_EQ(Held, C.Held);
    // A hold returned unchanged need not hold. 3,000,000 is past at 5,000,000, and after the clock
    // went back, the hold until 11,000,000 also answers false although it lies after Now.
    EXPECT_EQ(UntoldMovesHoldRest(Held, C.Now), C.HeldAtNow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntoldHold,
    ::testing::Values(
        HoldCase{"the first untold move holds nothing", std::nullopt, std::nullopt, 5000000, std::nullopt, false},
        HoldCase{"a second within a second holds two", 4990000, std::nullopt, 5000000, 7000000, true},
        HoldCase{"exactly a second after", 4000000, std::nullopt, 5000000, 7000000, true},
        HoldCase{"more than a second after: nothing", 3999999, std::nullopt, 5000000, std::nullopt, false},
        HoldCase{"a later find lengthens the hold", 4990000, 6000000, 5000000, 7000000, true},
        HoldCase{"a hold that has run out", 1000000, 3000000, 5000000, 3000000, false},
        HoldCase{"a clock gone back: no pattern, the hold ends", 9000000, 11000000, 5000000, 11000000, false}),
    test::CaseName());

// A new phase read is due when none was read yet, once kPhaseReadEveryUs have passed since the
// last read, or when the clock reads earlier than the last read. Because of the last case, a clock
// gone back does not stop the reads until it catches up.
TEST(PacePhase, AskedAgainOnlyAfterASecond) {
    EXPECT_TRUE(PhaseDue(std::nullopt, 5000));
    EXPECT_FALSE(PhaseDue(5000, 5000));
    EXPECT_FALSE(PhaseDue(5000, 5000 + kPhaseReadEveryUs - 1));
    EXPECT_TRUE(PhaseDue(5000, 5000 + kPhaseReadEveryUs));
    EXPECT_TRUE(PhaseDue(5000, 4999)) << "a clock gone back";
}

struct LeaveCase {
    const char* Name;
    bool FrameEndDue;
    std::optional<int64_t> LastTold;
    int64_t Now;
    bool Leaves;
};

class TickLeaves : public ::testing::TestWithParam<LeaveCase> {};

// A tick leaves the pointer to the notifications while a frame-end refresh is due or a move was
// told less than 10,000 µs before Now. A told time after Now, or nothing told at all, counts as no
// recent notice.
TEST_P(TickLeaves, ThePointerToTheNotifications) {
    const LeaveCase& C = GetParam();
    EXPECT_EQ(TickLeavesPointer(C.FrameEndDue, C.LastTold, C.Now), C.Leaves);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickLeaves,
                         ::testing::Values(LeaveCase{"nothing told yet", false, std::nullopt, 5000, false},
                                           LeaveCase{"a frame-end refresh due", true, std::nullopt, 5000, true},
                                           LeaveCase{"told just now", false, 5000, 5000, true},
                                           LeaveCase{"told within the tick", false, 5000, 14999, true},
                                           LeaveCase{"a tick's length ago", false, 5000, 15000, false},
                                           LeaveCase{"long ago", false, 5000, 900000, false},
                                           LeaveCase{"told after now: a clock gone back", false, 9000, 5000, false}),
                         test::CaseName());

struct DelayCase {
    const char* Name;
    int64_t Now, At;
    uint32_t Ms;
};

class Delay : public ::testing::TestWithParam<DelayCase> {};

// The delay from Now to At in milliseconds, rounded up and kept within 1 to 1,000. 16,667 µs gives
// 17 and 10 µs gives 1. A time already reached or passed also gives 1, and 5 s gives 1,000.
TEST_P(Delay, InWholeMilliseconds) { EXPECT_EQ(DelayMs(GetParam().Now, GetParam().At), GetParam().Ms); }

INSTANTIATE_TEST_SUITE_P(Cases, Delay,
                         ::testing::Values(DelayCase{"a frame", 0, 16667, 17}, DelayCase{"exactly 5 ms", 0, 5000, 5},
                                           DelayCase{"less than 1 ms", 0, 10, 1}, DelayCase{"due now", 5000, 5000, 1},
                                           DelayCase{"overdue", 5000, 1000, 1},
                                           DelayCase{"never beyond a second", 0, 5000000, 1000}),
                         test::CaseName());

// ---- Rest --------------------------------------------------------------------------------------------

constexpr TRestFacts kFree{.MoveSource = true, .Tracking = true};

struct RestAllowedCase {
    const char* Name;
    TRestFacts Facts;
    bool Allowed;
};

class RestAllowedBy : public ::testing::TestWithParam<RestAllowedCase> {};

// Rest needs a move source and tracking, and is refused while a key is held, the probe waits, a
// frame-end refresh is due or untold moves keep turning up. kFree sets only the two required
// facts, so each row differs from it in one fact.
TEST_P(RestAllowedBy, Facts) { EXPECT_EQ(RestAllowed(GetParam().Facts), GetParam().Allowed); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RestAllowedBy,
    ::testing::Values(
        RestAllowedCase{"a source and nothing else", kFree, true},
        RestAllowedCase{"no source", {.MoveSource = false, .Tracking = true}, false},
        RestAllowedCase{"a key held", {.MoveSource = true, .KeyHeld = true, .Tracking = true}, false},
        RestAllowedCase{"the probe waiting", {.MoveSource = true, .ProbeWaiting = true, .Tracking = true}, false},
        RestAllowedCase{"a frame-end refresh due", {.MoveSource = true, .FrameEndDue = true, .Tracking = true}, false},
        RestAllowedCase{"not tracking", {.MoveSource = true, .Tracking = false}, false},
        RestAllowedCase{"ticks keep finding untold moves",
                        {.MoveSource = true, .Tracking = true, .UntoldMoves = true},
                        false}),
    test::CaseName());

// Sequences of ticks: s a still tick, m a tick that found the pointer moved, k a still tick with a key
// held, n a still tick without a source, w a wake (a move notification, a hotkey, a command). The
// interval after each event: '.' the fast tick, 'R' the resting one.
struct RestCase {
    const char* Name;
    const char* Events;
    const char* Intervals;
};

class RestSequence : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestSequence, Intervals) {
    const RestCase& C = GetParam();
    // TRest is a value. AfterTick and Woken return the next state, which the loop stores back,
    // starting from the default state on the fast tick.
    TRest Rest;
    std::string Seen;
    for (const char* E = C.Events; *E != '\0'; ++E) {
        switch (*E) {
            case 's':
                Rest = AfterTick(Rest, false, kFree);
                break;
            case 'm':
                Rest = AfterTick(Rest, true, kFree);
                break;
            case 'k':
                Rest = AfterTick(Rest, false, {.MoveSource = true, .KeyHeld = true, .Tracking = true});
                break;
            case 'n':
                Rest = AfterTick(Rest, false, {.MoveSource = false, .Tracking = true});
                break;
            case 'w':
                Rest = Woken(Rest);
                break;
            default:
                FAIL() << "no event " << *E;
        }
        // The '?' records an interval that is neither kRestingTickMs nor kTickMs, so a third value
        // shows up in the string instead of passing for one of them.
        Seen += TimerIntervalMs(Rest) == kRestingTickMs ? 'R' : (TimerIntervalMs(Rest) == kTickMs ? '.' : '?');
    }
    EXPECT_EQ(Seen, C.Intervals);
}

// The tenth still tick in a row turns the resting tick on, so twelve still ticks give nine dots
// and three Rs. A moved tick or a wake ends the rest and restarts the count, so two still ticks
// after the wake stay fast. After a held key, the still ticks that follow also stay fast.
INSTANTIATE_TEST_SUITE_P(Cases, RestSequence,
                         ::testing::Values(RestCase{"rests after ten still ticks", "ssssssssssss", ".........RRR"},
                                           RestCase{"a move starts the count again", "sssssmssssssssss",
                                                    "...............R"},
                                           RestCase{"a wake ends the rest", "ssssssssssswss", ".........RR..."},
                                           RestCase{"a moved tick ends the rest", "sssssssssssms", ".........RR.."},
                                           RestCase{"never with a key held", "kkkkkkkkkkkkkk", ".............."},
                                           RestCase{"a held key ends the rest", "sssssssssskss", ".........R..."},
                                           RestCase{"never without a source", "nnnnnnnnnnnnnn", ".............."}),
                         test::CaseName());

}  // namespace
}  // namespace tq
