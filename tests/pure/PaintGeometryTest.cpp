// The arithmetic and decisions of the magnifier paint: capture geometry, flight, marks, cursor
// position and the Windows version class.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "magnifier/core/PaintGeometry.h"
#include "tests/support/Cases.h"

namespace tq {

// Readable failures for the plain values.
inline std::ostream& operator<<(std::ostream& Out, const TPoint& P) { return Out << "(" << P.X << ", " << P.Y << ")"; }
// gtest prints values through these operators when an EXPECT_EQ fails, so failures show
// coordinates instead of bytes. A TRect prints as left, top, right, bottom.
inline std::ostream& operator<<(std::ostream& Out, const TRect& R) {
    return Out << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
// A stroke prints as its two end points joined by a dash.
inline std::ostream& operator<<(std::ostream& Out, const TStroke& S) { return Out << S.From << "-" << S.To; }

namespace {

// Failures name the table row rather than dump its bytes.
template <class Case>
    requires requires(const Case& C) { C.Name; }
// gtest finds PrintTo beside the parameter type. The requires clause limits it to cases that have
// a Name, so a failing row is named instead of dumped.
void PrintTo(const Case& C, std::ostream* Out) { *Out << C.Name; }

// The int32 extremes drive the zoom, overflow and saturation rows below.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// ---- Capture geometry ------------------------------------------------------------------------

struct GeometryCase {
    std::string Name;
    TPoint Pointer;
    // The inputs are the magnifier box in screen pixels and a whole-number zoom. The remaining
    // fields are what CaptureGeometry, CursorHotspot and CentreBox must return.
    int32_t BoxWidth, BoxHeight, Zoom;
    TPoint Origin;
    int32_t Width, Height;
    TPoint Centre;
    int32_t ZoomedWidth, ZoomedHeight;
    TRect Square;          // Right and Bottom exclusive
    TPoint HotspotSquare;  // cursor hotspot, square pixels
    TPoint HotspotSmooth;
    TRect BoxSquare;  // centre box, square pixels
    TRect BoxSmooth;
};

class CaptureGeometryTable : public testing::TestWithParam<GeometryCase> {};

TEST_P(CaptureGeometryTable, MatchesTheWorkedValues) {
    const GeometryCase& C = GetParam();
    for (const bool Smooth : {false, true}) {
        // Box240x160Zoom3: 240 / 3 = 80 and 160 / 3 = 53, each plus one, give 81 x 54. The centre
        // is half of 80 and 53, (40, 26), so Origin = (1000 - 40, 500 - 26) = (960, 474). The
        // zoomed picture is 243 x 162, and the pointer's square starts at (40 · 3, 26 · 3) = (120,
        // 78).
        const std::optional<TCaptureGeometry> G = CaptureGeometry(C.Pointer, C.BoxWidth, C.BoxHeight, C.Zoom, Smooth);
        ASSERT_TRUE(G.has_value());
        EXPECT_EQ(G->Origin, C.Origin);
        EXPECT_EQ(G->Width, C.Width);
        EXPECT_EQ(G->Height, C.Height);
        EXPECT_EQ(G->Centre, C.Centre);
        EXPECT_EQ(G->Centre, (TPoint{C.Pointer.X - G->Origin.X, C.Pointer.Y - G->Origin.Y})) << "c = P - O";
        EXPECT_EQ(G->ZoomedWidth, C.ZoomedWidth);
        EXPECT_EQ(G->ZoomedHeight, C.ZoomedHeight);
        EXPECT_EQ(G->PointerSquare, C.Square);
        // With square pixels the hotspot is the middle of the pointer's square, 120 + 3 / 2 = 121.
        // Smooth scaling keeps the square's top-left corner (120, 78) and moves the centre box
        // back by Zoom / 2 onto it, giving (119, 77, 122, 80).
        EXPECT_EQ(CursorHotspot(*G, Smooth), Smooth ? C.HotspotSmooth : C.HotspotSquare);
        EXPECT_EQ(CentreBox(*G, Smooth), Smooth ? C.BoxSmooth : C.BoxSquare);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, CaptureGeometryTable,
    testing::Values(
        // The pointer's pixel fills columns 120..122 and rows 78..80 of the box.
        GeometryCase{"Box240x160Zoom3", {1000, 500}, 240, 160, 3, {960, 474}, 81, 54, {40, 26}, 243, 162,
                     {120, 78, 123, 81}, {121, 79}, {120, 78}, {120, 78, 123, 81}, {119, 77, 122, 80}},
        GeometryCase{"Box240x160Zoom6", {1000, 500}, 240, 160, 6, {980, 487}, 41, 27, {20, 13}, 246, 162,
                     {120, 78, 126, 84}, {123, 81}, {120, 78}, {120, 78, 126, 84}, {117, 75, 123, 81}},
        GeometryCase{"Box240x160Zoom1", {0, 0}, 240, 160, 1, {-120, -80}, 241, 161, {120, 80}, 241, 161,
                     {120, 80, 121, 81}, {120, 80}, {120, 80}, {120, 80, 121, 81}, {120, 80, 121, 81}},
        GeometryCase{"Box480x400Zoom4", {300, 200}, 480, 400, 4, {240, 150}, 121, 101, {60, 50}, 484, 404,
                     {240, 200, 244, 204}, {242, 202}, {240, 200}, {240, 200, 244, 204}, {238, 198, 242, 202}},
        GeometryCase{"OddBox241x161Zoom2", {10, 10}, 241, 161, 2, {-50, -30}, 121, 81, {60, 40}, 242, 162,
                     {120, 80, 122, 82}, {121, 81}, {120, 80}, {120, 80, 122, 82}, {119, 79, 121, 81}},
        GeometryCase{"NegativePointer", {-500, -300}, 240, 160, 2, {-560, -340}, 121, 81, {60, 40}, 242, 162,
                     {120, 80, 122, 82}, {121, 81}, {120, 80}, {120, 80, 122, 82}, {119, 79, 121, 81}},
        GeometryCase{"EmptyBox", {7, 9}, 0, 0, 2, {7, 9}, 1, 1, {0, 0}, 2, 2, {0, 0, 2, 2}, {1, 1}, {0, 0},
                     {0, 0, 2, 2}, {-1, -1, 1, 1}},
        // 1916 x 113: the strip of mode 0 on a 1920-pixel monitor.
        GeometryCase{"Strip1916x113Zoom8", {1900, 20}, 1916, 113, 8, {1781, 13}, 240, 15, {119, 7}, 1920, 120,
                     {952, 56, 960, 64}, {956, 60}, {952, 56}, {952, 56, 960, 64}, {948, 52, 956, 60}}),
    tq::test::CaseName());
// clang-format on

TEST(PaintGeometry, CentreIsAlwaysThePointersPixel) {
    // Sweeps zooms 1 to 9 and box widths 0 to 70, each with a height three larger, at the origin,
    // at negative points and at a far corner, against the two invariants the table also checks.
    for (int32_t Zoom = 1; Zoom <= 9; ++Zoom)
        for (int32_t Box = 0; Box <= 70; ++Box)
            for (const TPoint P : {TPoint{0, 0}, TPoint{-1, -7}, TPoint{1919, 1079}, TPoint{-2561, 333}}) {
                const auto G = CaptureGeometry(P, Box, Box + 3, Zoom, false);
                ASSERT_TRUE(G.has_value());
                ASSERT_EQ(G->Centre, (TPoint{P.X - G->Origin.X, P.Y - G->Origin.Y}))
                    << "zoom " << Zoom << " box " << Box;
                // The enlarged picture covers the box and overshoots it by 1 to Zoom pixels.
                ASSERT_GE(G->ZoomedWidth - Box, 1);
                // In the table Width is Box / Zoom + 1, so the overshoot is Zoom - Box % Zoom: 243
                // - 240 = 3 at zoom 3, and 241 - 240 = 1 at zoom 1.
                ASSERT_LE(G->ZoomedWidth - Box, Zoom);
            }
}

// A zoom of zero or less, down to the int32 minimum, gives an empty result with either pixel style
// instead of throwing.
TEST(PaintGeometry, ZoomOfZeroOrBelowDrawsNothing) {
    for (const int32_t Zoom : {0, -1, -4, kMin}) {
        EXPECT_FALSE(CaptureGeometry({1000, 500}, 240, 160, Zoom, false).has_value()) << Zoom;
        EXPECT_FALSE(CaptureGeometry({1000, 500}, 240, 160, Zoom, true).has_value()) << Zoom;
    }
}

// At this zoom 240 / Zoom is 0, so the capture shrinks to the single pixel under the pointer.
// Origin is the pointer itself, and that pixel's square fills the whole zoomed picture, with the
// hotspot at its middle.
TEST(PaintGeometry, LargeZoomWithSquarePixelsShowsThePointersPixelAlone) {
    const auto G = CaptureGeometry({1000, 500}, 240, 160, kMaxGdiCoordinate, false);
    ASSERT_TRUE(G.has_value());
    EXPECT_EQ(G->Origin, (TPoint{1000, 500}));
    EXPECT_EQ(G->Width, 1);
    EXPECT_EQ(G->Height, 1);
    EXPECT_EQ(G->ZoomedWidth, kMaxGdiCoordinate);
    EXPECT_EQ(G->PointerSquare, (TRect{0, 0, kMaxGdiCoordinate, kMaxGdiCoordinate}));
    EXPECT_EQ(CursorHotspot(*G, false), (TPoint{kMaxGdiCoordinate / 2, kMaxGdiCoordinate / 2}));
}

// The bound that smooth scaling checks must still accept a 7,677 x 1,181 picture, while
// Zoom8000SmoothBigBox, whose 8,000 x 8,000 picture is refused, sits on the other side of it.
TEST(PaintGeometry, TheLargestRealSmoothLayoutIsAccepted) {
    // A strip across an 8K monitor at zoom 1 and 300 %.
    EXPECT_TRUE(CaptureGeometry({100, 100}, 7676, 1180, 1, true).has_value());
}

struct FailureCase {
    std::string Name;
    TPoint Pointer;
    int32_t BoxWidth, BoxHeight, Zoom;
    bool Smooth;
    // Kind names the exception the call must throw. The switch below maps each value to one
    // standard exception type.
    enum { Overflow, Length, Invalid } Kind;
};

class CaptureGeometryFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CaptureGeometryFailures, FailCleanly) {
    const FailureCase& C = GetParam();
    // Only the exception type counts: the result is discarded, and a call that returns normally
    // fails the row.
    const auto Call = [&] { (void)CaptureGeometry(C.Pointer, C.BoxWidth, C.BoxHeight, C.Zoom, C.Smooth); };
    switch (C.Kind) {
        case FailureCase::Overflow:
            EXPECT_THROW(Call(), std::overflow_error);
            break;
        case FailureCase::Length:
            EXPECT_THROW(Call(), std::length_error);
            break;
        case FailureCase::Invalid:
            EXPECT_THROW(Call(), std::invalid_argument);
            break;
    }
}

// A zoomed size past what the capture can address, or a capture too large at zoom 1 (100,000
// square), is a length_error. Int32 arithmetic that would overflow, such as kMax / 1 + 1 columns
// or an origin below kMin, is an overflow_error. A negative box is an invalid_argument, unlike a
// zoom of zero or less.
INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, CaptureGeometryFailures,
    testing::Values(
        FailureCase{"HugeZoomSquare", {1000, 500}, 240, 160, kMax, false, FailureCase::Length},
        FailureCase{"ZoomJustBeyondGdi", {1000, 500}, 240, 160, kMaxGdiCoordinate + 1, false, FailureCase::Length},
        FailureCase{"HugeZoomSmooth", {1000, 500}, 240, 160, kMax, true, FailureCase::Length},
        FailureCase{"Zoom100000Smooth", {1000, 500}, 240, 160, 100000, true, FailureCase::Length},
        FailureCase{"Zoom8000SmoothBigBox", {0, 0}, 1916, 113, 8000, true, FailureCase::Length},
        FailureCase{"BoxOfInt32MaxZoom1", {0, 0}, kMax, kMax, 1, false, FailureCase::Overflow},
        FailureCase{"BoxTooLargeForACapture", {0, 0}, 100000, 100000, 1, false, FailureCase::Length},
        FailureCase{"OriginBelowInt32", {kMin, kMin}, 240, 160, 1, false, FailureCase::Overflow},
        FailureCase{"NegativeBox", {0, 0}, -5, 160, 2, false, FailureCase::Invalid}),
    tq::test::CaseName());

struct CopyCase {
    std::string Name;
    TPoint Pointer;
    // TBounds is left, top, width, height. Here it is the desktop's; in Expected it is the copied
    // part in capture coordinates.
    TBounds Desktop;
    std::optional<TBounds> Expected;
    bool CoversAll = false;  // the copy writes every pixel: no clearing needed
};

class CaptureCopyTable : public testing::TestWithParam<CopyCase> {};

// Box 240 x 160 at zoom 2: a capture of 121 x 81 with its centre (60, 40) on the pointer.
TEST_P(CaptureCopyTable, CopiesOnlyWhatLiesOnTheDesktop) {
    const CopyCase& C = GetParam();
    // OnePixelPastTheLeft: pointer x 59 puts Origin at x -1, so the copy starts at capture column
    // 1 and is 120 wide. In TouchingTheEdgeOnly the capture spans x -121 up to, but not including,
    // 0, which is the desktop's left edge, so nothing is left to copy.
    EXPECT_EQ(CaptureCopyRect(*CaptureGeometry(C.Pointer, 240, 160, 2, false), C.Desktop), C.Expected);
}

TEST_P(CaptureCopyTable, NeedsNoClearingOnlyWhenItCoversTheWholeCapture) {
    const CopyCase& C = GetParam();
    const TCaptureGeometry G = *CaptureGeometry(C.Pointer, 240, 160, 2, false);
    // A partial copy leaves pixels it does not write, which must be cleared first. Only the full
    // 121 x 81 copy skips that.
    EXPECT_EQ(CopyCoversCapture(G, CaptureCopyRect(G, C.Desktop)), C.CoversAll);
}

INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, CaptureCopyTable,
    testing::Values(CopyCase{"Inside", {600, 350}, {0, 0, 1920, 1080}, TBounds{0, 0, 121, 81}, true},
                    CopyCase{"JustInsideTheCorner", {60, 40}, {0, 0, 1920, 1080}, TBounds{0, 0, 121, 81}, true},
                    CopyCase{"OnePixelPastTheLeft", {59, 40}, {0, 0, 1920, 1080}, TBounds{1, 0, 120, 81}},
                    CopyCase{"OnePixelPastTheBottom", {600, 1040}, {0, 0, 1920, 1080}, TBounds{0, 0, 121, 80}},
                    CopyCase{"TopLeftCorner", {10, 5}, {0, 0, 1920, 1080}, TBounds{50, 35, 71, 46}},
                    CopyCase{"BottomRightCorner", {1919, 1079}, {0, 0, 1920, 1080}, TBounds{0, 0, 61, 41}},
                    CopyCase{"NegativeDesktop", {-1270, -1020}, {-1280, -1024, 3200, 2104}, TBounds{50, 36, 71, 45}},
                    CopyCase{"WhollyOff", {-100, 500}, {0, 0, 1920, 1080}, std::nullopt},
                    CopyCase{"TouchingTheEdgeOnly", {-61, 500}, {0, 0, 1920, 1080}, std::nullopt},
                    CopyCase{"OneColumnOn", {-60, 500}, {0, 0, 1920, 1080}, TBounds{120, 0, 1, 81}}),
    tq::test::CaseName());

// Three bytes a pixel, with each row padded to a multiple of 4. Width 81 is 243 bytes, padded to
// 244, times 54 rows. A width of zero or less gives 0. The widest int32 row, 3 · 2,147,483,647 =
// 6,442,450,941, pads to 6,442,450,944, and a product past int64 saturates instead of wrapping.
TEST(PaintGeometry, Bitmap24BytesAlignsRowsToFourBytes) {
    EXPECT_EQ(Bitmap24Bytes(1, 1), 4);
    EXPECT_EQ(Bitmap24Bytes(81, 54), 244 * 54);
    EXPECT_EQ(Bitmap24Bytes(4, 2), 24);
    EXPECT_EQ(Bitmap24Bytes(0, 10), 0);
    EXPECT_EQ(Bitmap24Bytes(-3, 10), 0);
    EXPECT_EQ(Bitmap24Bytes(kMax, 1), int64_t{6442450944});
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(Bitmap24Bytes(kMax, kMax), kMax64) << "saturates";
    EXPECT_EQ(Bitmap24Bytes(kMax64, 1), kMax64) << "saturates";
}

// ---- The magnifier's move and flight ---------------------------------------------------------

constexpr TRect kMonitor{0, 0, 1920, 1080};
// Mode 2's home is the bottom-right corner above this taskbar: 1920 - 244 = 1676, and 1080 - 40 -
// 284 = 756.
constexpr int32_t kTaskbar = 40;

struct FlightCase {
    std::string Name;
    TRect Monitor;
    int32_t Taskbar;
    int32_t Mode;
    TBounds Magnifier;
    TPoint Pointer;
    std::optional<TPoint> Expected;
};

// Mode 2 and unlisted modes fly between the top-left corner and home. Mode 1, a full-height
// column, flies between the left and right edges. Modes 0 and 3, a full-width strip, fly between
// the top and the bottom above the taskbar, at 1080 - 40 - 154 = 886.
class FlightTable : public testing::TestWithParam<FlightCase> {};

TEST_P(FlightTable, FleesToTheOppositePlace) {
    const FlightCase& C = GetParam();
    // The magnifier flees when the pointer is within 50 pixels of its edges, counted to Right =
    // Left + Width and Bottom = Top + Height; otherwise the result is empty. 1676 - 1626 = 50
    // flees and 51 does not. Below, 1090 - (756 + 284) = 50, which counts even off the monitor.
    EXPECT_EQ(FlightTarget(C.Monitor, C.Magnifier, C.Pointer, C.Mode, C.Taskbar), C.Expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, FlightTable,
    testing::Values(
        // The mode 2 box at home, bottom right above the taskbar: (1676, 756), 244 x 284.
        FlightCase{"Exactly50Left", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1626, 800}, TPoint{0, 0}},
        FlightCase{"Left51IsFar", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1625, 800}, std::nullopt},
        FlightCase{"Exactly50Above", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1700, 706}, TPoint{0, 0}},
        FlightCase{"Above51IsFar", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1700, 705}, std::nullopt},
        FlightCase{"Exactly50Below", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1700, 1090}, TPoint{0, 0}},
        FlightCase{"Below51IsFar", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1700, 1091}, std::nullopt},
        FlightCase{"Exactly50Right", kMonitor, kTaskbar, 2, {100, 100, 244, 284}, {394, 200}, TPoint{0, 0}},
        FlightCase{"InsideTheMagnifier", kMonitor, kTaskbar, 2, {1676, 756, 244, 284}, {1800, 900}, TPoint{0, 0}},
        FlightCase{"Mode2TopLeftToBottomRight", kMonitor, kTaskbar, 2, {0, 0, 244, 284}, {100, 100},
                   TPoint{1676, 756}},
        FlightCase{"OtherModeLikeMode2", kMonitor, kTaskbar, 7, {0, 0, 244, 284}, {100, 100}, TPoint{1676, 756}},
        FlightCase{"Mode1RightEdgeToLeft", kMonitor, kTaskbar, 1, {1676, 0, 244, 1040}, {1800, 500}, TPoint{0, 0}},
        FlightCase{"Mode1LeftEdgeToRight", kMonitor, kTaskbar, 1, {0, 0, 244, 1040}, {100, 500}, TPoint{1676, 0}},
        FlightCase{"Mode0BottomToTop", kMonitor, kTaskbar, 0, {0, 886, 1920, 154}, {500, 900}, TPoint{0, 0}},
        FlightCase{"Mode0TopToBottom", kMonitor, kTaskbar, 0, {0, 0, 1920, 154}, {500, 100}, TPoint{0, 886}},
        FlightCase{"Mode0PointerFar", kMonitor, kTaskbar, 0, {0, 886, 1920, 154}, {500, 300}, std::nullopt},
        FlightCase{"Mode3BottomToTop", kMonitor, kTaskbar, 3, {0, 886, 1920, 154}, {500, 900}, TPoint{0, 0}},
        FlightCase{"NegativeMonitorHomeToCorner", {-1280, -1024, 0, 0}, 0, 2, {-244, -284, 244, 284}, {-100, -100},
                   TPoint{-1280, -1024}},
        FlightCase{"NegativeMonitorCornerToHome", {-1280, -1024, 0, 0}, 0, 2, {-1280, -1024, 244, 284},
                   {-1200, -1000}, TPoint{-244, -284}}),
    tq::test::CaseName());
