// The measurement kit (measure.cmd in the test bundle): what make bench measures, measured on the
// machine it runs on, and what only Windows can tell, in one plain-text report whose figures are
// TABLE lines in the bench's own format (bench/summary.sh reads it) and whose last line sums it up:
//
//   measure: N ran, M skipped, K failed in S s
//
// Each measurement is bounded and either writes its TABLE lines or says why it could not run
// ("skipped: NAME: reason"; "failed: NAME: reason" when it should have run). In turns with its floor
// program where there is one, as make bench runs them:
//
//   system, monitors     the Windows version and build (RtlGetVersion: GetVersionEx answers what the
//                        manifest allows), whether the kit is elevated; each monitor's rectangle, scale
//                        and refresh rate
//   compositor           the compositor's period (DwmGetCompositionTimingInfo) beside the monitors' rates
//   timers               how late a 1 ms and a 14 ms window timer and a 1 ms high-resolution waitable
//                        timer fire (a plain waitable timer where the system has no high-resolution one,
//                        and the row says so)
//   capture, capture-layered   a capture of the zoom box's block plainly and with CAPTUREBLT, and whether
//                        each copy holds a layered window
//   location-events      the location events a second that reach a hook on the desktop while the
//                        pointer rests, and how many of them are not the cursor's
//   cursor-event         whether the cursor's location event arrives for a SetCursorPos move, a
//                        SendInput move, and a pen's and a touch's move (InjectSyntheticPointerInput,
//                        late-bound; skipped where the system has it not or refuses it)
//   raw-input-elevated   whether raw input still reaches a program of the user's rights while an
//                        elevated window is in front (skipped when the kit is not elevated): its
//                        reports beside the moves made (a move may come as more than one report)
//   still-raises         how often the crosshair's lines are raised in a still second (expected 0)
//   latency, fast-mouse  TQLatency.exe: the lines' lag behind the pointer for each source beside the
//                        floor programs, and the fast mouse (1,000 moves a second)
//   cpu, cpu-fast-mouse  the CPU use of the program beside the floor programs, still, moving at 60 moves
//                        a second and (the program and the notified floor) at 1,000, metered by
//                        GetProcessTimes
//   startup, mode-change, esc-hung   TQStalls.exe: the start beside a bare program, the lines after a
//                        mode key, Esc with a hung host
//
//   TQMeasure.exe [--short] [--report PATH] [--only NAME[,NAME...]] [--wait-when-alone]
//
//   --short            every measurement with the fewest turns that still show it works (seconds in
//                      all: make test runs it so under Wine)
//   --report PATH      the report, default measure-report.txt beside the program
//   --only NAMES       only these measurements (the others are reported as skipped)
//   --wait-when-alone  measure.cmd passes it when it was started by a double-click: the console window,
//                      made for the script alone, waits for a key before it closes
//
// The programs it runs (TQCrossHair.exe, TQFloor.exe, TQLatency.exe, TQStalls.exe, TQBare.exe,
// TQHost.exe) lie beside it. Plain Win32; anything newer than Windows 7 is late-bound.

// The pointer types of Windows 8 and the synthetic pointer of Windows 10 1809: declared for Windows 10,
// called only through GetProcAddress.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include <windows.h>
// The compositor's types only (DWM_TIMING_INFO, packed); its function is late-bound.
#include <dwmapi.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/floor/Watch.h"

namespace {

using namespace tq::bench;

constexpr wchar_t kCrossHairArgs[] = L"x 2 1 255 2 1 1 0 0";  // zoom 2, 240 box, both lines, cursor on
constexpr DWORD kStartWaitMs = 20000;

// ---- the report

class TReport {
public:
    bool Open(const std::wstring& Path) {
        FFile = _wfopen(Path.c_str(), L"w");
        return FFile != nullptr;
    }
    ~TReport() {
        if (FFile != nullptr) std::fclose(FFile);
    }
    TReport() = default;
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    void Line(const std::string& Text) {
        std::printf("%s\n", Text.c_str());
        std::fflush(stdout);
        if (FFile != nullptr) {
            std::fprintf(FFile, "%s\n", Text.c_str());
            std::fflush(FFile);
        }
        FLines.push_back(Text);
    }
    void Print(const char* Format, ...) {
        char Buffer[1024];
        va_list Args;
        va_start(Args, Format);
        std::vsnprintf(Buffer, sizeof Buffer, Format, Args);
        va_end(Args);
        Line(Buffer);
    }
    // The lines written so far, from the index From.
    size_t Size() const { return FLines.size(); }
    bool HasSince(size_t From, const std::string& Prefix, const std::string& Word = "") const {
        for (size_t I = From; I < FLines.size(); ++I)
            if (FLines[I].rfind(Prefix, 0) == 0 && (Word.empty() || FLines[I].find(Word) != std::string::npos))
                return true;
        return false;
    }

private:
    FILE* FFile = nullptr;
    std::vector<std::string> FLines;
};

TReport Report;

// What became of one measurement.
enum class TStatus { Ran, Skipped, Failed };

struct TTally {
    int Ran = 0, Skipped = 0, Failed = 0;
};

TTally Tally;

void Note(TStatus Status, const char* Name, const std::string& Reason = "") {
    switch (Status) {
        case TStatus::Ran:
            ++Tally.Ran;
            break;
        case TStatus::Skipped:
            ++Tally.Skipped;
            Report.Print("skipped: %s: %s", Name, Reason.c_str());
            break;
        case TStatus::Failed:
            ++Tally.Failed;
            Report.Print("failed: %s: %s", Name, Reason.c_str());
            break;
    }
}

// Ran when the report has a TABLE line of that table (and word) since From, else failed for Reason.
void NoteTable(size_t From, const char* Name, const std::string& Table, const std::string& Word,
               const std::string& Reason) {
    if (Report.HasSince(From, "TABLE " + Table + " ", Word)) {
        Note(TStatus::Ran, Name);
    } else {
        Note(TStatus::Failed, Name, Reason);
    }
}

// ---- helpers

// The thread's messages (a WinEvent hook's calls come through them), for Ms milliseconds.
void Pump(double Ms) {
    const double End = NowMs() + Ms;
    MSG Msg;
    for (;;) {
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
        const double Left = End - NowMs();
        if (Left <= 0) break;
        TPreciseWait::Get().Wait(std::min(Left, 5.0), true);
    }
}

template <class T>
T Late(const wchar_t* Module, const char* Name) {
    HMODULE M = GetModuleHandleW(Module);
    if (M == nullptr) {
        wchar_t Path[MAX_PATH];
        const UINT N = GetSystemDirectoryW(Path, MAX_PATH);
        M = LoadLibraryW((std::wstring(Path, N) + L"\\" + Module).c_str());
    }
    return M == nullptr ? nullptr : reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(M, Name)));
}

