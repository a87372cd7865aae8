// How long the crosshair lags behind the pointer, measured from another process as a user would see
// it: the pointer is moved (SetCursorPos) and the time is taken until both line windows stand at the
// new point, and until the magnifier's coordinate readout shows a new picture. Beside it the same for
// the floor program (TQFloor.exe 2: the design with nothing else), in the same run, alternately.
//
//   TQLatency.exe [MOVES] [ROUNDS]     MOVES per program and round (default 150), ROUNDS default 2
//
// Runs inside the rig's session (bench/run.sh); TQCrossHair.exe and TQFloor.exe are looked for in its
// own folder. Prints one line per program and then
//   TABLE latency lines p50 <ms> p99 <ms> floor-p99 <ms>
//   TABLE latency readout p50 <ms> p99 <ms>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/floor/Watch.h"

namespace {

using namespace tq::bench;

constexpr DWORD kStartWaitMs = 20000;
// A move not followed within this counts as this long.
constexpr double kGiveUpMs = 1000;
constexpr wchar_t kCrossHairArgs[] = L"x 2 1 255 2 1 1 0 0";  // zoom 2, 240 box, both lines, cursor on

struct TTarget {
    HWND Horz = nullptr;
    HWND Vert = nullptr;
    RECT Readout{};  // screen rectangle of the coordinate bar; empty when there is none
};

// The readout bar: the magnifier's child as wide as its zoom area that is the tallest below 40
// pixels (the bar is 20 high, the help rows 16).
BOOL CALLBACK FindBar(HWND Child, LPARAM Data) {
    auto* Best = reinterpret_cast<std::pair<HWND, RECT>*>(Data);
    const RECT R = WindowRect(Child);
    const RECT Parent = WindowRect(GetAncestor(Child, GA_ROOT));
    const LONG Width = R.right - R.left, Height = R.bottom - R.top;
    if (IsWindowVisible(Child) && Width == Parent.right - Parent.left - 4 && Height < 40 &&
        (Best->first == nullptr || Height > Best->second.bottom - Best->second.top)) {
        *Best = {Child, R};
    }
    return TRUE;
}

// Waits until the process shows its two line windows (moved to the pointer at least once) and, when
// WithReadout, its magnifier with the readout bar.
bool FindTarget(const TChild& Child, bool WithReadout, TTarget& T) {
    const double End = NowMs() + kStartWaitMs;
    while (NowMs() < End) {
        T = TTarget{};
        const TCrosshairView View = ViewOf(Child.Pid());
        T.Horz = View.Horz;
        T.Vert = View.Vert;
        const HWND Magnifier = View.Magnifier;
        if (T.Horz != nullptr && T.Vert != nullptr && WithReadout && Magnifier != nullptr) {
            std::pair<HWND, RECT> Bar{nullptr, RECT{}};
            EnumChildWindows(Magnifier, &FindBar, reinterpret_cast<LPARAM>(&Bar));
            if (Bar.first != nullptr) {
                T.Readout = Bar.second;
                return true;
            }
        } else if (T.Horz != nullptr && T.Vert != nullptr && !WithReadout) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

// A copy of what the screen shows in a rectangle, kept in one bitmap of ours.
class TScreenPatch {
public:
    explicit TScreenPatch(const RECT& R) : FRect(R) {
        FWidth = R.right - R.left;
        FHeight = R.bottom - R.top;
        if (FWidth <= 0 || FHeight <= 0) return;
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = FWidth;
        Info.bmiHeader.biHeight = -FHeight;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        FDC = CreateCompatibleDC(nullptr);
        FBitmap = CreateDIBSection(FDC, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        if (FBitmap != nullptr) FOld = SelectObject(FDC, FBitmap);
    }
    ~TScreenPatch() {
        if (FDC != nullptr) {
            if (FOld != nullptr) SelectObject(FDC, FOld);
            DeleteDC(FDC);
        }
        if (FBitmap != nullptr) DeleteObject(FBitmap);
    }
    TScreenPatch(const TScreenPatch&) = delete;
    TScreenPatch& operator=(const TScreenPatch&) = delete;

    bool Valid() const { return FBits != nullptr; }

    // Reads the screen; returns the pixels.
    std::vector<uint32_t> Read() {
        std::vector<uint32_t> Out;
        if (!Valid()) return Out;
        HDC Screen = GetDC(nullptr);
        BitBlt(FDC, 0, 0, FWidth, FHeight, Screen, FRect.left, FRect.top, SRCCOPY);
        ReleaseDC(nullptr, Screen);
        GdiFlush();
        Out.assign(FBits, FBits + static_cast<size_t>(FWidth) * FHeight);
        return Out;
    }

private:
    RECT FRect;
    int FWidth = 0, FHeight = 0;
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    uint32_t* FBits = nullptr;
};

struct TSamples {
    std::vector<double> Lines;
    std::vector<double> Readout;
};

// The I-th point of the walk: both coordinates change at every move, and the walk stays in the top
// left of the screen, well away from the magnifier in the bottom-right corner.
POINT WalkPoint(int I) { return POINT{300 + (I * 137) % 900, 250 + (I * 89) % 450}; }

void Measure(const TTarget& T, int Moves, int FirstPoint, TSamples& Out) {
    TScreenPatch Bar(T.Readout);
    srand(12345 + FirstPoint);
    for (int I = 0; I < Moves; ++I) {
        const POINT P = WalkPoint(FirstPoint + I);
        // Let the last move settle, and come at a different time within the 10 ms tick each time.
        Sleep(30 + rand() % 10);
        const std::vector<uint32_t> Before = Bar.Read();
        const double Start = NowMs();
        SetCursorPos(P.x, P.y);
        double LinesAt = -1, ReadoutAt = Bar.Valid() ? -1 : 0;
        while (LinesAt < 0 || ReadoutAt < 0) {
            const double Now = NowMs() - Start;
            if (Now > kGiveUpMs) {
                if (LinesAt < 0) LinesAt = kGiveUpMs;
                if (ReadoutAt < 0) ReadoutAt = kGiveUpMs;
                break;
            }
            if (LinesAt < 0 && WindowRect(T.Horz).top == P.y && WindowRect(T.Vert).left == P.x) LinesAt = Now;
            if (ReadoutAt < 0 && Bar.Read() != Before) ReadoutAt = NowMs() - Start;
            Sleep(1);
        }
        Out.Lines.push_back(LinesAt);
        if (Bar.Valid()) Out.Readout.push_back(ReadoutAt);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int Moves = argc > 1 ? std::max(10, atoi(argv[1])) : 150;
    const int Rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 2;
    SetCursorPos(WalkPoint(0).x, WalkPoint(0).y);
    TSamples CrossHair, Floor;
    int Point = 1;
    for (int Round = 0; Round < Rounds; ++Round) {
        {
            TChild Child(L"TQFloor.exe", L"2");
            TTarget T;
            if (!Child.Started() || !FindTarget(Child, false, T)) {
                std::fprintf(stderr, "latency: the floor program did not show its lines\n");
                QuitFloor(Child.Pid());
                return 1;
            }
            Measure(T, Moves, Point, Floor);
            QuitFloor(Child.Pid());
        }
        {
            TChild Child(L"TQCrossHair.exe", kCrossHairArgs);
            TTarget T;
            if (!Child.Started() || !FindTarget(Child, true, T)) {
                std::fprintf(stderr, "latency: TQCrossHair did not show its lines and readout\n");
                QuitCrossHair();
                return 1;
            }
            Measure(T, Moves, Point, CrossHair);
            QuitCrossHair();
        }
        Point += Moves;
    }
    std::printf("LATENCY %-12s lines   p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (%zu moves)\n",
                "TQCrossHair", Percentile(CrossHair.Lines, 0.5), Percentile(CrossHair.Lines, 0.9),
                Percentile(CrossHair.Lines, 0.99), Percentile(CrossHair.Lines, 1.0), CrossHair.Lines.size());
    std::printf("LATENCY %-12s readout p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms\n", "TQCrossHair",
                Percentile(CrossHair.Readout, 0.5), Percentile(CrossHair.Readout, 0.9),
                Percentile(CrossHair.Readout, 0.99), Percentile(CrossHair.Readout, 1.0));
    std::printf("LATENCY %-12s lines   p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (%zu moves)\n", "floor",
                Percentile(Floor.Lines, 0.5), Percentile(Floor.Lines, 0.9), Percentile(Floor.Lines, 0.99),
                Percentile(Floor.Lines, 1.0), Floor.Lines.size());
    std::printf("TABLE latency lines p50 %.1f p99 %.1f floor-p99 %.1f\n", Percentile(CrossHair.Lines, 0.5),
                Percentile(CrossHair.Lines, 0.99), Percentile(Floor.Lines, 0.99));
    std::printf("TABLE latency readout p50 %.1f p99 %.1f\n", Percentile(CrossHair.Readout, 0.5),
                Percentile(CrossHair.Readout, 0.99));
    std::fflush(stdout);
    return 0;
}
