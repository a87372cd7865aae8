// A guest on the user's desktop: the crosshair never takes the foreground (the keyboard) from the
// program the user works in, hands it to the window named on its command line as the host expects, and
// still stands above another program's top-most window. Watched from this process, whose own windows
// play the user's programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2E.h"
#include "tests/support/Cases.h"

namespace {

using e2e::TProcess;
using e2e::WaitUntil;

constexpr DWORD kStart = 15000;  // bound for the crosshair to show
constexpr DWORD kEnd = 15000;    // bound for a process to end
constexpr DWORD kWatch = 400;    // how long the foreground is watched: forty ticks, four still refreshes

// A window of another program, as the user's: a plain visible window on a thread of its own that
// answers its messages (the activation's among them) and counts the keys typed into it, made
// foreground with Activate. Shown without activation (ShowNoActivate): it only stands in the z-order.
class TUserWindow {
public:
    explicit TUserWindow(RECT R, bool TopMost = false, bool ShowNoActivate = false) {
        FThread = std::thread([this, R, TopMost, ShowNoActivate] {
            static const ATOM Class = [] {
                WNDCLASSW Wc{};
                Wc.lpfnWndProc = &TUserWindow::Proc;
                Wc.hInstance = GetModuleHandleW(nullptr);
                Wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
                Wc.lpszClassName = L"TQForegroundE2EUser";
                return RegisterClassW(&Wc);
            }();
            (void)Class;
            HWND W = CreateWindowExW(TopMost ? WS_EX_TOPMOST : 0, L"TQForegroundE2EUser", L"user",
                                     WS_POPUP | (ShowNoActivate ? 0 : WS_VISIBLE), R.left, R.top, R.right - R.left,
                                     R.bottom - R.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            if (W != nullptr) {
                SetWindowLongPtrW(W, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&FKeys));
                if (ShowNoActivate) ShowWindow(W, SW_SHOWNOACTIVATE);
            }
            FThreadId = GetCurrentThreadId();
            FWnd = W;
            if (W == nullptr) return;
            MSG Msg;
            while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&Msg);
                DispatchMessageW(&Msg);
            }
            if (IsWindow(W)) DestroyWindow(W);
        });
        WaitUntil(5000, [this] { return FThreadId.load() != 0; });
    }
    ~TUserWindow() {
        if (FThreadId != 0) PostThreadMessageW(FThreadId, WM_QUIT, 0, 0);
        if (FThread.joinable()) FThread.join();
    }
    TUserWindow(const TUserWindow&) = delete;
    TUserWindow& operator=(const TUserWindow&) = delete;

    HWND Handle() const { return FWnd; }
    // The keys typed into it (WM_KEYDOWN) so far.
    int Keys() const { return FKeys.load(); }
    // Closes it as the user would (WM_CLOSE: the window is destroyed by its own thread).
    void Close() const { PostMessageW(FWnd, WM_CLOSE, 0, 0); }
    // Makes it the foreground window, as a click on it would; true once the system reports it so.
    bool Activate() const {
        return WaitUntil(5000, [this] {
            if (GetForegroundWindow() == FWnd) return true;
            SetForegroundWindow(FWnd);
            return false;
        });
    }

private:
    static LRESULT CALLBACK Proc(HWND W, UINT Msg, WPARAM wParam, LPARAM lParam) {
        if (Msg == WM_KEYDOWN) {
            if (auto* Keys = reinterpret_cast<std::atomic<int>*>(GetWindowLongPtrW(W, GWLP_USERDATA))) ++*Keys;
            return 0;
        }
        return DefWindowProcW(W, Msg, wParam, lParam);
    }

    std::thread FThread;
    std::atomic<DWORD> FThreadId{0};
    std::atomic<HWND> FWnd{nullptr};
    std::atomic<int> FKeys{0};
};

// What keeps this test from playing the user's programs on this desktop: a main monitor too small for
// its windows (1300 x 900 at the least), or a foreground lock that keeps its own window from the
// foreground (a window of the test could not be activated). Empty when nothing does.
std::string OtherThanRoomForTheUser() {
    const int Width = GetSystemMetrics(SM_CXSCREEN);
    const int Height = GetSystemMetrics(SM_CYSCREEN);
    if (Width < 1300 || Height < 900)
        return "needs a main monitor of at least 1300 x 900; this one is " + std::to_string(Width) + " x " +
               std::to_string(Height);
    return {};
}
constexpr const char* kLocked =
    "the desktop's foreground lock kept this test's own window from the foreground, so it cannot play the "
    "program the user works in";