std::string Narrow(const std::wstring& Text) {
    std::string Out;
    for (const wchar_t C : Text) Out += C < 0x80 ? static_cast<char>(C) : '?';
    return Out;
}

bool Elevated() {
    HANDLE Token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token)) return false;
    TOKEN_ELEVATION Elevation{};
    DWORD Size = 0;
    const bool Ok = GetTokenInformation(Token, TokenElevation, &Elevation, sizeof Elevation, &Size);
    CloseHandle(Token);
    return Ok && Elevation.TokenIsElevated != 0;
}

// A window of the kit's own over the primary monitor, below the top-most windows, made the foreground
// window where the system allows it: the moved pointer stands on it (a touch lands on it, and Wine
// raises raw input for SendInput's moves only while one of its windows is in front).
class TStage {
public:
    TStage() {
        WNDCLASSW Class{};
        Class.lpfnWndProc = DefWindowProcW;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        Class.lpszClassName = L"TQMeasureStage";
        RegisterClassW(&Class);  // once; a second registration fails harmlessly
        FWnd = CreateWindowExW(WS_EX_TOOLWINDOW, Class.lpszClassName, L"TQMeasure", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                               Class.hInstance, nullptr);
        if (FWnd != nullptr) {
            SetForegroundWindow(FWnd);
            UpdateWindow(FWnd);
        }
        Pump(200);
    }
    ~TStage() {
        if (FWnd != nullptr) DestroyWindow(FWnd);
        Pump(50);
    }
    TStage(const TStage&) = delete;
    TStage& operator=(const TStage&) = delete;
    HWND Wnd() const { return FWnd; }
    bool InFront() const { return FWnd != nullptr && GetForegroundWindow() == FWnd; }

private:
    HWND FWnd = nullptr;
};

// Moves the pointer by SendInput from a thread that owns no window, Rate moves a second for Ms, along
// a path in the top left quarter (each move changes both coordinates, as bench/cpu.sh's).
class TMover {
public:
    TMover(double Rate, double Ms) : FRate(Rate), FMs(Ms) {
        FThread = CreateThread(nullptr, 0, &TMover::Run, this, 0, nullptr);
    }
    ~TMover() { Join(); }
    TMover(const TMover&) = delete;
    TMover& operator=(const TMover&) = delete;
    bool Running() const { return FThread != nullptr && WaitForSingleObject(FThread, 0) == WAIT_TIMEOUT; }
    int Join() {
        if (FThread != nullptr) {
            WaitForSingleObject(FThread, static_cast<DWORD>(FMs) + 10000);
            CloseHandle(FThread);
            FThread = nullptr;
        }
        return FMoves;
    }

private:
    static DWORD WINAPI Run(LPVOID Data) {
        auto* Self = static_cast<TMover*>(Data);
        const double Start = NowMs();
        int Previous = -1;
        for (double Now = Start; Now - Start < Self->FMs; Now = NowMs()) {
            const int Due = static_cast<int>((Now - Start) * Self->FRate / 1000);
            if (Due > Previous) {
                SendMove(POINT{600 + Due % 200, 300 + Due % 150});
                ++Self->FMoves;
                Previous = Due;
            }
            PreciseSleep(std::min(0.5, 500 / Self->FRate));
        }
        return 0;
    }

    double FRate, FMs;
    int FMoves = 0;
    HANDLE FThread = nullptr;
};

// ---- child programs

// Runs a program of the kit's folder with its output into the report, within BoundMs; the job object
// ends whatever it leaves behind. Returns its exit code (-1: did not start, -2: ended at its bound).
int RunChild(const std::wstring& Program, const std::wstring& Args, DWORD BoundMs) {
    wchar_t TempDir[MAX_PATH], TempFile[MAX_PATH];
    GetTempPathW(MAX_PATH, TempDir);
    if (GetTempFileNameW(TempDir, L"tqm", 0, TempFile) == 0) return -1;
    SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
    HANDLE Log = CreateFileW(TempFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (Log == INVALID_HANDLE_VALUE) return -1;
    HANDLE Job = CreateJobObjectW(nullptr, nullptr);
    if (Job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION Limits{};
        Limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(Job, JobObjectExtendedLimitInformation, &Limits, sizeof Limits);
    }
    const std::wstring Exe = tq::test::ExeDir() + Program;
    std::wstring Line = L"\"" + Exe + L"\" " + Args;
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    Start.dwFlags = STARTF_USESTDHANDLES;
    Start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Start.hStdOutput = Log;
    Start.hStdError = Log;
    PROCESS_INFORMATION Info{};
    int Code = -1;
    if (CreateProcessW(Exe.c_str(), Line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &Start,
                       &Info)) {
        if (Job != nullptr) AssignProcessToJobObject(Job, Info.hProcess);
        ResumeThread(Info.hThread);
        CloseHandle(Info.hThread);
        if (WaitForSingleObject(Info.hProcess, BoundMs) == WAIT_OBJECT_0) {
            DWORD Exit = 0;
            GetExitCodeProcess(Info.hProcess, &Exit);
            Code = static_cast<int>(Exit);
        } else {
            Code = -2;
            QuitCrossHair();
            if (Job != nullptr) TerminateJobObject(Job, 99);
            TerminateProcess(Info.hProcess, 99);
            WaitForSingleObject(Info.hProcess, 10000);
        }
        CloseHandle(Info.hProcess);
    }
    if (Job != nullptr) {
        TerminateJobObject(Job, 99);
        CloseHandle(Job);
    }
    CloseHandle(Log);
    if (FILE* In = _wfopen(TempFile, L"rb"); In != nullptr) {
        char Buffer[2048];
        while (std::fgets(Buffer, sizeof Buffer, In) != nullptr) {
            std::string Text = Buffer;
            while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
            Report.Line(Text);
        }
        std::fclose(In);
    }
    DeleteFileW(TempFile);
    return Code;
}

std::string ExitText(int Code) {
    if (Code == -1) return "it could not be started";
    if (Code == -2) return "it did not end within its bound and was ended";
    return "it ended with exit code " + std::to_string(Code);
}

// ---- system and monitors

void MeasureSystem() {
    const size_t From = Report.Size();
    RTL_OSVERSIONINFOW V{};
    V.dwOSVersionInfoSize = sizeof V;
    using TGetVersion = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    const auto GetVersion = Late<TGetVersion>(L"ntdll.dll", "RtlGetVersion");
    if (GetVersion == nullptr || GetVersion(&V) != 0) {
        Note(TStatus::Failed, "system", "RtlGetVersion is not there");
        return;
    }
    // The update's number and the release's name, where the registry has them (Windows 10 on).
    DWORD Revision = 0, Size = sizeof Revision;
    wchar_t Release[64] = L"-";
    DWORD ReleaseSize = sizeof Release;
    HKEY Key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &Key) ==
        ERROR_SUCCESS) {
        DWORD Type = 0;
        if (RegQueryValueExW(Key, L"UBR", nullptr, &Type, reinterpret_cast<BYTE*>(&Revision), &Size) != ERROR_SUCCESS ||
            Type != REG_DWORD)
            Revision = 0;
        if (RegQueryValueExW(Key, L"DisplayVersion", nullptr, &Type, reinterpret_cast<BYTE*>(Release), &ReleaseSize) !=
                ERROR_SUCCESS ||
            Type != REG_SZ)
            wcscpy(Release, L"-");
        RegCloseKey(Key);
    }
    const bool Wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    Report.Print("TABLE system windows %lu.%lu build %lu update %lu release %s elevated %s wine %s", V.dwMajorVersion,
                 V.dwMinorVersion, V.dwBuildNumber, Revision, Narrow(Release).c_str(), Elevated() ? "yes" : "no",
                 Wine ? "yes" : "no");
    NoteTable(From, "system", "system", "", "no version");
}

