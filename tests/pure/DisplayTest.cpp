/*
 * Checks the monitor geometry: whether a point lies in a rectangle, which listed monitor owns a
 * point, which DPI applies there, and how a length scales from 96 DPI. The tests expect
 * MonitorIndexAt to pick the first listed monitor whose rectangle holds the point, with all four
 * edges inside, and to fall back to index 0. They expect MonitorRectAt and MonitorDpiAt to follow
 * that same index, so shared edges, gaps and an empty list resolve alike. ScaledBy multiplies by
 * DPI/96, rounds half to even and clamps to int32_t. EffectiveDpi lifts any figure below 96 to 96.
 */
#include "controller/core/Display.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "tests/support/Cases.h"

namespace tq {
namespace {

// Rectangles are left, top, right, bottom. In kSideBySide the x = 1920 edge belongs to both
// monitors, which the shared-edge cases rely on.
const std::vector<TRect> kOne = {{0, 0, 1920, 1080}};
const std::vector<TRect> kSideBySide = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
// A primary of 1920 x 1080 and a taller second monitor to its right.
const std::vector<TRect> kDifferentHeights = {{0, 0, 1920, 1080}, {1920, 0, 3120, 1920}};
// A second monitor left of the primary, at negative coordinates, listed first.
const std::vector<TRect> kNegativeFirst = {{-1280, -200, 0, 824}, {0, 0, 1920, 1080}};
// With an empty list MonitorIndexAt still answers 0, so whatever indexes with it must cope with no
// monitor.
const std::vector<TRect> kNone;

struct TPointInRectCase {
    const char* Name;
    int32_t X, Y;
    TRect R;
    bool Inside;
};

class PointInRectTest : public ::testing::TestWithParam<TPointInRectCase> {};

TEST_P(PointInRectTest, AllFourEdgesInside) {
    const auto& C = GetParam();
    EXPECT_EQ(PointInRect(C.X, C.Y, C.R), C.Inside);
}

// Right and bottom bounds count as inside: 1920 lies in {0, 0, 1920, 1080} and only 1921 falls
// outside. The last row checks the comparison at the very limits of int32_t.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointInRectTest,
    ::testing::Values(
        TPointInRectCase{"Centre", 960, 540, {0, 0, 1920, 1080}, true},
        TPointInRectCase{"TopLeftCorner", 0, 0, {0, 0, 1920, 1080}, true},
        TPointInRectCase{"RightEdgeExclusiveBoundCountsInside", 1920, 500, {0, 0, 1920, 1080}, true},
        TPointInRectCase{"BottomEdgeCountsInside", 500, 1080, {0, 0, 1920, 1080}, true},
        TPointInRectCase{"BottomRightCorner", 1920, 1080, {0, 0, 1920, 1080}, true},
        TPointInRectCase{"OneRightOfRightEdge", 1921, 500, {0, 0, 1920, 1080}, false},
        TPointInRectCase{"OneBelowBottom", 500, 1081, {0, 0, 1920, 1080}, false},
        TPointInRectCase{"LeftOfLeftEdge", -1, 500, {0, 0, 1920, 1080}, false},
        TPointInRectCase{"AboveTop", 500, -1, {0, 0, 1920, 1080}, false},
        TPointInRectCase{"NegativeRect", -640, -100, {-1280, -200, 0, 824}, true},
        TPointInRectCase{"ExtremeRect", INT32_MIN, INT32_MAX, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, true}),
    tq::test::CaseName());

struct TMonitorCase {
    const char* Name;
    // A pointer, so each row can name one of the shared layouts above.
    const std::vector<TRect>* Monitors;
    int32_t X, Y;
    int32_t Index;
};

class MonitorAtTest : public ::testing::TestWithParam<TMonitorCase> {};

TEST_P(MonitorAtTest, IndexAndRect) {
    const auto& C = GetParam();
    EXPECT_EQ(MonitorIndexAt(C.X, C.Y, *C.Monitors), C.Index);
    // The expected rectangle is the one at the expected index, so MonitorRectAt must agree with
    // MonitorIndexAt on every row.
    EXPECT_EQ(MonitorRectAt(C.X, C.Y, *C.Monitors), (*C.Monitors)[static_cast<size_t>(C.Index)]);
}

// List order settles ties. On kSideBySide x = 1920 gives 0. On kNegativeFirst x = 0 gives the
// negative monitor, because it is listed first. A point in no monitor gives 0: (1000, 1500) sits
// below the shorter primary of kDifferentHeights, and any point off a single monitor counts too.
INSTANTIATE_TEST_SUITE_P(Cases, MonitorAtTest,
                         ::testing::Values(TMonitorCase{"OneMonitorInside", &kOne, 100, 200, 0},
                                           TMonitorCase{"OneMonitorOutsideStillZero", &kOne, -5, -5, 0},
                                           TMonitorCase{"OneMonitorFarAway", &kOne, 100000, 100000, 0},
                                           TMonitorCase{"SharedEdgeBelongsToFirst", &kSideBySide, 1920, 500, 0},
                                           TMonitorCase{"JustRightOfSharedEdge", &kSideBySide, 1921, 500, 1},
                                           TMonitorCase{"JustLeftOfSharedEdge", &kSideBySide, 1919, 500, 0},
                                           TMonitorCase{"SecondMonitor", &kSideBySide, 2500, 300, 1},
                                           TMonitorCase{"SecondMonitorRightEdge", &kSideBySide, 3840, 1080, 1},
                                           TMonitorCase{"TallerSecondBelowFirstBottom", &kDifferentHeights, 2000, 1500,
                                                        1},
                                           TMonitorCase{"InNoMonitorGivesFirst", &kDifferentHeights, 1000, 1500, 0},
                                           TMonitorCase{"LeftOfEveryMonitorGivesFirst", &kSideBySide, -5, 500, 0},
                                           TMonitorCase{"NegativeMonitor", &kNegativeFirst, -640, 300, 0},
                                           TMonitorCase{"SharedEdgeWithNegativeFirst", &kNegativeFirst, 0, 300, 0},
                                           TMonitorCase{"PrimaryAfterNegative", &kNegativeFirst, 1, 300, 1},
                                           TMonitorCase{"BelowNegativeMonitorOnPrimary", &kNegativeFirst, 5, 1000, 1}),
                         tq::test::CaseName());

// The index is still 0 with no monitors, but there is no rectangle to return, so MonitorRectAt
// throws std::out_of_range.
TEST(MonitorRectAtTest, NoMonitorIsAFailure) {
    EXPECT_EQ(MonitorIndexAt(5, 5, {}), 0);
    EXPECT_THROW(MonitorRectAt(5, 5, {}), std::out_of_range);
}

// The scale of the monitor under a point: its own where the system gave one, the start figure elsewhere.
struct TMonitorDpiCase {
    const char* Name;
    const std::vector<TRect>* Monitors;
    // One figure per monitor in the order of Monitors. It may be shorter than that list, and 0
    // means no figure.
    std::vector<int32_t> Dpis;
    int32_t X, Y;
    int32_t StartDpi;
    int32_t Expected;
};

class MonitorDpiAtTest : public ::testing::TestWithParam<TMonitorDpiCase> {};

TEST_P(MonitorDpiAtTest, OwnFigureElseTheStartFigure) {
    const auto& C = GetParam();
    EXPECT_EQ(MonitorDpiAt(C.X, C.Y, *C.Monitors, C.Dpis, C.StartDpi), C.Expected);
}

// The monitor's own figure is used only if the list reaches its index and the figure is non-zero;
// otherwise StartDpi is used. Either way the result is raised to 96. Worked: kSideBySide with
// {144} at x = 2500 gives index 1, which the list does not reach, so 120 comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorDpiAtTest,
    ::testing::Values(TMonitorDpiCase{"FirstOfTwo", &kSideBySide, {96, 144}, 100, 100, 120, 96},
                      TMonitorDpiCase{"SecondOfTwo", &kSideBySide, {96, 144}, 2500, 100, 120, 144},
                      TMonitorDpiCase{"SharedEdgeIsTheFirsts", &kSideBySide, {96, 144}, 1920, 100, 120, 96},
                      TMonitorDpiCase{"InNoMonitorTheFirsts", &kDifferentHeights, {240, 96}, 1000, 1500, 120, 240},
                      TMonitorDpiCase{"NotOfferedTheStartFigure", &kSideBySide, {}, 2500, 100, 120, 120},
                      TMonitorDpiCase{"ListShorterThanTheMonitors", &kSideBySide, {144}, 2500, 100, 120, 120},
                      TMonitorDpiCase{"ZeroIsNotOffered", &kSideBySide, {96, 0}, 2500, 100, 144, 144},
                      TMonitorDpiCase{"OwnBelow96Raised", &kSideBySide, {72, 96}, 100, 100, 120, 96},
                      TMonitorDpiCase{"StartBelow96Raised", &kSideBySide, {}, 100, 100, 72, 96},
                      TMonitorDpiCase{"OneMonitorOutside", &kOne, {144}, -5, -5, 96, 144},
                      TMonitorDpiCase{"NoMonitorTheStartFigure", &kNone, {}, 5, 5, 120, 120},
                      TMonitorDpiCase{"NegativeMonitorListedFirst", &kNegativeFirst, {168, 96}, -640, 300, 96, 168}),
    tq::test::CaseName());

