/*
 * Tests the pure decisions behind the crosshair lines. A tick's counter and whether the tick
 * refreshes are driven as the timer drives them. Each mode maps to the lines it shows and raises.
 * The readout text changes with the pause. StandsWhereRaised runs over a made-up window stack that
 * counts each question it is asked, so the cases fix both the answer and how many round trips it
 * costs.
 */
#include "controller/core/Display.h"
#include "controller/core/LineGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "tests/support/Cases.h"

namespace tq {
namespace {

// ---- The tick decision -------------------------------------------------------------------------

struct TRefreshCase {
    const char* Name;
    bool Forced;
    // Already passed through NextTickCount, so the idle refresh falls on 10, not on 9.
    int32_t TickCount;  // as already counted up by this tick
    TPoint Pointer, LastCursor;
    bool Refreshes;
};

class TickRefreshesTest : public ::testing::TestWithParam<TRefreshCase> {};

TEST_P(TickRefreshesTest, Decides) {
    const auto& C = GetParam();
    EXPECT_EQ(TickRefreshes(C.Forced, C.TickCount, C.Pointer, C.LastCursor), C.Refreshes);
}

// A still pointer refreshes only at a count of exactly 10; 11 does not, since the count ran past
// without settling. The start value {-1, -1} differs from the pointer {0, 0}, so the first tick
// counts as a move.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickRefreshesTest,
    ::testing::Values(TRefreshCase{"StillFirstTick", false, 1, {100, 200}, {100, 200}, false},
                      TRefreshCase{"StillNinthTick", false, 9, {100, 200}, {100, 200}, false},
                      TRefreshCase{"StillTenthTick", false, 10, {100, 200}, {100, 200}, true},
                      TRefreshCase{"StillPastTenNoIdleRefresh", false, 11, {100, 200}, {100, 200}, false},
                      TRefreshCase{"ForcedStill", true, 3, {100, 200}, {100, 200}, true},
                      TRefreshCase{"MovedX", false, 3, {101, 200}, {100, 200}, true},
                      TRefreshCase{"MovedY", false, 3, {100, 199}, {100, 200}, true},
                      TRefreshCase{"FirstTickAfterStart", false, 1, {0, 0}, {-1, -1}, true}),
    tq::test::CaseName());

// SettledTickCount resets only a count of exactly 10; 9 and 11 pass through unchanged.
TEST(TickCountTest, CountsAndSettles) {
    EXPECT_EQ(NextTickCount(0), 1);
    EXPECT_EQ(NextTickCount(9), 10);
    EXPECT_EQ(SettledTickCount(10), 0);
    EXPECT_EQ(SettledTickCount(9), 9);
    EXPECT_EQ(SettledTickCount(11), 11);
    // A counter that ran on past 10 (failed ticks skip the reset) wraps instead of overflowing.
    EXPECT_EQ(NextTickCount(INT32_MAX), INT32_MIN);
    // -1 counts up to 0, so a count that wrapped below zero climbs back into range.
    EXPECT_EQ(NextTickCount(-1), 0);
}

// Ticks of a still pointer, driven through the three functions as the timer does: the first nine
// after a refresh change nothing, the tenth refreshes and starts the count again.
TEST(TickCountTest, StillPointerRefreshesEveryTenthTick) {
    const TPoint Pointer{300, 400};
    int32_t TickCount = 0;
    std::vector<int32_t> RefreshedAt;
    for (int32_t Tick = 1; Tick <= 30; ++Tick) {
        // Count up, decide, then settle: this order makes the tenth tick refresh and keeps the
        // stored count within 0 to 9.
        TickCount = NextTickCount(TickCount);
        if (TickRefreshes(false, TickCount, Pointer, Pointer)) RefreshedAt.push_back(Tick);
        TickCount = SettledTickCount(TickCount);
        EXPECT_GE(TickCount, 0);
        EXPECT_LE(TickCount, 9);
    }
    // Thirty ticks give three refreshes, one every tenth tick.
    EXPECT_EQ(RefreshedAt, (std::vector<int32_t>{10, 20, 30}));
}

// ---- Line rectangles ---------------------------------------------------------------------------

struct TLineCase {
    const char* Name;
    TRect Monitor;
    TPoint Cross;
    int32_t LineWidth;
    // As the cases show, a TBounds reads left, top, width, height. A line spans the monitor's
    // right minus left plus one, so 0 to 1920 gives 1921.
    TBounds Horz, Vert;
};

class LineBoundsTest : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineBoundsTest, PlacesBothLines) {
    const auto& C = GetParam();
    // Each line is offset by half its thickness, rounded down: width 3 at y 200 starts at 199, and
    // width 2 also starts at 199. A zero or negative width gives thickness 0 with no offset. A
    // huge width clamps to kMaxLineThickness. An offset below INT32_MIN and a span past INT32_MAX
    // clamp instead of wrapping.
    const TLineBounds B = LineBounds(C.Monitor, C.Cross, C.LineWidth);
    EXPECT_EQ(B.Horz, C.Horz);
    EXPECT_EQ(B.Vert, C.Vert);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBoundsTest,
    ::testing::Values(
        TLineCase{"Width1", {0, 0, 1920, 1080}, {100, 200}, 1, {0, 200, 1921, 1}, {100, 0, 1, 1081}},
        TLineCase{"Width3Centred", {0, 0, 1920, 1080}, {100, 200}, 3, {0, 199, 1921, 3}, {99, 0, 3, 1081}},
        TLineCase{"Width2StartsOneBefore", {0, 0, 1920, 1080}, {100, 200}, 2, {0, 199, 1921, 2},
                  {99, 0, 2, 1081}},
        TLineCase{"SecondMonitor", {1920, 0, 3840, 1080}, {2500, 300}, 1, {1920, 300, 1921, 1},
                  {2500, 0, 1, 1081}},
        TLineCase{"SharedEdgeOnFirstMonitor", {0, 0, 1920, 1080}, {1920, 300}, 1, {0, 300, 1921, 1},
                  {1920, 0, 1, 1081}},
        TLineCase{"NegativeMonitor", {-1280, -200, 0, 824}, {-640, -100}, 3, {-1280, -101, 1281, 3},
                  {-641, -200, 3, 1025}},
        TLineCase{"ZeroWidthNoOffset", {0, 0, 1920, 1080}, {100, 200}, 0, {0, 200, 1921, 0},
                  {100, 0, 0, 1081}},
        TLineCase{"NegativeWidthIsThicknessZero", {0, 0, 1920, 1080}, {100, 200}, -5, {0, 200, 1921, 0},
                  {100, 0, 0, 1081}},
        TLineCase{"HugeWidthClamped", {0, 0, 1920, 1080}, {100, 200}, INT32_MAX,
                  {0, 199, 1921, kMaxLineThickness}, {99, 0, kMaxLineThickness, 1081}},
        TLineCase{"OffsetAtSmallestCoordinateClamps", {INT32_MIN, INT32_MIN, 0, 0}, {INT32_MIN, INT32_MIN},
                  3, {INT32_MIN, INT32_MIN, INT32_MAX, 3}, {INT32_MIN, INT32_MIN, 3, INT32_MAX}},
        TLineCase{"AbsurdMonitorLengthClamps", {INT32_MIN, 0, INT32_MAX, 10}, {0, 5}, 1,
                  {INT32_MIN, 5, INT32_MAX, 1}, {0, 0, 1, 11}}),
    tq::test::CaseName());