struct TMonitor {
    RECT Rect{};
    UINT Dpi = 96;
    DWORD Refresh = 0;
    bool Primary = false;
};

BOOL CALLBACK AddMonitor(HMONITOR Monitor, HDC, LPRECT, LPARAM Data) {
    auto* List = reinterpret_cast<std::vector<TMonitor>*>(Data);
    MONITORINFOEXW Info{};
    Info.cbSize = sizeof Info;
    if (!GetMonitorInfoW(Monitor, &Info)) return TRUE;
    TMonitor M;
    M.Rect = Info.rcMonitor;
    M.Primary = (Info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    DEVMODEW Mode{};
    Mode.dmSize = sizeof Mode;
    if (EnumDisplaySettingsW(Info.szDevice, ENUM_CURRENT_SETTINGS, &Mode)) M.Refresh = Mode.dmDisplayFrequency;
    // The monitor's own scale (Windows 8.1 on), else the system's.
    using TGetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const auto GetDpi = Late<TGetDpi>(L"shcore.dll", "GetDpiForMonitor");
    UINT X = 0, Y = 0;
    if (GetDpi != nullptr && GetDpi(Monitor, 0, &X, &Y) == S_OK && X > 0) {
        M.Dpi = X;
    } else {
        HDC Screen = GetDC(nullptr);
        M.Dpi = static_cast<UINT>(GetDeviceCaps(Screen, LOGPIXELSX));
        ReleaseDC(nullptr, Screen);
    }
    List->push_back(M);
    return TRUE;
}

void MeasureMonitors() {
    const size_t From = Report.Size();
    std::vector<TMonitor> List;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&List));
    for (size_t I = 0; I < List.size(); ++I) {
        const TMonitor& M = List[I];
        Report.Print("TABLE monitor %zu rect %ld %ld %ld %ld dpi %u scale %.2f refresh-hz %lu%s", I + 1, M.Rect.left,
                     M.Rect.top, M.Rect.right, M.Rect.bottom, M.Dpi, M.Dpi / 96.0, M.Refresh,
                     M.Primary ? " primary" : "");
    }
    NoteTable(From, "monitors", "monitor", "", "no monitor was listed");
}

// The compositor's timing (dwmapi.dll, Vista on): its period beside the monitors' rates above.
void MeasureCompositor() {
    using TGetTiming = HRESULT(WINAPI*)(HWND, DWM_TIMING_INFO*);
    const auto GetTiming = Late<TGetTiming>(L"dwmapi.dll", "DwmGetCompositionTimingInfo");
    if (GetTiming == nullptr) {
        Note(TStatus::Skipped, "compositor", "the system has no DwmGetCompositionTimingInfo");
        return;
    }
    DWM_TIMING_INFO T{};
    T.cbSize = sizeof T;
    const HRESULT R = GetTiming(nullptr, &T);
    if (R != S_OK) {
        char Text[80];
        std::snprintf(Text, sizeof Text, "DwmGetCompositionTimingInfo answered 0x%08lX (composition off?)",
                      static_cast<unsigned long>(R));
        Note(TStatus::Skipped, "compositor", Text);
        return;
    }
    LARGE_INTEGER F;
    QueryPerformanceFrequency(&F);
    const double PeriodMs = 1000.0 * static_cast<double>(T.qpcRefreshPeriod) / static_cast<double>(F.QuadPart);
    const double Rate = T.rateRefresh.uiDenominator == 0
                            ? 0
                            : static_cast<double>(T.rateRefresh.uiNumerator) / T.rateRefresh.uiDenominator;
    const double Compose = T.rateCompose.uiDenominator == 0
                               ? 0
                               : static_cast<double>(T.rateCompose.uiNumerator) / T.rateCompose.uiDenominator;
    Report.Print("TABLE compositor period-ms %.3f refresh-hz %.2f compose-hz %.2f", PeriodMs, Rate, Compose);
    Note(TStatus::Ran, "compositor");
}

// ---- timers

struct TTimerCount {
    UINT_PTR Id = 0;
    std::vector<double> At;
    size_t Wanted = 0;
};

