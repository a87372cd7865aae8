// The bottom layer's values: the protocol's names and texts as other processes see them, the line
// modes' predicates, and the checked integer helpers.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/CheckedInt.h"
#include "base/LineMode.h"
#include "base/Protocol.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

// Literal texts are pinned here because other processes match on them. The narrow and wide class
// names must stay equal, and changing any text or the timeout would be seen outside this program.
TEST(Protocol, NamesAndTextsAsOtherProcessesSeeThem) {
    EXPECT_STREQ(kHostWindowClass, "TarnquillScreenCapturePanel");
    EXPECT_STREQ(kHostClassW, L"TarnquillScreenCapturePanel");
    EXPECT_STREQ(kCrossHairWindowClass, "TarnquillScreenCrossHairPanel");
    EXPECT_STREQ(kCrossHairClassW, L"TarnquillScreenCrossHairPanel");
    EXPECT_STREQ(kMutexName, L"TQCrossHair");
    EXPECT_EQ(kQuitNowText, std::string_view("TQQuitNow"));
    EXPECT_EQ(kPauseContinueText, std::string_view("TQPauCont"));
    EXPECT_STREQ(kCloseHostText, "TQCH_999");
    EXPECT_EQ(kSendTimeoutMs, 5000u);
}

// The text is the fixed prefix followed by the mode in decimal, sign included, so -1 gives
// "TQCH_-1".
TEST(Protocol, ModeHostText) {
    EXPECT_EQ(ModeHostText(0), "TQCH_0");
    EXPECT_EQ(ModeHostText(3), "TQCH_3");
    EXPECT_EQ(ModeHostText(-1), "TQCH_-1");
}

// One row per mode, holding the expected answer of each of the five line-mode predicates.
struct TLineModeCase {
    const char* Name;
    int32_t Mode;
    bool Horizontal, Vertical, Reading, Strip, Column;
};

class LineModeTest : public ::testing::TestWithParam<TLineModeCase> {};

TEST_P(LineModeTest, Predicates) {
    const auto& C = GetParam();
    EXPECT_EQ(ShowsHorizontalLine(C.Mode), C.Horizontal);
    EXPECT_EQ(ShowsVerticalLine(C.Mode), C.Vertical);
    EXPECT_EQ(IsReadingMode(C.Mode), C.Reading);
    EXPECT_EQ(IsStripMode(C.Mode), C.Strip);
    EXPECT_EQ(IsColumnMode(C.Mode), C.Column);
}

// Only modes 0, 1 and 3 get answers of their own here. 7 and -1 answer exactly as 2 does: both
// lines, and neither strip, column nor reading. An unknown mode therefore falls back to showing
// both lines.
INSTANTIATE_TEST_SUITE_P(Cases, LineModeTest,
                         ::testing::Values(
                             //            name          mode  horz   vert   reading strip  column
                             TLineModeCase{"Horizontal", 0, true, false, false, true, false},
                             TLineModeCase{"Vertical", 1, false, true, false, false, true},
                             TLineModeCase{"Both", 2, true, true, false, false, false},
                             TLineModeCase{"Reading", 3, false, false, true, true, false},
                             TLineModeCase{"Seven", 7, true, true, false, false, false},
                             TLineModeCase{"MinusOne", -1, true, true, false, false, false}),
                         tq::test::CaseName());

// Values outside the int32 range saturate at its nearer end instead of wrapping, so INT32_MAX + 1
// gives INT32_MAX and INT32_MIN - 1 gives INT32_MIN.
TEST(CheckedInt, ClampToInt32) {
    EXPECT_EQ(ClampToInt32(0), 0);
    EXPECT_EQ(ClampToInt32(int64_t{INT32_MAX} + 1), INT32_MAX);
    EXPECT_EQ(ClampToInt32(int64_t{INT32_MIN} - 1), INT32_MIN);
    EXPECT_EQ(ClampToInt32(-5), -5);
}

// The range ends themselves pass unchanged, while one past either end throws std::overflow_error;
// the second argument is only a text.
TEST(CheckedInt, CheckedInt32FailsBeyondTheRange) {
    EXPECT_EQ(CheckedInt32(INT32_MAX, "x"), INT32_MAX);
    EXPECT_EQ(CheckedInt32(INT32_MIN, "x"), INT32_MIN);
    EXPECT_THROW(CheckedInt32(int64_t{INT32_MAX} + 1, "x"), std::overflow_error);
    EXPECT_THROW(CheckedInt32(int64_t{INT32_MIN} - 1, "x"), std::overflow_error);
}

TEST(CheckedInt, Abs64) {
    EXPECT_EQ(Abs64(-7), 7);
    EXPECT_EQ(Abs64(7), 7);
    // INT32_MIN - INT32_MAX is -4294967295, far outside int32, so this checks that the absolute
    // value is taken in 64 bits.
    EXPECT_EQ(Abs64(int64_t{INT32_MIN} - INT32_MAX), int64_t{4294967295});
}

}  // namespace
}  // namespace tq
