// The crosshair's design with nothing else: the least any program of this design can cost. The CPU
// benchmark (bench/cpu.sh) runs it beside TQCrossHair and the latency benchmark (TQLatency) moves its
// lines. Four levels, each adding to the one before:
//
//   TQFloor.exe 0 [SECONDS]   a 10 ms timer that reads the pointer, and decides at every move and at
//                             every tenth tick that a refresh is due, which does nothing
//   TQFloor.exe 1 [SECONDS]   the refresh captures the 121 x 81 block around the pointer and shows it
//                             enlarged twice in a 240 x 160 window in the bottom-right corner
//   TQFloor.exe 2 [SECONDS]   the refresh also moves two layered line windows (the crosshair) to the
//                             pointer, one window-position call each, when the pointer has moved
//   TQFloor.exe 3 [SECONDS]   the system's notice of a move as well: raw mouse input (usage page 1,
//                             usage 2, RIDEV_INPUTSINK) to the hidden owner window; each WM_INPUT reads
//                             the pointer and, when it has moved, refreshes at once as the tick would
//                             (lines, then capture and blit); the 10 ms timer stays as at level 2
//
// It ends after SECONDS (default: runs until closed). Plain Win32; every handle lives as long as the
// program, so a refresh allocates nothing.

#include <windows.h>

#include <cwchar>

namespace {

constexpr UINT kTickMs = 10;
constexpr int kIdleRefreshTick = 10;
constexpr int kZoom = 2;
constexpr int kBoxWidth = 240;
constexpr int kBoxHeight = 160;
constexpr int kCaptureWidth = kBoxWidth / kZoom + 1;    // 121
constexpr int kCaptureHeight = kBoxHeight / kZoom + 1;  // 81
constexpr DWORD kLineExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;
constexpr DWORD kBoxExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr BYTE kLineAlpha = 175;
constexpr COLORREF kLineColor = RGB(255, 0, 0);
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kEndTimer = 2;
constexpr USHORT kGenericDesktopPage = 1;
constexpr USHORT kMouseUsage = 2;

struct TFloor {
    int Level = 2;
    HWND Owner = nullptr;  // hidden: carries the timer and receives the raw input
    HWND Box = nullptr;
    HWND Horz = nullptr;
    HWND Vert = nullptr;
    HDC CaptureDC = nullptr;
    HBITMAP Capture = nullptr;
    HGDIOBJ OldBitmap = nullptr;
    HBRUSH LineBrush = nullptr;
    POINT Last{-1, -1};
    int TickCount = 0;
    RECT Monitor{};
    bool RawInput = false;
};

TFloor Floor;

void Refresh(POINT P, bool Moved) {
    if (Floor.Level >= 2 && Moved) {
        // One call per line: position, size and the top-most band together.
        SetWindowPos(Floor.Horz, HWND_TOPMOST, Floor.Monitor.left, P.y, Floor.Monitor.right - Floor.Monitor.left + 1, 1,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        SetWindowPos(Floor.Vert, HWND_TOPMOST, P.x, Floor.Monitor.top, 1, Floor.Monitor.bottom - Floor.Monitor.top + 1,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (Floor.Level >= 1) {
        HWND Desktop = GetDesktopWindow();
        HDC Screen = GetWindowDC(Desktop);
        if (Screen == nullptr) return;
        BitBlt(Floor.CaptureDC, 0, 0, kCaptureWidth, kCaptureHeight, Screen, P.x - kBoxWidth / (2 * kZoom),
               P.y - kBoxHeight / (2 * kZoom), SRCCOPY | CAPTUREBLT);
        ReleaseDC(Desktop, Screen);
        HDC Window = GetDC(Floor.Box);
        StretchBlt(Window, 0, 0, kCaptureWidth * kZoom, kCaptureHeight * kZoom, Floor.CaptureDC, 0, 0, kCaptureWidth,
                   kCaptureHeight, SRCCOPY);
        ReleaseDC(Floor.Box, Window);
    }
}

void Tick() {
    POINT P = Floor.Last;
    GetCursorPos(&P);
    ++Floor.TickCount;
    const bool Moved = P.x != Floor.Last.x || P.y != Floor.Last.y;
    if (Moved || Floor.TickCount == kIdleRefreshTick) Refresh(P, Moved);
    if (Floor.TickCount == kIdleRefreshTick) Floor.TickCount = 0;
    Floor.Last = P;
}

// A move was notified: the pointer is read and, when it has moved, followed at once. The tick's count
// of idle ticks is left alone, so that the idle refresh comes as at level 2.
void Notified() {
    POINT P = Floor.Last;
    if (!GetCursorPos(&P)) return;
    if (P.x == Floor.Last.x && P.y == Floor.Last.y) return;
    Refresh(P, true);
    Floor.Last = P;
}

LRESULT CALLBACK OwnerProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
        case WM_TIMER:
            if (wParam == kTickTimer) Tick();
            if (wParam == kEndTimer) PostQuitMessage(0);
            return 0;
        case WM_INPUT:
            Notified();
            // The platform frees the input's data.
            return DefWindowProcW(Wnd, Msg, wParam, lParam);
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(Wnd, Msg, wParam, lParam);
    }
}

LRESULT CALLBACK BoxProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == WM_ERASEBKGND) return 1;
    if (Msg == WM_PAINT) {
        // The picture comes with the next refresh; the platform's paint only validates.
        PAINTSTRUCT Paint;
        BeginPaint(Wnd, &Paint);
        EndPaint(Wnd, &Paint);
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, wParam, lParam);
}

