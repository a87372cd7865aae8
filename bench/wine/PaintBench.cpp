// One zoom box paint of each layout, in this process under Wine, beside the cost of the screen capture
// alone. The paint is the real one: the controller is made from a command line, and each iteration
// repaints its zoom box (sizing and flight, capture, marks, enlargement, cursor).
//
//   Paint/<layout>/<zoom>/<smooth>   layout 0: the 240 box, 1: the 480 box, 2: the strip across the
//                                    monitor (mode 0), 3: the column of mode 1
//   StillRefresh/<layout>/<zoom>/<smooth>   the tick's refresh of a still screen: captured, marked and
//                                    compared with what the box shows, then left alone
//   PaintMethod/<method>/<layout>    the paint at zoom 2 by each way of capturing, side by side: 0 with
//                                    CAPTUREBLT (the version's, before a probe has seen the desktop), 1
//                                    plainly with the lines in the copy (a plain copy holds layered
//                                    windows), 2 plainly with the lines drawn into it (Windows XP)
//   Capture/<captureblt>/<layout>/<zoom>   the BitBlt of the same screen block into a 24-bit bitmap,
//                                    with CAPTUREBLT (1) and plainly (0), side by side
//   ControllerTick/<probe>           the controller's tick of a still pointer (the lines in place) once
//                                    the probe has decided (0), and while it cannot decide (1: a real
//                                    plain copy every 100 ticks, judged undecided)
//   Probe                            one probe on its own: a piece of the line copied plainly and judged

#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>
#include <string>

#include "controller/MainForm.h"
#include "controller/core/Settings.h"
#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "magnifier/core/PaintGeometry.h"