void MeasureTimers(bool Short) {
    const size_t From = Report.Size();
    const HWND Wnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (Wnd == nullptr) {
        Note(TStatus::Failed, "timers", "no window for the timers");
        return;
    }
    // Each timer set afresh and killed at its first message, as the pace arms one for a frame's end:
    // how long after it was set it fires.
    for (const UINT Asked : {1u, 14u}) {
        const int Fires = Short ? 10 : 100;
        std::vector<double> After;
        for (int I = 0; I < Fires; ++I) {
            const double Start = NowMs();
            SetTimer(Wnd, 1, Asked, nullptr);
            MSG Msg;
            bool Fired = false;
            while (!Fired && NowMs() - Start < 1000) {
                if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
                    continue;
                }
                if (Msg.message == WM_TIMER && Msg.hwnd == Wnd) {
                    After.push_back(NowMs() - Start);
                    Fired = true;
                } else {
                    DispatchMessageW(&Msg);
                }
            }
            KillTimer(Wnd, 1);
        }
        if (After.empty()) continue;
        Report.Print("TABLE timer window-%ums after-p50 %.2f after-p99 %.2f late-p50 %.2f late-p99 %.2f fires %zu",
                     Asked, Percentile(After, 0.5), Percentile(After, 0.99), Percentile(After, 0.5) - Asked,
                     Percentile(After, 0.99) - Asked, After.size());
    }
    DestroyWindow(Wnd);
    // The precise wake: a high-resolution waitable timer, else a plain one.
    using TCreate = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
    const auto Create = Late<TCreate>(L"kernel32.dll", "CreateWaitableTimerExW");
    HANDLE Timer = Create != nullptr ? Create(nullptr, nullptr, 0x2 /* HIGH_RESOLUTION */, TIMER_ALL_ACCESS) : nullptr;
    const char* Kind = "high-resolution";
    if (Timer == nullptr) {
        Report.Print("the system has no high-resolution waitable timer (Windows 10 1803 on): a plain one instead");
        Timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        Kind = "plain";
    }
    if (Timer != nullptr) {
        std::vector<double> After;
        for (int I = 0; I < (Short ? 20 : 200); ++I) {
            LARGE_INTEGER Due;
            Due.QuadPart = -10000;  // 1 ms
            const double Start = NowMs();
            if (!SetWaitableTimer(Timer, &Due, 0, nullptr, nullptr, FALSE)) break;
            if (WaitForSingleObject(Timer, 1000) != WAIT_OBJECT_0) break;
            After.push_back(NowMs() - Start);
        }
        CloseHandle(Timer);
        if (!After.empty())
            Report.Print(
                "TABLE timer waitable-1ms %s after-p50 %.2f after-p99 %.2f late-p50 %.2f late-p99 %.2f fires %zu", Kind,
                Percentile(After, 0.5), Percentile(After, 0.99), Percentile(After, 0.5) - 1,
                Percentile(After, 0.99) - 1, After.size());
    }
    NoteTable(From, "timers", "timer", "", "no timer fired");
}

// ---- the screen capture

// A copy of the screen's block, as the magnifier makes it (the 240 box at zoom 2: 121 x 81).
class TCapture {
public:
    TCapture(int Width, int Height) : FWidth(Width), FHeight(Height) {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        FDC = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FDC, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        if (FBitmap != nullptr) FOld = SelectObject(FDC, FBitmap);
    }
    ~TCapture() {
        if (FOld != nullptr) SelectObject(FDC, FOld);
        if (FBitmap != nullptr) DeleteObject(FBitmap);
        if (FDC != nullptr) DeleteDC(FDC);
    }
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;
    bool Valid() const { return FBits != nullptr; }
    // Copies the block at (X, Y); the microseconds it took.
    double Copy(int X, int Y, bool CaptureBlt) {
        const double Start = NowMs();
        HWND Desktop = GetDesktopWindow();
        HDC Screen = GetWindowDC(Desktop);
        BitBlt(FDC, 0, 0, FWidth, FHeight, Screen, X, Y, SRCCOPY | (CaptureBlt ? CAPTUREBLT : 0));
        ReleaseDC(Desktop, Screen);
        GdiFlush();
        return (NowMs() - Start) * 1000;
    }
    COLORREF Pixel(int X, int Y) const {
        const uint32_t P = FBits[static_cast<size_t>(Y) * FWidth + X];
        return RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF);
    }

private:
    int FWidth, FHeight;
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    uint32_t* FBits = nullptr;
};

void MeasureCapture(bool Short) {
    TCapture Block(121, 81);
    if (!Block.Valid()) {
        Note(TStatus::Failed, "capture", "no bitmap");
        Note(TStatus::Failed, "capture-layered", "no bitmap");
        return;
    }
    std::vector<double> Plain, Blt;
    for (int I = 0; I < (Short ? 20 : 400); ++I) {
        Plain.push_back(Block.Copy(200, 200, false));
        Blt.push_back(Block.Copy(200, 200, true));
    }
    Report.Print("TABLE capture plain-us-p50 %.0f plain-us-p99 %.0f captureblt-us-p50 %.0f captureblt-us-p99 %.0f",
                 Percentile(Plain, 0.5), Percentile(Plain, 0.99), Percentile(Blt, 0.5), Percentile(Blt, 0.99));
    Note(TStatus::Ran, "capture");

    // A layered top-most window of one colour, as the lines are; is it in each copy?
    constexpr COLORREF kColour = RGB(255, 0, 255);
    WNDCLASSW Class{};
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = GetModuleHandleW(nullptr);
    const HBRUSH Brush = CreateSolidBrush(kColour);
    Class.hbrBackground = Brush;
    Class.lpszClassName = L"TQMeasureLayered";
    RegisterClassW(&Class);
    const HWND Wnd = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, Class.lpszClassName,
        L"", WS_POPUP, 200, 200, 121, 81, nullptr, nullptr, Class.hInstance, nullptr);
    if (Wnd == nullptr) {
        Note(TStatus::Failed, "capture-layered", "no layered window");
        DeleteObject(Brush);
        return;
    }
    SetLayeredWindowAttributes(Wnd, 0, 255, LWA_ALPHA);
    ShowWindow(Wnd, SW_SHOWNOACTIVATE);
    UpdateWindow(Wnd);
    Pump(300);
    Block.Copy(200, 200, false);
    const bool PlainHolds = Block.Pixel(60, 40) == kColour;
    Block.Copy(200, 200, true);
    const bool BltHolds = Block.Pixel(60, 40) == kColour;
    DestroyWindow(Wnd);
    DeleteObject(Brush);
    Report.Print("TABLE capture-layered plain-holds %s captureblt-holds %s", PlainHolds ? "yes" : "no",
                 BltHolds ? "yes" : "no");
    Note(TStatus::Ran, "capture-layered");
}

