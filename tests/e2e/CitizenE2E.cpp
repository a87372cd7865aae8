// A good citizen of the desktop, seen from outside as the host and the system see it: a host that hangs
// inside WM_COPYDATA does not stop the crosshair (with the host stand-in TQHost.exe, which can hang); the
// end of the session ends it cleanly; a close request to any of its windows closes it as a whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Protocol.h"
#include "tests/e2e/E2E.h"

namespace {

using e2e::kAtomNames;
using e2e::kCtrlShift;
using e2e::Press;
using e2e::TProcess;
using e2e::WaitUntil;
using tq::test::OtherThanSessionScreen;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr wchar_t kFormClass[] = L"TQForm";
constexpr DWORD kEnd = 15000;       // bound for a process to start or end
constexpr DWORD kSendBound = 5000;  // the program's bound for one send to the host
constexpr DWORD kAtOnce = 1500;     // "at once", seen from another process under Wine

const struct {
    UINT Modifiers;
    UINT Key;
} kHotKeys[] = {{0, VK_ESCAPE},    {kCtrlShift, 'H'}, {kCtrlShift, 'V'},
                {kCtrlShift, 'B'}, {kCtrlShift, 'P'}, {kCtrlShift, 'R'}};

// The process's top-level windows, all of them (as the system addresses them) or the visible ones.
std::vector<HWND> ProcessWindows(DWORD Pid, bool VisibleOnly) {
    std::vector<HWND> Found = e2e::ProcessWindows(Pid);
    if (VisibleOnly) std::erase_if(Found, [](HWND W) { return !IsWindowVisible(W); });
    return Found;
}

bool IsForm(HWND W) { return tq::test::ClassOf(W) == kFormClass; }

// The magnifier: the form with child windows. The line windows: the forms without.
HWND Magnifier(DWORD Pid, bool VisibleOnly = true) {
    for (HWND W : ProcessWindows(Pid, VisibleOnly))
        if (IsForm(W) && GetWindow(W, GW_CHILD) != nullptr) return W;
    return nullptr;
}

std::vector<HWND> LineWindows(DWORD Pid, bool VisibleOnly = true) {
    std::vector<HWND> Lines;
    for (HWND W : ProcessWindows(Pid, VisibleOnly))
        if (IsForm(W) && GetWindow(W, GW_CHILD) == nullptr) Lines.push_back(W);
    return Lines;
}

// Exactly the lines of the mode are shown, and they stand on (X, Y).
bool LinesOn(DWORD Pid, int Horz, int Vert, int X, int Y) {
    int H = 0, V = 0;
    for (HWND W : LineWindows(Pid)) {
        RECT R{};
        GetWindowRect(W, &R);
        if (R.right - R.left > R.bottom - R.top) {
            ++H;
            if (!(R.top <= Y && Y < R.bottom)) return false;
        } else {
            ++V;
            if (!(R.left <= X && X < R.right)) return false;
        }
    }
    return H == Horz && V == Vert;
}

bool MagnifierAt(DWORD Pid, const RECT& Expected) {
    HWND W = Magnifier(Pid);
    RECT R{};
    return W && GetWindowRect(W, &R) && EqualRect(&R, &Expected);
}

bool AtomsGone() {
    for (const wchar_t* Name : kAtomNames)
        if (GlobalFindAtomW(Name) != 0) return false;
    return true;
}

// Every combination of the program can be registered by another program.
bool HotKeysFree() {
    HWND W = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    bool Free = W != nullptr;
    for (int I = 0; I < 6 && Free; ++I) {
        Free = RegisterHotKey(W, 100 + I, kHotKeys[I].Modifiers, kHotKeys[I].Key) != FALSE;
        UnregisterHotKey(W, 100 + I);
    }
    if (W) DestroyWindow(W);
    return Free;
}

bool MutexGone() {
    HANDLE M = OpenMutexW(SYNCHRONIZE, FALSE, tq::kMutexName);
    if (M) CloseHandle(M);
    return M == nullptr;
}

// Milliseconds from Start until Holds() is true, polled every few milliseconds; nullopt after Ms.
template <class F>
std::optional<DWORD> MsUntil(DWORD Start, DWORD Ms, F Holds) {
    for (;;) {
        if (Holds()) return GetTickCount() - Start;
        if (GetTickCount() - Start > Ms) return std::nullopt;
        Sleep(2);
    }
}

// The host stand-in TQHost.exe listening, its output (texts, and "hanging"/"answering") read from a
// pipe as it comes. Ended by its handle when the test leaves.
class THostStandIn {
public:
    explicit THostStandIn(const std::wstring& Args) {
        SECURITY_ATTRIBUTES Sa{sizeof Sa, nullptr, TRUE};
        HANDLE Read = nullptr, Write = nullptr;
        if (!CreatePipe(&Read, &Write, &Sa, 0)) return;
        SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
        const std::wstring Exe = e2e::ExeDir() + L"TQHost.exe";
        std::wstring Line = L"\"" + Exe + L"\" listen 300 " + Args;
        STARTUPINFOW Si{};
        Si.cb = sizeof Si;
        Si.dwFlags = STARTF_USESTDHANDLES;
        Si.hStdOutput = Write;
        Si.hStdError = Write;
        PROCESS_INFORMATION Pi{};
        if (CreateProcessW(Exe.c_str(), Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Si, &Pi)) {
            CloseHandle(Pi.hThread);
            FProcess = Pi.hProcess;
        }
        CloseHandle(Write);
        FReader = std::thread([this, Read] { ReadLines(Read); });
    }
    ~THostStandIn() {
        if (FProcess) {
            TerminateProcess(FProcess, 99);
            WaitForSingleObject(FProcess, 5000);
            CloseHandle(FProcess);
        }
        if (FReader.joinable()) FReader.join();
    }

