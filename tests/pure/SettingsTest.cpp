/*
 * Checks the parsing that turns a command line into settings. StrToIntDef reads one number, in
 * decimal or hexadecimal, and falls back to a default. SplitCommandLine cuts a line into words
 * after the program path. ReadSettings maps those words by position onto TSettings. The
 * ReadSettings tests build their input through SplitCommandLine, so each line starts with a
 * program word p that is dropped, then a first word x that no check looks at.
 * ForegroundWindowPosition and PauseKeyTextPosition read the optional tenth and eleventh words.
 */
#include "controller/core/Settings.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

struct IntCase {
    const char* name;
    const char* text;
    int32_t expected;
};

// The default is 255, so every case that falls back shows 255.
const IntCase kIntCases[] = {
    {"plain", "65280", 65280},
    {"leading_blanks", "   65280", 65280},
    {"trailing_blank", "65280 ", 255},
    {"plus_sign", "+42", 42},
    {"minus_sign", "-5", -5},
    {"dollar_hex", "$FF00", 65280},
    {"dollar_hex_lower", "$ff00", 65280},
    {"0x_lower", "0xff00", 65280},
    {"0X_upper", "0XFF00", 65280},
    {"x_alone_prefix", "xff00", 65280},
    {"X_alone_prefix", "XfF00", 65280},
    {"sign_before_hex", "-$FF00", 255},
    {"plus_before_hex", "+0x10", 255},
    {"eight_hex_f_is_minus_one", "$FFFFFFFF", -1},
    {"leading_zeros_not_significant", "$000000000001", 1},
    {"nine_hex_digits_overflow", "$1FFFFFFFF", 255},
    // Significant digits run from the first non-zero one: inner zeros count, leading zeros do not.
    {"nine_hex_digits_of_them_eight_zeros_overflow", "$100000000", 255},
    {"nine_hex_digits_after_a_leading_zero_are_eight", "$0FFFFFFFF", -1},
    // Every hexadecimal digit, in both cases, and a colour that uses 9.
    {"hex_digits_1_to_8", "$12345678", 305419896},
    {"hex_digits_9_to_F_upper", "$9ABCDEF", 162254319},
    {"hex_digits_9_to_f_lower", "0x9abcdef", 162254319},
    {"colour_0099FF", "$0099FF", 39423},
    {"hex_prefix_only", "$", 255},
    {"0x_prefix_only", "0x", 255},
    {"bad_hex_digit", "$FG", 255},
    {"int32_max", "2147483647", 2147483647},
    {"int32_min", "-2147483648", INT32_MIN},
    {"above_int32_max", "2147483648", 255},
    {"below_int32_min", "-2147483649", 255},
    {"huge", "99999999999999999999999", 255},
    {"empty", "", 255},
    {"blanks_only", "   ", 255},
    {"sign_only", "-", 255},
    {"word", "abc", 255},
    {"trailing_letters", "12ab", 255},
    {"tab_not_a_leading_blank", "\t7", 255},
    {"decimal_zero", "0", 0},
    {"every_decimal_digit", "1234567890", 1234567890},
};

// The cases expect that only spaces, not tabs, may lead and that nothing may trail. A sign is
// allowed only before decimal digits. $, 0x, 0X, x or X starts hexadecimal, read as a 32-bit
// pattern, so $FFFFFFFF is -1. More than eight digits after leading zeros fall back to the
// default, as does decimal outside the int32 range.
TEST(StrToIntDef, FollowsTheSettingSyntax) {
    for (const auto& c : kIntCases) {
        EXPECT_EQ(StrToIntDef(c.text, 255), c.expected) << c.name;
    }
}

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> expected;
};

// The first word is the program, quoted or not, and is dropped. Any run of blanks and control
// characters separates words. A quote toggles grouping and is removed, so a" b c"d becomes a b cd.
// Empty quotes add nothing and yield no word, and UTF-8 bytes pass through unchanged.
const SplitCase kSplitCases[] = {
    {"no_words", "prog.exe", {}},
    {"blank_separated", "prog.exe 2 1 255", {"2", "1", "255"}},
    {"runs_of_control_chars", "prog.exe\t2 \x01\x1f 3", {"2", "3"}},
    {"quoted_program_path", "\"C:\\Program Files\\tq.exe\" 4", {"4"}},
    {"quoted_word_keeps_blanks", "prog a\" b c\"d e", {"a b cd", "e"}},
    {"quoted_leading_blank", "prog \" 65280\"", {" 65280"}},
    {"quoted_single_blank", "prog \" \"", {" "}},
    {"empty_quotes_at_word_start_skipped", "prog \"\" x", {"x"}},
    {"empty_quotes_inside_word_dropped", "prog a\"\"b", {"ab"}},
    {"unclosed_quote_runs_to_end", "prog \"a b", {"a b"}},
    {"empty_quotes_at_end_end_the_count", "prog a \"\"", {"a"}},
    {"utf8_word_verbatim",
     "prog \xd0\x9f\xd0\xb0\xd1\x83\xd0\xb7\xd0\xb0",
     {"\xd0\x9f\xd0\xb0\xd1\x83\xd0\xb7\xd0\xb0"}},
};

TEST(SplitCommandLine, SplitsLikeThePlatform) {
    for (const auto& c : kSplitCases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.name;
    }
}

std::vector<std::string> Words(std::string_view line) { return SplitCommandLine(line); }

