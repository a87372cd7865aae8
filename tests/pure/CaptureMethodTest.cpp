// How the screen is captured: the method per version class and what a plain copy was seen to do, and
// the probe that sees it (when it runs, which block it copies, the samples across the line, the verdict).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "magnifier/core/CaptureMethod.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/SmoothResize.h"
#include "tests/support/Cases.h"

namespace tq {

// These printers let gtest failure messages show bounds, capture methods and verdicts readably;
// the raster flag prints in hex.
inline std::ostream& operator<<(std::ostream& Out, const TBounds& B) {
    return Out << "(" << B.Left << ", " << B.Top << ", " << B.Width << " x " << B.Height << ")";
}
inline std::ostream& operator<<(std::ostream& Out, const TCaptureMethod& M) {
    return Out << "{flag " << std::hex << M.RasterFlag << std::dec << ", holds lines " << M.HoldsLines << "}";
}
inline std::ostream& operator<<(std::ostream& Out, TPlainCopy Seen) {
    return Out << (Seen == TPlainCopy::NotSeen ? "NotSeen" : Seen == TPlainCopy::HoldsLayered ? "Holds" : "Misses");
}

namespace {

// Constrained to types with a Name member, so every parameterized case below prints as its name
// instead of as raw bytes.
template <class Case>
    requires requires(const Case& C) { C.Name; }
void PrintTo(const Case& C, std::ostream* Out) { *Out << C.Name; }

// ---- The method ------------------------------------------------------------------------------

struct MethodCase {
    const char* Name;
    int32_t VersionClass;
    TPlainCopy Seen;
    TCaptureMethod Method;
};

class CaptureMethodTable : public testing::TestWithParam<MethodCase> {};

// A plain copy seen to hold layered windows gives the plain holding method in every version class
// here. Without that, class 7 uses the flag method both before anything is seen and after a miss.
// Classes 6, 5 and -1 use a plain copy that does not hold lines.
TEST_P(CaptureMethodTable, FollowsWhatWasSeenThenTheVersion) {
    const MethodCase& C = GetParam();
    EXPECT_EQ(CaptureMethodFor(C.VersionClass, C.Seen), C.Method);
}

// Each method is a raster flag for the copy plus whether the copied image already holds the lines.
constexpr TCaptureMethod kWithFlag{0x40000000, true};
constexpr TCaptureMethod kPlainHolding{0, true};
constexpr TCaptureMethod kPlainDrawing{0, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureMethodTable,
    testing::Values(MethodCase{"VistaOnNotSeenYet", 7, TPlainCopy::NotSeen, kWithFlag},
                    MethodCase{"VistaOnComposited", 7, TPlainCopy::HoldsLayered, kPlainHolding},
                    MethodCase{"VistaOnWithoutComposition", 7, TPlainCopy::MissesLayered, kWithFlag},
                    MethodCase{"XpNotSeenYet", 6, TPlainCopy::NotSeen, kPlainDrawing},
                    MethodCase{"XpPlainCopyHolds", 6, TPlainCopy::HoldsLayered, kPlainHolding},
                    MethodCase{"XpPlainCopyMisses", 6, TPlainCopy::MissesLayered, kPlainDrawing},
                    MethodCase{"Windows2000Misses", 5, TPlainCopy::MissesLayered, kPlainDrawing},
                    MethodCase{"UnknownVersionNotSeen", -1, TPlainCopy::NotSeen, kPlainDrawing},
                    MethodCase{"UnknownVersionHolds", -1, TPlainCopy::HoldsLayered, kPlainHolding}),
    tq::test::CaseName());

// ---- When a probe runs -----------------------------------------------------------------------

TEST(CaptureProbe, RunsOnceTheLineStoodStillAndNotTooSoonAgain) {
    // ProbeDue(still ticks, ticks since the last probe) is true here from 10 still ticks and 100
    // ticks since. Nine still ticks, 99 ticks since, or both at 0, are not enough.
    EXPECT_FALSE(ProbeDue(9, 1000));
    EXPECT_TRUE(ProbeDue(10, 100));
    EXPECT_TRUE(ProbeDue(11, 5000));
    EXPECT_FALSE(ProbeDue(10, 99));
    EXPECT_FALSE(ProbeDue(0, 0));
}

// ProbeSoon turns true 10 ticks before a probe can be due at 100, so 90 is soon while 89 is not.
// 0, just after an undecided probe, is not soon either.
TEST(CaptureProbe, WantsTheFastTicksOnlyNearAProbe) {
    EXPECT_TRUE(ProbeSoon(kProbeRetryTicks)) << "the first probe";
    EXPECT_TRUE(ProbeSoon(90));
    EXPECT_TRUE(ProbeSoon(5000));
    EXPECT_FALSE(ProbeSoon(89));
    EXPECT_FALSE(ProbeSoon(0)) << "right after a probe that could not decide";
}

// ---- Which block a probe copies --------------------------------------------------------------

struct BlockCase {
    // Line is the line's bounds, Vertical its direction and Cross the crossing point. Block is the
    // expected piece to copy, or nullopt when none fits.
    const char* Name;
    TBounds Line;
    bool Vertical;
    TPoint Cross;
    std::optional<TBounds> Block;
};

class ProbeBlockTable : public testing::TestWithParam<BlockCase> {};

// A 1-thick line at y 400 crossed at x 300 gives a block starting 33 past the crossing (333), 64
// long, covering rows 399 to 401. A 3-thick line starts at 335 and covers 398 to 402. Crossed at
// 1900, a right-hand block would run past 1921, so it goes left: 1803 to 1866, ending 33 short of
// the crossing. A 100 line crossed at 50 gets only 16 (83 to 98), stopping before the last pixel.
// A 90 line, thickness 65 and thickness 0 all give nothing.
TEST_P(ProbeBlockTable, APieceAwayFromTheCrossingWithOnePixelBesideTheLine) {
    const BlockCase& C = GetParam();
    EXPECT_EQ(ProbeBlock(C.Line, C.Vertical, C.Cross), C.Block);
}

// The lines of a 1920 x 1080 monitor, one pixel longer than it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeBlockTable,
    testing::Values(
        BlockCase{"HorizontalRightOfTheCrossing", {0, 400, 1921, 1}, false, {300, 400}, TBounds{333, 399, 64, 3}},
        BlockCase{"VerticalBelowTheCrossing", {300, 0, 1, 1081}, true, {300, 400}, TBounds{299, 433, 3, 64}},
        BlockCase{"ThreeThickAcrossTheWholeThickness", {0, 399, 1921, 3}, false, {300, 400}, TBounds{335, 398, 64, 5}},
        BlockCase{"NearTheRightEdgeLeftOfTheCrossing",
                  {0, 400, 1921, 1},
                  false,
                  {1900, 400},
                  TBounds{1803, 399, 64, 3}},
        BlockCase{"ShortOnTheRightEndsBeforeTheLastPixel", {0, 10, 100, 1}, false, {50, 10}, TBounds{83, 9, 16, 3}},
        BlockCase{"TooShortOnBothSides", {0, 10, 90, 1}, false, {45, 10}, std::nullopt},
        BlockCase{"OnAMonitorLeftOfThePrimary", {-640, 200, 641, 1}, false, {-100, 200}, TBounds{-67, 199, 64, 3}},
        BlockCase{"TooThick", {0, 368, 1921, 65}, false, {300, 400}, std::nullopt},
        BlockCase{"NoThickness", {0, 400, 1921, 0}, false, {300, 400}, std::nullopt}),
    tq::test::CaseName());

// ---- The probe's own dash, where no line shows -----------------------------------------------

struct EvenPartCase {
    const char* Name;
    int32_t Mode;
    TBounds Bar;
    int32_t Percent;  // the display's scale
    std::optional<TBounds> Even;
};

class EvenPartTable : public testing::TestWithParam<EvenPartCase> {};

// For bar {2, 500, 796, 20} at 100%, a quarter of 796 is 199. The area sits 4 in and 2 down,
// giving x 6, y 502, width 199 - 4 = 195 and height 20 - 4 = 16. At 150% the insets scale to 6 and
// 3: 1196 / 4 = 299, width 299 - 6 = 293, height 30 - 6 = 24. Modes 1 and 2 give nothing. A 300
// bar narrows to 21 beside the paused label, while 280 wide or 6 high gives nothing.
TEST_P(EvenPartTable, TheBarsLeftQuarterInsideItsBevelInTheStripModes) {
    const EvenPartCase& C = GetParam();
    // Applies the display's percent with integer division, as the TScaleFn passed to
    // EvenPartOfCoordBar.
    const TScaleFn Scale = [&](int32_t V) { return V * C.Percent / 100; };
    EXPECT_EQ(EvenPartOfCoordBar(C.Mode, C.Bar, Scale), C.Even);
}

// An 800-pixel monitor's strip: its coordinate bar inside the two-pixel frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvenPartTable,
    testing::Values(EvenPartCase{"ReadingStrip", 3, {2, 500, 796, 20}, 100, TBounds{6, 502, 195, 16}},
                    EvenPartCase{"HorizontalStrip", 0, {2, 500, 796, 20}, 100, TBounds{6, 502, 195, 16}},
                    EvenPartCase{"VerticalColumn", 1, {2, 500, 240, 20}, 100, std::nullopt},
                    EvenPartCase{"BothLinesBox", 2, {2, 500, 240, 20}, 100, std::nullopt},
                    EvenPartCase{"AtOneAndAHalfScale", 3, {-1198, 0, 1196, 30}, 150, TBounds{-1192, 3, 293, 24}},
                    EvenPartCase{"NarrowLeftOfThePausedLabel", 3, {0, 0, 300, 20}, 100, TBounds{4, 2, 21, 16}},
                    EvenPartCase{"TooNarrowForTheLabel", 3, {0, 0, 280, 20}, 100, std::nullopt},
                    EvenPartCase{"TooLow", 3, {0, 0, 796, 6}, 100, std::nullopt}),
    tq::test::CaseName());