    bool Listening(DWORD Ms) { return WaitForLine("listening", Ms); }
    // Whether the line has come, waiting up to Ms for it.
    bool WaitForLine(const std::string& Text, DWORD Ms) {
        return WaitUntil(Ms, [&] {
            std::lock_guard Lock(FMutex);
            return std::find(FLines.begin(), FLines.end(), Text) != FLines.end();
        });
    }
    bool HasLine(const std::string& Text) { return WaitForLine(Text, 0); }
    // The texts received so far, in order.
    std::vector<std::string> Texts() {
        std::lock_guard Lock(FMutex);
        std::vector<std::string> T;
        for (const std::string& L : FLines)
            if (L.rfind("TQ", 0) == 0) T.push_back(L);
        return T;
    }
    std::vector<std::string> WaitForTexts(size_t Count, DWORD Ms) {
        WaitUntil(Ms, [&] { return Texts().size() >= Count; });
        return Texts();
    }

private:
    void ReadLines(HANDLE Read) {
        std::string Pending;
        char Buffer[256];
        DWORD Got = 0;
        while (ReadFile(Read, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0) {
            Pending.append(Buffer, Got);
            for (size_t End; (End = Pending.find('\n')) != std::string::npos;) {
                std::string L = Pending.substr(0, End);
                if (!L.empty() && L.back() == '\r') L.pop_back();
                if (L.rfind("hanging", 0) == 0) L = "hanging";
                Pending.erase(0, End + 1);
                std::lock_guard Lock(FMutex);
                FLines.push_back(L);
            }
        }
        CloseHandle(Read);
    }

    HANDLE FProcess = nullptr;
    std::thread FReader;
    std::mutex FMutex;
    std::vector<std::string> FLines;
};

// A crosshair started in a line mode with the pointer at (X, Y), shown and holding its hotkeys.
TProcess Launch(int Mode, int X, int Y) {
    SetCursorPos(X, Y);
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 " + std::to_wstring(Mode) + L" 1 1 0 0");
    EXPECT_TRUE(P.Started());
    EXPECT_TRUE(WaitUntil(kEnd, [&] { return Magnifier(P.Pid()) != nullptr; }));
    EXPECT_TRUE(WaitUntil(kEnd, [] { return GlobalFindAtomW(kAtomNames[5]) != 0; }));
    return P;
}

// Everything the program held is given back: the hotkeys, their atoms, the mutex; no window is left.
void ExpectEndedCleanly(TProcess& P, DWORD Pid, DWORD Within) {
    DWORD Code = 1234;
    ASSERT_TRUE(P.WaitForExit(Within, &Code)) << "still running";
    EXPECT_EQ(Code, 0u);
    EXPECT_TRUE(ProcessWindows(Pid, false).empty()) << "a window was left";
    EXPECT_TRUE(AtomsGone()) << "an atom was left";
    EXPECT_TRUE(HotKeysFree()) << "a hotkey was left";
    EXPECT_TRUE(MutexGone()) << "the mutex was left";
}

void Report(const char* What, DWORD Ms) {
    std::printf("[ measure  ] %s: %lu ms\n", What, static_cast<unsigned long>(Ms));
    std::fflush(stdout);
}

// ---- A hung host ----------------------------------------------------------------------------------

// The host hangs inside the first text for 7 s: longer than the bound of one send (5 s), so the
// sender gives that text up and waits with the next, and shorter than two bounds, so every later text
// is still taken once the host answers again.
TEST(HungHostE2E, TheCrosshairGoesOnAndTheHostGetsEveryTextInOrder) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    // The mode is seen shown by the magnifier's place, written for the rig's screen.
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    THostStandIn Host(L"--hang-after 1 --hang-for 7");
    ASSERT_TRUE(Host.Listening(kEnd));
    TProcess P = Launch(2, 600, 400);
    const DWORD Pid = P.Pid();
    ASSERT_TRUE(WaitUntil(kEnd, [&] { return LinesOn(Pid, 1, 1, 600, 400); }));

