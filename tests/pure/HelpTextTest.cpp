// The help rows: key texts, the rows as composed at start-up, their layout per mode and the
// "Paused" label's place.

#include <gtest/gtest.h>

#include "magnifier/core/HelpText.h"
#include "tests/pure/TestScale.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

using test::ScaleAt;

// Modifier bits, as the captions show: 1 Alt, 2 Ctrl, 4 Shift, written Ctrl, Shift, Alt; 8 adds no
// text. Esc with modifiers, lowercase 'h', code 0 and the other bare codes listed give an empty
// text.
struct HotKeyTextRow {
    uint32_t Modifiers, Key;
    const char* Expected;
};

// clang-format off
const HotKeyTextRow kHotKeyText[] = {
    {6, 'P', "Ctrl+Shift+P"},    {2, 0x7B, "Ctrl+F12"},  {1, 0x2C, "Alt+PrtSc"},
    {7, 'A', "Ctrl+Shift+Alt+A"}, {0, 0x70, "F1"},       {8, 'A', "A"},
    {6, 0x1B, ""},               {6, 0x7C, ""},          {0, 0, ""},
    {0, '0', "0"},               {4, '9', "Shift+9"},    {0, 'Z', "Z"},
    {5, 0x75, "Shift+Alt+F6"},   {0, 0x2B, ""},          {0, 0x40, ""},
    {0, 0x5B, ""},               {0, 0x6F, ""},          {6, 'h', ""},
    {6, 0x150, ""},
};
// clang-format on

class HelpTextHotKeyText : public ::testing::TestWithParam<HotKeyTextRow> {};

