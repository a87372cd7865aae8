// The test bundle's runner (run-tests.cmd calls it): runs the test programs of its own folder one
// after the other, each with its output in a log file beside it, and ends with one line
// "N passed, M failed, K skipped"; the exit code is 0 only when nothing failed.
//
//   TQTestRun [--wait-when-alone] PROGRAM.exe... [-- ARGUMENTS...]
//       the arguments after -- go to every program (--gtest_filter=*Lines*, for instance); with
//       --wait-when-alone (run-tests.cmd passes it when it was started by a double-click) the console
//       window, made for the script alone, waits for a key before it closes
//
// A program counts as GoogleTest counts it ("[  PASSED  ] N tests", "[  SKIPPED ] K tests",
// "[  FAILED  ] M tests"); each skipped test is listed with its reason and each failed test by name.
// A program that ends without GoogleTest's summary, with an exit code other than 0 and no failed test,
// after its bound, or that leaves a process of its own running, counts one failure more.
//
// Each program runs in a job object of its own, so that whatever it started and left behind is seen and
// ended with it.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kProgramBoundMs = 30 * 60 * 1000;  // far beyond the slowest program (a few minutes)
constexpr DWORD kEndBoundMs = 10000;

std::wstring OwnFolder() {
    wchar_t Path[MAX_PATH];
    const DWORD N = GetModuleFileNameW(nullptr, Path, MAX_PATH);
    const std::wstring P(Path, N);
    return P.substr(0, P.find_last_of(L"\\/") + 1);
}

std::string Narrow(const std::wstring& Text) {
    std::string Out;
    for (const wchar_t C : Text) Out += C < 0x80 ? static_cast<char>(C) : '?';
    return Out;
}

std::wstring Stem(const std::wstring& Program) {
    const size_t Dot = Program.find_last_of(L'.');
    return Dot == std::wstring::npos ? Program : Program.substr(0, Dot);
}

// Owns a kernel handle.
class THandle {
public:
    explicit THandle(HANDLE H = nullptr) : FHandle(H == INVALID_HANDLE_VALUE ? nullptr : H) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() {
        if (FHandle != nullptr) CloseHandle(FHandle);
    }
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

// What one program's run came to.
struct TOutcome {
    int Passed = 0;
    int Failed = 0;
    int Skipped = 0;
    std::vector<std::string> Notes;  // failed and skipped tests, and why the program itself failed
};

bool StartsWith(const std::string& Line, const std::string& Prefix) { return Line.rfind(Prefix, 0) == 0; }

// The count after a summary tag, as in "[  PASSED  ] 12 tests." (-1 for a line of one test's result).
int SummaryCount(const std::string& Line, const char* Tag) {
    if (!StartsWith(Line, Tag)) return -1;
    const std::string Rest = Line.substr(std::char_traits<char>::length(Tag));
    size_t Digits = 0;
    while (Digits < Rest.size() && Rest[Digits] >= '0' && Rest[Digits] <= '9') ++Digits;
    if (Digits == 0 || Rest.compare(Digits, 5, " test") != 0) return -1;
    return std::stoi(Rest.substr(0, Digits));
}

// Reads GoogleTest's output: the summary's counts, and each skipped test with the reason it printed
// between its "[ RUN      ]" and its "[  SKIPPED ]" (the line after "Skipped").
bool ReadGoogleTestLog(const std::wstring& Log, TOutcome& Out) {
    FILE* File = _wfopen(Log.c_str(), L"rb");
    if (File == nullptr) return false;
    bool Summary = false;
    std::string Running, Reason, Line;
    bool InReason = false;
    char Buffer[4096];
    while (std::fgets(Buffer, sizeof Buffer, File) != nullptr) {
        Line = Buffer;
        while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.pop_back();
        if (StartsWith(Line, "[==========] ") && Line.find(" ran.") != std::string::npos) Summary = true;
        if (int N = SummaryCount(Line, "[  PASSED  ] "); N >= 0) Out.Passed = N;
        if (int N = SummaryCount(Line, "[  SKIPPED ] "); N >= 0) Out.Skipped = N;
        if (int N = SummaryCount(Line, "[  FAILED  ] "); N >= 0) Out.Failed = N;
        if (StartsWith(Line, "[ RUN      ] ")) {
            Running = Line.substr(13);
            Reason.clear();
            InReason = false;
        } else if (!Running.empty() && StartsWith(Line, "[  SKIPPED ] " + Running)) {
            Out.Notes.push_back("skipped " + Running + ": " + (Reason.empty() ? "(no reason given)" : Reason));
            Running.clear();
        } else if (!Running.empty() && StartsWith(Line, "[  FAILED  ] " + Running)) {
            Out.Notes.push_back("failed  " + Running);
            Running.clear();
        } else if (!Running.empty() && Line.size() >= 9 && Line.compare(Line.size() - 9, 9, ": Skipped") == 0) {
            InReason = true;
        } else if (InReason && !Line.empty()) {
            Reason += (Reason.empty() ? "" : " ") + Line;
        }
    }
    std::fclose(File);
    return Summary;
}

// Runs Dir\Program with Arguments, its output into Log, in a job object that ends whatever it leaves.
TOutcome Run(const std::wstring& Dir, const std::wstring& Program, const std::wstring& Arguments,
             const std::wstring& Log) {
    TOutcome Out;
    SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
    THandle LogFile(CreateFileW(Log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    THandle Null(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit, OPEN_EXISTING, 0, nullptr));
    if (LogFile.Get() == nullptr) {
        Out.Failed = 1;
        Out.Notes.push_back("failed: cannot write its log " + Narrow(Log));
        return Out;
    }
    // The job ends every process in it when its last handle goes; a system older than Windows 8 does
    // not nest jobs, and then the program runs without one.
    THandle Job(CreateJobObjectW(nullptr, nullptr));
    if (Job.Get() != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION Limits{};
        Limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(Job.Get(), JobObjectExtendedLimitInformation, &Limits, sizeof Limits);
    }
    const std::wstring Exe = Dir + Program;
    std::wstring Line = L"\"" + Exe + L"\"" + Arguments;
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    Start.dwFlags = STARTF_USESTDHANDLES;
    Start.hStdInput = Null.Get();
    Start.hStdOutput = LogFile.Get();
    Start.hStdError = LogFile.Get();
    PROCESS_INFORMATION Info{};
    if (!CreateProcessW(Exe.c_str(), Line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, Dir.c_str(),
                        &Start, &Info)) {
        Out.Failed = 1;
        Out.Notes.push_back("failed: cannot start it (error " + std::to_string(GetLastError()) + ")");
        return Out;
    }
    THandle Process(Info.hProcess);
    const bool InJob = Job.Get() != nullptr && AssignProcessToJobObject(Job.Get(), Info.hProcess);
    ResumeThread(Info.hThread);
    CloseHandle(Info.hThread);

    DWORD Code = 0;
    bool Bounded = true;
    if (WaitForSingleObject(Process.Get(), kProgramBoundMs) != WAIT_OBJECT_0) {
        Bounded = false;
        if (InJob) TerminateJobObject(Job.Get(), 99);
        TerminateProcess(Process.Get(), 99);
        WaitForSingleObject(Process.Get(), kEndBoundMs);
    }
    GetExitCodeProcess(Process.Get(), &Code);
    int Extra = 0;  // failures of the program itself, beside its tests'
    if (InJob) {
        // A process the program started and did not end is still in the job.
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION Accounting{};
        if (QueryInformationJobObject(Job.Get(), JobObjectBasicAccountingInformation, &Accounting, sizeof Accounting,
                                      nullptr) &&
            Accounting.ActiveProcesses > 0 && Bounded) {
            Out.Notes.push_back("failed: it left " + std::to_string(Accounting.ActiveProcesses) +
                                " process(es) running; they were ended");
            Extra += 1;
        }
        TerminateJobObject(Job.Get(), 99);
    }
    const bool Summary = ReadGoogleTestLog(Log, Out);
    if (!Bounded) {
        Extra += 1;
        Out.Notes.push_back("failed: it did not end within " + std::to_string(kProgramBoundMs / 60000) +
                            " minutes and was ended");
    } else if (!Summary) {
        Extra += 1;
        Out.Notes.push_back("failed: it ended with exit code " + std::to_string(Code) + " before its summary");
    } else if (Code != 0 && Out.Failed == 0) {
        Extra += 1;
        Out.Notes.push_back("failed: exit code " + std::to_string(Code) + " with no failed test");
    }
    Out.Failed += Extra;
    return Out;
}

// True when this console was made for the script alone: no shell of the user's in it (only cmd.exe
// running the script, and this program), and its keyboard is the input.
bool OwnConsoleWindow() {
    DWORD Mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &Mode)) return false;  // input from a pipe or file
    DWORD Processes[4];
    return GetConsoleProcessList(Processes, 4) <= 2;
}

}  // namespace

