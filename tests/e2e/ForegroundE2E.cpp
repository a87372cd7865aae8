// A guest on the user's desktop: the crosshair never takes the foreground (the keyboard) from the
// program the user works in, hands it to the window named on its command line as the host expects, and
// still stands above another program's top-most window. Watched from this process, whose own windows
// play the user's programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
// answers its messages (the activation's among them), made foreground with Activate.
class TUserWindow {
public:
    explicit TUserWindow(RECT R, bool TopMost = false) {
        FThread = std::thread([this, R, TopMost] {
            static const ATOM Class = [] {
                WNDCLASSW Wc{};
                Wc.lpfnWndProc = DefWindowProcW;
                Wc.hInstance = GetModuleHandleW(nullptr);
                Wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
                Wc.lpszClassName = L"TQForegroundE2EUser";
                return RegisterClassW(&Wc);
            }();
            (void)Class;
            HWND W = CreateWindowExW(TopMost ? WS_EX_TOPMOST : 0, L"TQForegroundE2EUser", L"user",
                                     WS_POPUP | WS_VISIBLE, R.left, R.top, R.right - R.left, R.bottom - R.top, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
            FThreadId = GetCurrentThreadId();
            FWnd = W;
            if (W == nullptr) return;
            MSG Msg;
            while (GetMessageW(&Msg, nullptr, 0, 0) > 0) DispatchMessageW(&Msg);
            DestroyWindow(W);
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
    // Makes it the foreground window, as a click on it would; true once the system reports it so.
    bool Activate() const {
        return WaitUntil(5000, [this] {
            if (GetForegroundWindow() == FWnd) return true;
            SetForegroundWindow(FWnd);
            return false;
        });
    }

private:
    std::thread FThread;
    std::atomic<DWORD> FThreadId{0};
    std::atomic<HWND> FWnd{nullptr};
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