    struct Step {
        const char* Name;
        WORD Key;
        RECT Magnifier;
        int Horz, Vert;
        POINT Pointer;
    };
    const Step Steps[] = {
        {"Ctrl+Shift+V: the host takes TQCH_1 and hangs", 'V', {1676, 0, 1920, 1080}, 0, 1, {700, 500}},
        {"Ctrl+Shift+H", 'H', {0, 926, 1920, 1080}, 1, 0, {800, 300}},
        {"Ctrl+Shift+R", 'R', {0, 926, 1920, 1080}, 0, 0, {500, 600}},
        {"Ctrl+Shift+B", 'B', {1676, 796, 1920, 1080}, 1, 1, {400, 350}},
    };
    DWORD Slowest = 0;
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.Name);
        DWORD Start = GetTickCount();
        Press(kCtrlShift, S.Key);
        const auto Shown = MsUntil(Start, kEnd, [&] { return MagnifierAt(Pid, S.Magnifier); });
        RECT Seen{};
        if (!Shown && Magnifier(Pid) != nullptr) GetWindowRect(Magnifier(Pid), &Seen);
        ASSERT_TRUE(Shown.has_value()) << "the mode is not shown: the magnifier stands at " << Seen.left << ", "
                                       << Seen.top << ", " << Seen.right << ", " << Seen.bottom
                                       << (Magnifier(Pid) == nullptr ? " (no magnifier found)" : "");
        EXPECT_LT(*Shown, kAtOnce) << "the mode was shown late";
        if (S.Key == 'V') {
            ASSERT_TRUE(Host.WaitForLine("hanging", kEnd));
        }
        // The pointer moves once the mode is shown: how long the lines stay still after a mode key.
        SetCursorPos(S.Pointer.x, S.Pointer.y);
        Start = GetTickCount();
        const auto Followed =
            MsUntil(Start, kEnd, [&] { return LinesOn(Pid, S.Horz, S.Vert, S.Pointer.x, S.Pointer.y); });
        ASSERT_TRUE(Followed.has_value()) << "the lines do not follow the pointer";
        EXPECT_LT(*Followed, kAtOnce) << "the lines stood still";
        std::printf("[ measure  ] %s: the mode shown after %lu ms, the lines on the moved pointer after %lu ms\n",
                    S.Name, static_cast<unsigned long>(*Shown), static_cast<unsigned long>(*Followed));
        if (S.Horz + S.Vert > 0) Slowest = std::max(Slowest, *Followed);
    }
    Report("the lines stood still after a mode key for at most", Slowest);

    // The texts from other processes act at once: the pause freezes the lines, and lets them go again.
    DWORD Start = GetTickCount();
    ASSERT_TRUE(e2e::SendText("TQPauCont"));
    EXPECT_LT(GetTickCount() - Start, kAtOnce);
    SetCursorPos(900, 700);
    Sleep(200);  // twenty ticks: the lines would have followed by now
    EXPECT_TRUE(LinesOn(Pid, 1, 1, 400, 350)) << "the pause did not freeze the lines";
    Start = GetTickCount();
    ASSERT_TRUE(e2e::SendText("TQPauCont"));
    const auto Followed = MsUntil(Start, kEnd, [&] { return LinesOn(Pid, 1, 1, 900, 700); });
    ASSERT_TRUE(Followed.has_value());
    EXPECT_LT(*Followed, kAtOnce);
    EXPECT_FALSE(Host.HasLine("answering")) << "the checks took longer than the hang: they prove nothing";

    // Once the host answers again it has every text, in order, and nothing twice.
    ASSERT_TRUE(Host.WaitForLine("answering", 3 * kSendBound));
    const std::vector<std::string> Expected{"TQCH_1", "TQCH_0", "TQCH_3", "TQCH_2"};
    EXPECT_EQ(Host.WaitForTexts(Expected.size(), 2 * kSendBound), Expected);
    Sleep(300);
    EXPECT_EQ(Host.Texts(), Expected);

    // "TQQuitNow" ends it at once, with the host answering again.
    Start = GetTickCount();
    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, Pid, kEnd));
    Report("TQQuitNow to the end of the process", GetTickCount() - Start);
}