struct TScaledCase {
    const char* Name;
    int32_t Value, Dpi;
    int32_t Expected;
};

class ScaledByTest : public ::testing::TestWithParam<TScaledCase> {};

// The result is Value × Dpi / 96, rounded half to even. A Dpi of 96 or below, including 0, leaves
// the value as it is.
TEST_P(ScaledByTest, RoundsHalfToEven) {
    const auto& C = GetParam();
    EXPECT_EQ(ScaledBy(C.Value, C.Dpi), C.Expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledByTest,
    ::testing::Values(
        TScaledCase{"At96Unchanged", 37, 96, 37},
        TScaledCase{"At96NegativeUnchanged", -11, 96, -11},
        TScaledCase{"At72Unchanged", 37, 72, 37},
        TScaledCase{"AtZeroDpiUnchanged", 37, 0, 37},
        TScaledCase{"At120TieToEvenDown", 50, 120, 62},     // 62.5
        TScaledCase{"At120NegativeFont", -11, 120, -14},    // -13.75
        TScaledCase{"At120Small", 3, 120, 4},               // 3.75
        TScaledCase{"At120TieNegative", -50, 120, -62},     // -62.5
        TScaledCase{"At120TieToEvenUp", 30, 120, 38},       // 37.5
        TScaledCase{"At144TieDown", 3, 144, 4},             // 4.5
        TScaledCase{"At144NegativeTie", -11, 144, -16},     // -16.5
        TScaledCase{"At144TieUp", 37, 144, 56},             // 55.5
        TScaledCase{"At144Exact", 20, 144, 30},
        TScaledCase{"At144NegativeTieUp", -3, 144, -4},     // -4.5
        TScaledCase{"At144NegativeExact", -20, 144, -30},
        TScaledCase{"At144Zero", 0, 144, 0},
        TScaledCase{"At97JustAbove", 96, 97, 97},
        // Beyond what a 32-bit product holds: exact product, clamped result.
        TScaledCase{"LargeProductNoWrap", 30000000, 144, 45000000},
        TScaledCase{"MaxValueClamped", INT32_MAX, 144, INT32_MAX},
        TScaledCase{"MinValueClamped", INT32_MIN, 144, INT32_MIN},
        TScaledCase{"HugeDpiClamped", 1000, INT32_MAX, INT32_MAX},
        TScaledCase{"HugeDpiInRange", 1, INT32_MAX, 22369621}),  // 2147483647 / 96 = 22369621.3
    tq::test::CaseName());
// clang-format on

TEST(EffectiveDpiTest, RaisedTo96) {
    // Zero, negative and sub-96 figures become 96; 96 and above pass through.
    EXPECT_EQ(EffectiveDpi(72), 96);
    EXPECT_EQ(EffectiveDpi(0), 96);
    EXPECT_EQ(EffectiveDpi(-5), 96);
    EXPECT_EQ(EffectiveDpi(96), 96);
    EXPECT_EQ(EffectiveDpi(144), 144);
}

}  // namespace
}  // namespace tq