// clang-format on

TEST(PaintGeometry, Mode2FliesCornerToCornerAndBack) {
    TBounds M{1676, 756, 244, 284};
    const TPoint Chase[] = {{1700, 800}, {100, 100}, {1800, 900}, {50, 60}};
    const TPoint Expected[] = {{0, 0}, {1676, 756}, {0, 0}, {1676, 756}};
    for (int i = 0; i < 4; ++i) {
        const auto To = FlightTarget(kMonitor, M, Chase[i], 2, kTaskbar);
        ASSERT_TRUE(To.has_value()) << i;
        EXPECT_EQ(*To, Expected[i]) << i;
        M.Left = To->X;
        M.Top = To->Y;
        // Each flight is applied to M and the same pointer is checked again: once the magnifier
        // has fled, the pointer must be too far to set off a second flight.
        EXPECT_FALSE(FlightTarget(kMonitor, M, Chase[i], 2, kTaskbar).has_value()) << "fled far enough " << i;
    }
}

struct MoveCase {
    std::string Name;
    TRect Monitor;
    int32_t Taskbar;
    TBounds Magnifier;
    TPoint Pointer;
    std::optional<TPoint> Expected;
};

// Monitor is left, top, right, bottom. {1920, 0, 3200, 1024} has its home at (3200 - 244, 1024 -
// 40 - 284) = (2956, 700).
class MonitorMoveTable : public testing::TestWithParam<MoveCase> {};