// ---- WinEvents

struct TEventCount {
    std::atomic<int> All{0};
    std::atomic<int> Cursor{0};
    std::atomic<double> LastCursorAt{0};
};

TEventCount Events;

void CALLBACK CountEvent(HWINEVENTHOOK, DWORD, HWND, LONG Object, LONG, DWORD, DWORD) {
    ++Events.All;
    if (Object == OBJID_CURSOR) {
        ++Events.Cursor;
        Events.LastCursorAt = NowMs();
    }
}

void MeasureLocationEvents(bool Short) {
    const HWINEVENTHOOK Hook = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr,
                                               &CountEvent, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (Hook == nullptr) {
        Note(TStatus::Skipped, "location-events",
             "SetWinEventHook refused (error " + std::to_string(GetLastError()) + ")");
        return;
    }
    const double Seconds = Short ? 1 : 10;
    Events.All = 0;
    Events.Cursor = 0;
    Pump(Seconds * 1000);
    UnhookWinEvent(Hook);
    Report.Print("TABLE location-events per-second %.1f not-cursor-per-second %.1f seconds %.0f", Events.All / Seconds,
                 (Events.All - Events.Cursor) / Seconds, Seconds);
    Note(TStatus::Ran, "location-events");
}

// The synthetic pointer of Windows 10 1809 (user32, late-bound).
using TCreatePointer = HANDLE(WINAPI*)(POINTER_INPUT_TYPE, ULONG, POINTER_FEEDBACK_MODE);
using TInjectPointer = BOOL(WINAPI*)(HANDLE, const POINTER_TYPE_INFO*, UINT32);
using TDestroyPointer = void(WINAPI*)(HANDLE);

// One pen (hovering, no contact) or touch (in contact) at P; First begins the contact or the hover,
// Last ends it.
bool InjectPointer(HANDLE Device, POINTER_INPUT_TYPE Type, POINT P, bool First, bool Last) {
    static const auto Inject = Late<TInjectPointer>(L"user32.dll", "InjectSyntheticPointerInput");
    POINTER_TYPE_INFO Info{};
    Info.type = Type;
    POINTER_INFO* Pointer = Type == PT_PEN ? &Info.penInfo.pointerInfo : &Info.touchInfo.pointerInfo;
    Pointer->pointerType = Type;
    Pointer->pointerId = 0;
    Pointer->ptPixelLocation = P;
    if (Type == PT_PEN) {
        Pointer->pointerFlags = Last ? POINTER_FLAG_UPDATE : POINTER_FLAG_INRANGE | POINTER_FLAG_UPDATE;
    } else {
        Pointer->pointerFlags = First  ? POINTER_FLAG_DOWN | POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT
                                : Last ? POINTER_FLAG_UP
                                       : POINTER_FLAG_UPDATE | POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
        Info.touchInfo.touchMask = TOUCH_MASK_CONTACTAREA;
        Info.touchInfo.rcContact = RECT{P.x - 2, P.y - 2, P.x + 2, P.y + 2};
    }
    return Inject != nullptr && Inject(Device, &Info, 1);
}

// SetCursorPos from a thread that owns no window.
DWORD WINAPI SetCursorFromThread(LPVOID Data) {
    const auto* P = static_cast<const POINT*>(Data);
    SetCursorPos(P->x, P->y);
    return 0;
}

void MeasureCursorEvent(bool Short) {
    TStage Stage;
    const HWINEVENTHOOK Hook = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr,
                                               &CountEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    const char* Sources[] = {"setcursorpos", "sendinput", "pen", "touch"};
    if (Hook == nullptr) {
        for (const char* Source : Sources)
            Note(TStatus::Skipped, (std::string("cursor-event ") + Source).c_str(),
                 "SetWinEventHook refused (error " + std::to_string(GetLastError()) + ")");
        return;
    }
    const auto CreatePointer = Late<TCreatePointer>(L"user32.dll", "CreateSyntheticPointerDevice");
    const auto DestroyPointer = Late<TDestroyPointer>(L"user32.dll", "DestroySyntheticPointerDevice");
    const int Moves = Short ? 3 : 30;
    for (const char* Source : Sources) {
        const std::string Name = std::string("cursor-event ") + Source;
        const bool Pointer = std::strcmp(Source, "pen") == 0 || std::strcmp(Source, "touch") == 0;
        const POINTER_INPUT_TYPE Type = std::strcmp(Source, "pen") == 0 ? PT_PEN : PT_TOUCH;
        HANDLE Device = nullptr;
        if (Pointer) {
            if (CreatePointer == nullptr) {
                Note(TStatus::Skipped, Name.c_str(), "the system has no synthetic pointer (Windows 10 1809 on)");
                continue;
            }
            Device = CreatePointer(Type, 1, POINTER_FEEDBACK_NONE);
            if (Device == nullptr) {
                Note(TStatus::Skipped, Name.c_str(),
                     "CreateSyntheticPointerDevice refused (error " + std::to_string(GetLastError()) + ")");
                continue;
            }
        }
        int Arrived = 0, Made = 0;
        std::vector<double> Delay;
        std::string Refused;
        for (int I = 0; I <= Moves && Refused.empty(); ++I) {
            POINT P{400 + I * 13, 300 + (I * 7) % 200};
            Pump(40);
            const int Before = Events.Cursor;
            const double Start = NowMs();
            if (std::strcmp(Source, "setcursorpos") == 0) {
                HANDLE Thread = CreateThread(nullptr, 0, &SetCursorFromThread, &P, 0, nullptr);
                if (Thread != nullptr) {
                    WaitForSingleObject(Thread, 1000);
                    CloseHandle(Thread);
                }
            } else if (std::strcmp(Source, "sendinput") == 0) {
                SendMove(P);
            } else if (!InjectPointer(Device, Type, P, I == 0, false)) {
                Refused = "InjectSyntheticPointerInput refused (error " + std::to_string(GetLastError()) + ")";
                break;
            }
            if (I == 0) continue;  // the first move brings the pointer onto the path (the contact's start)
            ++Made;
            Pump(60);
            if (Events.Cursor > Before) {
                ++Arrived;
                Delay.push_back(Events.LastCursorAt - Start);
            }
        }
        if (Pointer) {
            InjectPointer(Device, Type, POINT{400 + Moves * 13, 300}, false, true);
            if (DestroyPointer != nullptr) DestroyPointer(Device);
        }
        if (!Refused.empty()) {
            Note(TStatus::Skipped, Name.c_str(), Refused);
            continue;
        }
        Report.Print("TABLE cursor-event %s arrived %d of %d delay-p50 %.1f", Source, Arrived, Made,
                     Delay.empty() ? 0.0 : Percentile(Delay, 0.5));
        Note(TStatus::Ran, Name.c_str());
    }
    UnhookWinEvent(Hook);
}

