// A stand-in for the host screen-capture program, for tests and for users without the host.
//
//   TQHost listen [SECONDS]   owns a window of the host's class and prints every text it receives, one a
//                             line, as it arrives; ends after SECONDS (default: never) or on Ctrl+C
//   TQHost send TEXT          sends TEXT (e.g. TQPauCont, TQQuitNow) to the running crosshair

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/Protocol.h"
#include "controller/core/HostText.h"

namespace {

constexpr const wchar_t* kHostClass = tq::kHostClassW;
constexpr const wchar_t* kCrossHairClass = tq::kCrossHairClassW;

LRESULT CALLBACK HostWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::string text = record ? tq::ReadCopyDataText(record->lpData, record->cbData) : std::string();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

int Listen(DWORD seconds) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHostClass;
    if (!RegisterClassW(&wc)) return 2;
    HWND wnd = CreateWindowExW(0, kHostClass, L"TQHost", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    if (!wnd) return 2;
    std::printf("listening\n");
    std::fflush(stdout);
    if (seconds > 0) SetTimer(wnd, 1, seconds * 1000, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER && m.hwnd == wnd) break;
        DispatchMessageW(&m);
    }
    DestroyWindow(wnd);
    return 0;
}

int Send(const wchar_t* text) {
    std::string narrow;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p > 0x7F) {
            std::fprintf(stderr, "TQHost: texts are plain ASCII\n");
            return 2;
        }
        narrow += static_cast<char>(*p);
    }
    HWND target = FindWindowW(kCrossHairClass, nullptr);
    if (!target) {
        std::fprintf(stderr, "TQHost: no crosshair is running\n");
        return 1;
    }
    COPYDATASTRUCT record{0, static_cast<DWORD>(narrow.size() + 1), narrow.data()};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG, tq::kSendTimeoutMs,
                             &result)) {
        std::fprintf(stderr, "TQHost: the crosshair did not answer\n");
        return 1;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wcscmp(argv[1], L"listen") == 0)
        return Listen(argc >= 3 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 0);
    if (argc == 3 && std::wcscmp(argv[1], L"send") == 0) return Send(argv[2]);
    std::fprintf(stderr, "usage: TQHost listen [SECONDS] | TQHost send TEXT\n");
    return 2;
}
