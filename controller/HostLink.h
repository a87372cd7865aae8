#pragma once
// The host link: the short texts carried by WM_COPYDATA to the host window and to a running copy. A
// module of its own: its queue and sender thread outlive every window of the program. The class
// names, the mutex's name, the texts and kSendTimeoutMs are the protocol's (base/Protocol.h).

#include <windows.h>

#include <functional>
#include <string_view>

namespace tq {

// Sends Text to the first window of the class by WM_COPYDATA and waits until it was handled (bounded by
// kSendTimeoutMs for a receiver that hangs). Nothing is sent when there is no such window.
void SendTextToWindowClass(const wchar_t* ClassName, std::string_view Text);
// Hands Text to the host's sender thread and returns at once; the thread sends the texts one by one in
// the order they were handed over, each as SendTextToWindowClass does.
void NotifyHost(std::string_view Text);
// Waits until every text handed to NotifyHost so far has been sent or given up, at most TimeoutMs, and
// handles the messages sent to this thread meanwhile; stops early once the application is terminated.
// True when all were dealt with.
bool WaitForHostTexts(DWORD TimeoutMs);
// The same, TimeoutMs in all, with a grace: when the texts are not all dealt with after GraceMs, Late
// runs once (unless the application was terminated meanwhile), and the wait goes on for the rest of
// TimeoutMs. Late must not throw.
bool WaitForHostTexts(DWORD GraceMs, DWORD TimeoutMs, const std::function<void()>& Late);
void NotifyRunningInstance(std::string_view Text);

}  // namespace tq
