// The magnifier's geometry: the taskbar rule, the smallest monitor, the size limits, the window
// size per mode and DPI, and where the window goes for a pointer.

#include <gtest/gtest.h>

#include <climits>

#include "magnifier/core/Placement.h"
#include "tests/pure/TestScale.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

using test::ScaleAt;

// A 1920 x 1080 monitor at the origin, shared by most tables below. Its bottom edge, 1080, is the
// edge that the taskbar rows measure against.
constexpr TRect kFullHd{0, 0, 1920, 1080};

struct TaskbarCase {
    const char* Name;
    TRect Taskbar;
    TRect Monitor;  // the monitor that the taskbar's centre belongs to
    int32_t Expected;
};

// Read together, the rows expect a taskbar to count only when it is wider than high, more than 20
// high, and has its top edge less than 100 above the monitor's bottom; it then gives its height,
// capped at 100. For example, {0, 990, 1920, 1200} is 210 high with its top 90 above 1080, so it
// gives 100. The self-hiding row keeps its full 40 although only 2 rows of it lie on the monitor,
// and the extreme horizontal row keeps 40 although its width does not fit in 32 bits.
const TaskbarCase kTaskbarHeightKeepsOnlyABottomTaskbar[] = {
    {"bottom, 40 high", {0, 1040, 1920, 1080}, kFullHd, 40},
    {"at the top", {0, 0, 1920, 40}, kFullHd, 0},
    {"upright at the left", {0, 0, 60, 1040}, kFullHd, 0},
    {"bottom, 20 high", {0, 1060, 1920, 1080}, kFullHd, 0},
    {"bottom, 21 high", {0, 1059, 1920, 1080}, kFullHd, 21},
    {"self-hiding, below the monitor", {0, 1078, 1920, 1118}, kFullHd, 40},
    {"none found", kNoTaskbarRect, kFullHd, 0},
    {"top edge exactly 100 above the bottom", {0, 980, 1920, 1080}, kFullHd, 0},
    {"top edge 99 above the bottom", {0, 981, 1920, 1080}, kFullHd, 99},
    {"higher than 100 but reaching below: capped", {0, 990, 1920, 1200}, kFullHd, 100},
    {"square", {0, 1000, 80, 1080}, kFullHd, 0},
    {"on the second monitor", {1920, 1040, 3840, 1080}, {1920, 0, 3840, 1080}, 40},
    {"above the middle of a tall monitor", {0, 500, 1920, 540}, {0, 0, 1920, 1080}, 0},
    {"the whole 32-bit plane", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kFullHd, 0},
    {"extreme horizontal", {INT_MIN, 1040, INT_MAX, 1080}, kFullHd, 40},
};

class PlacementTaskbarHeightKeepsOnlyABottomTaskbar : public ::testing::TestWithParam<TaskbarCase> {};