TEST_P(HelpTextHotKeyText, Holds) {
    const HotKeyTextRow& R = GetParam();
    EXPECT_EQ(HotKeyText(R.Modifiers, R.Key), R.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTextHotKeyText, ::testing::ValuesIn(kHotKeyText), test::CaseName());

struct HotKeyToShortCutRow {
    uint32_t Modifiers, Key;
    uint16_t Expected;
};

// Shift becomes 0x2000, Ctrl 0x4000 and Alt 0x8000, and the key code goes in the low byte.
// Ctrl+Shift+P is 0x4000 + 0x2000 + 0x50 = 0x6050. Bit 8 and the 0x4000 flag add nothing. Esc and
// 0x7C give 0 whatever the modifiers.
const HotKeyToShortCutRow kHotKeyToShortCut[] = {
    {6, 'P', 0x6050}, {1, 0x2C, 0x2C + 0x8000}, {0, 0x1B, 0}, {15, 'A', 0xE041},
    {0, 0x7B, 0x7B},  {8, '5', 0x35},           {2, 0x7C, 0}, {0x4006, 'B', 0x6042},
};

class HelpTextHotKeyToShortCut : public ::testing::TestWithParam<HotKeyToShortCutRow> {};

TEST_P(HelpTextHotKeyToShortCut, Holds) {
    const HotKeyToShortCutRow& R = GetParam();
    EXPECT_EQ(HotKeyToShortCut(R.Modifiers, R.Key), R.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTextHotKeyToShortCut, ::testing::ValuesIn(kHotKeyToShortCut), test::CaseName());

using TRows = std::array<std::string, kHelpRowCount>;

// Inputs of start-up composition: the minimum screen width, whether Esc was registered, and an
// optional caption that replaces the pause key's own text.
struct ComposeCase {
    const char* Name;
    int32_t MinScreenWidth;
    bool EscRegistered;
    std::optional<std::string> PauseKey;
    TRows Expected;
};

// Widths of 1024 and up separate key and text with " :  ", narrower ones with ": ". Without Esc
// the last row becomes a hint on how to close. A pause caption replaces only row 0's key and is
// used untrimmed: " " narrow gives two indent blanks, the blank, then ": ".
const ComposeCase kRowsAsComposedAtStartUp[] = {
    {"1024 wide: wide separators",
     1024,
     true,
     std::nullopt,
     {"  Ctrl+Shift+P :  Пауза / продолжить", "  Ctrl+Shift+B :  Обе линии", "  Ctrl+Shift+H :  Горизонтальная линия",
      "  Ctrl+Shift+V :  Вертикальная линия", "  Ctrl+Shift+R :  Режим чтения", "  Esc :  Закрыть"}},
    {"1023 wide: narrow separators",
     1023,
     true,
     std::nullopt,
     {"  Ctrl+Shift+P: Пауза / продолжить", "  Ctrl+Shift+B: Обе линии", "  Ctrl+Shift+H: Горизонтальная линия",
      "  Ctrl+Shift+V: Вертикальная линия", "  Ctrl+Shift+R: Режим чтения", "  Esc: Закрыть"}},
    {"Esc not registered",
     1920,
     false,
     std::nullopt,
     {"  Ctrl+Shift+P :  Пауза / продолжить", "  Ctrl+Shift+B :  Обе линии", "  Ctrl+Shift+H :  Горизонтальная линия",
      "  Ctrl+Shift+V :  Вертикальная линия", "  Ctrl+Shift+R :  Режим чтения",
      "  Select \"Vevide Daredevor\" again to close"}},
    {"position 11 holds Alt+F9",
     1920,
     true,
     std::string("Alt+F9"),
     {"  Alt+F9 :  Пауза / продолжить", "  Ctrl+Shift+B :  Обе линии", "  Ctrl+Shift+H :  Горизонтальная линия",
      "  Ctrl+Shift+V :  Вертикальная линия", "  Ctrl+Shift+R :  Режим чтения", "  Esc :  Закрыть"}},
    {"position 11 a quoted single blank, narrow",
     800,
     true,
     std::string(" "),
     {"   : Пауза / продолжить", "  Ctrl+Shift+B: Обе линии", "  Ctrl+Shift+H: Горизонтальная линия",
      "  Ctrl+Shift+V: Вертикальная линия", "  Ctrl+Shift+R: Режим чтения", "  Esc: Закрыть"}},
    {"position 11 in Cyrillic is kept as it is",
     1024,
     true,
     std::string("Пробел"),
     {"  Пробел :  Пауза / продолжить", "  Ctrl+Shift+B :  Обе линии", "  Ctrl+Shift+H :  Горизонтальная линия",
      "  Ctrl+Shift+V :  Вертикальная линия", "  Ctrl+Shift+R :  Режим чтения", "  Esc :  Закрыть"}},
};

class HelpTextRowsAsComposedAtStartUp : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(HelpTextRowsAsComposedAtStartUp, Holds) {
    const ComposeCase& C = GetParam();
    const THelpRowTexts Texts = ComposeHelpRows(C.MinScreenWidth, C.EscRegistered, C.PauseKey);
    EXPECT_EQ(Texts.Rows, C.Expected);
    // PauseRowText keeps row 0 as composed, for the layouts below that restore it.
    EXPECT_EQ(Texts.PauseRowText, C.Expected[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTextRowsAsComposedAtStartUp, ::testing::ValuesIn(kRowsAsComposedAtStartUp),
                         test::CaseName());

struct LayoutCase {
    const char* Name;
    int32_t Mode;
    int32_t MinScreenWidth;
    bool EscRegistered;
    std::optional<std::string> PauseKey;
    std::string Row0;
    TRowAlignment Alignment;
    bool Bold;
    std::array<bool, kHelpRowCount> Visible;
};

// The Visible arrays are compared with std::array<bool, kHelpRowCount>, so these six-entry
// shorthands require kHelpRowCount to be six.
constexpr auto C = TRowAlignment::Center;
constexpr auto L = TRowAlignment::Left;
constexpr std::array<bool, 6> All{true, true, true, true, true, true};
constexpr std::array<bool, 6> First{true, false, false, false, false, false};
// Each row trimmed of its indent and joined by "   |   "; narrow screens use "  |  ".
const std::string WideTail =
    "   |   Ctrl+Shift+B :  Обе линии   |   Ctrl+Shift+H :  Горизонтальная линия"
    "   |   Ctrl+Shift+V :  Вертикальная линия   |   Ctrl+Shift+R :  Режим чтения";
const std::string WideJoined0 = "Ctrl+Shift+P :  Пауза / продолжить" + WideTail + "   |   Esc :  Закрыть";

// Modes 0 and 3 fold every trimmed row into row 0 as one centred line and hide the others; mode 3
// drops the pause entry. That line is bold only at 1024 and up. Modes 1 and 2 show all six rows,
// left-aligned and bold at any width. Mode 7 is laid out like mode 2 but shows only row 0.
// Trimming makes a single-blank caption start the joined line at the colon.
const LayoutCase kLayoutPerMode[] = {
    {"wide, mode 0: one centred bold line", 0, 1024, true, std::nullopt, WideJoined0, C, true, First},
    {"wide, mode 3: without the pause entry", 3, 1920, true, std::nullopt,
     "Ctrl+Shift+B :  Обе линии   |   Ctrl+Shift+H :  Горизонтальная линия"
     "   |   Ctrl+Shift+V :  Вертикальная линия   |   Ctrl+Shift+R :  Режим чтения"
     "   |   Esc :  Закрыть",
     C, true, First},
    {"narrow, mode 0: regular weight", 0, 1023, true, std::nullopt,
     "Ctrl+Shift+P: Пауза / продолжить  |  Ctrl+Shift+B: Обе линии"
     "  |  Ctrl+Shift+H: Горизонтальная линия  |  Ctrl+Shift+V: Вертикальная линия"
     "  |  Ctrl+Shift+R: Режим чтения  |  Esc: Закрыть",
     C, false, First},
    {"narrow, mode 3", 3, 640, true, std::nullopt,
     "Ctrl+Shift+B: Обе линии  |  Ctrl+Shift+H: Горизонтальная линия"
     "  |  Ctrl+Shift+V: Вертикальная линия  |  Ctrl+Shift+R: Режим чтения  |  Esc: Закрыть",
     C, false, First},
    {"wide, mode 2: six left-aligned rows", 2, 1920, true, std::nullopt, "  Ctrl+Shift+P :  Пауза / продолжить", L,
     true, All},
    {"narrow, mode 1: the row keeps its blanks and stays bold", 1, 800, true, std::nullopt,
     "  Ctrl+Shift+P: Пауза / продолжить", L, true, All},
    {"mode 7: laid out as mode 2 but only row 0 shown", 7, 1920, true, std::nullopt,
     "  Ctrl+Shift+P :  Пауза / продолжить", L, true, First},
    {"position 11 a single blank, mode 0: the line begins with the colon", 0, 1920, true, std::string(" "),
     ":  Пауза / продолжить" + WideTail + "   |   Esc :  Закрыть", C, true, First},
    {"Esc not registered, mode 0: the hint ends the line", 0, 1920, false, std::nullopt,
     "Ctrl+Shift+P :  Пауза / продолжить" + WideTail + "   |   Select \"Vevide Daredevor\" again to close", C, true,
     First},
    {"position 11 with trailing control characters", 2, 1920, true, std::string("F5\t"), "  F5\t :  Пауза / продолжить",
     L, true, All},
};

class HelpTextLayoutPerMode : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HelpTextLayoutPerMode, Holds) {
    const LayoutCase& Case = GetParam();
    const THelpRowTexts Texts = ComposeHelpRows(Case.MinScreenWidth, Case.EscRegistered, Case.PauseKey);
    // The layout reads the rows as they are now; in modes 0 and 3 row 0 already holds the
    // joined line from an earlier layout, which must not leak into the new one.
    TRows Current = Texts.Rows;
    Current[0] = "stale joined line";
    // Row 0 comes from PauseRowText in modes 1, 2 and 7, and is rebuilt from rows 1 to 5 plus
    // PauseRowText in 0 and 3. So the stale text appears in no expected value.
    const THelpLayout Layout = LayoutHelpRows(Case.Mode, Case.MinScreenWidth, Texts.PauseRowText, Current);
    EXPECT_EQ(Layout.Row0Caption, Case.Row0);
    EXPECT_EQ(Layout.Row0Alignment, Case.Alignment);
    EXPECT_EQ(Layout.Row0Bold, Case.Bold);
    EXPECT_EQ(Layout.Visible, Case.Visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTextLayoutPerMode, ::testing::ValuesIn(kLayoutPerMode), test::CaseName());

// Tab, 0x01, CR, LF and blanks go from both ends, inner blanks stay. 0x7F is kept, and Cyrillic
// passes through.
TEST(HelpText, TrimTakesOffBlanksAndControlCharacters) {
    EXPECT_EQ(TrimBlanks("\t\x01  abc d \r\n"), "abc d");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks(" Пауза "), "Пауза");
    EXPECT_EQ(TrimBlanks("\x7F"), "\x7F");
}

// The checks fit first + second + 1 + index × fourth: 0 + 20 + 1 + 5 × 16 = 101, and 0 + 30 + 1 +
// 2 × 24 = 79.
TEST(HelpText, RowsStandUnderTheCoordinateBarInIndexOrder) {
    EXPECT_EQ(HelpRowTop(0, 20, 0, 16), 21);
    EXPECT_EQ(HelpRowTop(0, 20, 5, 16), 101);
    EXPECT_EQ(HelpRowTop(0, 30, 2, 24), 79);
}

struct PausedLabelLeftRow {
    const char* Name;
    int32_t Mode, ClientWidth, Dpi, Expected;
};

// In modes 0 and 3 the lefts fit Scaled(ClientWidth / 2 − 125), halved in integers first. 1921
// gives 835, which at 144 is 1252.5, kept as 1252; 100 gives −75, with no floor. Other modes, 7
// included, give 3 scaled: 4.5 rounds to 4 at 144.
const PausedLabelLeftRow kPausedLabelLeft[] = {
    {"mode 2 at 96", 2, 244, 96, 3},
    {"mode 1 at 96", 1, 244, 96, 3},
    {"mode 0 on a 1920 strip at 96", 0, 1920, 96, 835},
    {"mode 3 on a 1920 strip at 96", 3, 1920, 96, 835},
    {"mode 2 at 144", 2, 366, 144, 4},
    {"mode 0 on a 2880 strip at 144: Scaled(1315)", 0, 2880, 144, 1972},
    {"mode 7 as the box", 7, 1920, 96, 3},
    {"odd width truncates before scaling: Scaled(835)", 0, 1921, 144, 1252},
    {"a strip narrower than 250", 0, 100, 96, -75},
};

class HelpTextPausedLabelLeft : public ::testing::TestWithParam<PausedLabelLeftRow> {};

TEST_P(HelpTextPausedLabelLeft, Holds) {
    const PausedLabelLeftRow& R = GetParam();
    EXPECT_EQ(PausedLabelLeft(R.Mode, R.ClientWidth, ScaleAt(R.Dpi)), R.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTextPausedLabelLeft, ::testing::ValuesIn(kPausedLabelLeft), test::CaseName());

}  // namespace
}  // namespace tq
