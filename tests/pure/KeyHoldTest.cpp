// A held key acts once: which WM_HOTKEY messages act, over sequences of messages and looks at the keys.

#include <gtest/gtest.h>

#include <string>

#include "controller/core/Commands.h"
#include "controller/core/KeyHold.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

// The rows of the hotkey table the sequences use.
constexpr int kEsc = 0;
constexpr int kV = 2;
constexpr int kP = 4;

struct KeyHoldCase {
    const char* Name;
    // A WM_HOTKEY: E (Esc), V (Ctrl+Shift+V), P (Ctrl+Shift+P), x (no row of the table). A look at the
    // keys at a tick: ^ (every key up), _ (every key down), p (only P's key down).
    const char* Events;
    // For each WM_HOTKEY in order: 1 when it acts, 0 when it does nothing.
    const char* Acts;
};

const KeyHoldCase kHeldKeyActsOnce[] = {
    {"four key-downs and one key-up, then a new press", "PPPP^P", "10001"},
    {"the repeat goes on across ticks while the key is down", "P_P_P_^P", "1001"},
    {"Esc repeated", "EEE", "100"},
    {"Esc repeated across a tick with the key down", "E_E", "10"},
    {"a second key acts while the first is held", "PVPV", "1100"},
    {"each key is let go by itself", "PVpPV", "1101"},
    {"a tick with no key held lets go of nothing", "^P^P", "11"},
    {"every tick with the key up lets it go", "P^P^P", "111"},
    {"a message of no row does nothing and holds nothing", "xPx^xP", "01001"},
};

class KeyHoldHeldKeyActsOnce : public ::testing::TestWithParam<KeyHoldCase> {};

TEST_P(KeyHoldHeldKeyActsOnce, Holds) {
    const KeyHoldCase& C = GetParam();
    THeldHotKeys Held = 0;
    std::string Acts;
    for (const char* E = C.Events; *E != '\0'; ++E) {
        switch (*E) {
            case 'E':
            case 'V':
            case 'P':
            case 'x': {
                const int Row = *E == 'E' ? kEsc : *E == 'V' ? kV : *E == 'P' ? kP : -1;
                const THotKeyPress Press = PressHotKey(Held, Row);
                Acts += Press.Acts ? '1' : '0';
                Held = Press.Held;
                break;
            }
            case '^':
                Held = LetGoOfKeysSeenUp(Held, 0);
                break;
            case '_':
                Held = LetGoOfKeysSeenUp(Held, ~THeldHotKeys{0});
                break;
            case 'p':
                Held = LetGoOfKeysSeenUp(Held, THeldHotKeys{1} << kP);
                break;
            default:
                FAIL() << "unknown event " << *E;
        }
    }
    EXPECT_EQ(Acts, C.Acts);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyHoldHeldKeyActsOnce, ::testing::ValuesIn(kHeldKeyActsOnce), test::CaseName());

TEST(KeyHold, TheRowsAreTheTablesAndThePressesTheirBits) {
    EXPECT_EQ(HotKeyRow(HotKeyLParam(0, 0x1B)), kEsc);
    EXPECT_EQ(HotKeyRow(HotKeyLParam(6, 'V')), kV);
    EXPECT_EQ(HotKeyRow(HotKeyLParam(6 | 0x4000, 'P')), kP);
    EXPECT_EQ(HotKeyRow(HotKeyLParam(3, 'P')), -1);
    EXPECT_EQ(PressHotKey(0, kP), (THotKeyPress{true, 0x10}));
    EXPECT_EQ(PressHotKey(0x10, kP), (THotKeyPress{false, 0x10}));
    EXPECT_EQ(PressHotKey(0x10, -1), (THotKeyPress{false, 0x10}));
    EXPECT_EQ(LetGoOfKeysSeenUp(0x15, 0x11), 0x11u);
}

}  // namespace
}  // namespace tq
