// The tests' matcher of a line window's pixel (tests/support/LinePixel.h): the line's colour or its
// blend at the windows' opacity over the known background is the line; the background (a line
// missing), the blend over the blend (a line drawn twice) and any other colour are not; a background
// that cannot tell these apart fails both checks.

#include "tests/support/LinePixel.h"

#include <gtest/gtest.h>

#include "tests/support/Cases.h"

namespace tq::test {
namespace {

enum class TSeen { Line, NoLine, CannotTell };

struct LinePixelCase {
    const char* Name;
    TColor Line;
    TColor Below;
    TColor Pixel;
    TSeen Seen;
};

class LinePixel : public ::testing::TestWithParam<LinePixelCase> {};

TEST_P(LinePixel, TellsTheLineFromItsAbsenceAndFromALineDrawnTwice) {
    const LinePixelCase& C = GetParam();
    const bool Line = ShowsLine(C.Pixel, C.Line, C.Below);
    const bool NoLine = ShowsNoLine(C.Pixel, C.Line, C.Below);
    EXPECT_EQ(Line, C.Seen == TSeen::Line) << ShowsLine(C.Pixel, C.Line, C.Below).message();
    EXPECT_EQ(NoLine, C.Seen == TSeen::NoLine) << ShowsNoLine(C.Pixel, C.Line, C.Below).message();
}

// Green (0x00FF00) over black blends at 175 to 0x00AF00, and drawn twice to 0x00E600; red (0x0000FF)
// over mid grey (0x808080) to 0x2828D7, and drawn twice to 0x0D0DF2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePixel,
    ::testing::Values(LinePixelCase{"OpaqueGreenOverBlack", 0x00FF00, 0x000000, 0x00FF00, TSeen::Line},
                      LinePixelCase{"BlendedGreenOverBlack", 0x00FF00, 0x000000, 0x00AF00, TSeen::Line},
                      LinePixelCase{"BlendRoundedOtherwise", 0x00FF00, 0x000000, 0x03B202, TSeen::Line},
                      LinePixelCase{"OpaqueRoundedOtherwise", 0x00FF00, 0x000000, 0x04FA00, TSeen::Line},
                      LinePixelCase{"GreenMissing", 0x00FF00, 0x000000, 0x000000, TSeen::NoLine},
                      LinePixelCase{"GreenDrawnTwice", 0x00FF00, 0x000000, 0x00E600, TSeen::NoLine},
                      LinePixelCase{"HalfwayToTheBlend", 0x00FF00, 0x000000, 0x00C800, TSeen::NoLine},
                      LinePixelCase{"AnotherColour", 0x00FF00, 0x000000, 0xFF0000, TSeen::NoLine},
                      LinePixelCase{"OpaqueRedOverGrey", 0x0000FF, 0x808080, 0x0000FF, TSeen::Line},
                      LinePixelCase{"BlendedRedOverGrey", 0x0000FF, 0x808080, 0x2828D7, TSeen::Line},
                      LinePixelCase{"RedMissingOverGrey", 0x0000FF, 0x808080, 0x808080, TSeen::NoLine},
                      LinePixelCase{"RedDrawnTwiceOverGrey", 0x0000FF, 0x808080, 0x0D0DF2, TSeen::NoLine},
                      // The blend over another background is not this one's.
                      LinePixelCase{"BlendOverBlackOnGrey", 0x0000FF, 0x808080, 0x0000AF, TSeen::NoLine},
                      // Red over dark red: the line drawn twice would look like the opaque line.
                      LinePixelCase{"BelowTooNearTheLine", 0x0000FF, 0x0000A0, 0x0000FF, TSeen::CannotTell},
                      LinePixelCase{"BelowTooNearTheLineMissing", 0x0000FF, 0x0000A0, 0x0000A0, TSeen::CannotTell},
                      LinePixelCase{"BelowIsTheLinesColour", 0x0000FF, 0x0000FF, 0x0000FF, TSeen::CannotTell}),
    CaseName());

TEST(LinePixelBlend, IsTheLinesColourAtItsOpacityOverTheBackground) {
    EXPECT_EQ(BlendOver(0x00FF00, 0x000000, 175), 0x00AF00u);
    EXPECT_EQ(BlendOver(0x0000FF, 0x808080, 175), 0x2828D7u);
    EXPECT_EQ(BlendOver(0x123456, 0xABCDEF, 255), 0x123456u);
    EXPECT_EQ(BlendOver(0x123456, 0xABCDEF, 0), 0xABCDEFu);
}

}  // namespace
}  // namespace tq::test
