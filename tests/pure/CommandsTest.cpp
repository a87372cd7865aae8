// The hotkeys' decoding and the decisions of the mode, pause and close commands.

#include <gtest/gtest.h>

#include "controller/core/Commands.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

// One decoding check: a raw hotkey message parameter and the command DecodeHotKey must return for
// it.
struct DecodeCase {
    const char* Name;
    uint64_t LParam;
    int32_t Expected;
};

// A command needs an exact modifier set: Ctrl+Shift (6) for H, V, B, P and R, and none for Esc
// (0x1B). Any other set gives kCommandNone, as does lowercase 'h', which is another key code than
// 'H'. This covers Ctrl+Alt, Ctrl alone, Ctrl+Shift+Win and Shift+Esc. The 0x4000 no-repeat flag
// is ignored beside the right modifiers but is not a modifier itself. Bits 32 and up are ignored.
// The swapped row puts the modifiers at bit 16 and the key in the low bits, so it decodes to
// nothing.
const DecodeCase kDecodeReadsKeyAndModifiersFromLParam[] = {
    {"Esc", HotKeyLParam(0, 0x1B), kCommandClose},
    {"Ctrl+Shift+H", HotKeyLParam(6, 'H'), kCommandHorizontal},
    {"Ctrl+Shift+V", HotKeyLParam(6, 'V'), kCommandVertical},
    {"Ctrl+Shift+B", HotKeyLParam(6, 'B'), kCommandBoth},
    {"Ctrl+Shift+P", HotKeyLParam(6, 'P'), kCommandPause},
    {"Ctrl+Shift+R", HotKeyLParam(6, 'R'), kCommandReading},
    {"Ctrl+Alt+H", HotKeyLParam(3, 'H'), kCommandNone},
    {"Ctrl+H", HotKeyLParam(2, 'H'), kCommandNone},
    {"Ctrl+Shift+Win+H", HotKeyLParam(6 | 8, 'H'), kCommandNone},
    {"Shift+Esc", HotKeyLParam(4, 0x1B), kCommandNone},
    {"Ctrl+Shift+X", HotKeyLParam(6, 'X'), kCommandNone},
    {"lower-case h is another key", HotKeyLParam(6, 'h'), kCommandNone},
    {"zero", 0, kCommandNone},
    {"bits above the low 32 are ignored", (uint64_t{1} << 40) | HotKeyLParam(6, 'V'), kCommandVertical},
    {"key and modifiers swapped", (uint64_t{6} << 16) | 'H', kCommandNone},
    {"Ctrl+Shift+P with the no-repeat flag", HotKeyLParam(6 | 0x4000, 'P'), kCommandPause},
    {"Esc with the no-repeat flag", HotKeyLParam(0x4000, 0x1B), kCommandClose},
    {"the no-repeat flag alone is no modifier", HotKeyLParam(0x4000, 'H'), kCommandNone},
};

