// A stand-in for the host screen-capture program, for tests and for users without the host.
//
//   TQHost listen [SECONDS] [--hang-after N [--hang-for SECONDS]]
//                             owns a window of the host's class and prints every text it receives, one a
//                             line, as it arrives; ends after SECONDS (default: never) or on Ctrl+C.
//                             With --hang-after N it plays a host that hangs: right after printing the
//                             Nth text it stops answering, inside that WM_COPYDATA, for --hang-for
//                             SECONDS (default 30), once; N = 0 hangs before it looks at any message.
//                             "hanging" and "answering" go to the error stream.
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

// The hang: after how many texts (negative: never) and for how long.
long gHangAfter = -1;
DWORD gHangForMs = 30000;
long gReceived = 0;

void Hang() {
    std::fprintf(stderr, "hanging for %lu ms\n", static_cast<unsigned long>(gHangForMs));
    Sleep(gHangForMs);
    std::fprintf(stderr, "answering\n");
}

LRESULT CALLBACK HostWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::string text = record ? tq::ReadCopyDataText(record->lpData, record->cbData) : std::string();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        if (++gReceived == gHangAfter) Hang();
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
    if (gHangAfter == 0) Hang();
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
    if (!SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG,
                             tq::kSendTimeoutMs, &result)) {
        std::fprintf(stderr, "TQHost: the crosshair did not answer\n");
        return 1;
    }
    return 0;
}

// A whole non-negative decimal number, or -1.
long Number(const wchar_t* text) {
    if (text == nullptr || *text < L'0' || *text > L'9') return -1;
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text, &end, 10);
    return *end == 0 && value <= 0x7FFFFFFFul / 1000 ? static_cast<long>(value) : -1;
}

int Usage() {
    std::fprintf(stderr, "usage: TQHost listen [SECONDS] [--hang-after N [--hang-for SECONDS]] | TQHost send TEXT\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wcscmp(argv[1], L"listen") == 0) {
        long seconds = 0;
        for (int i = 2; i < argc; ++i) {
            const bool hasValue = i + 1 < argc;
            if (std::wcscmp(argv[i], L"--hang-after") == 0 && hasValue) {
                if ((gHangAfter = Number(argv[++i])) < 0) return Usage();
            } else if (std::wcscmp(argv[i], L"--hang-for") == 0 && hasValue) {
                const long hangFor = Number(argv[++i]);
                if (hangFor < 0) return Usage();
                gHangForMs = static_cast<DWORD>(hangFor) * 1000;
            } else if (i == 2 && (seconds = Number(argv[i])) >= 0) {
            } else {
                return Usage();
            }
        }
        return Listen(static_cast<DWORD>(seconds));
    }
    if (argc == 3 && std::wcscmp(argv[1], L"send") == 0) return Send(argv[2]);
    return Usage();
}