TEST_P(MonitorMoveTable, MovesOnlyFromAnotherMonitor) {
    const MoveCase& C = GetParam();
    // A move happens only when the box's centre lies more than 5 pixels outside the monitor: Left
    // -127 puts it at -127 + 122 = -5, which stays, and -128 moves. The target is the monitor's
    // home, or its top-left corner when the pointer is within 50 pixels of that home.
    EXPECT_EQ(MonitorMoveTarget(C.Monitor, C.Magnifier, C.Pointer, C.Taskbar), C.Expected);
}

// The box is 244 x 284, so its centre is (Left + 122, Top + 142).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, MonitorMoveTable,
    testing::Values(
        MoveCase{"CentreAtLeftMinus5Stays", kMonitor, kTaskbar, {-127, 100, 244, 284}, {100, 100}, std::nullopt},
        MoveCase{"CentreAtLeftMinus6Moves", kMonitor, kTaskbar, {-128, 100, 244, 284}, {100, 100},
                 TPoint{1676, 756}},
        MoveCase{"CentreAtRightPlus5Stays", kMonitor, kTaskbar, {1803, 100, 244, 284}, {100, 100}, std::nullopt},
        MoveCase{"CentreAtRightPlus6Moves", kMonitor, kTaskbar, {1804, 100, 244, 284}, {100, 100},
                 TPoint{1676, 756}},
        MoveCase{"CentreAtTopMinus5Stays", kMonitor, kTaskbar, {100, -147, 244, 284}, {100, 100}, std::nullopt},
        MoveCase{"CentreAtTopMinus6Moves", kMonitor, kTaskbar, {100, -148, 244, 284}, {100, 100},
                 TPoint{1676, 756}},
        MoveCase{"CentreAtBottomPlus5Stays", kMonitor, kTaskbar, {100, 943, 244, 284}, {100, 100}, std::nullopt},
        MoveCase{"CentreAtBottomPlus6Moves", kMonitor, kTaskbar, {100, 944, 244, 284}, {100, 100},
                 TPoint{1676, 756}},
        MoveCase{"PointerNearHomeGoesToCorner", kMonitor, kTaskbar, {2000, 100, 244, 284}, {1626, 706},
                 TPoint{0, 0}},
        MoveCase{"PointerJust51FromHome", kMonitor, kTaskbar, {2000, 100, 244, 284}, {1625, 706},
                 TPoint{1676, 756}},
        MoveCase{"ToTheRightMonitor", {1920, 0, 3200, 1024}, kTaskbar, {1676, 756, 244, 284}, {2000, 100},
                 TPoint{2956, 700}},
        MoveCase{"ToANegativeMonitor", {-1280, -1024, 0, 0}, 0, {1676, 756, 244, 284}, {-640, -512},
                 TPoint{-244, -284}}),
    tq::test::CaseName());
