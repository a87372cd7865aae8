// WM_COPYDATA let through the message filter to the controller window: by the window's filter where
// it exists, else by the process's, and never more than that one message. Wine has no filter (its
// functions accept everything and change nothing), so the calls are watched through stand-in entries;
// the real controller is seen choosing the window's filter.

#include <gtest/gtest.h>

#include <vector>

#include "controller/MessageFilter.h"
#include "tests/inproc/ControllerFixture.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

struct TFilterCall {
    HWND Window;
    UINT Message;
    DWORD Action;
    void* Extra;
};

// What the stand-in entries were asked and what they answer.
std::vector<TFilterCall> WindowCalls;
std::vector<TFilterCall> ProcessCalls;
BOOL WindowAnswer = TRUE;
BOOL ProcessAnswer = TRUE;

BOOL WINAPI StandInForWindow(HWND Window, UINT Message, DWORD Action, void* Extra) {
    WindowCalls.push_back({Window, Message, Action, Extra});
    return WindowAnswer;
}

BOOL WINAPI StandInForProcess(UINT Message, DWORD Flag) {
    ProcessCalls.push_back({nullptr, Message, Flag, nullptr});
    return ProcessAnswer;
}

struct FilterCase {
    const char* Name;
    bool HasWindowEntry;
    BOOL WindowAnswer;
    bool HasProcessEntry;
    BOOL ProcessAnswer;
    TCopyDataFilter Expected;
    size_t WindowCalls;
    size_t ProcessCalls;
};

class MessageFilterLetsCopyDataThrough : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MessageFilterLetsCopyDataThrough, Holds) {
    const FilterCase& C = GetParam();
    WindowCalls.clear();
    ProcessCalls.clear();
    WindowAnswer = C.WindowAnswer;
    ProcessAnswer = C.ProcessAnswer;
    TMessageFilterEntries Entries;
    if (C.HasWindowEntry) Entries.ForWindow = &StandInForWindow;
    if (C.HasProcessEntry) Entries.ForProcess = &StandInForProcess;
    const HWND Window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

    EXPECT_EQ(LetCopyDataThrough(Window, Entries), C.Expected);

    ASSERT_EQ(WindowCalls.size(), C.WindowCalls);
    for (const TFilterCall& Call : WindowCalls) {
        EXPECT_EQ(Call.Window, Window);
        EXPECT_EQ(Call.Message, 0x004Au);  // WM_COPYDATA and nothing else
        EXPECT_EQ(Call.Action, 1u);        // MSGFLT_ALLOW
        EXPECT_EQ(Call.Extra, nullptr);
    }
    ASSERT_EQ(ProcessCalls.size(), C.ProcessCalls);
    for (const TFilterCall& Call : ProcessCalls) {
        EXPECT_EQ(Call.Message, 0x004Au);
        EXPECT_EQ(Call.Action, 1u);  // MSGFLT_ADD
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFilterLetsCopyDataThrough,
    ::testing::Values(FilterCase{"Windows 7 and later: the window's alone", true, TRUE, true, TRUE,
                                 TCopyDataFilter::Window, 1, 0},
                      FilterCase{"the window's refused: not widened to the process", true, FALSE, true, TRUE,
                                 TCopyDataFilter::Closed, 1, 0},
                      FilterCase{"Vista: the process's", false, TRUE, true, TRUE, TCopyDataFilter::Process, 0, 1},
                      FilterCase{"Vista, refused", false, TRUE, true, FALSE, TCopyDataFilter::Closed, 0, 1},
                      FilterCase{"XP: no filter at all", false, TRUE, false, TRUE, TCopyDataFilter::Closed, 0, 0}),
    test::CaseName());

TEST(MessageFilter, TheSystemsEntriesComeFromUser32) {
    // Every system the program supports from Windows 7 on has both; the rig's Wine too.
    const TMessageFilterEntries Entries = MessageFilterEntries();
    const HMODULE User32 = GetModuleHandleW(L"user32.dll");
    EXPECT_EQ(reinterpret_cast<void*>(Entries.ForWindow),
              reinterpret_cast<void*>(GetProcAddress(User32, "ChangeWindowMessageFilterEx")));
    EXPECT_EQ(reinterpret_cast<void*>(Entries.ForProcess),
              reinterpret_cast<void*>(GetProcAddress(User32, "ChangeWindowMessageFilter")));
}

class MessageFilterController : public test::ControllerTest {};

TEST_F(MessageFilterController, TheControllerWindowLetsCopyDataThroughByItsOwnFilter) {
    if (MessageFilterEntries().ForWindow == nullptr)
        GTEST_SKIP() << "this system has no message filter for a window (before Windows 7)";
    TMainForm& C = Start(test::Positions(2));
    ASSERT_TRUE(C.HandleAllocated());
    EXPECT_EQ(C.CopyDataFilter(), TCopyDataFilter::Window);
}

}  // namespace
}  // namespace tq
