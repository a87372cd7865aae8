#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "forms/Events.h"

namespace forms {

class TForm;
class TTimer;
class TWakeTimer;

// The application object: title, the hidden application window that owns every form and carries the
// taskbar button while visible, the main form, the message loop and its end, and the application-wide
// exception, activation and deactivation events.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::wstring Title() const { return FTitle; }
    void SetTitle(const std::wstring& Value);

    // Creates the application window.
    void Initialize();
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* Form);

    // Shows the main form (the application window first, then the form's OnShow, then the form's own
    // window) and dispatches messages until Terminate, running each wake (TWakeTimer) that came once
    // the queue is empty. Returns at once if already terminated.
    void Run();
    // Dispatches the waiting messages, runs the wakes that came, and returns (tests and modal waits).
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // The end of the session (shutdown, logoff, an installer's Restart Manager), told by WM_ENDSESSION
    // with wParam TRUE to any window of ours: runs OnEndSession, which frees what the program made,
    // destroys the application window and ends the process with exit code 0, without returning.
    [[noreturn]] void EndSession() noexcept;
    TNotifyEvent OnEndSession;
    // Makes the application reusable after Terminate (tests run several controllers in one process).
    void ResetTerminated() { FTerminated = false; }

    // Call inside a catch block: hands the current exception to OnException, or discards it.
    void HandleException(void* Sender) noexcept;
    std::function<void(void* Sender, std::exception_ptr E)> OnException;
    TNotifyEvent OnDeactivate;
    // A window of ours (a form or the application window) was activated (WM_ACTIVATE): the event runs
    // from the loop once every window has seen the activation change, once however many windows
    // heard of it. Nothing of the layer ever asks for an activation: it is the system's or another
    // program's doing.
    TNotifyEvent OnActivate;

    // Destroys the application window (at the very end of the process, or between tests).
    void DestroyHandle();

private:
    friend class TTimer;
    friend class TWakeTimer;
    friend class TWinControl;
    friend class TForm;
    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
    // The close and session-end messages, the same for every window of ours (the application window,
    // forms and controls): WM_CLOSE and SC_CLOSE terminate the application, WM_QUERYENDSESSION never
    // vetoes, WM_ENDSESSION(TRUE) ends the program at once. True when Msg was one of them.
    bool HandleCloseMessage(UINT Msg, WPARAM wParam, LRESULT& Result);
    void AppDeactivated();
    void WindowActivated();
    void RegisterTimer(TTimer* Timer);
    void UnregisterTimer(TTimer* Timer);
    void RegisterWake(TWakeTimer* Wake);
    void UnregisterWake(TWakeTimer* Wake);
    // Runs the wakes whose timers came (a wait of no time on each); whether one did.
    bool RunWakesThatCame();
    // The wake of the handle a wait answered with, run.
    void RunWake(HANDLE Handle);

    std::wstring FTitle;
    HWND FHandle = nullptr;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FDeactivatePosted = false;
    bool FActivatePosted = false;
    std::vector<TTimer*> FTimers;
    std::vector<TWakeTimer*> FWakes;
};

extern TApplication Application;

}  // namespace forms
