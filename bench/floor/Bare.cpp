// The least a start of the crosshair can cost: a program that shows what a user waits for at the start
// and nothing else. Two layered top-most line windows across the monitor under the pointer, standing
// on it, and a top-most 244 x 284 box in the monitor's bottom-right corner filled with one colour, in
// the order the crosshair shows them. The start-up benchmark (TQStalls startup) times it beside
// TQCrossHair.
//
//   TQBare.exe      runs until a window of it is closed
//
// Plain Win32: no timer, no pointer tracking, no fonts, no bitmaps, no hotkeys.

#include <windows.h>

namespace {

constexpr DWORD kLineExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;
constexpr DWORD kBoxExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr BYTE kLineAlpha = 175;
constexpr int kBoxWidth = 244;
constexpr int kBoxHeight = 284;

LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, wParam, lParam);
}

bool Register(const wchar_t* Name, COLORREF Colour, HBRUSH& Brush) {
    Brush = CreateSolidBrush(Colour);
    WNDCLASSW Class{};
    Class.lpfnWndProc = Proc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hbrBackground = Brush;  // the platform's own paint fills the window with it
    Class.lpszClassName = Name;
    return Brush != nullptr && RegisterClassW(&Class) != 0;
}

HWND Make(const wchar_t* Class, DWORD ExStyle, const RECT& R, HWND Owner) {
    return CreateWindowExW(ExStyle, Class, L"", WS_POPUP, R.left, R.top, R.right - R.left, R.bottom - R.top, Owner,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    HBRUSH LineBrush = nullptr, BoxBrush = nullptr;
    if (!Register(L"TQBareLine", RGB(255, 0, 0), LineBrush) || !Register(L"TQBareBox", RGB(200, 200, 200), BoxBrush))
        return 1;
    POINT P{};
    GetCursorPos(&P);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    GetMonitorInfoW(MonitorFromPoint(P, MONITOR_DEFAULTTOPRIMARY), &Info);
    const RECT M = Info.rcMonitor;

    // A hidden owner, as the crosshair's windows have one: none of them gets a taskbar button.
    const HWND Owner = Make(L"TQBareBox", WS_EX_TOOLWINDOW, RECT{0, 0, 0, 0}, nullptr);
    const HWND Horz = Make(L"TQBareLine", kLineExStyle, RECT{M.left, P.y, M.right, P.y + 1}, Owner);
    const HWND Vert = Make(L"TQBareLine", kLineExStyle, RECT{P.x, M.top, P.x + 1, M.bottom}, Owner);
    const HWND Box =
        Make(L"TQBareBox", kBoxExStyle, RECT{M.right - kBoxWidth, M.bottom - kBoxHeight, M.right, M.bottom}, Owner);
    if (Owner == nullptr || Horz == nullptr || Vert == nullptr || Box == nullptr) return 1;
    SetLayeredWindowAttributes(Horz, 0, kLineAlpha, LWA_ALPHA);
    SetLayeredWindowAttributes(Vert, 0, kLineAlpha, LWA_ALPHA);
    constexpr UINT kShow = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    SetWindowPos(Horz, HWND_TOPMOST, 0, 0, 0, 0, kShow);
    SetWindowPos(Vert, HWND_TOPMOST, 0, 0, 0, 0, kShow);
    SetWindowPos(Box, HWND_TOPMOST, 0, 0, 0, 0, kShow);

    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) DispatchMessageW(&Msg);
    DestroyWindow(Owner);  // the owned windows go with it
    DeleteObject(LineBrush);
    DeleteObject(BoxBrush);
    return 0;
}
