#pragma once
// The controller with its two real line windows and stand-ins for the magnifier's parts: a form for the
// magnifier, a panel for the coordinate bar along its top and a paint box below it that counts its
// paints. The tick is driven by hand (the timer is off). Shared by the lines' in-process tests and the
// tick benchmark.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/MainForm.h"
#include "forms/Controls.h"

namespace tq::test {

struct TLinesController {
    // Magnifier: where the stand-in stands, away from the pointers the callers use.
    explicit TLinesController(int Mode, int LineWidth = 1, TColor Color = 255,
                              TBounds Magnifier = TBounds{1700, 900, 100, 100}) {
        Form = std::make_unique<TMainForm>(std::vector<std::string>{});
        Form->RunningTimer.SetEnabled(false);  // the caller drives the ticks
        Form->FDpi = 96;
        Form->FMode = Mode;
        Form->FLineWidth = LineWidth;
        Form->FLineColor = Color;
        Form->FLastCursor = TPoint{-1, -1};
        Form->FCrossPos = TPoint{-1, -1};
        Form->FMagnifier = std::make_unique<forms::TForm>();
        Form->FMagnifier->SetBounds(Magnifier.Left, Magnifier.Top, Magnifier.Width, Magnifier.Height);
        Form->FCoordPanel = Form->FMagnifier->Adopt(std::make_unique<forms::TPanel>(Form->FMagnifier.get()));
        Form->FCoordPanel->SetBounds(0, 0, Magnifier.Width, kCoordHeight);
        Form->FZoomBox = Form->FMagnifier->Adopt(std::make_unique<forms::TPaintBox>(Form->FMagnifier.get()));
        Form->FZoomBox->SetBounds(0, kCoordHeight, Magnifier.Width, Magnifier.Height - kCoordHeight);
        Form->FZoomBox->OnPaint = [this](void*) { ++Paints; };
        Form->FHorzLine = Form->CreateLineWindow(false);
        Form->FVertLine = Form->CreateLineWindow(true);
    }

    HWND Horz() const { return Form->FHorzLine->Handle(); }
    HWND Vert() const { return Form->FVertLine->Handle(); }
    std::wstring Readout() const { return Form->FCoordPanel->Caption(); }
    void Tick() { Form->RunningTimerTimer(&Form->RunningTimer); }
    void ForcedTick() { Form->RunningTimerTimer(nullptr); }

    // Puts the pointer at P and runs one tick there, so that the pointer then stands still.
    void SettleAt(TPoint P) {
        SetCursorPos(P.X, P.Y);
        ForcedTick();
        Form->FTickCount = 0;
    }

    static constexpr int kCoordHeight = 20;
    std::unique_ptr<TMainForm> Form;
    int Paints = 0;
};

}  // namespace tq::test