// clang-format on

// ---- Lines and crosses drawn into the capture ------------------------------------------------

// Box 240 x 160 at zoom 3 with the pointer at (1000, 500): O = (960, 474), 81 x 54, c = (40, 26).
TCaptureGeometry Zoom3Geometry() { return *CaptureGeometry({1000, 500}, 240, 160, 3, false); }

struct LinesCase {
    std::string Name;
    int32_t Mode;
    // CaptureFlag is the capture's raster flag; with kCaptureBlt set, no lines are drawn.
    uint32_t CaptureFlag;
    bool Paused;
    // CrossPos is the frozen point in screen coordinates and is used only while Paused; (-1, -1)
    // stands for no point yet.
    TPoint CrossPos;
    int Count;
    TStroke First, Second;
};

class CrosshairLinesTable : public testing::TestWithParam<LinesCase> {};

TEST_P(CrosshairLinesTable, DrawsTheLinesThatApply) {
    const LinesCase& C = GetParam();
    // The colour passed in is 0x0000FF, and the pen the lines must use is 0xFFFF00.
    const TMark M = CrosshairLines(Zoom3Geometry(), C.Mode, C.CaptureFlag, C.Paused, C.CrossPos, 0x0000FF);
    EXPECT_EQ(M.PenColor, 0xFFFF00u);
    ASSERT_EQ(M.Count, C.Count);
    if (C.Count >= 1) {
        EXPECT_EQ(M.Strokes[0], C.First);
    }
    if (C.Count >= 2) {
        EXPECT_EQ(M.Strokes[1], C.Second);
    }
}