// The crosshair's visible windows: the magnifier (the one with child windows) and the lines.
struct TCrossHairWindows {
    HWND Magnifier = nullptr;
    std::vector<HWND> Lines;
};

TCrossHairWindows VisibleWindows(DWORD Pid) {
    TCrossHairWindows Found;
    for (HWND W : e2e::ProcessWindows(Pid)) {
        if (!IsWindowVisible(W) || tq::test::ClassOf(W) == tq::kCrossHairClassW) continue;
        if (GetWindow(W, GW_CHILD) != nullptr) {
            Found.Magnifier = W;
        } else {
            Found.Lines.push_back(W);
        }
    }
    return Found;
}

// Whether W stays the foreground window over Ms, looked at every few milliseconds.
testing::AssertionResult StaysForeground(HWND W, DWORD Ms, const char* When) {
    const DWORD Start = GetTickCount();
    int Looks = 0;
    while (GetTickCount() - Start < Ms) {
        const HWND Now = GetForegroundWindow();
        ++Looks;
        if (Now != W) {
            DWORD Pid = 0;
            GetWindowThreadProcessId(Now, &Pid);
            std::string Class;
            for (wchar_t C : tq::test::ClassOf(Now)) Class += C < 128 ? static_cast<char>(C) : '?';
            return testing::AssertionFailure()
                   << When << ": the foreground went to a window of process " << Pid << " (class " << Class.c_str()
                   << ") after " << GetTickCount() - Start << " ms, look " << Looks;
        }
        Sleep(5);
    }
    return testing::AssertionSuccess();
}

// What a window answers to the question the system asks before a click would activate it.
LRESULT MouseActivate(HWND W) {
    DWORD_PTR Result = 0;
    SendMessageTimeoutW(W, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetAncestor(W, GA_ROOT)),
                        MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), SMTO_ABORTIFHUNG, 5000, &Result);
    return static_cast<LRESULT>(Result);
}

void QuitAndExpectExit(TProcess& P) {
    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    DWORD Code = 1234;
    ASSERT_TRUE(P.WaitForExit(kEnd, &Code));
    EXPECT_EQ(Code, 0u);
}

struct NeverTakesCase {
    const char* Name;
    int Mode;
};

class ForegroundE2E : public testing::TestWithParam<NeverTakesCase> {
protected:
    void SetUp() override { ASSERT_EQ(FindWindowW(tq::kCrossHairClassW, nullptr), nullptr); }
};

TEST_P(ForegroundE2E, TheProgramNeverTakesTheForeground) {
    if (const std::string Other = OtherThanRoomForTheUser(); !Other.empty()) GTEST_SKIP() << Other;
    TUserWindow First(RECT{700, 300, 1000, 500});
    if (!First.Activate()) GTEST_SKIP() << kLocked;
    ASSERT_TRUE(e2e::MovePointer(300, 300));

    // Started without position 10: nothing to hand the foreground to.
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 " + std::to_wstring(GetParam().Mode) + L" 1 1 0 0");
    ASSERT_TRUE(P.Started());
    ASSERT_TRUE(WaitUntil(kStart, [&] { return VisibleWindows(P.Pid()).Magnifier != nullptr; }));
    EXPECT_TRUE(StaysForeground(First.Handle(), kWatch, "after the start"));

    // The pointer onto the magnifier: it flees to the other side, and the lines follow the pointer.
    const HWND Magnifier = VisibleWindows(P.Pid()).Magnifier;
    ASSERT_NE(Magnifier, nullptr);
    const tq::TBounds Home = e2e::WindowBounds(Magnifier);
    ASSERT_TRUE(e2e::MovePointer(Home.Left + Home.Width / 2, Home.Top + Home.Height / 2));
    EXPECT_TRUE(WaitUntil(5000, [&] { return e2e::WindowBounds(Magnifier) != Home; })) << "the magnifier stayed";
    for (int Step = 0; Step < 20; ++Step) {
        SetCursorPos(400 + 20 * Step, 300 + 10 * Step);
        Sleep(10);
    }
    EXPECT_TRUE(StaysForeground(First.Handle(), kWatch, "after the flight"));

    // The user goes to another window: it stays the foreground.
    TUserWindow Second(RECT{1000, 300, 1300, 500});
    ASSERT_TRUE(Second.Activate());
    EXPECT_TRUE(StaysForeground(Second.Handle(), kWatch, "after another window was activated"));

    // A click on the magnifier, or on a control in it, would not activate it.
    EXPECT_EQ(MouseActivate(Magnifier), MA_NOACTIVATE);
    if (HWND Child = GetWindow(Magnifier, GW_CHILD)) {
        EXPECT_EQ(MouseActivate(Child), MA_NOACTIVATE);
    }
    QuitAndExpectExit(P);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForegroundE2E,
                         testing::Values(NeverTakesCase{"horizontal line", 0}, NeverTakesCase{"both lines", 2},
                                         NeverTakesCase{"reading mode", 3}),
                         tq::test::CaseName());

