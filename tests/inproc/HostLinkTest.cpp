// The texts to a host that hangs, on the real controller in this process: the user-interface thread
// never waits for the host. Prints how long a mode key's handler took and how long the lines stood
// still after it, with the host hung inside WM_COPYDATA.

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>  // E2E.h uses std::exchange
#include <vector>

#include "controller/HostLink.h"
#include "controller/core/Commands.h"
#include "tests/e2e/E2E.h"
#include "tests/inproc/ControllerFixture.h"

namespace tq::test {
namespace {

double MsSince(const LARGE_INTEGER& Start) {
    LARGE_INTEGER Now, Frequency;
    QueryPerformanceCounter(&Now);
    QueryPerformanceFrequency(&Frequency);
    return 1000.0 * static_cast<double>(Now.QuadPart - Start.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

using HostLinkTest = ControllerTest;

TEST_F(HostLinkTest, AModeKeyDoesNotWaitForAHungHost) {
    // A window of the host's class whose thread never looks at its messages.
    auto Hung = std::make_unique<e2e::THostWindow>(kHostClassW, /*Hang=*/true);
    ASSERT_NE(Hung->Window(), nullptr);
    TMainForm& F = Start(Positions(2), 600, 400);
    F.FormShow(&F);
    Pump(100);
    ASSERT_EQ(F.Lines()->CrossPos(), (TPoint{600, 400}));
    // An earlier test's end may have left its quit message for the loop above.
    forms::Application.ResetTerminated();

    const struct {
        const char* Name;
        char Key;
        int Mode;
        TPoint Pointer;
    } Steps[] = {{"Ctrl+Shift+V", 'V', 1, {700, 500}},
                 {"Ctrl+Shift+H", 'H', 0, {800, 300}},
                 {"Ctrl+Shift+B", 'B', 2, {400, 350}}};
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        LARGE_INTEGER Start;
        QueryPerformanceCounter(&Start);
        SendMessageW(F.Handle(), WM_HOTKEY, 0, HotKeyLParam(kModControlShift, S.Key));
        const double Handler = MsSince(Start);
        EXPECT_EQ(F.Mode(), S.Mode);
        SetCursorPos(S.Pointer.X, S.Pointer.Y);
        while (F.Lines()->CrossPos() != S.Pointer && MsSince(Start) < 2000) {
            forms::Application.ProcessMessages();
            Sleep(1);
        }
        const double Still = MsSince(Start);
        EXPECT_EQ(F.Lines()->CrossPos(), S.Pointer) << "the lines did not follow the pointer";
        EXPECT_LT(Handler, 1000.0) << "the mode key waited for the host";
        std::printf(
            "[ measure  ] %s with the host hung: the handler %.1f ms, the lines on the moved pointer %.1f ms "
            "after the key\n",
            S.Name, Handler, Still);
    }
    // Esc hands "TQCH_999" over and waits for it, within the bound of one send; the host not taking
    // it within the grace, the crosshair has left the screen and given its hotkeys back meanwhile.
    LARGE_INTEGER Start;
    QueryPerformanceCounter(&Start);
    SendMessageW(F.Handle(), WM_HOTKEY, 0, HotKeyLParam(0, VK_ESCAPE));
    const double Esc = MsSince(Start);
    EXPECT_TRUE(forms::Application.Terminated());
    EXPECT_LT(Esc, kSendTimeoutMs + 1000.0);
    std::printf("[ measure  ] Esc with the host hung: %.0f ms until the end was asked for\n", Esc);
    ASSERT_NE(F.Lines(), nullptr);
    ASSERT_NE(F.Magnifier(), nullptr);
    for (const forms::TForm* Window :
         {F.Lines()->Horz(), F.Lines()->Vert(), static_cast<const forms::TForm*>(F.Magnifier()->Controls().Window)}) {
        ASSERT_NE(Window, nullptr);
        EXPECT_FALSE(Window->Visible());
    }
    for (HWND Window : {F.Lines()->HorzHandle(), F.Lines()->VertHandle(), F.Magnifier()->Handle()})
        EXPECT_FALSE(IsWindowVisible(Window)) << "a window of the crosshair stayed on the screen";
    for (int I = 0; I < kHotKeyCount; ++I) EXPECT_LE(F.HotKeys().Id(I), 0) << "hotkey " << I << " was kept";
    EXPECT_EQ(GlobalFindAtomW(L"TQCrosshairHotKey0"), 0) << "Esc's atom was kept";
    // No tick brings the lines back while the program waits to end.
    F.Tick(true);
    EXPECT_FALSE(IsWindowVisible(F.Lines()->HorzHandle()));

    // Without the hung host the sender gives up what is left at once: nothing reaches a later test.
    forms::Application.ResetTerminated();
    Hung.reset();
    EXPECT_TRUE(WaitForHostTexts(2 * kSendTimeoutMs));
}

// A host that, inside the text it receives, sends "TQPauCont" back to the crosshair and waits for it:
// Esc's wait for "TQCH_999" handles the text at once instead of standing in its way until the bound.
WNDPROC gHostProc = nullptr;
LRESULT CALLBACK AnsweringHostProc(HWND W, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT Result = CallWindowProcW(gHostProc, W, Msg, wParam, lParam);
    if (Msg == WM_COPYDATA) {
        char Text[] = "TQPauCont";
        COPYDATASTRUCT Record{0, sizeof Text, Text};
        SendMessageW(FindWindowW(kCrossHairClassW, nullptr), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&Record));
    }
    return Result;
}

TEST_F(HostLinkTest, EscWaitsForTheHostWithoutStandingInTheWayOfItsTexts) {
    e2e::THostWindow Host;
    ASSERT_NE(Host.Window(), nullptr);
    gHostProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Host.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringHostProc)));
    TMainForm& F = Start(Positions(2));
    F.FormShow(&F);
    Pump(50);
    forms::Application.ResetTerminated();  // an earlier test's quit message may have come through

    LARGE_INTEGER Start;
    QueryPerformanceCounter(&Start);
    SendMessageW(F.Handle(), WM_HOTKEY, 0, HotKeyLParam(0, VK_ESCAPE));
    const double Esc = MsSince(Start);
    EXPECT_TRUE(forms::Application.Terminated());
    EXPECT_EQ(Host.Texts(), std::vector<std::string>{"TQCH_999"});
    EXPECT_TRUE(F.Paused()) << "the host's text was not handled while Esc waited";
    EXPECT_LT(Esc, 2000.0) << "Esc's wait stood in the way of the host's text";
    // The host answered within the grace: the crosshair was still on the screen, holding its hotkeys.
    EXPECT_TRUE(IsWindowVisible(F.Magnifier()->Handle())) << "the crosshair left the screen for a host that answered";
    EXPECT_GT(F.HotKeys().Id(0), 0);
    SetWindowLongPtrW(Host.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gHostProc));
}

}  // namespace
}  // namespace tq::test
