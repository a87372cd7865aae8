// An activation of ours passed on: the windows' facts, the decision's, and the hand-over.

#include "controller/Activation.h"

#include <optional>
#include <vector>

#include "base/ErrorPolicy.h"

namespace tq {

namespace {

uint64_t AsNumber(HWND W) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(W)); }

struct TZOrderWalk {
    TDwmGetWindowAttribute DwmGetWindowAttribute;
    std::vector<TWindowFacts> Windows;
};

// EnumWindows goes through the top-level windows from the top of the z-order down. A failure (no memory
// for one more) ends the walk with the windows read so far.
BOOL CALLBACK AddWindow(HWND W, LPARAM Walk) {
    auto& Z = *reinterpret_cast<TZOrderWalk*>(Walk);
    return IgnoreFailure(FALSE, [&] {
        Z.Windows.push_back(WindowFactsOf(W, Z.DwmGetWindowAttribute));
        return TRUE;
    });
}

}  // namespace

bool IsOurWindow(HWND W) {
    DWORD Process = 0;
    return W != nullptr && GetWindowThreadProcessId(W, &Process) != 0 && Process == GetCurrentProcessId();
}

TWindowFacts WindowFactsOf(HWND W, TDwmGetWindowAttribute DwmGetWindowAttribute) {
    const auto Style = static_cast<DWORD>(GetWindowLongW(W, GWL_STYLE));
    const auto ExStyle = static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE));
    RECT R{};
    const bool HasArea = GetWindowRect(W, &R) && R.right > R.left && R.bottom > R.top;
    return TWindowFacts{.Window = AsNumber(W),
                        .Ours = IsOurWindow(W),
                        .Visible = (Style & WS_VISIBLE) != 0,
                        .Enabled = (Style & WS_DISABLED) == 0,
                        .Minimized = (Style & WS_MINIMIZE) != 0,
                        .HasArea = HasArea,
                        .Cloaked = WindowCloaked(W, DwmGetWindowAttribute),
                        .NoActivate = (ExStyle & WS_EX_NOACTIVATE) != 0,
                        .ToolOnly = (ExStyle & WS_EX_TOOLWINDOW) != 0 && (ExStyle & WS_EX_APPWINDOW) == 0};
}

HWND PassActivationOn(HWND Worked, TDwmGetWindowAttribute DwmGetWindowAttribute) noexcept {
    HWND Heir = nullptr;
    IgnoreFailure([&] {
        // The activation may have moved on already (the user clicked elsewhere): nothing to pass on then.
        if (!IsOurWindow(GetForegroundWindow())) return;
        std::optional<TWindowFacts> WorkedFacts;
        if (Worked != nullptr && IsWindow(Worked)) WorkedFacts = WindowFactsOf(Worked, DwmGetWindowAttribute);
        TZOrderWalk Walk{DwmGetWindowAttribute, {}};
        // Only when the window the user worked in cannot take it is the z-order read.
        if (!WorkedFacts || !UserCanWorkIn(*WorkedFacts)) EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&Walk));
        Heir = reinterpret_cast<HWND>(static_cast<uintptr_t>(ActivationHeir(WorkedFacts, Walk.Windows)));
        // Just activated, this process is the foreground process, which may set the foreground window.
        if (Heir != nullptr && !SetForegroundWindow(Heir)) Heir = nullptr;
    });
    return Heir;
}

}  // namespace tq