TEST(ForegroundE2EHandOver, PositionTenHandsTheForegroundToTheWindowItNames) {
    ASSERT_EQ(FindWindowW(tq::kCrossHairClassW, nullptr), nullptr);
    if (const std::string Other = OtherThanRoomForTheUser(); !Other.empty()) GTEST_SKIP() << Other;
    TUserWindow First(RECT{700, 300, 1000, 500});
    TUserWindow Named(RECT{1000, 300, 1300, 500});
    if (!First.Activate()) GTEST_SKIP() << kLocked;
    const std::wstring Handle = std::to_wstring(static_cast<int32_t>(reinterpret_cast<intptr_t>(Named.Handle())));
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 2 1 1 0 0 " + Handle);
    ASSERT_TRUE(P.Started());
    ASSERT_TRUE(WaitUntil(kStart, [&] { return VisibleWindows(P.Pid()).Magnifier != nullptr; }));
    EXPECT_TRUE(WaitUntil(5000, [&] { return GetForegroundWindow() == Named.Handle(); }))
        << "the named window did not get the foreground";
    EXPECT_TRUE(StaysForeground(Named.Handle(), kWatch, "after the hand-over"));
    QuitAndExpectExit(P);
}

// Whether every window in Ours stands above W in the z-order.
bool AllAbove(const std::vector<HWND>& Ours, HWND W) {
    std::vector<HWND> Above;
    for (HWND Prev = GetWindow(W, GW_HWNDPREV); Prev != nullptr; Prev = GetWindow(Prev, GW_HWNDPREV))
        Above.push_back(Prev);
    for (HWND O : Ours)
        if (std::find(Above.begin(), Above.end(), O) == Above.end()) return false;
    return true;
}

struct RaiseCase {
    const char* Name;
    int Mode;
};

class ForegroundE2ERaise : public testing::TestWithParam<RaiseCase> {};

TEST_P(ForegroundE2ERaise, TheCrossHairStandsAboveAnotherProgramsTopMostWindowWithinASecond) {
    ASSERT_EQ(FindWindowW(tq::kCrossHairClassW, nullptr), nullptr);
    if (const std::string Other = OtherThanRoomForTheUser(); !Other.empty()) GTEST_SKIP() << Other;
    ASSERT_TRUE(e2e::MovePointer(300, 300));
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 " + std::to_wstring(GetParam().Mode) + L" 1 1 0 0");
    ASSERT_TRUE(P.Started());
    ASSERT_TRUE(WaitUntil(kStart, [&] { return VisibleWindows(P.Pid()).Magnifier != nullptr; }));
    Sleep(300);

    // Another program's top-most window comes up and becomes active.
    TUserWindow Top(RECT{200, 200, 1000, 900}, true);
    if (!Top.Activate()) {
        QuitAndExpectExit(P);
        GTEST_SKIP() << kLocked;
    }
    const TCrossHairWindows Ours = VisibleWindows(P.Pid());
    std::vector<HWND> All = Ours.Lines;
    All.push_back(Ours.Magnifier);
    EXPECT_TRUE(WaitUntil(1000, [&] { return AllAbove(All, Top.Handle()); }))
        << "the lines and the magnifier were not lifted above it";
    QuitAndExpectExit(P);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForegroundE2ERaise,
                         testing::Values(RaiseCase{"horizontal line", 0}, RaiseCase{"both lines", 2},
                                         RaiseCase{"reading mode", 3}),
                         tq::test::CaseName());

}  // namespace