// Strokes end one past their last pixel. The live horizontal covers all 81 pixels of row 26, and
// the vertical covers column 40 from 0 to 54.
constexpr TStroke kLiveH{{0, 26}, {81, 26}};
constexpr TStroke kLiveV{{40, 0}, {40, 54}};

// While paused, the lines go through the frozen point minus Origin: (1010, 480) - (960, 474) =
// (50, 6). A line whose coordinate falls outside the capture is dropped, so x 900 keeps only the
// row, and (1041, 528), one past (1040, 527), draws neither.
INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, CrosshairLinesTable,
    testing::Values(
        LinesCase{"Mode2BothThroughCentre", 2, 0, false, {-1, -1}, 2, kLiveH, kLiveV},
        LinesCase{"Mode0Horizontal", 0, 0, false, {-1, -1}, 1, kLiveH, {}},
        LinesCase{"Mode1Vertical", 1, 0, false, {-1, -1}, 1, kLiveV, {}},
        LinesCase{"Mode3None", 3, 0, false, {-1, -1}, 0, {}, {}},
        LinesCase{"OtherModeBoth", 7, 0, false, {-1, -1}, 2, kLiveH, kLiveV},
        LinesCase{"CaptureBltNone", 2, kCaptureBlt, false, {-1, -1}, 0, {}, {}},
        LinesCase{"PausedThroughFrozenPoint", 2, 0, true, {1010, 480}, 2, {{0, 6}, {81, 6}}, {{50, 0}, {50, 54}}},
        LinesCase{"PausedLeftOfCaptureOnlyHorizontal", 2, 0, true, {900, 480}, 1, {{0, 6}, {81, 6}}, {}},
        LinesCase{"PausedAboveCaptureOnlyVertical", 2, 0, true, {1010, 400}, 1, {{50, 0}, {50, 54}}, {}},
        LinesCase{"PausedAtTopLeftPixel", 2, 0, true, {960, 474}, 2, {{0, 0}, {81, 0}}, {{0, 0}, {0, 54}}},
        LinesCase{"PausedAtBottomRightPixel", 2, 0, true, {1040, 527}, 2, {{0, 53}, {81, 53}}, {{80, 0}, {80, 54}}},
        LinesCase{"PausedJustOutside", 2, 0, true, {1041, 528}, 0, {}, {}},
        LinesCase{"PausedNoPointYet", 2, 0, true, {-1, -1}, 0, {}, {}},
        LinesCase{"PausedMode1OnlyItsColumn", 1, 0, true, {1010, 480}, 1, {{50, 0}, {50, 54}}, {}}),
    tq::test::CaseName());