// ---- raw input with an elevated window in front

// The kit's second self, with the user's rights: counts the raw mouse input that reaches a hidden
// window of its own for Ms milliseconds and prints "raw-input <count>".
int CountRawInput(DWORD Ms) {
    static std::atomic<int> Count{0};
    WNDCLASSW Class{};
    Class.lpfnWndProc = [](HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (Msg == WM_INPUT) ++Count;
        return DefWindowProcW(Wnd, Msg, wParam, lParam);
    };
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"TQMeasureRaw";
    RegisterClassW(&Class);
    const HWND Wnd = CreateWindowExW(WS_EX_TOOLWINDOW, Class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     Class.hInstance, nullptr);
    const RAWINPUTDEVICE Mouse{1, 2, RIDEV_INPUTSINK, Wnd};
    if (Wnd == nullptr || !RegisterRawInputDevices(&Mouse, 1, sizeof Mouse)) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    Pump(Ms);
    std::printf("raw-input %d\n", Count.load());
    std::fflush(stdout);
    return 0;
}

void MeasureRawInputElevated(bool Short) {
    const char* Name = "raw-input-elevated";
    if (!Elevated()) {
        Note(TStatus::Skipped, Name, "the kit is not elevated (run measure.cmd as administrator to measure it)");
        return;
    }
    TStage Stage;
    if (!Stage.InFront()) {
        Note(TStatus::Skipped, Name, "the kit's elevated window could not be brought to the front");
        return;
    }
    // A copy of the kit's token at the medium integrity level: the user's ordinary rights.
    HANDLE Own = nullptr, Token = nullptr;
    std::string Error;
    SID_IDENTIFIER_AUTHORITY Label = SECURITY_MANDATORY_LABEL_AUTHORITY;
    PSID Medium = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(),
                          TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT, &Own) ||
        !DuplicateTokenEx(Own, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &Token) ||
        !AllocateAndInitializeSid(&Label, 1, SECURITY_MANDATORY_MEDIUM_RID, 0, 0, 0, 0, 0, 0, 0, &Medium)) {
        Error = "no token of the user's rights (error " + std::to_string(GetLastError()) + ")";
    } else {
        TOKEN_MANDATORY_LABEL Level{};
        Level.Label.Attributes = SE_GROUP_INTEGRITY;
        Level.Label.Sid = Medium;
        if (!SetTokenInformation(Token, TokenIntegrityLevel, &Level, sizeof Level + GetLengthSid(Medium)))
            Error = "the integrity level could not be lowered (error " + std::to_string(GetLastError()) + ")";
    }
    if (Medium != nullptr) FreeSid(Medium);
    if (Own != nullptr) CloseHandle(Own);
    HANDLE Read = nullptr, Write = nullptr;
    SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
    PROCESS_INFORMATION Info{};
    const DWORD CountMs = 3000;
    if (Error.empty()) {
        CreatePipe(&Read, &Write, &Inherit, 1 << 16);
        SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
        const std::wstring Exe = tq::test::ExeDir() + L"TQMeasure.exe";
        std::wstring Line = L"\"" + Exe + L"\" --count-raw-input " + std::to_wstring(CountMs);
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        Start.dwFlags = STARTF_USESTDHANDLES;
        Start.hStdOutput = Write;
        Start.hStdError = Write;
        if (!CreateProcessAsUserW(Token, Exe.c_str(), Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start,
                                  &Info))
            Error =
                "the kit could not start itself with the user's rights (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(Write);
    }
    if (Token != nullptr) CloseHandle(Token);
    if (!Error.empty()) {
        if (Read != nullptr) CloseHandle(Read);
        Note(TStatus::Skipped, Name, Error);
        return;
    }
    Pump(1000);  // it registers its raw input
    const int Moves = Short ? 10 : 50;
    for (int I = 0; I < Moves; ++I) {
        SendMove(POINT{400 + I * 5, 300 + I * 3});
        Pump(20);
    }
    const bool InFront = Stage.InFront();
    WaitForSingleObject(Info.hProcess, CountMs + 5000);
    TerminateProcess(Info.hProcess, 99);
    CloseHandle(Info.hProcess);
    CloseHandle(Info.hThread);
    char Buffer[256] = {};
    DWORD Got = 0;
    ReadFile(Read, Buffer, sizeof Buffer - 1, &Got, nullptr);
    CloseHandle(Read);
    const char* Found = std::strstr(Buffer, "raw-input ");
    if (Found == nullptr) {
        Note(TStatus::Failed, Name, "the kit's second self counted nothing");
        return;
    }
    Report.Print("TABLE raw-input-elevated reports %d moves %d elevated-in-front %s", atoi(Found + 10), Moves,
                 InFront ? "yes" : "no");
    Note(TStatus::Ran, Name);
}

// ---- the lines raised in a still second

int Reorders = 0;
void CALLBACK CountReorder(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++Reorders; }

