#include "forms/Application.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <vector>

#include "forms/Errors.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "forms/WakeTimer.h"
#include "forms/WindowClass.h"

namespace forms {

TApplication Application;

namespace {

// Posted to the application window when the application has lost activation; the deactivation event
// runs from the loop, after every window has seen the activation change.
constexpr UINT kDeactivateMessage = WM_APP + 0x100;
// Posted to the application window when a window of ours was activated; the activation event runs from
// the loop, outside the system's activation of the window.
constexpr UINT kActivateMessage = WM_APP + 0x102;

}  // namespace

void TApplication::SetTitle(const std::wstring& Value) {
    FTitle = Value;
    if (FHandle) SetWindowTextW(FHandle, FTitle.c_str());
}

void TApplication::Initialize() { Handle(); }

HWND TApplication::Handle() {
    if (FHandle) return FHandle;
    RegisterClassOnce(kApplicationClass, &TApplication::WindowProc);
    // A zero-sized pop-up in the middle of the screen: while visible it carries the
    // program's taskbar button; it owns every form of the program.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    HWND wnd =
        CreateWindowExW(0, kApplicationClass, FTitle.c_str(), WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        x, y, 0, 0, nullptr, nullptr, Instance(), nullptr);
    if (!wnd) ThrowLastError("CreateWindowEx (application)");
    FHandle = wnd;
    return FHandle;
}

void TApplication::DestroyHandle() {
    if (!FHandle) return;
    for (TTimer* t : FTimers) {
        if (t->FActive) KillTimer(FHandle, t->FId);
        t->FActive = false;
    }
    HWND wnd = FHandle;
    FHandle = nullptr;
    DestroyWindow(wnd);
}

void TApplication::SetMainForm(TForm* Form) { FMainForm = Form; }

void TApplication::RegisterTimer(TTimer* Timer) {
    UINT_PTR id = 1;
    for (;;) {
        bool used = false;
        for (TTimer* t : FTimers) used = used || t->FId == id;
        if (!used) break;
        ++id;
    }
    Timer->FId = id;
    FTimers.push_back(Timer);
}

void TApplication::UnregisterTimer(TTimer* Timer) {
    FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), Timer), FTimers.end());
}

void TApplication::RegisterWake(TWakeTimer* Wake) { FWakes.push_back(Wake); }

void TApplication::UnregisterWake(TWakeTimer* Wake) {
    FWakes.erase(std::remove(FWakes.begin(), FWakes.end(), Wake), FWakes.end());
}

void TApplication::RunWake(HANDLE Handle) {
    for (TWakeTimer* Wake : FWakes) {
        if (Wake->WaitHandle() != Handle) continue;
        try {
            Wake->Fire();
        } catch (...) {
            HandleException(Wake);
        }
        return;
    }
}

bool TApplication::RunWakesThatCame() {
    // The wakes that came first, then their handlers: a handler may add or remove wakes.
    std::vector<HANDLE> Came;
    for (const TWakeTimer* Wake : FWakes) {
        const HANDLE Handle = Wake->WaitHandle();
        if (Handle != nullptr && WaitForSingleObject(Handle, 0) == WAIT_OBJECT_0) Came.push_back(Handle);
    }
    for (const HANDLE Handle : Came) RunWake(Handle);
    return !Came.empty();
}

LRESULT CALLBACK TApplication::WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Wnd != Application.FHandle) return DefWindowProcW(Wnd, Msg, wParam, lParam);
    try {
        return Application.HandleMessage(Msg, wParam, lParam);
    } catch (...) {
        Application.HandleException(&Application);
        return 0;
    }
}

