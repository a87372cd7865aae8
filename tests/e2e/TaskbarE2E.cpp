// The taskbar kept free at any scale: with a bottom taskbar of the scale's height (40 pixels at 96 dpi,
// 120 at 144), the column of mode 1 ends above it and the box and the strips stand on it. A hidden
// window of the shell's taskbar class stands in for the taskbar where the system has none (the rig's
// sessions, where Wine's explorer owns one of no size: the stand-in goes above it in the z-order, and
// FindWindow takes the first); where the system's own is still found first, the test skips.
// The 144-dpi rows run in a session of their own (tests/e2e/taskbar.cmake).

#include <gtest/gtest.h>

#include <string>

#include "forms/Forms.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Cases.h"

namespace {

using e2e::Describe;
using e2e::FindMagnifier;
using e2e::TProcess;
using e2e::WindowBounds;
using tq::TBounds;
using tq::TRect;

constexpr wchar_t kTaskbarClass[] = L"Shell_TrayWnd";
constexpr DWORD kWait = 15000;  // bound for every wait on the crosshair

// A hidden top-level window of the taskbar's class over R, on top of the z-order so that FindWindow,
// which takes the first it meets from the top, finds it before any other of its class.
class TStandInTaskbar {
public:
    explicit TStandInTaskbar(const TRect& R) {
        WNDCLASSW Wc{};
        Wc.lpfnWndProc = DefWindowProcW;
        Wc.hInstance = GetModuleHandleW(nullptr);
        Wc.lpszClassName = kTaskbarClass;
        RegisterClassW(&Wc);  // already there from an earlier row: the same class serves
        FWindow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTaskbarClass, L"", WS_POPUP, R.Left, R.Top,
                                  R.Right - R.Left, R.Bottom - R.Top, nullptr, nullptr, Wc.hInstance, nullptr);
        if (FWindow != nullptr)
            SetWindowPos(FWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~TStandInTaskbar() {
        if (FWindow != nullptr) DestroyWindow(FWindow);
    }
    TStandInTaskbar(const TStandInTaskbar&) = delete;
    TStandInTaskbar& operator=(const TStandInTaskbar&) = delete;
    HWND Window() const { return FWindow; }

private:
    HWND FWindow = nullptr;
};

struct ModeCase {
    const char* Name;
    int Mode;
    bool FromTheTop;  // the column: from the monitor's top down to the taskbar
};

class TaskbarE2E : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TaskbarE2E, TheMagnifierStandsAboveTheTaskbarOfTheScale) {
    const ModeCase& C = GetParam();
    SetProcessDPIAware();  // the bounds below are physical pixels, as the program's are
    const int Dpi = tq::test::ScreenDpi();
    if (Dpi != 96 && Dpi != 144) GTEST_SKIP() << "written for 96 and 144 dpi; the screen has " << Dpi;
    if (GetSystemMetrics(SM_CMONITORS) != 1) GTEST_SKIP() << "written for one monitor";

    const TRect M{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int Height = Dpi == 144 ? 120 : 40;  // the Windows 10 taskbar at 150 % and 100 %
    const TStandInTaskbar Taskbar({M.Left, M.Bottom - Height, M.Right, M.Bottom});
    ASSERT_NE(Taskbar.Window(), nullptr);
    if (FindWindowW(kTaskbarClass, nullptr) != Taskbar.Window())
        GTEST_SKIP() << "the system's own taskbar is found before a stand-in";

    ASSERT_TRUE(SetCursorPos(M.Left + 300, M.Top + 300));  // far from the magnifier's home
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 " + std::to_wstring(C.Mode) + L" 1 0 0 0");
    ASSERT_TRUE(P.Started());
    ASSERT_NE(e2e::WaitForProcessWindow(P, tq::kCrossHairClassW, kWait, true), nullptr);
    const HWND Magnifier = e2e::WaitFor(kWait, [&] { return FindMagnifier(P.Pid()); });
    ASSERT_NE(Magnifier, nullptr);

    const int TaskbarTop = M.Bottom - Height;
    const bool Placed = e2e::WaitUntil(kWait, [&] {
        const TBounds B = WindowBounds(Magnifier);
        return B.Top + B.Height == TaskbarTop && (!C.FromTheTop || B.Top == M.Top);
    });
    EXPECT_TRUE(Placed) << "magnifier at " << Describe(WindowBounds(Magnifier)) << ", the taskbar's top at "
                        << TaskbarTop;

    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    DWORD Code = 1234;
    EXPECT_TRUE(P.WaitForExit(kWait, &Code));
    EXPECT_EQ(Code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskbarE2E,
                         ::testing::Values(ModeCase{"column of mode 1", 1, true}, ModeCase{"box of mode 2", 2, false},
                                           ModeCase{"strip of mode 0", 0, false},
                                           ModeCase{"reading strip of mode 3", 3, false}),
                         tq::test::CaseName());

}  // namespace