class CommandsDecodeReadsKeyAndModifiersFromLParam : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CommandsDecodeReadsKeyAndModifiersFromLParam, Holds) {
    const DecodeCase& C = GetParam();
    EXPECT_EQ(DecodeHotKey(C.LParam), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandsDecodeReadsKeyAndModifiersFromLParam,
                         ::testing::ValuesIn(kDecodeReadsKeyAndModifiersFromLParam), test::CaseName());

// Names has six entries, so the loop expects kHotKeyCount to be six. Rebuilding each row's
// parameter from its own Modifiers and Key must decode back to its Command, so the table and
// DecodeHotKey cannot drift apart.
TEST(Commands, TheTableRegistersSixNamedAtomsInOrder) {
    const char* const Names[] = {"TQCrosshairHotKey0", "TQCrosshairHotKey1", "TQCrosshairHotKey2",
                                 "TQCrosshairHotKey3", "TQCrosshairHotKey4", "TQCrosshairHotKey5"};
    for (int I = 0; I < kHotKeyCount; ++I) {
        SCOPED_TRACE(I);
        EXPECT_STREQ(kHotKeys[I].AtomName, Names[I]);
        // Every row decodes to its own command.
        EXPECT_EQ(DecodeHotKey(HotKeyLParam(kHotKeys[I].Modifiers, kHotKeys[I].Key)), kHotKeys[I].Command);
    }
}

struct IdentifiersComeFromTheAtomsRow {
    const char* Name;
    uint16_t Atom;
    int32_t Id;
    bool Registered;
};

// The rows fit Id = Atom − 0xC000: 0 gives −49152, 0xC000 gives 0, 0xFFFF gives 0x3FFF. Only
// identifiers from 1 up count as registered, and only for those is AtomFromHotKeyId checked as the
// inverse.
const IdentifiersComeFromTheAtomsRow kIdentifiersComeFromTheAtoms[] = {
    {"NoAtom", 0, -49152, false},      {"AtomBase", 0xC000, 0, false},     {"FirstAtom", 0xC001, 1, true},
    {"SomeAtom", 0xC123, 0x123, true}, {"LastAtom", 0xFFFF, 0x3FFF, true},
};

class CommandsIdentifiersComeFromTheAtoms : public ::testing::TestWithParam<IdentifiersComeFromTheAtomsRow> {};

TEST_P(CommandsIdentifiersComeFromTheAtoms, Holds) {
    const IdentifiersComeFromTheAtomsRow& R = GetParam();
    EXPECT_EQ(HotKeyIdFromAtom(R.Atom), R.Id);
    EXPECT_EQ(IsHotKeyRegistered(R.Id), R.Registered);
    if (R.Registered) {
        EXPECT_EQ(AtomFromHotKeyId(R.Id), R.Atom);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandsIdentifiersComeFromTheAtoms, ::testing::ValuesIn(kIdentifiersComeFromTheAtoms),
                         test::CaseName());

struct HotKeyCase {
    const char* Name;
    bool Shown;
    bool Paused;
    int32_t Mode;
    uint64_t LParam;
    THotKeyDecision Expected;
};

using A = THotKeyAction;
const uint64_t Esc = HotKeyLParam(0, 0x1B);
const uint64_t H = HotKeyLParam(6, 'H');
const uint64_t V = HotKeyLParam(6, 'V');
const uint64_t B = HotKeyLParam(6, 'B');
const uint64_t P = HotKeyLParam(6, 'P');
const uint64_t R = HotKeyLParam(6, 'R');

// The decision reads {number, action, mode}. Esc gives 999 and Close; H, V, B, P and R give 1 to
// 5. Mode is filled only for SetMode: 0 to 3 for H, V, B, R. Before the form is shown, and for an
// unknown combination, every key gives {0, None, 0}. SetMode is asked even for the current mode
// and while paused. Starting a pause works in modes −1, 0 and 2 but not 3 or 7, where P keeps
// number 4 with action None. While paused, P continues in modes 1 and 3.
const HotKeyCase kWhatAHotKeyDoesInEachState[] = {
    {"before FormShow: Esc ignored", false, false, 2, Esc, {0, A::None, 0}},
    {"before FormShow: pause ignored", false, false, 2, P, {0, A::None, 0}},
    {"Esc closes", true, false, 2, Esc, {999, A::Close, 0}},
    {"Esc closes while paused", true, true, 3, Esc, {999, A::Close, 0}},
    {"H: mode 0", true, false, 2, H, {1, A::SetMode, 0}},
    {"V: mode 1", true, false, 2, V, {2, A::SetMode, 1}},
    {"B: mode 2", true, false, 0, B, {3, A::SetMode, 2}},
    {"R: mode 3", true, true, 1, R, {5, A::SetMode, 3}},
    {"V in mode 1 still asks SetMode, which does nothing", true, false, 1, V, {2, A::SetMode, 1}},
    {"P running in mode 0 pauses", true, false, 0, P, {4, A::TogglePause, 0}},
    {"P running in mode 2 pauses", true, false, 2, P, {4, A::TogglePause, 0}},
    {"P running in mode 3 does nothing", true, false, 3, P, {4, A::None, 0}},
    {"P paused in mode 3 continues", true, true, 3, P, {4, A::TogglePause, 0}},
    {"P paused in mode 1 continues", true, true, 1, P, {4, A::TogglePause, 0}},
    {"P running in mode 7 cannot start a pause", true, false, 7, P, {4, A::None, 0}},
    {"P running in mode -1 pauses", true, false, -1, P, {4, A::TogglePause, 0}},
    {"unknown combination", true, false, 2, HotKeyLParam(3, 'H'), {0, A::None, 0}},
};

class CommandsWhatAHotKeyDoesInEachState : public ::testing::TestWithParam<HotKeyCase> {};

TEST_P(CommandsWhatAHotKeyDoesInEachState, Holds) {
    const HotKeyCase& C = GetParam();
    EXPECT_EQ(DecideHotKey(C.LParam, C.Shown, C.Paused, C.Mode), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandsWhatAHotKeyDoesInEachState, ::testing::ValuesIn(kWhatAHotKeyDoesInEachState),
                         test::CaseName());

struct SetModeOnlyForAnotherModeOnceReadyRow {
    const char* Name;
    int32_t NewMode, CurrentMode;
    bool UiReady, Applies;
};

// SetMode takes effect only when the controller is ready and the new mode differs from the current
// one. A current mode of 7, outside 0 to 3, still differs, so 2 applies.
const SetModeOnlyForAnotherModeOnceReadyRow kSetModeOnlyForAnotherModeOnceReady[] = {
    {"another mode", 1, 2, true, true},
    {"the current mode", 1, 1, true, false},
    {"before the controller is ready", 1, 2, false, false},
    {"from a command-line mode out of range", 2, 7, true, true},
};

class CommandsSetModeOnlyForAnotherModeOnceReady
    : public ::testing::TestWithParam<SetModeOnlyForAnotherModeOnceReadyRow> {};

TEST_P(CommandsSetModeOnlyForAnotherModeOnceReady, Holds) {
    const SetModeOnlyForAnotherModeOnceReadyRow& R = GetParam();
    EXPECT_EQ(SetModeApplies(R.NewMode, R.CurrentMode, R.UiReady), R.Applies);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandsSetModeOnlyForAnotherModeOnceReady,
                         ::testing::ValuesIn(kSetModeOnlyForAnotherModeOnceReady), test::CaseName());

// The close host ends in 999, the same number DecideHotKey gives Esc.
TEST(Commands, HostTexts) {
    EXPECT_EQ(ModeHostText(0), "TQCH_0");
    EXPECT_EQ(ModeHostText(1), "TQCH_1");
    EXPECT_EQ(ModeHostText(2), "TQCH_2");
    EXPECT_EQ(ModeHostText(3), "TQCH_3");
    EXPECT_STREQ(kCloseHostText, "TQCH_999");
}

// The first field, the readout colour by the test's name, is 128 when paused and 0 when running.
// The label flag follows the pause state.
TEST(Commands, ThePauseIsShownByTheReadoutColourAndTheLabel) {
    EXPECT_EQ(PauseView(true), (TPauseView{128, true}));
    EXPECT_EQ(PauseView(false), (TPauseView{0, false}));
}

}  // namespace
}  // namespace tq
