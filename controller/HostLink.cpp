// The short texts carried by WM_COPYDATA: out to the host window and to a running copy, and in from
// any process.
//
// Texts for the host go out from a sender thread of their own, one after the other in the order they
// were handed over, so that a host that hangs inside WM_COPYDATA never stops the user-interface thread:
// the lines, the magnifier, the hotkeys and the texts from other processes go on meanwhile. The thread
// owns no window; it holds nothing that the end of the program would wait for and dies with the process.

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "base/ErrorPolicy.h"
#include "base/Protocol.h"
#include "controller/HostLink.h"
#include "controller/MainForm.h"
#include "controller/core/HostText.h"

namespace tq {

using forms::Application;

namespace {

// Sends one text and waits for the receiver, at most kSendTimeoutMs.
void SendText(const wchar_t* ClassName, std::string_view Text, UINT Flags) {
    // A NUL-terminated copy of the text for this one send; freed on every path.
    std::vector<char> copy(Text.begin(), Text.end());
    copy.push_back('\0');
    COPYDATASTRUCT record{};
    record.dwData = 0;
    record.cbData = static_cast<DWORD>(copy.size());
    record.lpData = copy.data();
    HWND target = FindWindowW(ClassName, nullptr);
    if (target == nullptr) return;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), Flags, kSendTimeoutMs, &result);
}

// The texts handed over for the host and not yet sent, and the thread that sends them. Made once and
// never freed: the thread may still be waiting for the host while the process ends.
struct THostQueue {
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Waiting = CONDITION_VARIABLE_INIT;  // the thread waits here for a text
    std::deque<std::string> Texts;
    unsigned long long HandedOver = 0;  // texts handed over so far
    unsigned long long Finished = 0;    // texts sent, or given up, so far
    HANDLE FinishedEvent = nullptr;     // auto-reset: set each time a text is finished
    bool Started = false;
    bool Failed = false;  // no thread could be made: texts are sent by the caller, as before
};

THostQueue& HostQueue() {
    static THostQueue* const Queue = new THostQueue();
    return *Queue;
}

class TLock {
public:
    explicit TLock(SRWLOCK& L) : FLock(L) { AcquireSRWLockExclusive(&FLock); }
    ~TLock() { ReleaseSRWLockExclusive(&FLock); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

private:
    SRWLOCK& FLock;
};

DWORD WINAPI HostSenderThread(void*) {
    THostQueue& Q = HostQueue();
    for (;;) {
        std::string Text;
        {
            TLock Lock(Q.Lock);
            while (Q.Texts.empty()) SleepConditionVariableSRW(&Q.Waiting, &Q.Lock, INFINITE, 0);
            Text = std::move(Q.Texts.front());
            Q.Texts.pop_front();
        }
        try {
            // Not SMTO_ABORTIFHUNG: the platform calls a receiver hung after 5 s without looking at its
            // messages and would then drop every later text at once. Here nobody waits for the send, so
            // each text is given its full time, and a host that answers again still gets the next ones.
            SendText(kHostClassW, Text, SMTO_NORMAL);
        } catch (...) {
        }
        {
            TLock Lock(Q.Lock);
            ++Q.Finished;
        }
        SetEvent(Q.FinishedEvent);
    }
}

// Starts the sender thread at the first text; false when it cannot be had.
bool SenderReady(THostQueue& Q) {
    if (Q.Started) return true;
    if (Q.Failed) return false;
    Q.FinishedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE Thread = Q.FinishedEvent ? CreateThread(nullptr, SIZE_T{64} * 1024, HostSenderThread, nullptr,
                                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)
                                    : nullptr;
    if (Thread == nullptr) {
        Q.Failed = true;
        return false;
    }
    CloseHandle(Thread);  // never joined: it ends with the process
    Q.Started = true;
    return true;
}

}  // namespace

void SendTextToWindowClass(const wchar_t* ClassName, std::string_view Text) {
    // Texts sent to us while we wait are still handled (SMTO_NORMAL); a receiver that does not answer
    // is given up after a bounded wait instead of hanging this program.
    SendText(ClassName, Text, SMTO_NORMAL | SMTO_ABORTIFHUNG);
}

void NotifyHost(std::string_view Text) {
    THostQueue& Q = HostQueue();
    if (!SenderReady(Q)) {
        SendTextToWindowClass(kHostClassW, Text);
        return;
    }
    {
        TLock Lock(Q.Lock);
        Q.Texts.emplace_back(Text);
        ++Q.HandedOver;
    }
    WakeConditionVariable(&Q.Waiting);
}

bool WaitForHostTexts(DWORD TimeoutMs) {
    THostQueue& Q = HostQueue();
    unsigned long long Target = 0;
    auto Done = [&] {
        TLock Lock(Q.Lock);
        return Q.Finished >= Target;
    };
    {
        TLock Lock(Q.Lock);
        Target = Q.HandedOver;
    }
    const DWORD Start = GetTickCount();
    for (;;) {
        if (Done()) return true;
        // "TQQuitNow" or a second copy while we wait: the program ends at once.
        if (Application.Terminated()) return false;
        const DWORD Elapsed = GetTickCount() - Start;
        if (Elapsed >= TimeoutMs || Q.FinishedEvent == nullptr) return false;
        // Messages that other threads and processes send us (the host's own texts included) are handled
        // while we wait, as they were inside a synchronous send; posted messages wait for the loop.
        const DWORD Woken = MsgWaitForMultipleObjectsEx(1, &Q.FinishedEvent, TimeoutMs - Elapsed, QS_SENDMESSAGE, 0);
        if (Woken == WAIT_OBJECT_0 + 1) {
            MSG Msg;
            PeekMessageW(&Msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (Woken == WAIT_FAILED) {
            return false;
        }
    }
}

bool WaitForHostTexts(DWORD GraceMs, DWORD TimeoutMs, const std::function<void()>& Late) {
    const DWORD Start = GetTickCount();
    if (WaitForHostTexts(std::min(GraceMs, TimeoutMs))) return true;
    if (Application.Terminated()) return false;
    Late();
    const DWORD Spent = GetTickCount() - Start;
    return Spent < TimeoutMs && WaitForHostTexts(TimeoutMs - Spent);
}

void NotifyRunningInstance(std::string_view Text) { SendTextToWindowClass(kCrossHairClassW, Text); }

void TMainForm::WMCopyData(const COPYDATASTRUCT* Data) {
    IgnoreFailure([&] {
        // Never read beyond cbData bytes; only an exact known text has an effect.
        const std::string text = Data != nullptr ? ReadCopyDataText(Data->lpData, Data->cbData) : std::string();
        switch (ClassifyIncomingText(text)) {
            case TIncomingText::QuitNow:
                Application.Terminate();
                break;
            case TIncomingText::PauseContinue:
                TogglePause();
                break;
            case TIncomingText::Other:
                break;
        }
    });
}

}  // namespace tq