namespace tq {
namespace {

using forms::Application;

struct TLayout {
    const char* Name;
    int SizeCode;  // position 3: 1 = 240, 4 = 480
    int Mode;      // position 5
};

constexpr TLayout kLayouts[] = {{"box240", 1, 2}, {"box480", 4, 2}, {"strip", 1, 0}, {"column", 1, 1}};

// Far from where the magnifier stands in every layout, so that it never moves during a benchmark.
constexpr TPoint kPointer{700, 400};

void InitializeOnce() {
    static const bool Done = [] {
        Application.OnException = [](void*, std::exception_ptr) {};
        Application.SetTitle(L"Vevide Daredevor");
        Application.Initialize();
        return true;
    }();
    (void)Done;
}

std::unique_ptr<TMainForm> MakeController(const TLayout& L, int Zoom, bool Smooth, bool Cursor) {
    InitializeOnce();
    Application.ResetTerminated();
    const std::string Line = "TQCrossHair.exe x " + std::to_string(Zoom) + " " + std::to_string(L.SizeCode) + " 255 " +
                             std::to_string(L.Mode) + " 1 " + (Cursor ? "1" : "0") + " 0 " + (Smooth ? "1" : "0");
    auto Form = TMainForm::Create(SplitCommandLine(Line));
    Form->Timer().SetEnabled(false);  // only the benchmark paints
    Form->FormShow(Form.get());
    Form->Show();
    SetCursorPos(kPointer.X, kPointer.Y);
    Application.ProcessMessages();
    return Form;
}

void Paint(benchmark::State& State) {
    const TLayout& L = kLayouts[State.range(0)];
    const int Zoom = static_cast<int>(State.range(1));
    const bool Smooth = State.range(2) != 0;
    auto Form = MakeController(L, Zoom, Smooth, true);
    forms::TPaintBox& Box = forms::Must(Form->Magnifier()->Controls().ZoomBox, "zoom box");
    Box.Repaint();  // the first paint sizes the bitmaps
    for (auto _ : State) Box.Repaint();
    State.SetLabel(std::string(L.Name) + " " + std::to_string(Box.Width()) + "x" + std::to_string(Box.Height()));
    State.counters["paints/s"] =
        benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
}

// The tick's refresh of a still screen: the paint straight on the window, which finds that the box
// shows its picture already (the capture, the marks and the comparison; no enlargement, no blit).
void StillRefresh(benchmark::State& State) {
    const TLayout& L = kLayouts[State.range(0)];
    const int Zoom = static_cast<int>(State.range(1));
    const bool Smooth = State.range(2) != 0;
    auto Form = MakeController(L, Zoom, Smooth, true);
    forms::TPaintBox& Box = forms::Must(Form->Magnifier()->Controls().ZoomBox, "zoom box");
    Box.PaintDirect();  // draws the picture once
    for (auto _ : State) Box.PaintDirect();
    State.SetLabel(std::string(L.Name) + " " + std::to_string(Box.Width()) + "x" + std::to_string(Box.Height()));
}

// The paint at zoom 2 with the capture made each way.
void PaintMethod(benchmark::State& State) {
    const int Method = static_cast<int>(State.range(0));
    const TLayout& L = kLayouts[State.range(1)];
    auto Form = MakeController(L, 2, false, true);
    if (Method == 2) Form->UseVersionClass(6);
    Form->UsePlainCopy(Method == 0 ? TPlainCopy::NotSeen : TPlainCopy::HoldsLayered);
    if (Method == 2) Form->UsePlainCopy(TPlainCopy::MissesLayered);
    forms::TPaintBox& Box = forms::Must(Form->Magnifier()->Controls().ZoomBox, "zoom box");
    Box.Repaint();
    for (auto _ : State) Box.Repaint();
    const TCaptureMethod M = Form->Display().CaptureMethod();
    State.SetLabel(std::string(L.Name) + (M.RasterFlag != 0 ? " captureblt" : " plain") +
                   (M.HoldsLines ? "" : " drawn-lines"));
}

void Capture(benchmark::State& State) {
    const DWORD Flag = State.range(0) != 0 ? CAPTUREBLT : 0;
    const TLayout& L = kLayouts[State.range(1)];
    const int Zoom = static_cast<int>(State.range(2));
    int Width = 0, Height = 0;
    {
        auto Form = MakeController(L, Zoom, false, false);
        Width = Form->Magnifier()->Controls().ZoomBox->Width();
        Height = Form->Magnifier()->Controls().ZoomBox->Height();
    }
    const TCaptureGeometry G = CaptureGeometry(kPointer, Width, Height, Zoom, false).value();
    forms::TBitmap Bitmap;
    Bitmap.SetSize(G.Width, G.Height);
    const HWND Desktop = GetDesktopWindow();
    const forms::TReleaseDC Screen(Desktop, GetWindowDC(Desktop));
    for (auto _ : State)
        BitBlt(Bitmap.Canvas().Handle(), 0, 0, G.Width, G.Height, Screen.Get(), G.Origin.X, G.Origin.Y, SRCCOPY | Flag);
    State.SetLabel(std::string(L.Name) + " " + std::to_string(G.Width) + "x" + std::to_string(G.Height));
}

// The tick of a still pointer on the real controller, the lines in place: what the probe's bookkeeping
// adds to it once decided (a comparison) and while undecided.
// A desktop on which the probe never decides: the real plain copy, then an uneven background beside
// the line.
bool CopyUndecided(const TBounds& Block, forms::TBitmap& Into) {
    if (!CopyScreenPlainly(Block, Into)) return false;
    forms::TCanvas& Canvas = Into.Canvas();
    Canvas.Brush().SetColor(0x000000);
    Canvas.FillRect(TRect{0, 0, Into.Width(), 1});
    Canvas.Brush().SetColor(0xFFFFFF);
    Canvas.FillRect(TRect{0, Into.Height() - 1, Into.Width(), Into.Height()});
    return true;
}

void ControllerTick(benchmark::State& State) {
    const bool Undecided = State.range(0) != 0;
    auto Form = MakeController(kLayouts[0], 2, false, true);
    if (Undecided) Form->ProbeThrough(&CopyUndecided);
    Form->Tick(true);  // the lines stand on the pointer
    if (!Undecided) Form->UsePlainCopy(TPlainCopy::HoldsLayered);
    for (auto _ : State) {
        Form->Tick(false);
        Application.ProcessMessages();
    }
    State.counters["probes"] = Form->CaptureProbe().Probes();
}

// One probe on its own, on the horizontal line at the pointer: ten still ticks of bookkeeping, then
// the plain copy of the piece and its verdict.
void Probe(benchmark::State& State) {
    auto Form = MakeController(kLayouts[0], 2, false, true);
    Form->Tick(true);
    Application.ProcessMessages();
    const forms::TForm& Line = forms::Must(Form->Lines()->Horz(), "horizontal line");
    // A line of ours over whatever lies below it: nothing known of what is below.
    const TProbedLine Probed{Form->Lines()->HorzHandle(), Line.Bounds(), false, Line.Color(),
                             Form->Lines()->CrossPos(),   std::nullopt};
    TCaptureProbe P;
    for (auto _ : State) {
        P.Restart();
        for (int Tick = 0; Tick <= kProbeStillTicks; ++Tick)
            benchmark::DoNotOptimize(P.AfterTick(Probed, std::nullopt));
    }
    State.counters["probes"] = P.Probes();
}

BENCHMARK(Paint)
    ->ArgNames({"layout", "zoom", "smooth"})
    ->ArgsProduct({{0, 1, 2, 3}, {2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StillRefresh)
    ->ArgNames({"layout", "zoom", "smooth"})
    ->ArgsProduct({{0, 1, 2, 3}, {2, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintMethod)->ArgNames({"method", "layout"})->ArgsProduct({{0, 1, 2}, {0, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(Capture)
    ->ArgNames({"captureblt", "layout", "zoom"})
    ->ArgsProduct({{1, 0}, {0, 1, 2, 3}, {2, 4, 8}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ControllerTick)->ArgNames({"probe"})->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Probe)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
