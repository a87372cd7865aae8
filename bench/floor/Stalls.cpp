// What a user waits for, measured from another process as the user would see it:
//
//   startup       from CreateProcess until both lines stand at the pointer and the magnifier shows,
//                 TQCrossHair beside TQBare.exe (two layered top-most lines and a 244 x 284 box, nothing
//                 else), started in turns; the medians.
//   mode-change   with a host that answers (TQHost.exe listen), Ctrl+Shift+H and Ctrl+Shift+B in turns,
//                 the pointer moved right after each key: how long until the horizontal line (shown in
//                 both modes) stands at the moved pointer. Beside it the same moves of the floor's lines
//                 (TQFloor.exe 2) without a key: the least a move can take.
//   esc-hung      with the only host window hung inside WM_COPYDATA (TQHost.exe listen --hang-after 0),
//                 Esc: until no window of the crosshair shows on the screen, until another program can
//                 register Esc, and until the process has ended; the medians of a few rounds.
//
//   TQStalls.exe [startup] [mode-change] [esc-hung] [--starts N] [--keys N] [--rounds N] [LABEL=PROGRAM]...
//                                                                            (no section: all three)
//
//   --starts N, --keys N, --rounds N   the starts of each program (default 7), the mode keys of each build
//                   (default 40) and the Esc rounds (default 3); the measurement kit's short mode takes
//                   fewer
//   LABEL=PROGRAM   another build of the crosshair, relative to this program's folder
//                   (TQCrossHair@cffd5ee=before\TQCrossHair.exe), measured in turns with this one
//                   (TQCrossHair=TQCrossHair.exe always): the starts, the keys and the rounds alternate
//
// Runs inside the rig's session (bench/run.sh); TQCrossHair.exe, TQBare.exe, TQFloor.exe and TQHost.exe
// are looked for in its own folder. Prints its figures and one line each per build:
//   TABLE startup <program> crosshair <ms> bare <ms>
//   TABLE mode-change <program> lines-still p50 <ms> p99 <ms> floor-p99 <ms>
//   TABLE esc-hung <program> gone <ms> hotkeys-free <ms> ended <ms>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/floor/Watch.h"

