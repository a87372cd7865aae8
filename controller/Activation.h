#pragma once
// An activation of ours passed on: the facts of the desktop's top-level windows, read for the decision
// of controller/core/Activation.h, and the foreground handed to the window it names.

#include <windows.h>

#include "controller/Display.h"
#include "controller/core/Activation.h"

namespace tq {

// Whether W is a window of this process.
bool IsOurWindow(HWND W);

// The facts of the top-level window W. DwmGetWindowAttribute: the compositor's entry where the system
// offers it (null: no window is taken for cloaked).
TWindowFacts WindowFactsOf(HWND W, TDwmGetWindowAttribute DwmGetWindowAttribute);

// Hands the foreground on while it is one of our windows: to Worked (the window the user worked in,
// null when none is known) where the user can go on there, else to the first window from the top of the
// z-order that takes activation. The window it was handed to; null when the foreground is not ours or
// no window could take it. Never throws; asks nothing of other processes that could keep it waiting.
HWND PassActivationOn(HWND Worked, TDwmGetWindowAttribute DwmGetWindowAttribute) noexcept;

}  // namespace tq
