#pragma once
// The program is a guest on the user's desktop: none of its windows is ever activated, so the
// platform never tells it that it lost the activation. What it did then (lift the magnifier above the
// program that became active) it does when a refresh of the tick sees the foreground window change.
//
// Should the system activate one of its windows all the same (Wine picks the window next below a
// foreground window that closes, WS_EX_NOACTIVATE or not; another program may activate one), the
// activation is passed on at once: to the window the user worked in where the user still can, else to
// the first window from the top of the z-order that the system itself would activate.

#include <cstdint>
#include <optional>
#include <vector>

namespace tq {

// Whether another program became active between two looks at the foreground window (Before, Now: the
// windows as numbers, 0 for none): a window other than the one seen before, not one of ours.
bool AnotherProgramBecameActive(uint64_t Before, uint64_t Now, bool NowIsOurs);

// A top-level window as the hand-over of an activation sees it.
struct TWindowFacts {
    uint64_t Window = 0;      // the window as a number
    bool Ours = false;        // a window of this program
    bool Visible = false;     // WS_VISIBLE
    bool Enabled = false;     // not WS_DISABLED (a window behind a modal dialog is disabled)
    bool Minimized = false;   // iconic
    bool HasArea = false;     // wider and taller than nothing
    bool Cloaked = false;     // kept off the screen by the compositor (another virtual desktop, a suspended app)
    bool NoActivate = false;  // WS_EX_NOACTIVATE: the system never activates it on its own
    bool ToolOnly = false;    // WS_EX_TOOLWINDOW without WS_EX_APPWINDOW: a palette, a floating bar, a tray
};

// Whether the user can go on working in W: another program's window that shows and takes input.
bool UserCanWorkIn(const TWindowFacts& W);
// Whether the system would activate W on its own when the foreground window goes: the user can work in
// it, and it is neither WS_EX_NOACTIVATE nor a tool window only.
bool TakesActivation(const TWindowFacts& W);

// Who an activation of ours goes on to: Worked (the window the user worked in, when it still exists)
// where the user can go on working in it, else the first window of ZOrder (the top-level windows from
// the top down) that takes activation; 0 when none does.
uint64_t ActivationHeir(const std::optional<TWindowFacts>& Worked, const std::vector<TWindowFacts>& ZOrder);

}  // namespace tq
