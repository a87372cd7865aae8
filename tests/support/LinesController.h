#pragma once
// The lines object with its two real line windows, on the display service (a made-up one where a test
// asks), and stand-ins for what a refresh asks of the magnifier: a form for the magnifier, a panel for
// the coordinate bar along its top and a paint box below it that counts its paints. The ticks are
// driven by hand, as the controller's timer drives them (TMainForm::Tick). Shared by the lines'
// in-process tests and the tick benchmark.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controller/Display.h"
#include "controller/Lines.h"
#include "forms/Controls.h"

namespace tq::test {

class TLinesController : private TTickTargets {
public:
    // Magnifier: where the stand-in stands, away from the pointers the callers use. Facts: the made-up
    // display the lines are built on.
    explicit TLinesController(int Mode, int LineWidth = 1, TColor Color = 255,
                              TBounds Magnifier = TBounds{1700, 900, 100, 100}, const TDisplayFacts& Facts = {})
        : FMode(Mode), FDisplay(Facts), FLines(FDisplay, Color, LineWidth) {
        FMagnifier.SetBounds(Magnifier.Left, Magnifier.Top, Magnifier.Width, Magnifier.Height);
        FCoordPanel = FMagnifier.Adopt(std::make_unique<forms::TPanel>(&FMagnifier));
        FCoordPanel->SetBounds(0, 0, Magnifier.Width, kCoordHeight);
        FZoomBox = FMagnifier.Adopt(std::make_unique<forms::TPaintBox>(&FMagnifier));
        FZoomBox->SetBounds(0, kCoordHeight, Magnifier.Width, Magnifier.Height - kCoordHeight);
        FZoomBox->OnPaint = [this](void*) {
            ++Paints;
            if (OnPaint) OnPaint();
        };
        FLines.CreateWindows();
        FTimer.OnTimer = [this](void*) { Tick(); };
    }

    TLines& Lines() { return FLines; }
    HWND Horz() { return FLines.HorzHandle(); }
    HWND Vert() { return FLines.VertHandle(); }
    HWND MagnifierWindow() override { return FMagnifier.Handle(); }
    std::wstring Readout() const { return FCoordPanel != nullptr ? FCoordPanel->Caption() : L""; }
    void SetReadout(const std::wstring& Text) { FCoordPanel->SetCaption(Text); }

    // The first showing, as the controller's ShowWindows does it: the lines of the mode and the magnifier.
    void ShowWindows() {
        if (FLines.Shown()) return;
        FLines.ShowForMode(FMode);
        FMagnifier.SetVisible(true);
        SetWindowLongW(FMagnifier.Handle(), GWL_EXSTYLE, WS_EX_NOACTIVATE);
        SetWindowPos(FMagnifier.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        FLines.StartTracking();
    }

    // Pauses or continues the tracking without the forced tick of the pause command.
    void TogglePauseState() { FPaused = !FPaused; }
    // From now on the pointer is read through Entry, as through GetPhysicalCursorPos at 144 dpi.
    void ReadPointerThrough(TGetPhysicalCursorPos Entry) {
        TDisplayFacts Facts;
        Facts.Dpi = 144;
        Facts.PhysicalCursorPos = Entry;
        FPointerReader = std::make_unique<TDisplay>(Facts);
    }
    // The coordinate bar goes (its window with it): a refresh then fails at the readout.
    void DropCoordinateBar() { FCoordPanel = nullptr; }

    // The 10 ms timer that drives the ticks as the controller's does; off until a test turns it on.
    forms::TTimer& Timer() { return FTimer; }
    void Tick() { RunTick(false); }
    // The last two steps of a refresh on their own: the readout, then the zoom box's paint.
    void ReadoutAndPaint(const std::string& Text, TPoint P) {
        WriteReadout(Text);
        PaintAt(P);
    }
    void ForcedTick() { RunTick(true); }

    // Puts the pointer at P and runs one tick there, so that the pointer then stands still.
    void SettleAt(TPoint P) {
        SetCursorPos(P.X, P.Y);
        ForcedTick();
        FLines.RestartCount();
    }

    static constexpr int kCoordHeight = 20;
    int Paints = 0;
    std::function<void()> OnPaint;  // runs inside each paint of the zoom box

private:
    void RunTick(bool Forced) {
        if (!FLines.Shown()) return;
        TPoint P = FLines.LastCursor();
        (FPointerReader != nullptr ? *FPointerReader : FDisplay).GetCursorPoint(P);
        FLines.Tick(P, Forced, FMode, FPaused, *this);
    }
    void WriteReadout(const std::string& Text) override {
        forms::Must(FCoordPanel, "coordinate bar").SetCaptionNow(forms::Widen(Text));
    }
    void PaintAt(TPoint) override { forms::Must(FZoomBox, "zoom box").PaintDirect(); }

    int FMode;
    bool FPaused = false;
    TDisplay FDisplay;
    std::unique_ptr<TDisplay> FPointerReader;
    forms::TForm FMagnifier;
    forms::TPanel* FCoordPanel = nullptr;  // owned by FMagnifier
    forms::TPaintBox* FZoomBox = nullptr;  // owned by FMagnifier
    TLines FLines;
    forms::TTimer FTimer{10, false};
};

}  // namespace tq::test
