// One zoom box paint of each layout, in this process under Wine, beside the cost of the screen capture
// alone. The paint is the real one: the controller is made from a command line, and each iteration
// repaints its zoom box (sizing and flight, capture, marks, enlargement, cursor).
//
//   Paint/<layout>/<zoom>/<smooth>   layout 0: the 240 box, 1: the 480 box, 2: the strip across the
//                                    monitor (mode 0), 3: the column of mode 1
//   StillRefresh/<layout>/<zoom>/<smooth>   the tick's refresh of a still screen: captured, marked and
//                                    compared with what the box shows, then left alone
//   Capture/<layout>/<zoom>          the BitBlt of the same screen block into a 24-bit bitmap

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

void Capture(benchmark::State& State) {
    const TLayout& L = kLayouts[State.range(0)];
    const int Zoom = static_cast<int>(State.range(1));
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
        BitBlt(Bitmap.Canvas().Handle(), 0, 0, G.Width, G.Height, Screen.Get(), G.Origin.X, G.Origin.Y,
               SRCCOPY | CAPTUREBLT);
    State.SetLabel(std::string(L.Name) + " " + std::to_string(G.Width) + "x" + std::to_string(G.Height));
}

BENCHMARK(Paint)
    ->ArgNames({"layout", "zoom", "smooth"})
    ->ArgsProduct({{0, 1, 2, 3}, {2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StillRefresh)
    ->ArgNames({"layout", "zoom", "smooth"})
    ->ArgsProduct({{0, 1, 2, 3}, {2, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Capture)->ArgNames({"layout", "zoom"})->ArgsProduct({{0, 1, 2, 3}, {2, 4, 8}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