// clang-format on

// The lines of a point on the shared edge of two monitors are laid out for the first monitor.
TEST(LineBoundsTest, SharedEdgeGoesToFirstListedMonitor) {
    // The point x 1920 lies on the edge of both rectangles. MonitorRectAt takes the first listed,
    // so the horizontal line starts at 0, not at 1920.
    const std::vector<TRect> Monitors = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    const TPoint Pointer{1920, 300};
    const TLineBounds B = LineBounds(MonitorRectAt(Pointer.X, Pointer.Y, Monitors), Pointer, 1);
    EXPECT_EQ(B.Horz, (TBounds{0, 300, 1921, 1}));
}

TEST(InitialLineBoundsTest, ThicknessAcrossTenAlong) {
    // The thickness lies across the line and 10 lies along it. It is clamped as in LineBounds: -5
    // gives 0 and INT32_MAX gives kMaxLineThickness.
    EXPECT_EQ(InitialLineBounds(false, 3), (TBounds{0, 0, 10, 3}));
    EXPECT_EQ(InitialLineBounds(true, 3), (TBounds{0, 0, 3, 10}));
    EXPECT_EQ(InitialLineBounds(false, -5), (TBounds{0, 0, 10, 0}));
    EXPECT_EQ(InitialLineBounds(true, INT32_MAX), (TBounds{0, 0, kMaxLineThickness, 10}));
}

