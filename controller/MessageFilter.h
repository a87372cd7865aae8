#pragma once
// The texts of another process reach the controller window whatever the rights of the two. A copy
// running elevated (a capture host run as administrator starts it so) sits above the message filter
// of the ordinary processes around it, and the system drops their WM_COPYDATA on the way up: the
// launch that should switch the crosshair off, and the host's pause text, would be lost. The
// controller window lets WM_COPYDATA through; its handler accepts two exact texts and nothing else,
// so nothing more opens up.

#include <windows.h>

namespace tq {

// The filter's two functions, late-bound: the one for a window (Windows 7 and later), the one for the
// whole process (Vista).
using TChangeWindowMessageFilterEx = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
using TChangeWindowMessageFilter = BOOL(WINAPI*)(UINT, DWORD);

struct TMessageFilterEntries {
    TChangeWindowMessageFilterEx ForWindow = nullptr;
    TChangeWindowMessageFilter ForProcess = nullptr;
};

// The entries as user32 offers them (null where it has none: Windows XP).
TMessageFilterEntries MessageFilterEntries();

// How WM_COPYDATA was let through.
enum class TCopyDataFilter {
    Closed,   // no filter to open, or the system refused
    Window,   // for the controller window alone
    Process,  // for the whole process, where the window's filter does not exist
};

// Lets WM_COPYDATA through to Window by the window's filter where it exists, else by the process's.
// Never throws.
TCopyDataFilter LetCopyDataThrough(HWND Window, const TMessageFilterEntries& Entries) noexcept;

}  // namespace tq