// Whether W is a window of the process Pid.
bool OfProcess(HWND W, DWORD Pid) {
    DWORD Owner = 0;
    return W != nullptr && GetWindowThreadProcessId(W, &Owner) != 0 && Owner == Pid;
}

// Polls the foreground every few milliseconds, at most Ms, until it is W: how long it took, and how many
// looks found a window of the crosshair meanwhile. Ms + 1 when W never became the foreground.
struct TPassedOn {
    DWORD Ms = 0;
    int OursSeen = 0;
};
TPassedOn WaitForForeground(HWND W, DWORD Pid, DWORD Ms) {
    TPassedOn Seen;
    const DWORD Start = GetTickCount();
    for (;;) {
        const HWND Now = GetForegroundWindow();
        if (Now == W) {
            Seen.Ms = GetTickCount() - Start;
            return Seen;
        }
        if (OfProcess(Now, Pid)) ++Seen.OursSeen;
        if (GetTickCount() - Start > Ms) {
            Seen.Ms = Ms + 1;
            return Seen;
        }
        Sleep(2);
    }
}

// Whether no look at the foreground over Ms, every few milliseconds, finds a window of the process Pid.
testing::AssertionResult NeverOurs(DWORD Pid, DWORD Ms) {
    const DWORD Start = GetTickCount();
    while (GetTickCount() - Start < Ms) {
        if (OfProcess(GetForegroundWindow(), Pid))
            return testing::AssertionFailure()
                   << "the crosshair had the foreground again after " << GetTickCount() - Start << " ms";
        Sleep(5);
    }
    return testing::AssertionSuccess();
}