TEST(PaintGeometry, LinePositionAtNegativeCoordinates) {
    const auto G = *CaptureGeometry({-500, -300}, 240, 160, 2, false);  // O = (-560, -340), 121 x 81
    // Unpaused, the position is the centre (60, 40) whatever point is given. Paused, it is the
    // point minus Origin, and (-561, -259), one column left of and one row below the capture,
    // gives -1 on both axes.
    EXPECT_EQ(LinePosition(G, false, {5, 5}), (TPoint{60, 40}));
    EXPECT_EQ(LinePosition(G, true, {-560, -260}), (TPoint{0, 80}));
    EXPECT_EQ(LinePosition(G, true, {-561, -259}), (TPoint{-1, -1}));
}

// Crosses centre on the given capture pixel, with end points one past their last pixel. The pause
// cross reaches 10 pixels each way (30 to 50, 16 to 36) and the reading cross 4 (36 to 44, 22 to
// 30).
TEST(PaintGeometry, CrossesCoverTheirPixels) {
    const TMark Pause = PauseCross({40, 26});
    EXPECT_EQ(Pause.PenColor, kPauseCrossColor);
    ASSERT_EQ(Pause.Count, 2);
    EXPECT_EQ(Pause.Strokes[0], (TStroke{{30, 26}, {51, 26}}));  // 21 pixels: 30..50
    EXPECT_EQ(Pause.Strokes[1], (TStroke{{40, 16}, {40, 37}}));

    const TMark Reading = ReadingCross({40, 26}, 0x0000FF);
    EXPECT_EQ(Reading.PenColor, 0xFFFF00u);
    ASSERT_EQ(Reading.Count, 2);
    EXPECT_EQ(Reading.Strokes[0], (TStroke{{36, 26}, {45, 26}}));  // 9 pixels: 36..44
    EXPECT_EQ(Reading.Strokes[1], (TStroke{{40, 22}, {40, 31}}));
}

