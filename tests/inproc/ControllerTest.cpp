// The controller in this process: its window, the state FormCreate leaves, the texts it takes in.

#include <gtest/gtest.h>

#include "controller/MainForm.h"
#include "controller/core/Settings.h"
#include "forms/Screen.h"

namespace tq {
namespace {

using forms::Application;

// Clears the terminated flag first, so a quit left by an earlier test cannot show up here, then
// splits the line into words as the program's start does.
std::unique_ptr<TMainForm> MakeController(const char* CommandLine = "prog") {
    Application.ResetTerminated();
    return TMainForm::Create(SplitCommandLine(CommandLine));
}

// SendMessageW returns only after the window procedure has handled the record, so the checks that
// follow see its effect at once.
void SendCopyData(HWND Wnd, const void* Data, DWORD Size) {
    COPYDATASTRUCT cds{0, Size, const_cast<void*>(Data)};
    SendMessageW(Wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

TEST(Controller, ItsWindowIsATransparentToolWindowJustOutsideTheDesktop) {
    auto form = MakeController();
    HWND wnd = form->Handle();
    wchar_t cls[64] = L"";
    GetClassNameW(wnd, cls, 64);
    EXPECT_STREQ(cls, L"TarnquillScreenCrossHairPanel");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(wnd, GWL_EXSTYLE)), 0x00080088u);
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), Application.Handle());
    const int left = forms::Screen.DesktopLeft();
    const int top = forms::Screen.DesktopTop();
    // With the desktop at (0, 0) this is (-10, -10, -5, -5): a five-pixel square wholly above and
    // left of every monitor.
    EXPECT_EQ(form->BoundsRect(), (TRect{left - 10, top - 10, left - 5, top - 5}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Application.Handle(), GWL_EXSTYLE)),
              static_cast<DWORD>(WS_EX_NOACTIVATE));
    EXPECT_GE(form->Display().Dpi(), 96);
    EXPECT_EQ(Application.MainForm(), form.get());
}

TEST(Controller, QuitNowTerminatesAndOtherTextsDoNothing) {
    auto form = MakeController();
    HWND wnd = form->Handle();
    const char noNul[] = {'T', 'Q', 'Q', 'u', 'i', 't', 'N', 'o', 'w', 'X'};
    // Each record is near the text but not it: wrong case with its NUL, a trailing space, no data
    // with size 0 or 50, and ten bytes ending in X.
    for (const auto& [data, size] : std::initializer_list<std::pair<const void*, DWORD>>{
             {"tqquitnow", 10}, {"TQQuitNow ", 11}, {nullptr, 0}, {nullptr, 50}, {noNul, sizeof noNul}}) {
        SendCopyData(wnd, data, size);
        EXPECT_FALSE(Application.Terminated());
    }
    // The first nine bytes of the same array, so only the size tells this record apart from the
    // last one of the loop.
    SendCopyData(wnd, noNul, 9);  // exactly the text, without a NUL
    EXPECT_TRUE(Application.Terminated());
    // Reset here so that TearDown-free tests after this one do not start as already terminated.
    Application.ResetTerminated();
}

TEST(Controller, ShowingHidesTheApplicationWindowForGood) {
    auto form = MakeController();
    // Made visible first, so that a hidden window afterwards proves FormShow hid it.
    ShowWindow(Application.Handle(), SW_SHOWNOACTIVATE);
    form->FormShow(form.get());
    EXPECT_TRUE(form->Shown());
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));
}

TEST(Controller, ForegroundPositionNamingOurOwnWindowsOrNothingIsIgnored) {
    // The controller's and the application's own handles, 0 and a number that is no window: FormShow
    // runs through without a failure and the application window is hidden in every case.
    for (const char* word : {"0", "12345678", "junk"}) {
        // The word goes at position 10, after the nine defaults.
        auto form = MakeController((std::string("p x 2 1 255 2 1 1 0 0 ") + word).c_str());
        ShowWindow(Application.Handle(), SW_SHOWNOACTIVATE);
        form->FormShow(form.get());
        EXPECT_FALSE(IsWindowVisible(Application.Handle())) << word;
    }
    auto form = MakeController();
    // The handle as a signed 32-bit decimal, the form a foreground position takes on the command
    // line.
    const auto self = std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(form->Handle())));
    auto again = MakeController(("p x 2 1 255 2 1 1 0 0 " + self).c_str());
    again->FormShow(again.get());
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));
}

TEST(Controller, DeactivationWithoutAVisibleMagnifierDoesNothing) {
    auto form = MakeController();
    // The magnifier window may not exist, hence the null checks around it.
    forms::TForm* magnifier = form->Magnifier()->Controls().Window;
    if (magnifier) magnifier->Hide();
    form->AppDeactivate(&Application);
    if (magnifier) {
        EXPECT_FALSE(IsWindowVisible(magnifier->Handle()));
    }
}

TEST(Controller, DestroyingFreesTheWindows) {
    auto form = MakeController();
    HWND wnd = form->Handle();
    form.reset();
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(Application.MainForm(), nullptr);
}

}  // namespace
}  // namespace tq