// Keys typed through SendInput (a plain letter, which no hotkey of the crosshair takes) reach W.
testing::AssertionResult TypingReaches(const TUserWindow& W) {
    const int Before = W.Keys();
    for (int I = 0; I < 3; ++I) tq::test::Press(0, 'Q');
    if (WaitUntil(5000, [&] { return W.Keys() >= Before + 3; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "typed 3 keys, the window got " << W.Keys() - Before;
}

constexpr DWORD kPassOnBound = 1000;  // bound for an activation of ours to be passed on

// The foreground window is closed, and the system hands the activation to the window next below it,
// the magnifier (Wine does so even though the magnifier is WS_EX_NOACTIVATE; Windows documents that it
// never does): the crosshair passes it on at once to the next window that can take it, the user's other
// window, and typing reaches that window.
TEST(ForegroundE2EUnasked, ClosingTheForegroundWindowLeavesTheKeyboardWithTheNextWindowOfTheUser) {
    ASSERT_EQ(FindWindowW(tq::kCrossHairClassW, nullptr), nullptr);
    if (const std::string Other = OtherThanRoomForTheUser(); !Other.empty()) GTEST_SKIP() << Other;
    ASSERT_TRUE(e2e::MovePointer(300, 300));
    // The user's other window, further down: top-most, so that no window of another program of this
    // desktop stands between it and the crosshair's.
    TUserWindow Next(RECT{1000, 300, 1300, 500}, true);
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 2 1 1 0 0");
    ASSERT_TRUE(P.Started());
    ASSERT_TRUE(WaitUntil(kStart, [&] { return VisibleWindows(P.Pid()).Magnifier != nullptr; }));
    const HWND Magnifier = VisibleWindows(P.Pid()).Magnifier;
    Sleep(300);  // shown, and the window worked in at the start seen

    // The window the user works in, in front; once the crosshair has lifted its magnifier above it, the
    // window goes back to the top and the magnifier right below it.
    TUserWindow Front(RECT{700, 300, 1000, 500}, true);
    if (!Front.Activate()) {
        QuitAndExpectExit(P);
        GTEST_SKIP() << kLocked;
    }
    EXPECT_TRUE(WaitUntil(1000, [&] { return AllAbove({Magnifier}, Front.Handle()); }))
        << "the magnifier was not lifted above the active window";
    const UINT Keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ASSERT_TRUE(WaitUntil(2000, [&] {
        SetWindowPos(Front.Handle(), HWND_TOPMOST, 0, 0, 0, 0, Keep);
        SetWindowPos(Magnifier, Front.Handle(), 0, 0, 0, 0, Keep);
        return GetWindow(Front.Handle(), GW_HWNDNEXT) == Magnifier && GetForegroundWindow() == Front.Handle();
    })) << "the magnifier could not be put right below the active window";

    Front.Close();
    ASSERT_TRUE(WaitUntil(5000, [&] { return !IsWindow(Front.Handle()); }));
    const TPassedOn Seen = WaitForForeground(Next.Handle(), P.Pid(), kPassOnBound);
    std::printf("the user's next window was the foreground %lu ms after the close; %d looks found the crosshair's\n",
                Seen.Ms, Seen.OursSeen);
    EXPECT_LE(Seen.Ms, kPassOnBound) << "the next window of the user never became the foreground";
    EXPECT_FALSE(OfProcess(GetForegroundWindow(), P.Pid())) << "the crosshair kept the keyboard";
    EXPECT_TRUE(StaysForeground(Next.Handle(), kWatch, "after the close"));
    EXPECT_TRUE(TypingReaches(Next));
    QuitAndExpectExit(P);
}

struct ForcedCase {
    const char* Name;
    // Which of the crosshair's windows is activated: 'm' the magnifier, 'l' a line, 'c' the controller.
    char Which;
};

class ForegroundE2EForced : public testing::TestWithParam<ForcedCase> {};

// Another program activates a window of the crosshair (here the test, through SetForegroundWindow): the
// crosshair hands the activation back to the window the user worked in, though another window of the
// user stands above it in the z-order, and never has it again. Under Wine the X server's report that the
// window lost the input focus to the crosshair may reach that window's thread after it got the
// foreground back, and Wine then gives the foreground to the desktop window: whether typing reaches it
// is not asked here (it is where the foreground window closed, above).
TEST_P(ForegroundE2EForced, AnActivationOfOursGoesBackToTheWindowTheUserWorkedIn) {
    ASSERT_EQ(FindWindowW(tq::kCrossHairClassW, nullptr), nullptr);
    if (const std::string Other = OtherThanRoomForTheUser(); !Other.empty()) GTEST_SKIP() << Other;
    ASSERT_TRUE(e2e::MovePointer(300, 300));
    TUserWindow Worked(RECT{700, 300, 1000, 500}, true);
    if (!Worked.Activate()) GTEST_SKIP() << kLocked;
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 2 1 1 0 0");
    ASSERT_TRUE(P.Started());
    ASSERT_TRUE(WaitUntil(kStart, [&] { return VisibleWindows(P.Pid()).Lines.size() == 2; }));
    // Another window of the user, shown on top without taking the foreground: the next window in the
    // z-order, which an activation that knew nothing of the user's work would go to.
    TUserWindow Above(RECT{1000, 300, 1300, 500}, true, true);
    ASSERT_TRUE(WaitUntil(2000, [&] { return IsWindowVisible(Above.Handle()) != FALSE; }));
    Sleep(300);  // a few still refreshes
    ASSERT_EQ(GetForegroundWindow(), Worked.Handle());

    const TCrossHairWindows Ours = VisibleWindows(P.Pid());
    const HWND Target = GetParam().Which == 'm'   ? Ours.Magnifier
                        : GetParam().Which == 'l' ? Ours.Lines.front()
                                                  : e2e::FindProcessWindow(P.Pid(), tq::kCrossHairClassW);
    ASSERT_NE(Target, nullptr);
    SetForegroundWindow(Target);
    const TPassedOn Seen = WaitForForeground(Worked.Handle(), P.Pid(), kPassOnBound);
    std::printf(
        "the window the user worked in was the foreground again %lu ms later; %d looks found the "
        "crosshair's\n",
        Seen.Ms, Seen.OursSeen);
    EXPECT_LE(Seen.Ms, kPassOnBound) << "the window the user worked in did not get the foreground back";
    EXPECT_TRUE(NeverOurs(P.Pid(), kWatch));
    QuitAndExpectExit(P);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForegroundE2EForced,
                         testing::Values(ForcedCase{"the magnifier", 'm'}, ForcedCase{"a line", 'l'},
                                         ForcedCase{"the controller window", 'c'}),
                         tq::test::CaseName());