// ---- Modes -------------------------------------------------------------------------------------

struct TModeCase {
    const char* Name;
    int32_t Mode;
    // As the cases show, the first flag is the horizontal line and the second is the vertical one.
    TLineSet Shown;
    TLineSet Raised;
    bool Magnifier;
};

class ModeTest : public ::testing::TestWithParam<TModeCase> {};

TEST_P(ModeTest, ShowsAndRaises) {
    const auto& C = GetParam();
    EXPECT_EQ(LinesShownInMode(C.Mode), C.Shown);
    EXPECT_EQ(LinesRaisedInMode(C.Mode), C.Raised);
    EXPECT_EQ(RaisesMagnifier(C.Mode), C.Magnifier);
}

// Mode 3 shows and raises no line but raises the magnifier. Out-of-range modes such as 7 and -1
// fall back to both lines.
INSTANTIATE_TEST_SUITE_P(Cases, ModeTest,
                         ::testing::Values(TModeCase{"Horizontal", 0, {true, false}, {true, false}, false},
                                           TModeCase{"Vertical", 1, {false, true}, {false, true}, false},
                                           TModeCase{"Both", 2, {true, true}, {true, true}, false},
                                           TModeCase{"Reading", 3, {false, false}, {false, false}, true},
                                           TModeCase{"OutOfRange7", 7, {true, true}, {true, true}, false},
                                           TModeCase{"Negative", -1, {true, true}, {true, true}, false}),
                         tq::test::CaseName());

// ---- Readout -----------------------------------------------------------------------------------

struct TReadoutCase {
    const char* Name;
    bool Paused;
    TPoint Cross, Pointer;
    const char* Text;
};

class ReadoutTextTest : public ::testing::TestWithParam<TReadoutCase> {};

TEST_P(ReadoutTextTest, Composes) {
    const auto& C = GetParam();
    // Running, the text gives the cross and ignores the pointer. Paused, it gives the pointer
    // minus the cross with a leading space: 488 - 500 = -12 and 430 - 400 = 30. INT32_MAX -
    // INT32_MIN gives 4294967295, so the difference is taken wider than 32 bits.
    EXPECT_EQ(ReadoutText(C.Paused, C.Cross, C.Pointer), C.Text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadoutTextTest,
    ::testing::Values(
        TReadoutCase{"Running", false, {100, 200}, {100, 200}, "X , Y = 100 , 200"},
        TReadoutCase{"RunningShowsCrossNotPointer", false, {100, 200}, {7, 8}, "X , Y = 100 , 200"},
        TReadoutCase{"RunningNegative", false, {-640, -100}, {-640, -100}, "X , Y = -640 , -100"},
        TReadoutCase{"PausedOffset", true, {500, 400}, {488, 430}, " X , Y = -12 , 30"},
        TReadoutCase{"PausedNoOffset", true, {500, 400}, {500, 400}, " X , Y = 0 , 0"},
        TReadoutCase{"PausedOffsetBeyond32Bits", true, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN},
                     " X , Y = 4294967295 , -4294967295"}),
    tq::test::CaseName());
// clang-format on

// ---- Whether a raise would change anything ---------------------------------------------------