struct MarkRowCase {
    std::string Name;
    bool ShowCursor, ZoomCursor, Paused;
    int32_t Mode, Zoom;
    TCaptureMark Capture;
    TBoxMark Box;
};

class MarkRowTable : public testing::TestWithParam<MarkRowCase> {};

TEST_P(MarkRowTable, TakesTheFirstRowThatApplies) {
    const MarkRowCase& C = GetParam();
    // The capture mark follows the first rule that applies: a shown, zoomed cursor; a shown cursor
    // at its own size; a pause; then mode 3's reading cross at zoom 4. BoxMarkRow takes no pause,
    // so mode 3 at zoom 6 keeps its centre box even beside a pause cross.
    EXPECT_EQ(CaptureMarkRow(C.ShowCursor, C.ZoomCursor, C.Paused, C.Mode, C.Zoom), C.Capture);
    EXPECT_EQ(BoxMarkRow(C.ShowCursor, C.ZoomCursor, C.Mode, C.Zoom), C.Box);
}

INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, MarkRowTable,
    testing::Values(
        MarkRowCase{"ZoomedCursor", true, true, false, 2, 2, TCaptureMark::CursorTruePlace, TBoxMark::None},
        MarkRowCase{"ZoomedCursorBeatsPause", true, true, true, 3, 2, TCaptureMark::CursorTruePlace, TBoxMark::None},
        MarkRowCase{"CursorAtOwnSize", true, false, false, 2, 2, TCaptureMark::CursorLater, TBoxMark::CursorAtPoint},
        MarkRowCase{"CursorBeatsPauseCross", true, false, true, 2, 2, TCaptureMark::CursorLater,
                    TBoxMark::CursorAtPoint},
        MarkRowCase{"CursorBeatsCentreBox", true, false, false, 3, 6, TCaptureMark::CursorLater,
                    TBoxMark::CursorAtPoint},
        MarkRowCase{"PauseCross", false, false, true, 2, 2, TCaptureMark::PauseCross, TBoxMark::None},
        MarkRowCase{"PauseCrossBeatsReadingCross", false, false, true, 3, 4, TCaptureMark::PauseCross, TBoxMark::None},
        MarkRowCase{"ReadingCrossAtZoom4", false, false, false, 3, 4, TCaptureMark::ReadingCross, TBoxMark::None},
        MarkRowCase{"CentreBoxAtZoom5", false, false, false, 3, 5, TCaptureMark::None, TBoxMark::CentreBox},
        MarkRowCase{"PausedReadingZoom6", false, false, true, 3, 6, TCaptureMark::PauseCross, TBoxMark::CentreBox},
        MarkRowCase{"Mode2NoMark", false, false, false, 2, 6, TCaptureMark::None, TBoxMark::None}),
    tq::test::CaseName());