void MeasureStillRaises(bool Short) {
    const char* Name = "still-raises";
    SetCursorPos(500, 400);
    TChild Child(L"TQCrossHair.exe", kCrossHairArgs);
    TCrosshairView View;
    const double Until = NowMs() + kStartWaitMs;
    while (Child.Started() && NowMs() < Until) {
        View = ViewOf(Child.Pid());
        if (View.Horz != nullptr && View.Vert != nullptr && View.Magnifier != nullptr) break;
        Pump(50);
    }
    if (View.Horz == nullptr || View.Vert == nullptr) {
        QuitCrossHair();
        Note(TStatus::Failed, Name, "the crosshair did not show its lines");
        return;
    }
    Pump(1500);  // the start's refreshes and the first still ones
    const HWINEVENTHOOK Hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr, &CountReorder,
                                               Child.Pid(), 0, WINEVENT_OUTOFCONTEXT);
    Reorders = 0;
    const double Seconds = Short ? 1 : 5;
    // The window just above each line, watched every few milliseconds: a raise past another window
    // changes it.
    HWND AboveHorz = GetWindow(View.Horz, GW_HWNDPREV), AboveVert = GetWindow(View.Vert, GW_HWNDPREV);
    int OrderChanges = 0;
    const double End = NowMs() + Seconds * 1000;
    while (NowMs() < End) {
        const HWND H = GetWindow(View.Horz, GW_HWNDPREV), V = GetWindow(View.Vert, GW_HWNDPREV);
        if (H != AboveHorz || V != AboveVert) ++OrderChanges;
        AboveHorz = H;
        AboveVert = V;
        Pump(5);
    }
    if (Hook != nullptr) UnhookWinEvent(Hook);
    QuitCrossHair();
    Report.Print("TABLE still-raises reorder-events-per-second %.1f order-changes-per-second %.1f seconds %.0f%s",
                 Reorders / Seconds, OrderChanges / Seconds, Seconds, Hook == nullptr ? " (no reorder hook)" : "");
    Note(TStatus::Ran, Name);
}

// ---- the CPU use

// The CPU time the process has used so far, in ms.
double CpuMs(HANDLE Process) {
    FILETIME Created, Exited, Kernel, User;
    if (!GetProcessTimes(Process, &Created, &Exited, &Kernel, &User)) return 0;
    const auto Ms = [](FILETIME T) {
        return static_cast<double>((static_cast<ULONGLONG>(T.dwHighDateTime) << 32) | T.dwLowDateTime) / 10000;
    };
    return Ms(Kernel) + Ms(User);
}

void MeasureCpu(bool Short) {
    struct TProgram {
        const char* Key;
        const char* Label;
        const wchar_t* Exe;
        const wchar_t* Args;
        bool Fast;
    };
    const TProgram Programs[] = {
        {"floor0", "floor: timer and pointer", L"TQFloor.exe", L"0", false},
        {"floor1", "floor: + capture, zoom, blit", L"TQFloor.exe", L"1", false},
        {"floor2", "floor: + two line windows", L"TQFloor.exe", L"2", false},
        {"floor3", "floor: + raw input, lines at once", L"TQFloor.exe", L"3", true},
        {"program", "TQCrossHair", L"TQCrossHair.exe", kCrossHairArgs, true},
    };
    constexpr size_t kCount = std::size(Programs);
    const int Rounds = Short ? 1 : 2;
    const double PhaseMs = Short ? 500 : 10000, SettleMs = Short ? 1000 : 3000;
    // [program][phase: still, moving, fast] -> the percentages of the rounds
    std::vector<double> Figures[kCount][3];
    const char* Phases[] = {"still", "moving", "fast"};
    TStage Stage;
    bool Ok = true;
    for (int Round = 1; Round <= Rounds && Ok; ++Round) {
        for (size_t K = 0; K < kCount && Ok; ++K) {
            const TProgram& P = Programs[(K + static_cast<size_t>(Round) - 1) % kCount];
            const size_t Index = static_cast<size_t>(&P - Programs);
            SetCursorPos(700, 400);
            TChild Child(P.Exe, P.Args, /*Quiet=*/true, 10000);
            HANDLE Process =
                Child.Started() ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Child.Pid()) : nullptr;
            if (Process == nullptr) {
                Report.Print("CPU %s could not be started", P.Label);
                Ok = false;
                break;
            }
            Pump(SettleMs);
            for (int Phase = 0; Phase < (P.Fast ? 3 : 2); ++Phase) {
                const double C0 = CpuMs(Process), T0 = NowMs();
                int Moves = 0;
                if (Phase == 0) {
                    Pump(PhaseMs);
                } else {
                    TMover Mover(Phase == 1 ? 60 : 1000, PhaseMs);
                    while (Mover.Running()) Pump(20);
                    Moves = Mover.Join();
                }
                const double Percent = 100 * (CpuMs(Process) - C0) / (NowMs() - T0);
                Figures[Index][Phase].push_back(Percent);
                Report.Print("CPU round %d  %-8s %-6s program %5.2f %%%s", Round, P.Key, Phases[Phase], Percent,
                             Phase == 0 ? ""
                                        : ("   (" + std::to_string(Moves) + " moves in " +
                                           std::to_string(static_cast<int>(PhaseMs)) + " ms)")
                                              .c_str());
            }
            if (Index == 4) {
                QuitCrossHair();
            } else {
                QuitFloor(Child.Pid());
            }
            WaitForSingleObject(Process, 10000);
            CloseHandle(Process);
        }
    }
    if (!Ok) {
        Note(TStatus::Failed, "cpu", "a program did not start");
        Note(TStatus::Failed, "cpu-fast-mouse", "a program did not start");
        return;
    }
    Report.Print("CPU medians of %d rounds, %% of one core, the program's own process (GetProcessTimes)", Rounds);
    for (int Phase = 0; Phase < 3; ++Phase)
        for (size_t K = 0; K < kCount; ++K)
            if (!Figures[K][Phase].empty())
                Report.Print("CPU median %-6s %-33s program %5.2f", Phases[Phase], Programs[K].Label,
                             Percentile(Figures[K][Phase], 0.5));
    const auto Median = [&](size_t K, int Phase) { return Percentile(Figures[K][Phase], 0.5); };
    const double Floor2Still = Median(2, 0), Floor2Moving = Median(2, 1);
    Report.Print("TABLE cpu-floor TQCrossHair idle %.2f moving %.2f notified-moving %.2f",
                 Floor2Still > 0 ? Median(4, 0) / Floor2Still : 0, Floor2Moving > 0 ? Median(4, 1) / Floor2Moving : 0,
                 Median(3, 1) > 0 ? Median(4, 1) / Median(3, 1) : 0);
    Note(TStatus::Ran, "cpu");
    for (size_t K : {size_t{3}, size_t{4}})
        Report.Print("TABLE cpu-fast-mouse %s moving-60 %.2f moving-1000 %.2f ratio %.2f",
                     K == 3 ? "floor-notified" : "TQCrossHair", Median(K, 1), Median(K, 2),
                     Median(K, 1) > 0 ? Median(K, 2) / Median(K, 1) : 0);
    Note(TStatus::Ran, "cpu-fast-mouse");
}

// ---- the benchmarks that watch the program from outside