// ScaleAt(96) is the unscaled case, which the limits 20 and 100 in the table belong to.
TEST_P(PlacementTaskbarHeightKeepsOnlyABottomTaskbar, Holds) {
    const TaskbarCase& C = GetParam();
    EXPECT_EQ(TaskbarHeight(C.Taskbar, C.Monitor, ScaleAt(96)), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTaskbarHeightKeepsOnlyABottomTaskbar,
                         ::testing::ValuesIn(kTaskbarHeightKeepsOnlyABottomTaskbar), test::CaseName());

// Above 96 dpi the taskbar is as much higher as everything else: its limits grow with it.
struct ScaledTaskbarCase {
    const char* Name;
    int32_t Dpi;
    TRect Taskbar;
    TRect Monitor;
    int32_t Expected;
};

// A 3840 x 2160 monitor for the 216 and 240 dpi rows, where a 96 dpi taskbar of 48 or 40 becomes
// 108 or 100.
constexpr TRect kFourK{0, 0, 3840, 2160};

// The limits grow by dpi / 96: to 30 and 150 at 144 dpi, and to 50 and 250 at 240 dpi. So at 144
// dpi a 30-high bar is dropped and a 31-high one kept, and at 240 dpi a top edge 250 above the
// 2160 bottom is dropped.
const ScaledTaskbarCase kTaskbarHeightScalesWithTheScreen[] = {
    {"144 dpi, 120 high at the bottom", 144, {0, 960, 1920, 1080}, kFullHd, 120},
    {"144 dpi, 60 high (40 at 96)", 144, {0, 1020, 1920, 1080}, kFullHd, 60},
    {"144 dpi, 30 high", 144, {0, 1050, 1920, 1080}, kFullHd, 0},
    {"144 dpi, 31 high", 144, {0, 1049, 1920, 1080}, kFullHd, 31},
    {"144 dpi, top edge 149 above the bottom", 144, {0, 931, 1920, 1080}, kFullHd, 149},
    {"144 dpi, top edge exactly 150 above the bottom", 144, {0, 930, 1920, 1080}, kFullHd, 0},
    {"144 dpi, reaching below: capped at 150", 144, {0, 940, 1920, 1200}, kFullHd, 150},
    {"144 dpi, at the top", 144, {0, 0, 1920, 120}, kFullHd, 0},
    {"144 dpi, upright", 144, {0, 0, 120, 1080}, kFullHd, 0},
    {"216 dpi, 108 high (48 at 96)", 216, {0, 2052, 3840, 2160}, kFourK, 108},
    {"240 dpi, 100 high (40 at 96)", 240, {0, 2060, 3840, 2160}, kFourK, 100},
    {"240 dpi, 50 high", 240, {0, 2110, 3840, 2160}, kFourK, 0},
    {"240 dpi, 51 high", 240, {0, 2109, 3840, 2160}, kFourK, 51},
    {"240 dpi, top edge 249 above the bottom", 240, {0, 1911, 3840, 2160}, kFourK, 249},
    {"240 dpi, top edge exactly 250 above the bottom", 240, {0, 1910, 3840, 2160}, kFourK, 0},
    {"240 dpi, on the second monitor", 240, {3840, 2060, 7680, 2160}, {3840, 0, 7680, 2160}, 100},
};

class PlacementTaskbarHeightScalesWithTheScreen : public ::testing::TestWithParam<ScaledTaskbarCase> {};

TEST_P(PlacementTaskbarHeightScalesWithTheScreen, Holds) {
    const ScaledTaskbarCase& C = GetParam();
    EXPECT_EQ(TaskbarHeight(C.Taskbar, C.Monitor, ScaleAt(C.Dpi)), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTaskbarHeightScalesWithTheScreen,
                         ::testing::ValuesIn(kTaskbarHeightScalesWithTheScreen), test::CaseName());

// The centre is the midpoint with the half cut toward zero, so (-3 + 0) / 2 gives -1, not -2. The
// last row expects INT_MAX, which holds only if the midpoint is formed without the sum INT_MAX +
// INT_MAX overflowing.
TEST(Placement, TaskbarCentreTruncatesTowardZero) {
    EXPECT_EQ(TaskbarCentre({0, 1078, 1920, 1118}), (TPoint{960, 1098}));
    EXPECT_EQ(TaskbarCentre({-3, -3, 0, 0}), (TPoint{-1, -1}));
    EXPECT_EQ(TaskbarCentre(kNoTaskbarRect), (TPoint{-1, -1}));
    EXPECT_EQ(TaskbarCentre({INT_MAX, INT_MAX, INT_MAX, INT_MAX}), (TPoint{INT_MAX, INT_MAX}));
}

struct MinScreenCase {
    const char* Name;
    TPoint Primary;
    std::vector<TRect> Monitors;
    TPoint Expected;
};

// With no monitor list, or with a list of one, the primary size is used as is, even when the
// single rect is smaller. With two rects, width and height are each the least over the rects: 1920
// x 1200 and 2560 x 1080 give 1920 x 1080, and {-1280, -200, 0, 824} counts as 1280 x 1024.
const MinScreenCase kMinScreenSizeTakesWidthAndHeightEachByItself[] = {
    {"no monitor list: the primary screen", {1024, 768}, {}, {1024, 768}},
    {"one monitor: the primary screen, not the list", {1280, 1024}, {{0, 0, 800, 600}}, {1280, 1024}},
    {"from different monitors", {1920, 1200}, {{0, 0, 1920, 1200}, {1920, 0, 4480, 1080}}, {1920, 1080}},
    {"a smaller second monitor", {800, 600}, {{0, 0, 800, 600}, {800, 0, 1440, 480}}, {640, 480}},
    {"monitors at negative coordinates", {1920, 1080}, {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}}, {1280, 1024}},
};

class PlacementMinScreenSizeTakesWidthAndHeightEachByItself : public ::testing::TestWithParam<MinScreenCase> {};

TEST_P(PlacementMinScreenSizeTakesWidthAndHeightEachByItself, Holds) {
    const MinScreenCase& C = GetParam();
    EXPECT_EQ(MinScreenSize(C.Primary, C.Monitors), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementMinScreenSizeTakesWidthAndHeightEachByItself,
                         ::testing::ValuesIn(kMinScreenSizeTakesWidthAndHeightEachByItself), test::CaseName());

// MinWidth and MinHeight are the smallest monitor's size, and Taskbar is its taskbar height.
struct LimitCase {
    const char* Name;
    int32_t MinWidth, MinHeight, Taskbar;
    int32_t MaxWidth, MaxHeight;
};

// The rows fit width / 2 - 60 and (height - taskbar) / 2 - 60, each truncated and raised to at
// least 150. For example, 1024 gives 512 - 60 = 452; 768 with a 30 taskbar gives 369 - 60 = 309;
// and 1921 still gives 900. The last row expects INT_MAX / 2 - 60 and 150, so neither formula may
// overflow on extreme input.
const LimitCase kSizeLimitsFollowTheSmallestMonitor[] = {
    {"1920 x 1080, taskbar 40", 1920, 1080, 40, 900, 460},
    {"1024 x 768, taskbar 30", 1024, 768, 30, 452, 309},
    {"800 x 600, no taskbar", 800, 600, 0, 340, 240},
    {"320 x 240: both raised to 150", 320, 240, 0, 150, 150},
    {"400 wide: 140 raised to 150", 400, 1080, 0, 150, 480},
    {"odd sizes truncate", 1921, 1081, 0, 900, 480},
    {"degenerate values do not overflow", INT_MAX, INT_MIN, INT_MAX, INT_MAX / 2 - 60, 150},
};

class PlacementSizeLimitsFollowTheSmallestMonitor : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PlacementSizeLimitsFollowTheSmallestMonitor, Holds) {
    const LimitCase& C = GetParam();
    EXPECT_EQ(MaxPanelWidth(C.MinWidth), C.MaxWidth);
    EXPECT_EQ(MaxPanelHeight(C.MinHeight, C.Taskbar), C.MaxHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementSizeLimitsFollowTheSmallestMonitor,
                         ::testing::ValuesIn(kSizeLimitsFollowTheSmallestMonitor), test::CaseName());

// Taskbar is the taskbar height already found at that dpi, and ExpectedInfoHeight is what
// InfoPanelHeight gives for the mode.
struct SizeCase {
    const char* Name;
    int32_t Mode;
    int32_t Dpi;
    int32_t PanelSize;
    TRect Monitor;
    int32_t Taskbar;
    TSize Expected;
    int32_t ExpectedInfoHeight;
};

// At 96 dpi the mode 2 box is PanelSize + 4 wide and 44 higher than that, so 240 gives 244 x 284;
// at 144 dpi this scales to 366 x 426. A panel size of 480 would give 524 high, which is cut to
// the 460 limit. Modes 0 and 3 span the monitor's width and are 154 high for 240 or 394 for 480.
// Mode 1 is as wide as the box and as high as the monitor less the taskbar. Widths are cut to
// MaxPanelWidth, so a 400-wide monitor gives 150; modes 7 and -1 are sized as mode 2.
const SizeCase kMagnifierSizePerModeAndDpi[] = {
    {"mode 2, 240", 2, 96, 240, kFullHd, 40, {244, 284}, 120},
    {"mode 2, 320", 2, 96, 320, kFullHd, 40, {324, 364}, 120},
    {"mode 2, 400", 2, 96, 400, kFullHd, 40, {404, 444}, 120},
    {"mode 2, 480: height held down by the limit", 2, 96, 480, kFullHd, 40, {484, 460}, 120},
    {"mode 0: a strip as wide as the monitor", 0, 96, 240, kFullHd, 40, {1920, 154}, 37},
    {"mode 3: sized as mode 0", 3, 96, 240, kFullHd, 40, {1920, 154}, 37},
    {"mode 0, 480", 0, 96, 480, kFullHd, 40, {1920, 394}, 37},
    {"mode 1: a column as high as the monitor less the taskbar", 1, 96, 240, kFullHd, 40, {244, 1040}, 120},
    {"mode 7: sized as mode 2", 7, 96, 240, kFullHd, 40, {244, 284}, 120},
    {"mode -1: sized as mode 2", -1, 96, 240, kFullHd, 40, {244, 284}, 120},
    {"144 dpi, mode 2, limits that do not apply", 2, 144, 240, {0, 0, 3840, 2160}, 0, {366, 426}, 180},
    {"144 dpi, mode 0", 0, 144, 240, {0, 0, 3840, 2160}, 0, {3840, 231}, 56},
    {"144 dpi, mode 1", 1, 144, 240, {0, 0, 3840, 2160}, 60, {366, 2100}, 180},
    {"smallest monitor 400 wide, mode 2", 2, 96, 240, {0, 0, 400, 1080}, 0, {150, 284}, 120},
    {"smallest monitor 400 wide, mode 1", 1, 96, 240, {0, 0, 400, 1080}, 0, {150, 1080}, 120},
    {"on a second monitor at negative coordinates", 0, 96, 240, {-1280, 0, 0, 1024}, 0, {1280, 154}, 37},
};

class PlacementMagnifierSizePerModeAndDpi : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PlacementMagnifierSizePerModeAndDpi, Holds) {
    const SizeCase& C = GetParam();
    const int32_t Width = C.Monitor.Right - C.Monitor.Left;
    const int32_t Height = C.Monitor.Bottom - C.Monitor.Top;
    // The limits come from this very monitor, as if it were the smallest one, so on the 3840 x
    // 2160 rows they never bind.
    const TMagnifierMetrics Metrics{C.PanelSize, C.Taskbar, MaxPanelWidth(Width), MaxPanelHeight(Height, C.Taskbar)};
    const TScaleFn Scale = ScaleAt(C.Dpi);
    // Each dimension is passed plus one. The expected strip width of 1920 and column height of
    // 1080 - 40 = 1040 show that MagnifierSize takes that one back off.
    EXPECT_EQ(MagnifierSize(C.Mode, Width + 1, Height + 1, Metrics, Scale), C.Expected);
    // The info panel is 120 high in the box and column modes and 37 in the strip modes at 96 dpi;
    // at 144 dpi it is 180 and 56, so 37 x 1.5 = 55.5 comes out as 56.
    EXPECT_EQ(InfoPanelHeight(C.Mode, Scale), C.ExpectedInfoHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementMagnifierSizePerModeAndDpi, ::testing::ValuesIn(kMagnifierSizePerModeAndDpi),
                         test::CaseName());

// Size is the window already sized for the mode, and Expected holds left, top, width and height in
// that order.
struct PlaceCase {
    const char* Name;
    int32_t Mode;
    TPoint Pointer;
    TRect Monitor;
    TSize Size;
    int32_t Taskbar;
    TBounds Expected;
};

// Sizes from the 96 dpi rows for modes 2, 0 and 1 on kFullHd with a 40 taskbar. Home is the
// monitor's bottom right less the size and the taskbar: 1920 - 244 = 1676 and 1080 - 40 - 284 =
// 756.
constexpr TSize Box{244, 284};      // home (1676, 756)
constexpr TSize Strip{1920, 154};   // home (0, 886)
constexpr TSize Column{244, 1040};  // home (1676, 0)

// The window leaves home when the pointer lies within 50 of home's rect, edges included: 1626 is
// exactly 50 left of 1676 and moves it, while 1625 does not. A box then goes to the monitor's
// top-left corner, a strip (modes 0 and 3) to the monitor's top and a column (mode 1) to its left.
// In the rows whose home already lies on that edge, home is kept, at left 920 and top 260. On the
// negative monitor, home is 0 - 244 = -244 and 1024 - 284 = 740.
const PlaceCase kHomeOrTheMonitorsTopLeftCorner[] = {
    {"box, pointer far away", 2, {100, 100}, kFullHd, Box, 40, {1676, 756, 244, 284}},
    {"box, exactly 50 left of and above home", 2, {1626, 706}, kFullHd, Box, 40, {0, 0, 244, 284}},
    {"box, 51 left of home", 2, {1625, 800}, kFullHd, Box, 40, {1676, 756, 244, 284}},
    {"box, 50 right of and below home's far edges", 2, {1970, 1090}, kFullHd, Box, 40, {0, 0, 244, 284}},
    {"box, 51 right of home's far edge", 2, {1971, 900}, kFullHd, Box, 40, {1676, 756, 244, 284}},
    {"box, 51 above home", 2, {1800, 705}, kFullHd, Box, 40, {1676, 756, 244, 284}},
    {"mode 7 is placed as the box", 7, {1800, 900}, kFullHd, Box, 40, {0, 0, 244, 284}},
    {"strip, pointer near the bottom: to the top edge", 0, {500, 900}, kFullHd, Strip, 40, {0, 0, 1920, 154}},
    {"strip, pointer in the middle: stays", 0, {500, 300}, kFullHd, Strip, 40, {0, 886, 1920, 154}},
    {"strip, exactly 50 above home", 0, {500, 836}, kFullHd, Strip, 40, {0, 0, 1920, 154}},
    {"strip, 51 above home", 0, {500, 835}, kFullHd, Strip, 40, {0, 886, 1920, 154}},
    {"reading strip, near home", 3, {10, 1079}, kFullHd, Strip, 40, {0, 0, 1920, 154}},
    {"strip whose home is the monitor's top stays",
     0,
     {1000, 100},
     {0, 0, 1920, 194},
     {1000, 154},
     40,
     {920, 0, 1000, 154}},
    {"column, pointer near the right edge: to the left edge", 1, {1800, 500}, kFullHd, Column, 40, {0, 0, 244, 1040}},
    {"column, exactly 50 left of home", 1, {1626, 500}, kFullHd, Column, 40, {0, 0, 244, 1040}},
    {"column, 51 left of home", 1, {1625, 500}, kFullHd, Column, 40, {1676, 0, 244, 1040}},
    {"column whose home is the monitor's left stays",
     1,
     {75, 300},
     {0, 0, 150, 600},
     {150, 300},
     40,
     {0, 260, 150, 300}},
    {"box on a monitor at negative coordinates", 2, {-100, 800}, {-1280, 0, 0, 1024}, Box, 0, {-1280, 0, 244, 284}},
    {"box on a monitor at negative coordinates, far",
     2,
     {-1000, 100},
     {-1280, 0, 0, 1024},
     Box,
     0,
     {-244, 740, 244, 284}},
};

class PlacementHomeOrTheMonitorsTopLeftCorner : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacementHomeOrTheMonitorsTopLeftCorner, Holds) {
    const PlaceCase& C = GetParam();
    EXPECT_EQ(MagnifierPlacement(C.Mode, C.Pointer, C.Monitor, C.Size, C.Taskbar), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementHomeOrTheMonitorsTopLeftCorner,
                         ::testing::ValuesIn(kHomeOrTheMonitorsTopLeftCorner), test::CaseName());

// With no taskbar, home sits flush in the corner, counted from the second monitor's own edges:
// 3840 - 244 = 3596 and 1080 - 284 = 796. A strip as wide as the monitor gets left 0.
TEST(Placement, HomeIsTheBottomRightCornerAboveTheTaskbar) {
    EXPECT_EQ(MagnifierHome(kFullHd, {244, 284}, 40), (TPoint{1676, 756}));
    EXPECT_EQ(MagnifierHome(kFullHd, {1920, 154}, 40), (TPoint{0, 886}));
    EXPECT_EQ(MagnifierHome({1920, 0, 3840, 1080}, {244, 284}, 0), (TPoint{3596, 796}));
}

}  // namespace
}  // namespace tq
