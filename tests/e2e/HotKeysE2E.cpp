// The hotkeys from outside, as a user and the host see them: keys pressed through SendInput by this
// process, which also owns the host's window; the crosshair's windows watched from here.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/E2E.h"

namespace {

using e2e::TProcess;
using e2e::WaitUntil;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr DWORD kEnd = 15000;    // bound for a process to end
constexpr DWORD kText = 5000;    // bound for a text to reach the host
constexpr DWORD kSilence = 700;  // how long to listen for a text that must not come

using e2e::kAtomNames;
using e2e::kCtrlShift;
using e2e::Press;
using tq::test::OtherThanSessionScreen;

struct TWindows {
    HWND Magnifier = nullptr;
    std::vector<RECT> Lines;  // the visible line windows
};

// The process's visible top-level windows: the magnifier is the one with child windows, the lines
// are the others (the controller is never seen and the application window is hidden).
TWindows VisibleWindows(DWORD Pid) {
    TWindows Found;
    for (HWND W : e2e::ProcessWindows(Pid)) {
        if (!IsWindowVisible(W) || tq::test::ClassOf(W) == kController) continue;
        if (GetWindow(W, GW_CHILD) != nullptr) {
            Found.Magnifier = W;
        } else {
            RECT R{};
            GetWindowRect(W, &R);
            Found.Lines.push_back(R);
        }
    }
    return Found;
}

RECT MagnifierRect(DWORD Pid) {
    RECT R{};
    if (HWND W = VisibleWindows(Pid).Magnifier) GetWindowRect(W, &R);
    return R;
}

bool SameRect(const RECT& A, const RECT& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

std::string Describe(const RECT& R) {
    return "(" + std::to_string(R.left) + ", " + std::to_string(R.top) + ", " + std::to_string(R.right) + ", " +
           std::to_string(R.bottom) + ")";
}

// Counts the visible horizontal (wider than high) and vertical line windows.
std::pair<int, int> LineCount(DWORD Pid) {
    int Horz = 0, Vert = 0;
    for (const RECT& R : VisibleWindows(Pid).Lines) {
        if (R.right - R.left > R.bottom - R.top) {
            ++Horz;
        } else {
            ++Vert;
        }
    }
    return {Horz, Vert};
}

bool AtomsPresent(bool Expected) {
    for (const wchar_t* Name : kAtomNames)
        if ((GlobalFindAtomW(Name) != 0) != Expected) return false;
    return true;
}

class HotKeysE2E : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Host.Window(), nullptr);
        // A crosshair left over from an earlier test would take the first start as its end.
        ASSERT_EQ(FindWindowW(kController, nullptr), nullptr);
        if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    }

    // Starts the crosshair in a line mode and waits until it shows its magnifier and has
    // registered its hotkeys.
    void Launch(int Mode, int X = 100, int Y = 100) {
        SetCursorPos(X, Y);
        Started.emplace(L"TQCrossHair.exe", L"x 2 1 255 " + std::to_wstring(Mode) + L" 1 1 0 0");
        ASSERT_TRUE(Program().Started());
        ASSERT_TRUE(WaitUntil(kEnd, [&] { return VisibleWindows(Program().Pid()).Magnifier; }));
        ASSERT_TRUE(WaitUntil(kEnd, [] { return GlobalFindAtomW(kAtomNames[5]) != 0; }));
    }

    void QuitAndExpectExit() {
        ASSERT_TRUE(e2e::SendText("TQQuitNow"));
        DWORD Code = 1234;
        ASSERT_TRUE(Program().WaitForExit(kEnd, &Code));
        EXPECT_EQ(Code, 0u);
    }

    // Presses the combination and returns the texts the host got for it.
    std::vector<std::string> PressAndListen(UINT Modifiers, WORD Key, size_t Expected) {
        const size_t Before = Host.Texts().size();
        Press(Modifiers, Key);
        std::vector<std::string> All =
            Host.WaitForTexts(Before + std::max<size_t>(Expected, 1), Expected > 0 ? kText : kSilence);
        Sleep(Expected > 0 ? 200 : 0);  // a second copy of the text would have come by now
        All = Host.Texts();
        return std::vector<std::string>(All.begin() + Before, All.end());
    }

    TProcess& Program() { return *Started; }

    e2e::THostWindow Host;
    std::optional<TProcess> Started;  // ended by its handle when the test leaves
};