// A stack of windows above ours, read one at a time as the shell reads the z-order; it counts what was
// asked of it, each question a round trip to the window system.
class TMadeUpStack final : public TStackReader {
public:
    TMadeUpStack(std::vector<TWindowAbove> Above, bool OwnCloaked) : FAbove(std::move(Above)), FOwn(OwnCloaked) {}
    TWindowAbove NextAbove() override {
        // Reading past the list records a failure and answers Top, so the function under test
        // still stops.
        if (Reads == FAbove.size()) {
            ADD_FAILURE() << "read past the end of the stack";
            return TWindowAbove::Top;
        }
        return FAbove[Reads++];
    }
    bool OwnCloaked() override {
        ++OwnReads;
        return FOwn;
    }
    // Public so that each case can check how many windows were read and whether ours was asked
    // about its cloak.
    size_t Reads = 0;
    int OwnReads = 0;

private:
    std::vector<TWindowAbove> FAbove;
    bool FOwn;
};

using enum TWindowAbove;

struct TStackCase {
    const char* Name;
    bool OursShown, OursTopMost, OursCloaked;
    // Ends with Target or Top, the point where the walk must stop.
    std::vector<TWindowAbove> Above;  // the nearest first
    bool Stands;
    size_t Reads;  // windows read
    int OwnReads;  // whether ours was asked about its own cloak
};

class StandsWhereRaisedTest : public ::testing::TestWithParam<TStackCase> {};

TEST_P(StandsWhereRaisedTest, Decides) {
    const auto& C = GetParam();
    TMadeUpStack Stack(C.Above, C.OursCloaked);
    // Hidden and Cloaked windows above are passed, one read each, until Target. A Shown window
    // stops the walk and asks once about our own cloak; a cloaked window of ours still stands
    // there. Eight unseen windows then Target stand after 9 reads. Nine unseen windows fail after
    // 9 reads without reaching Target. A window that is hidden or not topmost fails before any
    // read.
    EXPECT_EQ(StandsWhereRaised(C.OursShown, C.OursTopMost, Stack), C.Stands);
    EXPECT_EQ(Stack.Reads, C.Reads);
    EXPECT_EQ(Stack.OwnReads, C.OwnReads);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, StandsWhereRaisedTest,
    ::testing::Values(
        TStackCase{"OnTop", true, true, false, {Target}, true, 1, 0},
        TStackCase{"OnlyHiddenAbove", true, true, false, {Hidden, Hidden, Target}, true, 3, 0},
        TStackCase{"CloakedAbove", true, true, false, {Cloaked, Target}, true, 2, 0},
        TStackCase{"HiddenAndCloakedAbove", true, true, false, {Cloaked, Hidden, Cloaked, Hidden, Target}, true, 5, 0},
        TStackCase{"AShownWindowAbove", true, true, false, {Shown, Target}, false, 1, 1},
        TStackCase{"AShownWindowPastCloakedOnes", true, true, false, {Cloaked, Cloaked, Shown, Hidden, Target},
                   false, 3, 1},
        TStackCase{"EightUnseenAbove", true, true, false,
                   {Hidden, Cloaked, Hidden, Cloaked, Hidden, Cloaked, Hidden, Cloaked, Target}, true, 9, 0},
        TStackCase{"NineUnseenAbove", true, true, false,
                   {Hidden, Cloaked, Hidden, Cloaked, Hidden, Cloaked, Hidden, Cloaked, Hidden, Target}, false, 9, 1},
        TStackCase{"BelowTheOtherLineNoMore", true, true, false, {Hidden, Top}, false, 2, 1},
        TStackCase{"OursHidden", false, true, false, {Target}, false, 0, 0},
        TStackCase{"OursOutsideTheBand", true, false, false, {Target}, false, 0, 0},
        TStackCase{"OursCloakedOnTop", true, true, true, {Target}, true, 1, 0},
        TStackCase{"OursCloakedBelowAShownWindow", true, true, true, {Shown, Target}, true, 1, 1},
        TStackCase{"OursCloakedAndHidden", false, true, true, {Target}, false, 0, 0},
        TStackCase{"OursCloakedOutsideTheBand", true, false, true, {Shown, Target}, false, 0, 0}),
    tq::test::CaseName());
// clang-format on

}  // namespace
}  // namespace tq