TEST(PaintGeometry, CursorDrawPositions) {
    // At point, the drawing corner is the point minus the hotspot: (121 - 5, 79 - 3) = (116, 76).
    // In the true place, (1000 - 960 - 5, 500 - 474 - 3) = (35, 23).
    EXPECT_EQ(CursorDrawPosAtPoint({121, 79}, {5, 3}), (TPoint{116, 76}));
    // True place: the hotspot lands on the pointer's capture pixel c = P - O.
    EXPECT_EQ(CursorDrawPosTruePlace({960, 474}, {1000, 500}, {5, 3}), (TPoint{35, 23}));
    // Negative coordinates subtract the same way: (-500 + 560, -300 + 340) = (60, 40), and a 16 x
    // 16 hotspot then gives (44, 24).
    EXPECT_EQ(CursorDrawPosTruePlace({-560, -340}, {-500, -300}, {0, 0}), (TPoint{60, 40}));
    EXPECT_EQ(CursorDrawPosTruePlace({-560, -340}, {-500, -300}, {16, 16}), (TPoint{44, 24}));
}

// ---- Windows version class -------------------------------------------------------------------

struct VersionCase {
    std::string Name;
    // The report is the platform id, major, minor and the service text, with the platform ids as
    // Windows reports them: 0 Win32s, 1 the 9x family, 2 NT.
    TVersionReport Report;
    int32_t Class;
};

class VersionTable : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionTable, MapsToItsClass) {
    const VersionCase& C = GetParam();
    // Classes run from 0 for 95 to 7 for NT 6 and above, including major 10. NT 3.51 and NT 4
    // share class 4. An unlisted combination, such as 9x 4.3 or NT 5.3, is -1.
    EXPECT_EQ(WindowsVersionClassOf(C.Report), C.Class);
    // Only class 7 gets kCaptureBlt; every other class, -1 included, uses no flag.
    EXPECT_EQ(CaptureFlagFor(C.Class), C.Class == 7 ? kCaptureBlt : 0u);
}

// 98 counts as Second Edition only for the text " A" exactly. "A", " a" and " B" leave it plain
// 98.
INSTANTIATE_TEST_SUITE_P(
    PaintGeometry, VersionTable,
    testing::Values(VersionCase{"Windows95", {1, 4, 0, ""}, 0}, VersionCase{"Windows98", {1, 4, 10, ""}, 1},
                    VersionCase{"Windows98SE", {1, 4, 10, " A"}, 2},
                    VersionCase{"Windows98OtherLetter", {1, 4, 10, " B"}, 1},
                    VersionCase{"Windows98LowerCaseA", {1, 4, 10, " a"}, 1},
                    VersionCase{"Windows98ShortText", {1, 4, 10, "A"}, 1}, VersionCase{"WindowsMe", {1, 4, 90, ""}, 3},
                    VersionCase{"NineXOtherMinor", {1, 4, 3, ""}, -1},
                    VersionCase{"NineXOtherMajor", {1, 5, 0, ""}, -1}, VersionCase{"NT351", {2, 3, 51, ""}, 4},
                    VersionCase{"NT4", {2, 4, 0, "Service Pack 6"}, 4}, VersionCase{"Windows2000", {2, 5, 0, ""}, 5},
                    VersionCase{"WindowsXP", {2, 5, 1, ""}, 6}, VersionCase{"Server2003", {2, 5, 2, ""}, 6},
                    VersionCase{"NT5Minor3", {2, 5, 3, ""}, -1}, VersionCase{"Vista", {2, 6, 0, ""}, 7},
                    VersionCase{"Windows7", {2, 6, 1, ""}, 7}, VersionCase{"Windows10", {2, 10, 0, ""}, 7},
                    VersionCase{"Win32s", {0, 3, 10, ""}, -1}, VersionCase{"OtherPlatform", {3, 6, 0, ""}, -1}),
    tq::test::CaseName());

TEST(PaintGeometry, CaptureFlagOnlyFromVista) {
    EXPECT_EQ(CaptureFlagFor(-1), 0u);
    EXPECT_EQ(CaptureFlagFor(6), 0u);
    // 0x40000000 is the value of GDI's CAPTUREBLT flag, and together with the table above this
    // pins kCaptureBlt to it.
    EXPECT_EQ(CaptureFlagFor(7), 0x40000000u);
}

}  // namespace
}  // namespace tq
