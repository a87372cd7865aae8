/*
 * Registers window classes in the program's own module, once per process: a class already known
 * keeps its first procedure and style.
 */
#include "forms/WindowClass.h"

#include "forms/Errors.h"

namespace forms {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterClassOnce(const wchar_t* Name, WNDPROC Proc, UINT Style) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A later call with another Proc or Style changes nothing.
    if (GetClassInfoExW(Instance(), Name, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = Style;
    wc.lpfnWndProc = Proc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = Name;
    // A failed registration throws, carrying the platform's last error.
    if (!RegisterClassExW(&wc)) ThrowLastError("RegisterClassEx");
}

}  // namespace forms