LRESULT TApplication::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (LRESULT Result = 0; HandleCloseMessage(Msg, wParam, Result)) return Result;
    switch (Msg) {
        case WM_TIMER:
            for (TTimer* t : FTimers) {
                if (t->FId == wParam) {
                    t->Tick();
                    break;
                }
            }
            return 0;
        case WM_ACTIVATEAPP:
            if (!wParam) AppDeactivated();
            return 0;
        case kDeactivateMessage:
            FDeactivatePosted = false;
            if (OnDeactivate) OnDeactivate(this);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) WindowActivated();
            return DefWindowProcW(FHandle, Msg, wParam, lParam);
        case kActivateMessage:
            FActivatePosted = false;
            if (OnActivate) OnActivate(this);
            return 0;
        default:
            return DefWindowProcW(FHandle, Msg, wParam, lParam);
    }
}

void TApplication::AppDeactivated() {
    // Every top-level window of the program hears of the change; the event runs once.
    if (FDeactivatePosted || !FHandle) return;
    FDeactivatePosted = PostMessageW(FHandle, kDeactivateMessage, 0, 0) != FALSE;
}

void TApplication::WindowActivated() {
    // The event runs once for the windows that hear of one activation.
    if (FActivatePosted || !FHandle) return;
    FActivatePosted = PostMessageW(FHandle, kActivateMessage, 0, 0) != FALSE;
}

void TApplication::HandleException(void* Sender) noexcept {
    std::exception_ptr e = std::current_exception();
    if (!OnException) return;
    try {
        OnException(Sender, e);
    } catch (...) {
        // The handler of last resort must not throw through the platform.
    }
}

bool TApplication::HandleCloseMessage(UINT Msg, WPARAM wParam, LRESULT& Result) {
    Result = 0;
    switch (Msg) {
        case WM_CLOSE:
            // Any window of ours: the program closes as a whole; the window is not destroyed alone.
            Terminate();
            return true;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_CLOSE) return false;
            Terminate();
            return true;
        case WM_QUERYENDSESSION:
            Result = TRUE;  // never stands in the way of a shutdown, a logoff or an installer
            return true;
        case WM_ENDSESSION:
            if (wParam) EndSession();  // FALSE: the end was cancelled; we run on
            return true;
        default:
            return false;
    }
}

void TApplication::EndSession() noexcept {
    // The system may end the process as soon as this message returns: everything is released here.
    try {
        if (OnEndSession) OnEndSession(this);
    } catch (...) {
    }
    try {
        DestroyHandle();
    } catch (...) {
    }
    ExitProcess(0);
}

void TApplication::Terminate() {
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Then the wakes that came meanwhile, as Run takes them.
    RunWakesThatCame();
}

void TApplication::Run() {
    if (FTerminated) return;
    if (FMainForm) {
        // Show the application window (the taskbar button) without taking the activation, run the
        // main form's OnShow, then show the form's own window.
        try {
            ShowWindow(Handle(), SW_SHOWNOACTIVATE);
            if (FMainForm->OnShow) FMainForm->OnShow(FMainForm);
            FMainForm->Show();
        } catch (...) {
            HandleException(this);
        }
    }
    MSG msg;
    while (!FTerminated) {
        // The queue first, as GetMessage takes it (WM_TIMER when nothing else waits): one call to the
        // window system a message, as before the wakes. A wake serves the end of a burst of moves,
        // when the queue has emptied; while moves keep coming, their own stream paces the refreshes.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        // Then the wakes' timers and the queue together, until either comes (MWMO_INPUTAVAILABLE: for
        // messages already seen as well).
        HANDLE Handles[MAXIMUM_WAIT_OBJECTS - 1];
        DWORD Count = 0;
        for (const TWakeTimer* Wake : FWakes) {
            if (Wake->WaitHandle() != nullptr && Count < std::size(Handles)) Handles[Count++] = Wake->WaitHandle();
        }
        const DWORD Answer = MsgWaitForMultipleObjectsEx(Count, Count > 0 ? Handles : nullptr, INFINITE, QS_ALLINPUT,
                                                         MWMO_INPUTAVAILABLE);
        if (Answer < WAIT_OBJECT_0 + Count) {
            RunWake(Handles[Answer - WAIT_OBJECT_0]);
        } else if (Answer == WAIT_FAILED) {
            // Never seen; the plain loop then, without the wakes' precision.
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0 || got == -1) break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    FTerminated = true;
}

}  // namespace forms
