// The cost of one tick of the tracking timer, in process under Wine, on the real line windows:
//   StillTick        the pointer stands still: one pointer read and a few comparisons;
//   InPlaceRefresh   a forced tick with the lines in place: the raise, the readout and the repaint;
//   MovingRefresh    the pointer moved: both lines move, then the raise, the readout and the repaint;
//   RaiseOnly, ReadoutOnly   the raise, and the readout with the repaint, on their own.
// The magnifier is a stand-in whose zoom box paints nothing, so the figures are the lines' own; the
// pointer of the moving case comes from a stand-in of the physical-pixel entry, alternating between two
// points, so that no pointer warp is measured.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/Lines.h"
#include "forms/Controls.h"
#include "tests/support/LinesController.h"

namespace tq {
namespace {

void InitialiseOnce() {
    static const bool Done = [] {
        forms::Application.OnException = [](void*, std::exception_ptr) {};
        forms::Application.SetTitle(L"Vevide Daredevor");
        forms::Application.Initialize();
        return true;
    }();
    (void)Done;
}

TPoint AlternatePointer{300, 400};
BOOL WINAPI AlternatingCursorPos(LPPOINT P) {
    AlternatePointer = AlternatePointer.X == 300 ? TPoint{310, 410} : TPoint{300, 400};
    P->x = AlternatePointer.X;
    P->y = AlternatePointer.Y;
    return TRUE;
}

// The controller with its real line windows, both shown (mode 2), and the stand-in magnifier of the
// in-process tests (a 200 x 120 one here), whose zoom box only counts its paints.
std::unique_ptr<test::TLinesController> MakeController() {
    InitialiseOnce();
    auto Lines = std::make_unique<test::TLinesController>(2, 1, 255, TBounds{1700, 900, 200, 120});
    Lines->ShowWindows();
    SetCursorPos(300, 400);
    Lines->ForcedTick();  // the lines stand on the pointer now
    return Lines;
}

void StillTick(benchmark::State& State) {
    const auto Lines = MakeController();
    for (auto _ : State) {
        Lines->Lines().RestartCount();  // keep clear of the tenth tick
        Lines->Tick();
    }
    forms::Application.ProcessMessages();
}
BENCHMARK(StillTick);

void InPlaceRefresh(benchmark::State& State) {
    const auto Lines = MakeController();
    for (auto _ : State) {
        Lines->ForcedTick();
        forms::Application.ProcessMessages();
    }
}
BENCHMARK(InPlaceRefresh);

void MovingRefresh(benchmark::State& State) {
    const auto Lines = MakeController();
    Lines->ReadPointerThrough(&AlternatingCursorPos);  // read the pointer through the stand-in entry
    for (auto _ : State) {
        Lines->Tick();
        forms::Application.ProcessMessages();
    }
    if (Lines->Lines().CrossPos() != AlternatePointer) State.SkipWithError("the lines did not follow the pointer");
}
BENCHMARK(MovingRefresh);

// The parts of a refresh on their own: the two raises into the top-most band, and the readout with
// the zoom box's paint, both painted at once as the tick does (the stand-in box paints nothing).
void RaiseOnly(benchmark::State& State) {
    const auto Lines = MakeController();
    constexpr UINT Flags = SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW;
    for (auto _ : State) {
        SetWindowPos(Lines->Horz(), HWND_TOPMOST, 0, 0, 0, 0, Flags);
        SetWindowPos(Lines->Vert(), HWND_TOPMOST, 0, 0, 0, 0, Flags);
    }
    forms::Application.ProcessMessages();
}
BENCHMARK(RaiseOnly);

void ReadoutOnly(benchmark::State& State) {
    const auto Lines = MakeController();
    int I = 0;
    for (auto _ : State) {
        Lines->ReadoutAndPaint(++I % 2 ? "X , Y = 300 , 400" : "X , Y = 310 , 410", TPoint{300, 400});
        forms::Application.ProcessMessages();
    }
}
BENCHMARK(ReadoutOnly);

}  // namespace
}  // namespace tq