TEST_F(HotKeysE2E, EachModeHotKeyTellsTheHostOnceAndReshapesTheCrosshair) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    ASSERT_NO_FATAL_FAILURE(Launch(2));
    EXPECT_TRUE(SameRect(MagnifierRect(Program().Pid()), RECT{1676, 796, 1920, 1080}));

    struct Case {
        const char* Name;
        WORD Key;
        std::string Text;
        RECT Magnifier;
        int Horz, Vert;
    };
    const Case Cases[] = {
        {"Ctrl+Shift+H: a strip at the bottom", 'H', "TQCH_0", {0, 926, 1920, 1080}, 1, 0},
        {"Ctrl+Shift+V: a column at the right", 'V', "TQCH_1", {1676, 0, 1920, 1080}, 0, 1},
        {"Ctrl+Shift+R: the reading strip, no lines", 'R', "TQCH_3", {0, 926, 1920, 1080}, 0, 0},
        {"Ctrl+Shift+B: the box in the corner", 'B', "TQCH_2", {1676, 796, 1920, 1080}, 1, 1},
    };
    size_t Index = 0;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PressAndListen(kCtrlShift, C.Key, 1), std::vector<std::string>{C.Text});
        EXPECT_EQ(Host.Sizes().at(Index++), C.Text.size() + 1) << "cbData is the length plus 1";
        const RECT Got = MagnifierRect(Program().Pid());
        EXPECT_TRUE(SameRect(Got, C.Magnifier)) << Describe(Got);
        EXPECT_EQ(LineCount(Program().Pid()), std::make_pair(C.Horz, C.Vert));
    }
    // The current mode's hotkey changes nothing and tells nothing.
    EXPECT_TRUE(PressAndListen(kCtrlShift, 'B', 0).empty());
    QuitAndExpectExit();
}

TEST_F(HotKeysE2E, NearHomeTheMagnifierGoesToTheOtherSide) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    ASSERT_NO_FATAL_FAILURE(Launch(2));
    SetCursorPos(500, 1000);  // near the strip's home at the bottom
    EXPECT_EQ(PressAndListen(kCtrlShift, 'H', 1), std::vector<std::string>{"TQCH_0"});
    RECT Got = MagnifierRect(Program().Pid());
    EXPECT_EQ(Got.top, 0) << Describe(Got);
    SetCursorPos(1800, 500);  // near the column's home at the right
    EXPECT_EQ(PressAndListen(kCtrlShift, 'V', 1), std::vector<std::string>{"TQCH_1"});
    Got = MagnifierRect(Program().Pid());
    EXPECT_EQ(Got.left, 0) << Describe(Got);
    QuitAndExpectExit();
}

TEST_F(HotKeysE2E, ThePauseFreezesTheLinesWhileThePointerMoves) {
    ASSERT_NO_FATAL_FAILURE(Launch(2, 600, 400));
    auto Lines = [&] { return VisibleWindows(Program().Pid()).Lines; };
    auto LinesAt = [&](int X, int Y) {
        for (const RECT& R : Lines()) {
            const bool Horz = R.right - R.left > R.bottom - R.top;
            if (Horz ? !(R.top <= Y && Y < R.bottom) : !(R.left <= X && X < R.right)) return false;
        }
        return Lines().size() == 2;
    };
    ASSERT_TRUE(WaitUntil(kText, [&] { return LinesAt(600, 400); }));

    Press(kCtrlShift, 'P');
    Sleep(300);
    SetCursorPos(800, 700);
    Sleep(500);  // fifty ticks: the lines would have followed by now
    EXPECT_TRUE(LinesAt(600, 400)) << "the lines left the frozen point";

    Press(kCtrlShift, 'P');
    EXPECT_TRUE(WaitUntil(kText, [&] { return LinesAt(800, 700); })) << "the lines did not come back to the pointer";
    EXPECT_TRUE(Host.Texts().empty()) << "the pause is not reported to the host";
    QuitAndExpectExit();
}

TEST_F(HotKeysE2E, EscTellsTheHostAndEndsWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(Launch(1));
    Press(0, VK_ESCAPE);
    EXPECT_EQ(Host.WaitForTexts(1, kText), std::vector<std::string>{"TQCH_999"});
    EXPECT_EQ(Host.Sizes().at(0), 9u);
    DWORD Code = 1234;
    ASSERT_TRUE(Program().WaitForExit(kEnd, &Code));
    EXPECT_EQ(Code, 0u);
    EXPECT_TRUE(WaitUntil(kText, [] { return AtomsPresent(false); }));
}