struct DashCase {
    const char* Name;
    TBounds Even;
    std::optional<TBounds> Dash;
};

class DashTable : public testing::TestWithParam<DashCase> {};

// The dash starts at the area's left, on row y + height / 2 (502 + 8 = 510), and runs min(64,
// width) long, so 30 for a 30-wide area. An area 15 wide, or 2 high with no row left beside the
// dash, gives nothing.
TEST_P(DashTable, OnePixelAcrossTheMiddleFromTheLeftEnd) {
    const DashCase& C = GetParam();
    EXPECT_EQ(ProbeDash(C.Even), C.Dash);
}

INSTANTIATE_TEST_SUITE_P(Cases, DashTable,
                         testing::Values(DashCase{"ProbeLengthInAWideArea", {6, 502, 195, 16}, TBounds{6, 510, 64, 1}},
                                         DashCase{"AsLongAsTheArea", {10, 20, 30, 3}, TBounds{10, 21, 30, 1}},
                                         DashCase{"TooShort", {10, 20, 15, 16}, std::nullopt},
                                         DashCase{"NoRowBesideIt", {10, 20, 100, 2}, std::nullopt}),
                         tq::test::CaseName());

TEST(CaptureProbe, TheDashsBlockHasARowAboveAndBelowIt) {
    // The block adds one row above and one below the dash, so row 510 becomes 509, three high;
    // negative coordinates shift alike.
    EXPECT_EQ(DashBlock(TBounds{6, 510, 64, 1}), (TBounds{6, 509, 64, 3}));
    EXPECT_EQ(DashBlock(TBounds{-70, -5, 16, 1}), (TBounds{-70, -6, 16, 3}));
}

