#pragma once
// Helpers for the end-to-end tests: they launch TQCrossHair.exe (from the test program's own folder)
// and watch it from this process, as the host would. Every wait is bounded; a process a test started is
// ended by its handle when the test leaves, whatever happened.

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "base/Protocol.h"
#include "forms/WindowClass.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HotKeyAtoms.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Screen.h"

namespace e2e {

// The program under test, started from the test program's own folder and ended by its handle (no grace)
// when the test leaves, its hotkey atoms removed after such an end: the test support's child process.
using tq::test::ExeDir;
using TProcess = tq::test::TChildProcess;

// The session's facts and the bounded polling are the test support's.
using tq::test::Describe;
using tq::test::FindProcessWindow;
using tq::test::Monitors;
using tq::test::Press;
using tq::test::ProcessWindows;
using tq::test::WaitFor;
using tq::test::WaitUntil;
using tq::test::WindowBounds;

inline HWND WaitForProcessWindow(const TProcess& P, const wchar_t* ClassName, DWORD Ms = 15000,
                                 bool VisibleOnly = false) {
    return WaitFor(Ms, [&] { return FindProcessWindow(P.Pid(), ClassName, VisibleOnly); });
}

// A window of the host's class on a thread of its own, recording every text it receives. Made with
// Hang, its thread never looks at its messages: a host that has stopped answering. OnText, when given,
// runs on that thread inside the WM_COPYDATA of each text, before the sender is answered.
class THostWindow {
public:
    explicit THostWindow(const wchar_t* ClassName = tq::kHostClassW, bool Hang = false,
                         std::function<void(const std::string&)> OnText = {})
        : FClass(ClassName), FHang(Hang), FOnText(std::move(OnText)) {
        FThread = std::thread([this] { Run(); });
        std::unique_lock lock(FMutex);
        FChanged.wait_for(lock, std::chrono::seconds(10), [this] { return FWindow != nullptr || FFailed; });
    }
    ~THostWindow() {
        if (FThreadId) PostThreadMessageW(FThreadId, WM_QUIT, 0, 0);
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    HWND Window() const { return FWindow; }

    std::vector<std::string> Texts() {
        std::lock_guard lock(FMutex);
        return FTexts;
    }
    // Waits up to Ms until at least Count texts arrived.
    std::vector<std::string> WaitForTexts(size_t Count, DWORD Ms) {
        std::unique_lock lock(FMutex);
        FChanged.wait_for(lock, std::chrono::milliseconds(Ms), [&] { return FTexts.size() >= Count; });
        return FTexts;
    }
    // The record sizes received, for checking that cbData counts the NUL.
    std::vector<DWORD> Sizes() {
        std::lock_guard lock(FMutex);
        return FSizes;
    }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<THostWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (m == WM_COPYDATA && self) {
            const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
            std::string text;
            if (cds && cds->lpData) {
                const char* b = static_cast<const char*>(cds->lpData);
                size_t n = 0;
                while (n < cds->cbData && b[n]) ++n;
                text.assign(b, n);
            }
            if (self->FOnText) self->FOnText(text);
            std::lock_guard lock(self->FMutex);
            self->FTexts.push_back(text);
            self->FSizes.push_back(cds ? cds->cbData : 0);
            self->FChanged.notify_all();
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }

    void Run() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = FClass.c_str();
        RegisterClassW(&wc);
        HWND w = CreateWindowExW(0, FClass.c_str(), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
        if (w) SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        {
            std::lock_guard lock(FMutex);
            FWindow = w;
            FFailed = w == nullptr;
            FThreadId = GetCurrentThreadId();
        }
        FChanged.notify_all();
        if (!w) return;
        if (FHang) {
            while (!FStop) Sleep(20);
        } else {
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        }
        DestroyWindow(w);
    }

    std::wstring FClass;
    bool FHang;
    std::function<void(const std::string&)> FOnText;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FChanged;
    HWND FWindow = nullptr;
    bool FFailed = false;
    DWORD FThreadId = 0;
    volatile bool FStop = false;
    std::vector<std::string> FTexts;
    std::vector<DWORD> FSizes;
};

// Sends a text to the running crosshair, as another process would (bounded).
inline bool SendText(const std::string& Text, const wchar_t* ClassName = tq::kCrossHairClassW) {
    HWND w = FindWindowW(ClassName, nullptr);
    if (!w) return false;
    std::string copy = Text;
    COPYDATASTRUCT cds{0, static_cast<DWORD>(copy.size() + 1), copy.data()};
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// Moves the pointer and waits, within a bound, until the system reports it there; the move is asked
// for again while it is not seen (under Wine a pointer warp can be overtaken by an earlier one).
inline bool MovePointer(int X, int Y, DWORD Ms = 5000) {
    return tq::test::WaitUntil(Ms, [X, Y] {
        POINT P{};
        if (GetCursorPos(&P) && P.x == X && P.y == Y) return true;
        SetCursorPos(X, Y);
        return false;
    });
}

// The six hotkeys' global atoms, as another process sees them (Esc, then Ctrl+Shift with H, V, B, P, R).
// A crosshair the test ended by force has them removed by the child process's end.
inline constexpr const auto& kAtomNames = tq::test::kHotKeyAtomNames;

inline constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;

// The combination of the program's six (Esc, then Ctrl+Shift with H, V, B, P, R) that another program
// of this desktop holds, for the skip of a test that presses them or checks that they are given back;
// empty when every one is free, as in the rig. While a crosshair runs, its own are not counted as held
// elsewhere: the test goes on and finds the crosshair left over. The look is taken on a thread of its
// own, so that the test's thread gets no window from it: taken on the test's thread under Wine, it made
// a host window of the test answer Esc's text later than the crosshair's grace of five ticks.
inline std::string HotKeysHeldElsewhere() {
    if (FindWindowW(tq::kCrossHairClassW, nullptr) != nullptr) return "";
    std::string Held;
    std::thread([&Held] {
        const struct {
            UINT Modifiers;
            UINT Key;
            const char* Name;
        } Keys[] = {{0, VK_ESCAPE, "Esc"},
                    {kCtrlShift, 'H', "Ctrl+Shift+H"},
                    {kCtrlShift, 'V', "Ctrl+Shift+V"},
                    {kCtrlShift, 'B', "Ctrl+Shift+B"},
                    {kCtrlShift, 'P', "Ctrl+Shift+P"},
                    {kCtrlShift, 'R', "Ctrl+Shift+R"}};
        HWND W = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (W == nullptr) return;
        for (const auto& K : Keys) {
            if (RegisterHotKey(W, 1, K.Modifiers, K.Key)) {
                UnregisterHotKey(W, 1);
            } else {
                Held += (Held.empty() ? "" : ", ") + std::string(K.Name);
            }
        }
        DestroyWindow(W);
    }).join();
    return Held.empty() ? Held : "another program of this desktop holds " + Held + ", which the test needs free";
}

// The line windows' extended style: WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT.
constexpr DWORD kLineExStyle = 0x08080020;

// The magnifier: the process's visible form that is neither a line window nor the controller (both
// of its sides are longer than a line is thick).
inline HWND FindMagnifier(DWORD Pid) {
    for (HWND W : ProcessWindows(Pid)) {
        if (tq::test::ClassOf(W) == forms::kFormClass && IsWindowVisible(W) &&
            static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE)) != kLineExStyle && WindowBounds(W).Width > 100 &&
            WindowBounds(W).Height > 100)
            return W;
    }
    return nullptr;
}

}  // namespace e2e
