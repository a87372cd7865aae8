// A window under the pointer for the benchmarks that move it from outside (bench/cpu.sh): a plain grey
// window over the whole primary monitor, below every top-most window, that handles its messages. A
// user's pointer is always over some window; over a spot without a Wine window, Wine tells the
// programs of an X move only about 100 ms late, so that a program would see few of the moves.
//
//   TQBackdrop.exe [SECONDS]     ends after SECONDS (default: when closed)
//
// Plain Win32.

#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == WM_CLOSE || (Msg == WM_TIMER && wParam == 1)) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR CommandLine, int) {
    WNDCLASSW Class{};
    Class.lpfnWndProc = Proc;
    Class.hInstance = Instance;
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    Class.lpszClassName = L"TQBackdrop";
    if (RegisterClassW(&Class) == 0) return 1;
    const HWND Wnd = CreateWindowExW(WS_EX_TOOLWINDOW, Class.lpszClassName, L"TQBackdrop", WS_POPUP | WS_VISIBLE, 0, 0,
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                     Instance, nullptr);
    if (Wnd == nullptr) return 1;
    const long Seconds = std::wcstol(CommandLine, nullptr, 10);
    if (Seconds > 0) SetTimer(Wnd, 1, static_cast<UINT>(Seconds) * 1000, nullptr);
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) DispatchMessageW(&Msg);
    DestroyWindow(Wnd);
    return 0;
}