int wmain(int Argc, wchar_t** Argv) {
    std::vector<std::wstring> Programs;
    std::wstring Arguments;
    bool Passing = false;
    bool WaitWhenAlone = false;
    for (int I = 1; I < Argc; ++I) {
        const std::wstring Word = Argv[I];
        if (!Passing && Word == L"--wait-when-alone") {
            WaitWhenAlone = true;
        } else if (!Passing && Word == L"--") {
            Passing = true;
        } else if (Passing) {
            Arguments += L" \"" + Word + L"\"";
        } else {
            Programs.push_back(Word);
        }
    }
    if (Programs.empty()) {
        std::fprintf(stderr, "usage: TQTestRun [--wait-when-alone] PROGRAM.exe... [-- ARGUMENTS...]\n");
        return 2;
    }
    const std::wstring Dir = OwnFolder();
    int Passed = 0, Failed = 0, Skipped = 0;
    for (const std::wstring& Program : Programs) {
        const std::wstring Log = Dir + Stem(Program) + L".log";
        std::printf("%s ...\n", Narrow(Program).c_str());
        std::fflush(stdout);
        const DWORD Start = GetTickCount();
        const TOutcome Out = Run(Dir, Program, Arguments, Log);
        std::printf("%s: %d passed, %d failed, %d skipped in %lu s (output in %s)\n", Narrow(Program).c_str(),
                    Out.Passed, Out.Failed, Out.Skipped, static_cast<unsigned long>((GetTickCount() - Start) / 1000),
                    Narrow(Stem(Program) + L".log").c_str());
        for (const std::string& Note : Out.Notes) std::printf("  %s\n", Note.c_str());
        std::fflush(stdout);
        Passed += Out.Passed;
        Failed += Out.Failed;
        Skipped += Out.Skipped;
    }
    std::printf("%d passed, %d failed, %d skipped\n", Passed, Failed, Skipped);
    std::fflush(stdout);
    if (WaitWhenAlone && OwnConsoleWindow()) {
        std::printf("Press a key to close this window.\n");
        std::fflush(stdout);
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
        INPUT_RECORD Record{};
        DWORD Read = 0;
        while (ReadConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &Record, 1, &Read) && Read == 1 &&
               !(Record.EventType == KEY_EVENT && Record.Event.KeyEvent.bKeyDown)) {
        }
    }
    return Failed == 0 && Passed + Skipped > 0 ? 0 : 1;
}