HWND MakeWindow(const wchar_t* Class, DWORD ExStyle, int X, int Y, int Width, int Height, HWND Owner) {
    return CreateWindowExW(ExStyle, Class, L"", WS_POPUP, X, Y, Width, Height, Owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

bool Setup() {
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    WNDCLASSW Owner{};
    Owner.lpfnWndProc = OwnerProc;
    Owner.hInstance = Instance;
    Owner.lpszClassName = L"TQFloorOwner";
    WNDCLASSW Box{};
    Box.lpfnWndProc = BoxProc;
    Box.hInstance = Instance;
    Box.lpszClassName = L"TQFloorBox";
    // A line shows nothing but its colour, which the platform's own paint fills in.
    Floor.LineBrush = CreateSolidBrush(kLineColor);
    WNDCLASSW Line{};
    Line.lpfnWndProc = DefWindowProcW;
    Line.hInstance = Instance;
    Line.hbrBackground = Floor.LineBrush;
    Line.lpszClassName = L"TQFloorLine";
    if (!RegisterClassW(&Owner) || !RegisterClassW(&Box) || !RegisterClassW(&Line)) return false;

    Floor.Owner = MakeWindow(L"TQFloorOwner", WS_EX_TOOLWINDOW, 0, 0, 0, 0, nullptr);
    if (Floor.Owner == nullptr) return false;
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    POINT P{};
    GetCursorPos(&P);
    GetMonitorInfoW(MonitorFromPoint(P, MONITOR_DEFAULTTOPRIMARY), &Info);
    Floor.Monitor = Info.rcMonitor;

    if (Floor.Level >= 1) {
        Floor.Box = MakeWindow(L"TQFloorBox", kBoxExStyle, Floor.Monitor.right - kBoxWidth,
                               Floor.Monitor.bottom - kBoxHeight, kBoxWidth, kBoxHeight, Floor.Owner);
        Floor.CaptureDC = CreateCompatibleDC(nullptr);
        BITMAPINFO Bits{};
        Bits.bmiHeader.biSize = sizeof Bits.bmiHeader;
        Bits.bmiHeader.biWidth = kCaptureWidth;
        Bits.bmiHeader.biHeight = kCaptureHeight;
        Bits.bmiHeader.biPlanes = 1;
        Bits.bmiHeader.biBitCount = 24;
        void* Pixels = nullptr;
        Floor.Capture = CreateDIBSection(Floor.CaptureDC, &Bits, DIB_RGB_COLORS, &Pixels, nullptr, 0);
        if (Floor.Box == nullptr || Floor.CaptureDC == nullptr || Floor.Capture == nullptr) return false;
        Floor.OldBitmap = SelectObject(Floor.CaptureDC, Floor.Capture);
        ShowWindow(Floor.Box, SW_SHOWNOACTIVATE);
    }
    if (Floor.Level >= 2) {
        Floor.Horz = MakeWindow(L"TQFloorLine", kLineExStyle, 0, 0, 10, 1, Floor.Owner);
        Floor.Vert = MakeWindow(L"TQFloorLine", kLineExStyle, 0, 0, 1, 10, Floor.Owner);
        if (Floor.Horz == nullptr || Floor.Vert == nullptr) return false;
        SetLayeredWindowAttributes(Floor.Horz, 0, kLineAlpha, LWA_ALPHA);
        SetLayeredWindowAttributes(Floor.Vert, 0, kLineAlpha, LWA_ALPHA);
    }
    if (Floor.Level >= 3) {
        const RAWINPUTDEVICE Mouse{kGenericDesktopPage, kMouseUsage, RIDEV_INPUTSINK, Floor.Owner};
        Floor.RawInput = RegisterRawInputDevices(&Mouse, 1, sizeof Mouse) != FALSE;
        if (!Floor.RawInput) return false;
    }
    return SetTimer(Floor.Owner, kTickTimer, kTickMs, nullptr) != 0;
}

void Teardown() {
    if (Floor.RawInput) {
        const RAWINPUTDEVICE Mouse{kGenericDesktopPage, kMouseUsage, RIDEV_REMOVE, nullptr};
        RegisterRawInputDevices(&Mouse, 1, sizeof Mouse);
    }
    if (Floor.CaptureDC != nullptr) {
        SelectObject(Floor.CaptureDC, Floor.OldBitmap);
        DeleteDC(Floor.CaptureDC);
    }
    if (Floor.Capture != nullptr) DeleteObject(Floor.Capture);
    if (Floor.Owner != nullptr) DestroyWindow(Floor.Owner);  // its owned windows go with it
    if (Floor.LineBrush != nullptr) DeleteObject(Floor.LineBrush);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR CommandLine, int) {
    // Words: the level, then the seconds to run.
    wchar_t* Next = CommandLine;
    const long Level = std::wcstol(Next, &Next, 10);
    const long Seconds = std::wcstol(Next, &Next, 10);
    Floor.Level = Level < 0 ? 0 : Level > 3 ? 3 : static_cast<int>(Level);
    if (!Setup()) {
        Teardown();
        return 1;
    }
    if (Seconds > 0) SetTimer(Floor.Owner, kEndTimer, static_cast<UINT>(Seconds) * 1000, nullptr);
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) DispatchMessageW(&Msg);
    Teardown();
    return 0;
}