// The keyboard's repeat sends a held key's key-down again and again; each one that reaches the program
// as a hotkey would act again (Wine ignores the registration's no-repeat flag, as Windows before 7 does).
TEST_F(HotKeysE2E, AHeldPauseKeyPausesOnceAndTheNextPressContinues) {
    ASSERT_NO_FATAL_FAILURE(Launch(2, 600, 400));
    auto LinesAt = [&](int X, int Y) {
        const std::vector<RECT> Lines = VisibleWindows(Program().Pid()).Lines;
        for (const RECT& R : Lines) {
            const bool Horz = R.right - R.left > R.bottom - R.top;
            if (Horz ? !(R.top <= Y && Y < R.bottom) : !(R.left <= X && X < R.right)) return false;
        }
        return Lines.size() == 2;
    };
    ASSERT_TRUE(WaitUntil(kText, [&] { return LinesAt(600, 400); }));

    // Four key-downs of P while Ctrl+Shift are held, then one key-up.
    tq::test::HoldDown(kCtrlShift, 'P', 4);
    Sleep(300);
    tq::test::ReleaseHeld(kCtrlShift, 'P');
    Sleep(300);
    SetCursorPos(800, 700);
    Sleep(500);  // fifty ticks: running lines would have followed by now
    EXPECT_TRUE(LinesAt(600, 400)) << "four key-downs did not leave it paused";

    Press(kCtrlShift, 'P');
    EXPECT_TRUE(WaitUntil(kText, [&] { return LinesAt(800, 700); })) << "the next press did not continue";
    EXPECT_TRUE(Host.Texts().empty()) << "the pause is not reported to the host";
    QuitAndExpectExit();
}

TEST_F(HotKeysE2E, AHeldEscTellsTheHostOnceAndEndsWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(Launch(2));
    tq::test::HoldDown(0, VK_ESCAPE, 3);
    Sleep(300);
    tq::test::ReleaseHeld(0, VK_ESCAPE);
    DWORD Code = 1234;
    ASSERT_TRUE(Program().WaitForExit(kEnd, &Code));
    EXPECT_EQ(Code, 0u);
    Sleep(kSilence);  // a second text would have come by now
    EXPECT_EQ(Host.Texts(), std::vector<std::string>{"TQCH_999"});
}

TEST_F(HotKeysE2E, ACombinationHeldByAnotherProgramLeavesTheOthersWorking) {
    // This process holds Ctrl+Shift+B before the crosshair starts.
    HWND Holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Holder, nullptr);
    ASSERT_TRUE(RegisterHotKey(Holder, 1, kCtrlShift, 'B'));
    ASSERT_NO_FATAL_FAILURE(Launch(0));
    EXPECT_EQ(GlobalFindAtomW(kAtomNames[3]), 0) << "the refused hotkey's atom was kept";
    for (int I : {0, 1, 2, 4, 5}) EXPECT_NE(GlobalFindAtomW(kAtomNames[I]), 0) << I;

    EXPECT_EQ(PressAndListen(kCtrlShift, 'V', 1), std::vector<std::string>{"TQCH_1"});
    EXPECT_TRUE(PressAndListen(kCtrlShift, 'B', 0).empty()) << "the held combination reached it";
    EXPECT_EQ(PressAndListen(kCtrlShift, 'R', 1), std::vector<std::string>{"TQCH_3"});
    Press(0, VK_ESCAPE);
    DWORD Code = 1234;
    EXPECT_TRUE(Program().WaitForExit(kEnd, &Code));
    EXPECT_EQ(Code, 0u);
    UnregisterHotKey(Holder, 1);
    DestroyWindow(Holder);
}

TEST_F(HotKeysE2E, TheAtomsAreGoneAfterTheProgramEnds) {
    ASSERT_TRUE(AtomsPresent(false)) << "an earlier crosshair left its atoms behind";
    ASSERT_NO_FATAL_FAILURE(Launch(2));
    EXPECT_TRUE(AtomsPresent(true));
    QuitAndExpectExit();
    EXPECT_TRUE(AtomsPresent(false));
}

}  // namespace