TEST(CaptureProbe, TheDashsColourStandsOutFromWhatLiesBelow) {
    // Each channel becomes 0xFF when it is at most 0x7F and 0 from 0x80 up. 0x9B6733 gives
    // 0x00FFFF, and 0x7F8080 shows the cut per channel giving 0xFF0000.
    EXPECT_EQ(DashColour(0xC8C8C8), 0x000000u) << "the coordinate bar's grey";
    EXPECT_EQ(DashColour(0x9B6733), 0x00FFFFu) << "the information panel's blue";
    EXPECT_EQ(DashColour(0x000000), 0xFFFFFFu);
    EXPECT_EQ(DashColour(0x7F8080), 0xFF0000u) << "each channel by itself";
    // Over the bar, the dash decides both ways: shown opaque, blended, or missed.
    const std::vector<TLineSample> Opaque(16, TLineSample{0xC8C8C8, 0x000000, 0xC8C8C8});
    // Black blended at 175 over 0xC8 gives (0 * 175 + 200 * 80) / 255, about 63 or 0x3F, in every
    // channel.
    const std::vector<TLineSample> Blended(16, TLineSample{0xC8C8C8, 0x3F3F3F, 0xC8C8C8});
    const std::vector<TLineSample> Missed(16, TLineSample{0xC8C8C8, 0xC8C8C8, 0xC8C8C8});
    EXPECT_EQ(JudgeLineSamples(Opaque, DashColour(0xC8C8C8), 175), TPlainCopy::HoldsLayered);
    EXPECT_EQ(JudgeLineSamples(Blended, DashColour(0xC8C8C8), 175), TPlainCopy::HoldsLayered);
    EXPECT_EQ(JudgeLineSamples(Missed, DashColour(0xC8C8C8), 175), TPlainCopy::MissesLayered);
}