void MeasureLatency(bool Short) {
    const size_t From = Report.Size();
    const int Code =
        RunChild(L"TQLatency.exe", Short ? L"2 1 --fast-ms 300" : L"60 2 --fast-ms 1000", Short ? 180000 : 900000);
    const std::string Why = "TQLatency.exe wrote no such row: " + ExitText(Code);
    NoteTable(From, "latency", "latency", " setcursorpos ", Why);
    NoteTable(From, "fast-mouse", "latency", " fast-mouse ", Why);
}

void MeasureStalls(bool Short) {
    const size_t From = Report.Size();
    const int Code =
        RunChild(L"TQStalls.exe", Short ? L"--starts 1 --keys 2 --rounds 1" : L"", Short ? 180000 : 900000);
    const std::string Why = "TQStalls.exe wrote no such row: " + ExitText(Code);
    NoteTable(From, "startup", "startup", "", Why);
    NoteTable(From, "mode-change", "mode-change", "", Why);
    NoteTable(From, "esc-hung", "esc-hung", "", Why);
}

// True when this console was made for the script alone (a double-click), as run-tests.cmd's runner.
bool OwnConsoleWindow() {
    DWORD Mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &Mode)) return false;
    DWORD Processes[4];
    return GetConsoleProcessList(Processes, 4) <= 2;
}

void WaitForKey() {
    std::printf("Press a key to close this window.\n");
    std::fflush(stdout);
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    INPUT_RECORD Record{};
    DWORD Read = 0;
    while (ReadConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &Record, 1, &Read) && Read == 1 &&
           !(Record.EventType == KEY_EVENT && Record.Event.KeyEvent.bKeyDown)) {
    }
}

// The whole run's bound: a kit that hangs ends with a last line that says so.
constexpr DWORD kWholeBoundMs = 25 * 60 * 1000;
constexpr DWORD kShortBoundMs = 10 * 60 * 1000;

DWORD WINAPI Watchdog(LPVOID Data) {
    Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(Data)));
    Report.Line("failed: the kit did not end within its bound and was ended");
    Report.Print("measure: %d ran, %d skipped, %d failed", Tally.Ran, Tally.Skipped, Tally.Failed + 1);
    QuitCrossHair();
    ExitProcess(3);
}

}  // namespace

int wmain(int Argc, wchar_t** Argv) {
    bool Short = false, WaitWhenAlone = false;
    std::wstring ReportPath = tq::test::ExeDir() + L"measure-report.txt";
    std::wstring Only;
    for (int I = 1; I < Argc; ++I) {
        const std::wstring Word = Argv[I];
        if (Word == L"--count-raw-input" && I + 1 < Argc) return CountRawInput(static_cast<DWORD>(_wtoi(Argv[I + 1])));
        if (Word == L"--short") Short = true;
        if (Word == L"--wait-when-alone") WaitWhenAlone = true;
        if (Word == L"--report" && I + 1 < Argc) ReportPath = Argv[++I];
        if (Word == L"--only" && I + 1 < Argc) Only = L"," + std::wstring(Argv[++I]) + L",";
    }
    if (!Report.Open(ReportPath)) {
        std::fprintf(stderr, "measure: cannot write the report %s\n", Narrow(ReportPath).c_str());
        return 2;
    }
    const double Start = NowMs();
    CreateThread(nullptr, 0, &Watchdog, reinterpret_cast<LPVOID>(UINT_PTR{Short ? kShortBoundMs : kWholeBoundMs}), 0,
                 nullptr);
    Report.Print("TQCrossHair measurement kit: %s run; waits by %s", Short ? "a short" : "the whole",
                 TPreciseWait::Get().Kind());
    SYSTEMTIME Now;
    GetLocalTime(&Now);
    Report.Print("started %04u-%02u-%02u %02u:%02u:%02u local time", Now.wYear, Now.wMonth, Now.wDay, Now.wHour,
                 Now.wMinute, Now.wSecond);
    bool Ok = true;
    if (FindWindowW(L"TarnquillScreenCrossHairPanel", nullptr) != nullptr) {
        Report.Line("failed: a TQCrossHair is running: close it (Esc) and start measure.cmd again");
        Tally.Failed = 1;
        Ok = false;
    }
    struct TStep {
        const wchar_t* Name;
        std::vector<const char*> Measurements;
        std::function<void()> Run;
    };
    const std::vector<TStep> Steps = {
        {L"system", {"system"}, [] { MeasureSystem(); }},
        {L"monitors", {"monitors"}, [] { MeasureMonitors(); }},
        {L"compositor", {"compositor"}, [] { MeasureCompositor(); }},
        {L"timers", {"timers"}, [&] { MeasureTimers(Short); }},
        {L"capture", {"capture", "capture-layered"}, [&] { MeasureCapture(Short); }},
        {L"location-events", {"location-events"}, [&] { MeasureLocationEvents(Short); }},
        {L"cursor-event",
         {"cursor-event setcursorpos", "cursor-event sendinput", "cursor-event pen", "cursor-event touch"},
         [&] { MeasureCursorEvent(Short); }},
        {L"raw-input-elevated", {"raw-input-elevated"}, [&] { MeasureRawInputElevated(Short); }},
        {L"still-raises", {"still-raises"}, [&] { MeasureStillRaises(Short); }},
        {L"latency", {"latency", "fast-mouse"}, [&] { MeasureLatency(Short); }},
        {L"cpu", {"cpu", "cpu-fast-mouse"}, [&] { MeasureCpu(Short); }},
        {L"stalls", {"startup", "mode-change", "esc-hung"}, [&] { MeasureStalls(Short); }},
    };
    for (const TStep& Step : Steps) {
        if (!Ok) break;
        if (!Only.empty() && Only.find(L"," + std::wstring(Step.Name) + L",") == std::wstring::npos) {
            for (const char* M : Step.Measurements) Note(TStatus::Skipped, M, "left out by --only");
            continue;
        }
        Report.Print("== %s", Narrow(Step.Name).c_str());
        Step.Run();
    }
    QuitCrossHair();  // nothing of a measurement stays on the screen
    Report.Print("measure: %d ran, %d skipped, %d failed in %.0f s", Tally.Ran, Tally.Skipped, Tally.Failed,
                 (NowMs() - Start) / 1000);
    if (WaitWhenAlone && OwnConsoleWindow()) WaitForKey();
    return Tally.Failed == 0 ? 0 : 1;
}