namespace {

using namespace tq::bench;

constexpr DWORD kStartWaitMs = 20000;
// A stall not over within this counts as this long.
constexpr double kGiveUpMs = 2000;
constexpr wchar_t kCrossHairArgs[] = L"x 2 1 255 2 1 1 0 0";  // zoom 2, 240 box, both lines, cursor on
constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;
constexpr POINT kStartPointer{600, 400};

// A build of the crosshair: its name in the lines and its path from this program's folder.
struct TBuild {
    std::string Label;
    std::wstring Exe;
};

void Print(const char* Format, double A = 0, double B = 0, double C = 0, double D = 0) {
    std::printf(Format, A, B, C, D);
    std::fflush(stdout);
}

// Polls Holds every millisecond or so until it is true or Ms have passed; the milliseconds since
// From, or -1.
template <class F>
double MsUntil(double From, double Ms, F Holds) {
    for (;;) {
        if (Holds()) return NowMs() - From;
        if (NowMs() - From > Ms) return -1;
        PreciseSleep(1);
    }
}

bool LinesAt(const TCrosshairView& V, POINT P) {
    return V.Horz != nullptr && V.Vert != nullptr && WindowRect(V.Horz).top == P.y && WindowRect(V.Vert).left == P.x;
}

// The host stand-in, quiet, and its window found.
struct THost {
    TChild Process;
    explicit THost(const std::wstring& Args) : Process(L"TQHost.exe", L"listen " + Args, /*Quiet=*/true, 0) {}
    bool Ready() {
        return MsUntil(NowMs(), kStartWaitMs,
                       [] { return FindWindowW(L"TarnquillScreenCapturePanel", nullptr) != nullptr; }) >= 0;
    }
};

// ---- startup

// One start: milliseconds from CreateProcess until the lines stand at the pointer and the box or the
// magnifier shows; -1 when it never did.
double OneStart(const wchar_t* Program, const wchar_t* Args, bool CrossHair) {
    SetCursorPos(kStartPointer.x, kStartPointer.y);
    Sleep(300);  // the previous program's end settles
    TChild Child(Program, Args);
    if (!Child.Started()) return -1;
    const double Ms = MsUntil(Child.StartedAt(), kStartWaitMs, [&] {
        const TCrosshairView V = ViewOf(Child.Pid());
        return V.Magnifier != nullptr && LinesAt(V, kStartPointer);
    });
    if (CrossHair) {
        QuitCrossHair();
    } else {
        CloseWindowsOf(Child.Pid());
    }
    Child.End(10000);
    return Ms;
}

// How many of each: the starts, the mode keys, the Esc rounds (--starts, --keys, --rounds).
struct TCounts {
    int Starts = 7;
    int Keys = 40;
    int Rounds = 3;
};

bool Startup(const std::vector<TBuild>& Builds, int Starts) {
    std::vector<std::vector<double>> CrossHair(Builds.size());
    std::vector<double> Bare;
    for (int I = 0; I < Starts; ++I) {
        const double B = OneStart(L"TQBare.exe", L"", false);
        if (B < 0) {
            std::fprintf(stderr, "startup: TQBare did not show its lines and box in time\n");
            return false;
        }
        Bare.push_back(B);
        for (size_t K = 0; K < Builds.size(); ++K) {
            const double C = OneStart(Builds[K].Exe.c_str(), kCrossHairArgs, true);
            if (C < 0) {
                std::fprintf(stderr, "startup: %s did not show its lines and box in time\n", Builds[K].Label.c_str());
                return false;
            }
            CrossHair[K].push_back(C);
            std::printf("STARTUP start %d: %s %.1f ms, bare %.1f ms\n", I + 1, Builds[K].Label.c_str(), C, B);
        }
        std::fflush(stdout);
    }
    for (size_t K = 0; K < Builds.size(); ++K)
        std::printf("STARTUP %-20s median %.1f ms  min %.1f ms  max %.1f ms\n", Builds[K].Label.c_str(),
                    Percentile(CrossHair[K], 0.5), Percentile(CrossHair[K], 0), Percentile(CrossHair[K], 1));
    Print("STARTUP bare                 median %.1f ms  min %.1f ms  max %.1f ms\n", Percentile(Bare, 0.5),
          Percentile(Bare, 0), Percentile(Bare, 1));
    for (size_t K = 0; K < Builds.size(); ++K)
        std::printf("TABLE startup %s crosshair %.1f bare %.1f\n", Builds[K].Label.c_str(),
                    Percentile(CrossHair[K], 0.5), Percentile(Bare, 0.5));
    std::fflush(stdout);
    return true;
}

// ---- mode-change

// The I-th point of the walk: both coordinates change at every move, and the walk stays in the top
// left of the screen, away from the magnifier in both modes (the bottom strip, the corner box).
POINT WalkPoint(int I) { return POINT{300 + (I * 137) % 900, 250 + (I * 89) % 450}; }

// Waits for the lines and the magnifier of the process; false after kStartWaitMs.
bool Shown(const TChild& Child, TCrosshairView& V) {
    return MsUntil(NowMs(), kStartWaitMs, [&] {
               V = ViewOf(Child.Pid());
               return V.Horz != nullptr && V.Vert != nullptr;
           }) >= 0;
}

// Count times: with WithKeys a mode key (Ctrl+Shift+H and Ctrl+Shift+B in turns), then a move of the
// pointer; without, the move alone. Each time how long until the horizontal line stands on the pointer;
// with keys, NotTaken counts the keys after which the magnifier did not take the mode's shape.
void Follow(const TChild& Child, HWND Horz, int Count, bool WithKeys, std::vector<double>& Out, int& NotTaken) {
    const int MonitorWidth = GetSystemMetrics(SM_CXSCREEN);
    srand(4711);
    for (int I = 0; I < Count; ++I) {
        // The last change and move settle, and the key comes at a different time within the tick.
        PreciseSleep(80 + rand() % 10);
        const POINT P = WalkPoint(I + 1);
        const bool ToStrip = I % 2 == 0;  // Ctrl+Shift+H: mode 0, the strip; Ctrl+Shift+B: mode 2, the box
        const double Start = NowMs();
        if (WithKeys) Press(kCtrlShift, ToStrip ? 'H' : 'B');
        SetCursorPos(P.x, P.y);
        double Ms = MsUntil(Start, kGiveUpMs, [&] { return IsWindowVisible(Horz) && WindowRect(Horz).top == P.y; });
        Out.push_back(Ms < 0 ? kGiveUpMs : Ms);
        if (WithKeys) {
            // The key was taken: the magnifier has the mode's shape.
            const double Taken = MsUntil(NowMs(), kGiveUpMs, [&] {
                const HWND M = ViewOf(Child.Pid()).Magnifier;
                if (M == nullptr) return false;
                const RECT R = WindowRect(M);
                return ToStrip ? R.right - R.left == MonitorWidth : R.right - R.left < MonitorWidth / 2;
            });
            if (Taken < 0) ++NotTaken;
        }
    }
}

// One build's keys: Count keys, each followed by a move, after as many plain moves. False when it did
// not start.
bool KeysOf(const TBuild& Build, int Count, std::vector<double>& Still, std::vector<double>& Moves, int& NotTaken) {
    SetCursorPos(WalkPoint(0).x, WalkPoint(0).y);
    THost Host(L"");
    if (!Host.Ready()) {
        std::fprintf(stderr, "mode-change: the host stand-in did not start\n");
        return false;
    }
    TChild Child(Build.Exe, kCrossHairArgs);
    TCrosshairView V;
    if (!Child.Started() || !Shown(Child, V)) {
        std::fprintf(stderr, "mode-change: %s did not show its lines\n", Build.Label.c_str());
        QuitCrossHair();
        return false;
    }
    Sleep(500);
    Follow(Child, V.Horz, Count, false, Moves, NotTaken);
    Follow(Child, V.Horz, Count, true, Still, NotTaken);
    QuitCrossHair();
    return true;
}

bool ModeChange(const std::vector<TBuild>& Builds, int Keys) {
    // Each build's keys in two halves, the builds in turns, so that all see the same load.
    std::vector<std::vector<double>> Still(Builds.size()), Moves(Builds.size());
    std::vector<int> NotTaken(Builds.size(), 0);
    std::vector<double> Floor;
    int FloorNotTaken = 0;
    for (int Half = 0; Half < 2; ++Half) {
        for (size_t K = 0; K < Builds.size(); ++K)
            if (!KeysOf(Builds[K], Keys / 2, Still[K], Moves[K], NotTaken[K])) return false;
    }
    {
        TChild Child(L"TQFloor.exe", L"2");
        TCrosshairView V;
        if (!Child.Started() || !Shown(Child, V)) {
            std::fprintf(stderr, "mode-change: the floor program did not show its lines\n");
            QuitFloor(Child.Pid());
            return false;
        }
        Sleep(500);
        Follow(Child, V.Horz, Keys, false, Floor, FloorNotTaken);
        QuitFloor(Child.Pid());
    }
    bool AllTaken = true;
    for (size_t K = 0; K < Builds.size(); ++K) {
        const char* Name = Builds[K].Label.c_str();
        const std::vector<double>& S = Still[K];
        const std::vector<double>& M = Moves[K];
        std::printf(
            "MODE-CHANGE %-20s after a mode key  p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms"
            "  (%zu keys, %d not taken)\n",
            Name, Percentile(S, 0.5), Percentile(S, 0.9), Percentile(S, 0.99), Percentile(S, 1), S.size(), NotTaken[K]);
        std::printf("MODE-CHANGE %-20s a plain move     p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms\n", Name,
                    Percentile(M, 0.5), Percentile(M, 0.9), Percentile(M, 0.99), Percentile(M, 1));
        AllTaken = AllTaken && NotTaken[K] == 0;
    }
    Print("MODE-CHANGE floor                a plain move     p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms\n",
          Percentile(Floor, 0.5), Percentile(Floor, 0.9), Percentile(Floor, 0.99), Percentile(Floor, 1));
    for (size_t K = 0; K < Builds.size(); ++K)
        std::printf("TABLE mode-change %s lines-still p50 %.1f p99 %.1f floor-p99 %.1f\n", Builds[K].Label.c_str(),
                    Percentile(Still[K], 0.5), Percentile(Still[K], 0.99), Percentile(Floor, 0.99));
    std::fflush(stdout);
    return AllTaken;
}

// ---- esc-hung

// Whether another program can register Esc now (it is given back at once).
bool EscFree(HWND Probe) {
    if (!RegisterHotKey(Probe, 0x7E5C, 0, VK_ESCAPE)) return false;
    UnregisterHotKey(Probe, 0x7E5C);
    return true;
}

bool EscHung(const std::vector<TBuild>& Builds, int Rounds) {
    constexpr double kBound = 20000;
    const HWND Probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::vector<double>> Gone(Builds.size()), Free(Builds.size()), Ended(Builds.size());
    bool Ok = Probe != nullptr;
    for (int Turn = 0; Turn < Rounds * static_cast<int>(Builds.size()) && Ok; ++Turn) {
        const int Round = Turn / static_cast<int>(Builds.size());
        const size_t K = static_cast<size_t>(Turn) % Builds.size();
        THost Host(L"--hang-after 0 --hang-for 60");
        TChild Child(Builds[K].Exe, kCrossHairArgs, false, 0);
        TCrosshairView V;
        if (!Host.Ready() || !Child.Started() || !Shown(Child, V) || EscFree(Probe)) {
            std::fprintf(stderr, "esc-hung: the host or the crosshair did not start\n");
            QuitCrossHair();
            Ok = false;
            break;
        }
        Sleep(500);
        const double Start = NowMs();
        Press(0, VK_ESCAPE);
        double GoneAt = -1, FreeAt = -1, EndedAt = -1;
        while ((GoneAt < 0 || FreeAt < 0 || EndedAt < 0) && NowMs() - Start < kBound) {
            const double Now = NowMs() - Start;
            if (GoneAt < 0 && !ShowsAnything(Child.Pid())) GoneAt = Now;
            if (FreeAt < 0 && EscFree(Probe)) FreeAt = Now;
            if (EndedAt < 0 && Child.Ended()) EndedAt = Now;
            PreciseSleep(1);
        }
        if (GoneAt < 0 || FreeAt < 0 || EndedAt < 0) {
            std::fprintf(stderr, "esc-hung: the crosshair did not end within %.0f ms\n", kBound);
            Ok = false;
            break;
        }
        std::printf("ESC-HUNG %s round %d: gone after %.1f ms, Esc free after %.1f ms, ended after %.1f ms\n",
                    Builds[K].Label.c_str(), Round + 1, GoneAt, FreeAt, EndedAt);
        std::fflush(stdout);
        Gone[K].push_back(GoneAt);
        Free[K].push_back(FreeAt);
        Ended[K].push_back(EndedAt);
    }
    if (Probe != nullptr) DestroyWindow(Probe);
    if (!Ok) return false;
    for (size_t K = 0; K < Builds.size(); ++K)
        std::printf("TABLE esc-hung %s gone %.1f hotkeys-free %.1f ended %.1f\n", Builds[K].Label.c_str(),
                    Percentile(Gone[K], 0.5), Percentile(Free[K], 0.5), Percentile(Ended[K], 0.5));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<TBuild> Builds{TBuild{"TQCrossHair", L"TQCrossHair.exe"}};
    std::vector<std::string> Sections;
    TCounts Counts;
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        const size_t Equals = Arg.find('=');
        if (Arg.rfind("--", 0) == 0 && I + 1 < argc) {
            const int N = std::max(1, atoi(argv[++I]));
            if (Arg == "--starts") Counts.Starts = N;
            if (Arg == "--keys") Counts.Keys = std::max(2, N / 2 * 2);  // two halves
            if (Arg == "--rounds") Counts.Rounds = N;
        } else if (Equals == std::string::npos) {
            Sections.push_back(Arg);
        } else {
            const std::string Exe = Arg.substr(Equals + 1);
            Builds.push_back(TBuild{Arg.substr(0, Equals), std::wstring(Exe.begin(), Exe.end())});
        }
    }
    auto Wanted = [&](const char* Name) {
        return Sections.empty() || std::find(Sections.begin(), Sections.end(), Name) != Sections.end();
    };
    bool Ok = true;
    if (Wanted("startup")) Ok = Startup(Builds, Counts.Starts) && Ok;
    if (Wanted("mode-change")) Ok = ModeChange(Builds, Counts.Keys) && Ok;
    if (Wanted("esc-hung")) Ok = EscHung(Builds, Counts.Rounds) && Ok;
    return Ok ? 0 : 1;
}