// Each way to end the crosshair while the host hangs for good inside TQCH_1. "TQQuitNow" and a second
// copy end it at once; Esc hands "TQCH_999" over and waits for it, within the bound of one send.
TEST(HungHostE2E, EveryEndWorksWhileTheHostHangs) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    struct Case {
        const char* Name;
        int How;  // 0 TQQuitNow, 1 a second copy, 2 Esc
        DWORD Within;
    };
    const Case Cases[] = {
        {"TQQuitNow ends it at once", 0, kAtOnce},
        {"a second copy ends it at once", 1, 3 * kAtOnce},  // the second copy has to start first
        {"Esc ends it within the bound of one send", 2, kSendBound + kAtOnce},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        THostStandIn Host(L"--hang-after 1 --hang-for 60");
        ASSERT_TRUE(Host.Listening(kEnd));
        TProcess P = Launch(2, 600, 400);
        Press(kCtrlShift, 'V');
        ASSERT_TRUE(Host.WaitForLine("hanging", kEnd));
        const DWORD Start = GetTickCount();
        std::optional<TProcess> Second;
        switch (C.How) {
            case 0:
                ASSERT_TRUE(e2e::SendText("TQQuitNow"));
                break;
            case 1:
                Second.emplace(L"TQCrossHair.exe");
                break;
            default:
                Press(0, VK_ESCAPE);
                break;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, P.Pid(), C.Within + kEnd));
        const DWORD Took = GetTickCount() - Start;
        Report(C.Name, Took);
        EXPECT_LT(Took, C.Within);
        if (Second) {
            DWORD Code = 1234;
            EXPECT_TRUE(Second->WaitForExit(kEnd, &Code));
            EXPECT_EQ(Code, 0u);
        }
        EXPECT_EQ(Host.Texts(), std::vector<std::string>{"TQCH_1"});
    }
}

