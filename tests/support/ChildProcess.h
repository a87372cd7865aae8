#pragma once
// A process started from the caller's own folder and owned by its handle: what the end-to-end tests and
// the benchmarks that watch the program from outside share. When the owner goes the process is given
// its grace to end by itself and is then ended by its handle; every wait is bounded. A crosshair ended
// so leaves its global hotkey atoms behind, which are then removed by name. Win32 only.

#include <windows.h>

#include <string>
#include <utility>

#include "base/Protocol.h"
#include "tests/support/HotKeyAtoms.h"

namespace tq::test {

// The folder of the running program, with its trailing separator.
inline std::wstring ExeDir() {
    wchar_t Path[MAX_PATH];
    const DWORD N = GetModuleFileNameW(nullptr, Path, MAX_PATH);
    std::wstring P(Path, N);
    return P.substr(0, P.find_last_of(L"\\/") + 1);
}

class TChildProcess {
public:
    // No process.
    TChildProcess() = default;

    // Starts ExeDir()\Program with the given argument text. With Quiet its standard output and error go
    // to NUL. The start is retried once after 500 ms: right after a process was ended by force Wine
    // sometimes refuses one. When the owner goes the process has GraceMs to end by itself.
    explicit TChildProcess(const std::wstring& Program, const std::wstring& Args = L"", bool Quiet = false,
                           DWORD GraceMs = 0)
        : FGraceMs(GraceMs), FCrossHair(IsCrossHair(Program)) {
        const std::wstring Exe = ExeDir() + Program;
        std::wstring Line = L"\"" + Exe + L"\" " + Args;
        SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
        HANDLE Null = Quiet ? CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit,
                                          OPEN_EXISTING, 0, nullptr)
                            : INVALID_HANDLE_VALUE;
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        if (Null != INVALID_HANDLE_VALUE) {
            Start.dwFlags = STARTF_USESTDHANDLES;
            Start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
            Start.hStdOutput = Null;
            Start.hStdError = Null;
        }
        PROCESS_INFORMATION Info{};
        for (int Attempt = 0; Attempt < 2 && FProcess == nullptr; ++Attempt) {
            LARGE_INTEGER Now;
            QueryPerformanceCounter(&Now);
            FStartCount = Now.QuadPart;
            if (CreateProcessW(Exe.c_str(), Line.data(), nullptr, nullptr, Null != INVALID_HANDLE_VALUE, 0, nullptr,
                               nullptr, &Start, &Info)) {
                CloseHandle(Info.hThread);
                FProcess = Info.hProcess;
                FPid = Info.dwProcessId;
            } else {
                Sleep(500);
            }
        }
        if (Null != INVALID_HANDLE_VALUE) CloseHandle(Null);
    }

    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    TChildProcess(TChildProcess&& O) noexcept
        : FProcess(std::exchange(O.FProcess, nullptr)),
          FPid(O.FPid),
          FGraceMs(O.FGraceMs),
          FStartCount(O.FStartCount),
          FCrossHair(O.FCrossHair) {}
    TChildProcess& operator=(TChildProcess&&) = delete;
    ~TChildProcess() { End(FGraceMs); }

    bool Started() const { return FProcess != nullptr; }
    DWORD Pid() const { return FPid; }
    // When CreateProcess was called, as a QueryPerformanceCounter count.
    LONGLONG StartCount() const { return FStartCount; }
    bool Ended() const { return FProcess == nullptr || WaitForSingleObject(FProcess, 0) == WAIT_OBJECT_0; }

    // Waits up to Ms for the process to end; true with its exit code when it did.
    bool WaitForExit(DWORD Ms, DWORD* ExitCode = nullptr) const {
        if (FProcess == nullptr) return false;
        if (WaitForSingleObject(FProcess, Ms) != WAIT_OBJECT_0) return false;
        DWORD Code = 0;
        GetExitCodeProcess(FProcess, &Code);
        if (ExitCode != nullptr) *ExitCode = Code;
        return true;
    }

    // Waits up to GraceMs for the process to end by itself, then ends it by its handle (exit code 99,
    // waited for up to 5 s) and lets the handle go. A crosshair ended so has its hotkey atoms removed
    // afterwards, unless another crosshair runs, whose atoms they are then too.
    void End(DWORD GraceMs) {
        if (FProcess == nullptr) return;
        bool Forced = false;
        if (WaitForSingleObject(FProcess, GraceMs) != WAIT_OBJECT_0) {
            TerminateProcess(FProcess, 99);
            Forced = WaitForSingleObject(FProcess, 5000) == WAIT_OBJECT_0;
        }
        CloseHandle(FProcess);
        FProcess = nullptr;
        if (Forced && FCrossHair && !OtherCrossHairRuns()) RemoveHotKeyAtoms();
    }

private:
    // Whether Program is the crosshair (or a copy of it, in another folder).
    static bool IsCrossHair(const std::wstring& Program) {
        const std::wstring Name = Program.substr(Program.find_last_of(L"\\/") + 1);
        return CompareStringOrdinal(Name.c_str(), -1, L"TQCrossHair.exe", -1, TRUE) == CSTR_EQUAL;
    }

    // Whether a crosshair of another process than this one has its controller window.
    bool OtherCrossHairRuns() const {
        for (HWND W = FindWindowExW(nullptr, nullptr, kCrossHairClassW, nullptr); W != nullptr;
             W = FindWindowExW(nullptr, W, kCrossHairClassW, nullptr)) {
            DWORD Owner = 0;
            GetWindowThreadProcessId(W, &Owner);
            if (Owner != FPid) return true;
        }
        return false;
    }

    HANDLE FProcess = nullptr;
    DWORD FPid = 0;
    DWORD FGraceMs = 0;
    LONGLONG FStartCount = 0;
    bool FCrossHair = false;  // a crosshair: its hotkey atoms are removed after an end by force
};

}  // namespace tq::test
