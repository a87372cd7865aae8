#pragma once
// The lines: the two line windows, their colour and width, the crossing point, and the tracking tick's
// bookkeeping (the count of still ticks and the pointer last seen). The controller calls Tick once per
// timer tick with the pointer, the mode and the pause.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Geometry.h"
#include "forms/Forms.h"

namespace tq {

class TDisplay;

// What a refresh asks of the windows beside the lines, in this order: a word that a refresh begins; the
// magnifier's window, raised in the reading mode; the readout; the zoom box's paint with the tick's
// pointer.
class TTickTargets {
public:
    // A refresh begins, before any window is raised.
    virtual void RefreshBegins() {}
    virtual HWND MagnifierWindow() = 0;
    virtual void WriteReadout(const std::string& Text) = 0;
    virtual void PaintAt(TPoint Pointer) = 0;

protected:
    TTickTargets() = default;
    TTickTargets(const TTickTargets&) = default;
    TTickTargets& operator=(const TTickTargets&) = default;
    ~TTickTargets() = default;
};

class TLines {
public:
    // Display: the monitors the lines span (outlives the lines).
    TLines(const TDisplay& Display, TColor LineColor, int LineWidth);
    ~TLines();
    TLines(const TLines&) = delete;
    TLines& operator=(const TLines&) = delete;

    // Creates the two (still hidden) line windows: horizontal, then vertical.
    void CreateWindows();
    // Frees the horizontal, then the vertical line window.
    void FreeWindows() noexcept;

    // Shows the lines of the mode and hides the others (the first showing).
    void ShowForMode(int Mode);
    // The same after a mode change: the shown lines repaint at once.
    void ShowModeAndRepaint(int Mode);
    // From now on the ticks follow the pointer.
    void StartTracking() { FLinesShown = true; }
    bool Shown() const { return FLinesShown; }

    // One tick with the pointer as read now (the caller starts from LastCursor, kept when the platform
    // cannot report it). A refresh raises the windows of the mode, places the lines, and has Targets
    // write the readout and paint; a failing step ends the tick there, and reaches the caller.
    void Tick(TPoint P, bool Forced, int Mode, bool Paused, TTickTargets& Targets);
    // Both lines (shown or hidden) go to P at once, without a raise: a mode change sends them ahead of
    // the magnifier's re-layout. The next tick still refreshes for the move (raise, readout, paint).
    void MoveTo(TPoint P);
    // A tick of the resting timer, which stands for the ten ticks of a still pointer: it refreshes as
    // the tenth does, and the count starts again.
    void RestingTick(TPoint P, int Mode, bool Paused, TTickTargets& Targets);
    // A move the system told of, between ticks and outside their count: the same refresh as a tick's
    // when the pointer stands elsewhere than at the last tick or follow; whether it refreshed.
    bool Follow(TPoint P, int Mode, bool Paused, TTickTargets& Targets);
    // The count starts again, as after a tick that refreshed a still pointer.
    void RestartCount() { FTickCount = 0; }

    // A raised line takes this colour on the way.
    void SetLineColor(TColor Color) { FLineColor = Color; }
    void HideWindows();
    // The ticks leave the windows alone from now on, and both lines hide (each tried). Never throws.
    void Withdraw() noexcept;

    TPoint CrossPos() const { return FCrossPos; }
    TPoint LastCursor() const { return FLastCursor; }
    int TickCount() const { return FTickCount; }
    // The refreshes begun so far, by ticks and follows (64 bits: up to one a frame for as long as the
    // program runs).
    uint64_t Refreshes() const { return FRefreshes; }
    TColor LineColor() const { return FLineColor; }
    // The line windows (null when not there).
    const forms::TForm* Horz() const { return FHorzLine.get(); }
    const forms::TForm* Vert() const { return FVertLine.get(); }
    HWND HorzHandle() { return FHorzLine ? FHorzLine->Handle() : nullptr; }
    HWND VertHandle() { return FVertLine ? FVertLine->Handle() : nullptr; }

private:
    std::unique_ptr<forms::TForm> CreateLineWindow(bool Vertical);
    // One step for the pointer P: a timer's tick, a forced one, or a follow of a move; whether it
    // refreshed (the lines placed unless paused, raised, the readout and the picture).
    enum class TStep { Tick, Forced, Follow };
    bool Step(TPoint P, TStep Kind, int Mode, bool Paused, TTickTargets& Targets);

    const TDisplay& FDisplay;
    TColor FLineColor = 0;
    int FLineWidth = 0;
    std::unique_ptr<forms::TForm> FHorzLine;
    std::unique_ptr<forms::TForm> FVertLine;
    bool FLinesShown = false;
    TPoint FLastCursor{-1, -1};
    TPoint FCrossPos{-1, -1};
    int FTickCount = 0;
    uint64_t FRefreshes = 0;
};

}  // namespace tq
