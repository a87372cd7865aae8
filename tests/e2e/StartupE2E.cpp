// Start-up, the single-instance rule and the texts, seen from another process as the host would.

#include <gtest/gtest.h>

#include "tests/e2e/E2E.h"

namespace {

using e2e::TProcess;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr wchar_t kApplicationClass[] = L"TQApplication";
constexpr DWORD kEnd = 15000;  // bound for a process to end

// Ends a crosshair the test started, by its text, and checks that it ended cleanly.
void QuitAndExpectExit(TProcess& p) {
    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    DWORD code = 1234;
    ASSERT_TRUE(p.WaitForExit(kEnd, &code));
    EXPECT_EQ(code, 0u);
}

TEST(Startup, TheControllerWindowIsFoundByItsClassAndIsNeverSeen) {
    TProcess p(L"TQCrossHair.exe");
    ASSERT_TRUE(p.Started());
    HWND controller = e2e::WaitForProcessWindow(p, kController, kEnd, true);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(FindWindowW(kController, nullptr), controller);

    wchar_t title[32] = L"x";
    GetWindowTextW(controller, title, 32);
    EXPECT_STREQ(title, L"");
    RECT r{};
    GetWindowRect(controller, &r);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_EQ(r.left, left - 10);
    EXPECT_EQ(r.top, top - 10);
    EXPECT_EQ(r.right, left - 5);
    EXPECT_EQ(r.bottom, top - 5);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(controller, GWL_EXSTYLE)), 0x00080088u);
    BYTE alpha = 255;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(controller, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 0);
    EXPECT_TRUE(flags & LWA_ALPHA);

    // The application window: the controller's owner, titled, hidden for good, never activated.
    HWND app = GetWindow(controller, GW_OWNER);
    ASSERT_NE(app, nullptr);
    wchar_t appTitle[64] = L"";
    GetWindowTextW(app, appTitle, 64);
    EXPECT_STREQ(appTitle, L"Vevide Daredevor");
    EXPECT_EQ(e2e::FindProcessWindow(p.Pid(), kApplicationClass), app);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(app, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_NOACTIVATE));
    EXPECT_FALSE(IsWindowVisible(app));

    QuitAndExpectExit(p);
    EXPECT_EQ(FindWindowW(kController, nullptr), nullptr);
}

TEST(Startup, ASecondStartEndsBothAndAThirdStartsAfresh) {
    TProcess first(L"TQCrossHair.exe");
    ASSERT_NE(e2e::WaitForProcessWindow(first, kController), nullptr);

    TProcess second(L"TQCrossHair.exe", L"x 4 2 65280 0 1 1 0 0");
    DWORD code = 1234;
    ASSERT_TRUE(second.WaitForExit(kEnd, &code));
    EXPECT_EQ(code, 0u);
    code = 1234;
    ASSERT_TRUE(first.WaitForExit(kEnd, &code));
    EXPECT_EQ(code, 0u);
    // The second copy shows no window of its own.
    EXPECT_EQ(FindWindowW(kController, nullptr), nullptr);

    TProcess third(L"TQCrossHair.exe");
    ASSERT_NE(e2e::WaitForProcessWindow(third, kController), nullptr);
    EXPECT_FALSE(third.WaitForExit(500));
    QuitAndExpectExit(third);
}

TEST(Startup, QuitNowEndsTheCrosshairAndTheHostHearsNothing) {
    e2e::THostWindow host;
    ASSERT_NE(host.Window(), nullptr);
    TProcess p(L"TQCrossHair.exe");
    ASSERT_NE(e2e::WaitForProcessWindow(p, kController), nullptr);
    // Texts that are not exactly known are ignored: the crosshair runs on.
    for (const char* text : {"tqquitnow", "TQQuitNow ", "TQQuitNow\n", "", "TQQuitNowX"}) {
        ASSERT_TRUE(e2e::SendText(text)) << text;
    }
    EXPECT_FALSE(p.WaitForExit(300));
    QuitAndExpectExit(p);
    EXPECT_TRUE(host.Texts().empty());
}

TEST(Startup, ARecordWithoutANulOrDataIsReadSafely) {
    TProcess p(L"TQCrossHair.exe");
    HWND controller = e2e::WaitForProcessWindow(p, kController);
    ASSERT_NE(controller, nullptr);
    DWORD_PTR result = 0;
    // cbData without the NUL: exactly "TQQuit" is read, which is no known text.
    char partial[] = "TQQuitNow";
    COPYDATASTRUCT cds{0, 6, partial};
    SendMessageTimeoutW(controller, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 5000, &result);
    // No data at all, and a size with no data behind it.
    COPYDATASTRUCT empty{0, 0, nullptr};
    SendMessageTimeoutW(controller, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty), SMTO_ABORTIFHUNG, 5000, &result);
    COPYDATASTRUCT noData{0, 64, nullptr};
    SendMessageTimeoutW(controller, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&noData), SMTO_ABORTIFHUNG, 5000, &result);
    EXPECT_FALSE(p.WaitForExit(300));
    // Exactly nine bytes without a NUL are the text itself.
    char exact[] = {'T', 'Q', 'Q', 'u', 'i', 't', 'N', 'o', 'w'};
    COPYDATASTRUCT nine{0, 9, exact};
    SendMessageTimeoutW(controller, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nine), SMTO_ABORTIFHUNG, 5000, &result);
    DWORD code = 1234;
    ASSERT_TRUE(p.WaitForExit(kEnd, &code));
    EXPECT_EQ(code, 0u);
}

TEST(Startup, ARunningCopyThatNeverAnswersDoesNotHangTheSecondStart) {
    // This process plays a running copy that has stopped answering: it holds the mutex and owns a
    // controller-class window whose thread never looks at its messages.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, tq::kMutexName);
    ASSERT_NE(mutex, nullptr);
    {
        e2e::THostWindow hung(kController, /*Hang=*/true);
        ASSERT_NE(hung.Window(), nullptr);
        const DWORD start = GetTickCount();
        TProcess second(L"TQCrossHair.exe");
        DWORD code = 1234;
        ASSERT_TRUE(second.WaitForExit(20000, &code)) << "the second start hangs";
        EXPECT_EQ(code, 0u);
        EXPECT_LT(GetTickCount() - start, 20000u);
    }
    CloseHandle(mutex);
}

}  // namespace