TEST(ReadSettings, NoPositionsGiveTheDefaults) {
    const TSettings s = ReadSettings({});
    EXPECT_EQ(s.Zoom, 2);
    EXPECT_EQ(s.PanelSize, 240);
    EXPECT_EQ(s.LineColor, 255u);
    EXPECT_EQ(s.Mode, 2);
    EXPECT_EQ(s.LineWidth, 1);
    EXPECT_TRUE(s.ShowCursor);
    EXPECT_FALSE(s.ZoomCursor);
    EXPECT_FALSE(s.Smooth);
}

// Eight words leave every setting at its default, even those the first words would set. With nine,
// position 2 is Zoom, 3 is a size code (3 gives 400), 4 is the colour, 5 is Mode, 6 is LineWidth,
// and 7 to 9 are the three switches, where 0 is off.
TEST(ReadSettings, EightPositionsAreIgnoredNineAreRead) {
    const TSettings eight = ReadSettings(Words("p x 4 3 65280 0 3 0 1"));
    EXPECT_EQ(eight.Zoom, 2);
    EXPECT_EQ(eight.PanelSize, 240);
    EXPECT_EQ(eight.LineColor, 255u);
    EXPECT_EQ(eight.Mode, 2);

    const TSettings nine = ReadSettings(Words("p x 4 3 65280 0 3 0 1 1"));
    EXPECT_EQ(nine.Zoom, 4);
    EXPECT_EQ(nine.PanelSize, 400);
    EXPECT_EQ(nine.LineColor, 65280u);
    EXPECT_EQ(nine.Mode, 0);
    EXPECT_EQ(nine.LineWidth, 3);
    EXPECT_FALSE(nine.ShowCursor);
    EXPECT_TRUE(nine.ZoomCursor);
    EXPECT_TRUE(nine.Smooth);
    EXPECT_FALSE(ForegroundWindowPosition(Words("p x 4 3 65280 0 3 0 1 1")).has_value());
}

// The colour -1 is kept as its 32-bit pattern. abc at positions 7 and 8 falls back to each
// switch's own default, and 2 at position 9 still turns Smooth on.
TEST(ReadSettings, ValuesAreStoredWithoutRangeChecks) {
    const TSettings s = ReadSettings(Words("p x 0 9 -1 7 -5 abc abc 2"));
    EXPECT_EQ(s.Zoom, 0);
    EXPECT_EQ(s.PanelSize, 240);
    EXPECT_EQ(s.LineColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.Mode, 7);
    EXPECT_EQ(s.LineWidth, -5);
    EXPECT_TRUE(s.ShowCursor);   // not a number: default on
    EXPECT_FALSE(s.ZoomCursor);  // not a number: default off
    EXPECT_TRUE(s.Smooth);
}

// Codes 1 to 4 pick 240, 320, 400 and 480; the other codes tried, and a non-number, give 240.
TEST(ReadSettings, SizeCodes) {
    const struct {
        int32_t code;
        int32_t size;
    } cases[] = {{1, 240}, {2, 320}, {3, 400}, {4, 480}, {5, 240}, {0, 240}, {-1, 240}};
    for (const auto& c : cases) EXPECT_EQ(PanelSizeFromCode(c.code), c.size) << c.code;
    EXPECT_EQ(ReadSettings(Words("p x 2 word 255 2 1 1 0 0")).PanelSize, 240);
}

// A leading blank kept inside quotes survives the split and is accepted, while a trailing one
// makes the colour fall back to 255.
TEST(ReadSettings, ColourSpellings) {
    EXPECT_EQ(ReadSettings(Words("p x 2 1 65280 2 1 1 0 0")).LineColor, 65280u);
    EXPECT_EQ(ReadSettings(Words("p x 2 1 $FF00 2 1 1 0 0")).LineColor, 65280u);
    EXPECT_EQ(ReadSettings(Words("p x 2 1 0xff00 2 1 1 0 0")).LineColor, 65280u);
    EXPECT_EQ(ReadSettings(Words("p x 2 1 \" 65280\" 2 1 1 0 0")).LineColor, 65280u);
    EXPECT_EQ(ReadSettings(Words("p x 2 1 \"65280 \" 2 1 1 0 0")).LineColor, 255u);
    EXPECT_EQ(ReadSettings(Words("p x 2 1 -$FF00 2 1 1 0 0")).LineColor, 255u);
}

// Position 10 is read as a number, with the non-number giving 0 rather than no value, and position
// 11 as raw text. Each is present only when the word count reaches it, and the twelfth word does
// not change position 11.
TEST(ReadSettings, PositionsTenAndElevenDependOnlyOnTheCount) {
    const auto ten = Words("p x 2 1 255 2 1 1 0 0 12345");
    EXPECT_EQ(ForegroundWindowPosition(ten), 12345);
    EXPECT_FALSE(PauseKeyTextPosition(ten).has_value());

    const auto eleven = Words("p x 2 1 255 2 1 1 0 0 nothing \" \"");
    EXPECT_EQ(ForegroundWindowPosition(eleven), 0);
    EXPECT_EQ(PauseKeyTextPosition(eleven), " ");

    const auto twelve = Words("p x 2 1 255 2 1 1 0 0 0 F12 extra");
    EXPECT_EQ(PauseKeyTextPosition(twelve), "F12");
}

}  // namespace
}  // namespace tq