// Esc while the only host hangs: the crosshair leaves the screen and gives its hotkeys back at once,
// and still hands "TQCH_999" over, which the host takes once it answers again, within the bound of one
// send; the program then ends with code 0. The host hangs for 3 s from the moment it says so, before it
// looks at any message: Esc comes right after, so the host answers about 2 s before the bound.
TEST(HungHostE2E, EscTakesTheCrosshairOffTheScreenAtOnceAndTheHostStillGetsItsText) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    TProcess P = Launch(2, 600, 400);
    const DWORD Pid = P.Pid();
    ASSERT_TRUE(WaitUntil(kEnd, [&] { return LinesOn(Pid, 1, 1, 600, 400); }));
    THostStandIn Host(L"--hang-after 0 --hang-for 3");
    ASSERT_TRUE(Host.Listening(kEnd));
    ASSERT_TRUE(Host.WaitForLine("hanging", kEnd));

    const DWORD Start = GetTickCount();
    Press(0, VK_ESCAPE);
    // Both within "at once", well before the host answers.
    const auto Gone = MsUntil(Start, kAtOnce, [&] { return Magnifier(Pid) == nullptr && LineWindows(Pid).empty(); });
    const auto Free = MsUntil(Start, kAtOnce, [] { return HotKeysFree() && AtomsGone(); });
    const bool Waiting = !P.WaitForExit(0);
    ASSERT_TRUE(Gone.has_value()) << "the lines or the magnifier stayed on the screen";
    ASSERT_TRUE(Free.has_value()) << "a hotkey or an atom was kept";
    ASSERT_FALSE(Host.HasLine("answering")) << "the checks took longer than the hang: they prove nothing";
    EXPECT_TRUE(Waiting) << "the program ended without waiting for the host";
    Report("Esc with the host hung: the crosshair off the screen after", *Gone);
    Report("Esc with the host hung: every hotkey and atom given back after", *Free);

    // The host answers again: it gets the text, and the program ends.
    ASSERT_TRUE(Host.WaitForLine("answering", kEnd));
    EXPECT_EQ(Host.WaitForTexts(1, kSendBound), std::vector<std::string>{"TQCH_999"});
    ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, Pid, kEnd));
    Report("Esc with the host hung for 3 s: the end of the process after", GetTickCount() - Start);
    EXPECT_LT(GetTickCount() - Start, kSendBound + kEnd) << "the program did not end with the host's answer";
}

// A host that answers gets "TQCH_999" while the crosshair is still on the screen, as before.
TEST(HungHostE2E, AHostThatAnswersGetsTheCloseWhileTheCrosshairShows) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    std::atomic<DWORD> Pid{0};
    std::atomic<int> ShownAtText{-1};  // -1: no text yet
    e2e::THostWindow Host(tq::kHostClassW, false, [&](const std::string&) {
        ShownAtText = Magnifier(Pid) != nullptr && LineWindows(Pid).size() == 2 ? 1 : 0;
    });
    ASSERT_NE(Host.Window(), nullptr);
    TProcess P = Launch(2, 600, 400);
    Pid = P.Pid();
    ASSERT_TRUE(WaitUntil(kEnd, [&] { return LinesOn(Pid, 1, 1, 600, 400); }));
    Press(0, VK_ESCAPE);
    EXPECT_EQ(Host.WaitForTexts(1, kSendBound), std::vector<std::string>{"TQCH_999"});
    EXPECT_EQ(ShownAtText, 1) << "the crosshair had left the screen before the host got the text";
    ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, Pid, kEnd));
}

// ---- The end of the session ------------------------------------------------------------------------

// WM_QUERYENDSESSION, then WM_ENDSESSION, sent to each of the program's top-level windows as the
// system and the Restart Manager do.
TEST(SessionEndE2E, TheEndOfTheSessionEndsItCleanlyAndACancelledOneLeavesItRunning) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    struct Case {
        const char* Name;
        WPARAM Ending;
        LPARAM Flags;
    };
    const Case Cases[] = {
        {"the Restart Manager's close: (TRUE, ENDSESSION_CLOSEAPP)", TRUE, ENDSESSION_CLOSEAPP},
        {"a shutdown: (TRUE, 0)", TRUE, 0},
        {"a logoff: (TRUE, ENDSESSION_LOGOFF)", TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF)},
        {"cancelled: (FALSE, 0)", FALSE, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        e2e::THostWindow Host;
        ASSERT_NE(Host.Window(), nullptr);
        TProcess P = Launch(2, 600, 400);
        const DWORD Pid = P.Pid();
        const std::vector<HWND> Windows = ProcessWindows(Pid, false);
        ASSERT_GE(Windows.size(), 4u);
        for (HWND W : Windows) {
            DWORD_PTR Answer = 0;
            ASSERT_TRUE(SendMessageTimeoutW(W, WM_QUERYENDSESSION, 0, C.Flags, SMTO_ABORTIFHUNG, kSendBound, &Answer));
            EXPECT_NE(Answer, 0u) << "a window vetoed the end of the session";
        }
        for (HWND W : Windows) {
            DWORD_PTR Answer = 0;
            // Once the program has ended inside the first, the others are gone: their sends fail.
            SendMessageTimeoutW(W, WM_ENDSESSION, C.Ending, C.Flags, SMTO_ABORTIFHUNG, kSendBound, &Answer);
        }
        if (C.Ending) {
            ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, Pid, kEnd));
            EXPECT_TRUE(Host.Texts().empty()) << "the host heard of the end";
        } else {
            EXPECT_FALSE(P.WaitForExit(300));
            Press(kCtrlShift, 'V');
            EXPECT_EQ(Host.WaitForTexts(1, kSendBound), std::vector<std::string>{"TQCH_1"})
                << "the hotkeys do not work";
            EXPECT_TRUE(WaitUntil(kEnd, [&] { return LinesOn(Pid, 0, 1, 600, 400); }));
            ASSERT_TRUE(e2e::SendText("TQQuitNow"));
            ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, Pid, kEnd));
        }
    }
}