// The dash shows only for the ticks before a probe of it; one that cannot decide is probed ever more
// rarely, yet never given up: until a probe decides, every copy takes the pointer off the screen.
struct TDashCase {
    // SinceProbe counts ticks since the last probe; DashProbes counts the dash probes made so far.
    const char* Name;
    int32_t SinceProbe, DashProbes;
    bool Shows;
};

class DashShowsTest : public ::testing::TestWithParam<TDashCase> {};

// The dash shows once SinceProbe reaches ProbeWaitTicks(true, DashProbes) - 10. That is 90 after
// up to two probes, 190 after three, 390 after four, 790 after five, and 2990 from the 3000
// ceiling on. Even INT32_MAX probes keep that ceiling without overflow.
TEST_P(DashShowsTest, Decides) {
    const auto& C = GetParam();
    EXPECT_EQ(DashShows(C.SinceProbe, C.DashProbes), C.Shows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DashShowsTest,
    ::testing::Values(
        TDashCase{"FirstProbeAtOnce", kProbeRetryTicks, 0, true},
        TDashCase{"RightAfterAProbe", 0, 1, false},
        TDashCase{"SecondNotYet", 89, 1, false},
        TDashCase{"SecondSoon", 90, 1, true},
        TDashCase{"ThirdLongAfter", 5000, 2, true},
        TDashCase{"FourthNotAtTheQuickPace", 90, 3, false},
        TDashCase{"FourthWaitsTwiceAsLong", 189, 3, false},
        TDashCase{"FourthSoon", 190, 3, true},
        TDashCase{"FifthWaitsFourTimesAsLong", 389, 4, false},
        TDashCase{"FifthSoon", 390, 4, true},
        TDashCase{"SixthSoon", 790, 5, true},
        TDashCase{"BelowTheCeiling", 2989, 7, false},
        TDashCase{"AtTheCeiling", 2990, 7, true},
        TDashCase{"NeverForGood", 5000, 3, true},
        TDashCase{"AMillionProbesLater", 2990, 1000000, true},
        TDashCase{"AsManyAsCanBeCounted", 2989, INT32_MAX, false}),
    tq::test::CaseName());
// clang-format on

struct TWaitCase {
    const char* Name;
    bool Dash;
    int32_t DashProbes;
    int32_t Wait;
};

class ProbeWaitTest : public ::testing::TestWithParam<TWaitCase> {};

// The wait is 100 for a line whatever the count. For a dash it is 100 for the first three probes,
// then doubles per probe (200, 400, 800, 1600) up to 3000, and a negative count gives 100. The
// remaining checks tie the third argument of ProbeDue and ProbeSoon to that wait: due exactly at
// Wait, soon exactly kProbeStillTicks before it.
TEST_P(ProbeWaitTest, Waits) {
    const auto& C = GetParam();
    EXPECT_EQ(ProbeWaitTicks(C.Dash, C.DashProbes), C.Wait);
    EXPECT_FALSE(ProbeDue(kProbeStillTicks, C.Wait - 1, C.Wait));
    EXPECT_TRUE(ProbeDue(kProbeStillTicks, C.Wait, C.Wait));
    EXPECT_FALSE(ProbeSoon(C.Wait - kProbeStillTicks - 1, C.Wait));
    EXPECT_TRUE(ProbeSoon(C.Wait - kProbeStillTicks, C.Wait));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeWaitTest,
    ::testing::Values(
        TWaitCase{"Line", false, 0, 100},
        TWaitCase{"LineAfterManyDashProbes", false, 50, 100},
        TWaitCase{"FirstDash", true, 0, 100},
        TWaitCase{"LastQuickDash", true, 2, 100},
        TWaitCase{"FourthDash", true, 3, 200},
        TWaitCase{"FifthDash", true, 4, 400},
        TWaitCase{"SixthDash", true, 5, 800},
        TWaitCase{"SeventhDash", true, 6, 1600},
        TWaitCase{"EighthDashAtTheCeiling", true, 7, 3000},
        TWaitCase{"NinthDash", true, 8, 3000},
        TWaitCase{"CountedToTheEnd", true, INT32_MAX, 3000},
        TWaitCase{"NegativeCount", true, -1, 100}),
    tq::test::CaseName());
// clang-format on

TEST(CaptureProbe, OnlySamplesOverWhatIsKnownToLieBelowCount) {
    // Only samples whose two sides match the known colour below are kept, within a small tolerance
    // that lets 0xC4 and 0xCC pass around 0xC8. A sample under another window and a half-covered
    // one are dropped.
    const std::vector<TLineSample> Samples{{0xC8C8C8, 0x000000, 0xC8C8C8},   // over the bar
                                           {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},   // another window over it
                                           {0xC8C8C8, 0x000000, 0x000000},   // half covered
                                           {0xC4C4C4, 0x101010, 0xCCCCCC}};  // the bar, rounded
    EXPECT_EQ(SamplesOver(Samples, 0xC8C8C8),
              (std::vector<TLineSample>{{0xC8C8C8, 0x000000, 0xC8C8C8}, {0xC4C4C4, 0x101010, 0xCCCCCC}}));
    // A window of another program, all white, over the magnifier: no evidence, never "misses".
    const std::vector<TLineSample> Covered(16, TLineSample{0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
    // Filtered, the all-white cover leaves no samples and so stays NotSeen. Judged unfiltered, the
    // same samples would read as a miss.
    EXPECT_EQ(JudgeLineSamples(SamplesOver(Covered, 0xC8C8C8), 0x000000, 175), TPlainCopy::NotSeen);
    EXPECT_EQ(JudgeLineSamples(Covered, 0x000000, 175), TPlainCopy::MissesLayered) << "what the filter prevents";
}

// ---- The samples across the line -------------------------------------------------------------

void Put(TImage24& Image, int32_t X, int32_t Y, TColor C) {
    // Stores the top byte of C in the pixel's first byte; the expected samples below are the same
    // TColor values written here.
    uint8_t* P = Image.Pixel(X, Y);
    P[0] = static_cast<uint8_t>(C >> 16);
    P[1] = static_cast<uint8_t>(C >> 8);
    P[2] = static_cast<uint8_t>(C);
}

TEST(CaptureProbe, SamplesTheRowsBesideAndInTheMiddleOfAHorizontalLine) {
    // Per column, a horizontal line is sampled at the first row, the middle row 2 and the last
    // row. Rows 1 and 3, inside the line's thickness, are skipped.
    TImage24 Block(2, 5, true);  // a line 3 thick: rows 1 to 3, its middle row 2
    for (int32_t X = 0; X < 2; ++X) {
        Put(Block, X, 0, 0x000010 + X);
        Put(Block, X, 1, 0x111111);
        Put(Block, X, 2, 0x000020 + X);
        Put(Block, X, 3, 0x333333);
        Put(Block, X, 4, 0x000030 + X);
    }
    EXPECT_EQ(LineSamples(Block.View(), false), (std::vector<TLineSample>{{0x10, 0x20, 0x30}, {0x11, 0x21, 0x31}}));
}

TEST(CaptureProbe, SamplesTheColumnsOfAVerticalLine) {
    TImage24 Block(3, 2);
    for (int32_t Y = 0; Y < 2; ++Y) {
        Put(Block, 0, Y, 0xAA0000 + Y);
        Put(Block, 1, Y, 0x00BB00 + Y);
        Put(Block, 2, Y, 0x0000CC + Y);
    }
    // A vertical line gives one sample per row: left, middle and right column.
    EXPECT_EQ(LineSamples(Block.View(), true),
              (std::vector<TLineSample>{{0xAA0000, 0x00BB00, 0x0000CC}, {0xAA0001, 0x00BB01, 0x0000CD}}));
    // Two rows leave no row beside a horizontal line, so there is nothing to sample.
    EXPECT_TRUE(LineSamples(TImage24(4, 2).View(), false).empty()) << "no room beside the line";
}

// ---- The verdict -----------------------------------------------------------------------------

constexpr TColor kRed = 0x0000FF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kGrey = 0x808080;
// Red at 175 of 255 over white: (255 * 175 + 255 * 80) / 255 = 255 red, 80 green and blue.
constexpr TColor kRedOverWhite = 0x5050FF;

// Runs of equal samples, in order.
using TRuns = std::vector<std::pair<int, TLineSample>>;

struct JudgeCase {
    const char* Name;
    TRuns Runs;
    TPlainCopy Seen;
};

class JudgeTable : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTable, DecidesOnlyOnClearEvidence) {
    const JudgeCase& C = GetParam();
    std::vector<TLineSample> Samples;
    // Expands the runs in order, repeating each sample Count times, so {{8, kBlended}, {56,
    // kUneven}} becomes 64 samples.
    for (const auto& [Count, Sample] : C.Runs) Samples.insert(Samples.end(), static_cast<size_t>(Count), Sample);
    EXPECT_EQ(JudgeLineSamples(Samples, kRed, 175), C.Seen);
}

// Each sample is the colour on one side, on the line's middle, and on the other side.
const TLineSample kOpaque{kGrey, kRed, kGrey};               // a layered window shown opaque
const TLineSample kBlended{kWhite, kRedOverWhite, kWhite};   // a compositor's blend
const TLineSample kMissed{kWhite, kWhite, kWhite};           // the copy shows what lies below
const TLineSample kUneven{0x000000, kRed, kWhite};           // text beside the line: no evidence
const TLineSample kOwnColour{0x0000F0, 0x0000F8, 0x0000F0};  // the line over its own colour
const TLineSample kOtherWindow{kWhite, 0x00FF00, kWhite};    // something else over the line

// A verdict needs at least 8 deciding samples and nine in ten of them agreeing. 58 holding against
// 6 missing is 90.6% and holds. 57 missing against 7 holding is 89% and decides nothing, and
// neither does half and half. Uneven sides, a middle that matches neither the line nor the sides,
// and a line over its own colour give no evidence.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeTable,
    testing::Values(JudgeCase{"OpaqueAsUnderWine", {{64, kOpaque}}, TPlainCopy::HoldsLayered},
                    JudgeCase{"BlendedByACompositor", {{64, kBlended}}, TPlainCopy::HoldsLayered},
                    JudgeCase{"BlendedOnASixteenBitDesktop",
                              {{64, TLineSample{0xF8F8F8, 0x5454F8, 0xFFFFFF}}},
                              TPlainCopy::HoldsLayered},
                    JudgeCase{"MissedWithoutComposition", {{64, kMissed}}, TPlainCopy::MissesLayered},
                    JudgeCase{"OverItsOwnColour", {{64, kOwnColour}}, TPlainCopy::NotSeen},
                    JudgeCase{"OverBusyText", {{64, kUneven}}, TPlainCopy::NotSeen},
                    JudgeCase{"UnderAnotherWindow", {{64, kOtherWindow}}, TPlainCopy::NotSeen},
                    JudgeCase{"SevenDecidingSamplesAreTooFew", {{7, kOpaque}, {57, kUneven}}, TPlainCopy::NotSeen},
                    JudgeCase{"EightDecide", {{8, kBlended}, {56, kUneven}}, TPlainCopy::HoldsLayered},
                    JudgeCase{"HalfAndHalf", {{32, kOpaque}, {32, kMissed}}, TPlainCopy::NotSeen},
                    JudgeCase{"NineInTenHold", {{58, kOpaque}, {6, kMissed}}, TPlainCopy::HoldsLayered},
                    JudgeCase{"LessThanNineInTenMiss", {{7, kOpaque}, {57, kMissed}}, TPlainCopy::NotSeen},
                    JudgeCase{"NothingToJudge", {}, TPlainCopy::NotSeen}),
    tq::test::CaseName());

}  // namespace
}  // namespace tq
