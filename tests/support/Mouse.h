#pragma once
// The pointer moved as the mouse would move it, through SendInput, from any process. Win32 only.

#include <windows.h>

#include "base/Geometry.h"

namespace tq::test {

// Moves the pointer to (X, Y) of the virtual desktop with one absolute move of the mouse, and waits
// (bounded, about a second) until the system's pointer stands there; where it ended up (the system
// may round the last pixel of a move scaled to 0..65535).
inline TPoint MoveMouseTo(int X, int Y) {
    const int Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT In{};
    In.type = INPUT_MOUSE;
    // The middle of the pixel on the 0..65535 scale, so that rounding either way lands on it.
    In.mi.dx = static_cast<LONG>(((X - Left) * 65536LL + 32768) / (Width > 0 ? Width : 1));
    In.mi.dy = static_cast<LONG>(((Y - Top) * 65536LL + 32768) / (Height > 0 ? Height : 1));
    In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInput(1, &In, sizeof In);
    POINT P{};
    for (int I = 0; I < 100; ++I) {
        GetCursorPos(&P);
        if (P.x >= X - 1 && P.x <= X + 1 && P.y >= Y - 1 && P.y <= Y + 1) break;
        Sleep(10);
    }
    return TPoint{P.x, P.y};
}

}  // namespace tq::test