// The end of the session as early in the start as the program has a window to be told by: sent as soon
// as its application window exists (before the controller is made), or as soon as the controller's
// window exists (while the controller is still being made or shown). Nothing may be left behind: above
// all no hotkey atom, which would outlive the process.
TEST(SessionEndE2E, AnEndOfTheSessionDuringTheStartLeavesNothingBehind) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    const struct {
        const char* Name;
        const wchar_t* Class;
    } Cases[] = {
        {"to the application window as soon as it exists", L"TQApplication"},
        {"to the controller as soon as its window exists", kController},
    };
    constexpr int kStarts = 3;  // the moment the message comes varies from start to start
    for (const auto& C : Cases) {
        for (int Start = 0; Start < kStarts; ++Start) {
            SCOPED_TRACE(std::string(C.Name) + ", start " + std::to_string(Start + 1));
            TProcess P(L"TQCrossHair.exe", L"x 2 1 255 2 1 1 0 0");
            ASSERT_TRUE(P.Started());
            const DWORD Pid = P.Pid();
            HWND W = nullptr;
            ASSERT_TRUE(MsUntil(GetTickCount(), kEnd, [&] {
                            return (W = e2e::FindProcessWindow(Pid, C.Class)) != nullptr;
                        }).has_value());
            DWORD_PTR Answer = 0;
            SendMessageTimeoutW(W, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, kSendBound, &Answer);
            SendMessageTimeoutW(W, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, kSendBound, &Answer);
            ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, Pid, kEnd));
        }
    }
}

// ---- Close requests ---------------------------------------------------------------------------------

// A close request to any window of the program, posted as another tool would, closes it as a whole,
// as a close of the controller does: exit code 0, the host hears nothing, nothing is left.
TEST(CloseE2E, ACloseRequestToAnyOfItsWindowsClosesTheWholeProgram) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    struct Case {
        const char* Name;
        UINT Msg;
        WPARAM wParam;
        HWND (*Target)(DWORD Pid);
    };
    const Case Cases[] = {
        {"WM_CLOSE to the magnifier", WM_CLOSE, 0, [](DWORD Pid) { return Magnifier(Pid); }},
        {"WM_CLOSE to a line window", WM_CLOSE, 0,
         [](DWORD Pid) { return LineWindows(Pid).empty() ? nullptr : LineWindows(Pid).front(); }},
        {"SC_CLOSE to the application window", WM_SYSCOMMAND, SC_CLOSE,
         [](DWORD Pid) { return e2e::FindProcessWindow(Pid, L"TQApplication"); }},
        {"WM_CLOSE to the controller", WM_CLOSE, 0, [](DWORD Pid) { return e2e::FindProcessWindow(Pid, kController); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        e2e::THostWindow Host;
        ASSERT_NE(Host.Window(), nullptr);
        TProcess P = Launch(2, 600, 400);
        HWND Target = C.Target(P.Pid());
        ASSERT_NE(Target, nullptr);
        ASSERT_TRUE(PostMessageW(Target, C.Msg, C.wParam, 0));
        ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(P, P.Pid(), kEnd));
        EXPECT_TRUE(Host.Texts().empty()) << "the host heard of the close";
    }
}

}  // namespace
