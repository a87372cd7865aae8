#pragma once
// The magnifier: its window and the controls in it (the frame, the zoom box, the information panel with
// the coordinate readout, the paused label and the help rows), its size and place, and the zoom box's
// picture (TZoomPainter). The controller owns it and calls down; what it needs of the controller's
// state it reads through a const view (TTrackingView), what it needs of the display through the display
// service's view (TDisplayView). Its lengths and fonts are at the scale of the monitor it stands on, the
// pointer's: it is laid out anew whenever that scale changes, before it shows on that monitor.

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "base/Color.h"
#include "base/Geometry.h"
#include "forms/Forms.h"
#include "magnifier/DisplayView.h"
#include "magnifier/ZoomPainter.h"
#include "magnifier/core/CaptureMethod.h"
#include "magnifier/core/HelpText.h"
#include "magnifier/core/Placement.h"

namespace forms {
class TPanel;
class TLabel;
class TPaintBox;
}  // namespace forms

namespace tq {

// The font of the magnifier, its coordinate bar and its help rows, for 96 pixels per inch.
inline constexpr wchar_t kMagnifierFontName[] = L"Tahoma";
inline constexpr int kMagnifierFontHeight = -11;

// What the magnifier reads of the controller at each use.
class TTrackingView {
public:
    virtual int Mode() const = 0;
    virtual bool Paused() const = 0;
    // Where the lines cross; (-1, -1) before the first refresh.
    virtual TPoint CrossPos() const = 0;
    // Whether the controller is shown: nothing is painted before.
    virtual bool Showing() const = 0;

protected:
    TTrackingView() = default;
    TTrackingView(const TTrackingView&) = default;
    TTrackingView& operator=(const TTrackingView&) = default;
    ~TTrackingView() = default;
};

// The magnifier's window and controls, for the tests that look at the tree (null: not made yet). The
// controls are owned by the window.
struct TMagnifierControls {
    forms::TForm* Window = nullptr;
    forms::TPanel* FramePanel = nullptr;
    forms::TPanel* ZoomPanel = nullptr;
    forms::TPanel* InfoPanel = nullptr;
    forms::TPanel* CoordPanel = nullptr;
    forms::TLabel* PausedLabel = nullptr;
    std::array<forms::TPanel*, kHelpRowCount> HelpRows{};
    forms::TPaintBox* ZoomBox = nullptr;
};

class TMagnifier {
public:
    // Display and Tracking outlive the magnifier. Nothing is made yet: see the creation steps.
    TMagnifier(const TDisplayView& Display, const TTrackingView& Tracking, const TPaintSettings& Settings,
               int PanelSize);
    // Frees the window with its controls, then the capture bitmaps.
    ~TMagnifier();
    TMagnifier(const TMagnifier&) = delete;
    TMagnifier& operator=(const TMagnifier&) = delete;

    // The creation steps, in the controller's order. The window tree, sized and placed for the pointer
    // (the information panel after the placement).
    void CreateMagnifier();
    // The help rows: which hotkey does what. EscIsOurs: the close row names Esc; PauseKeyText: the pause
    // row's key text from the command line, when given.
    void CreateHelpRows(bool EscIsOurs, const std::optional<std::string>& PauseKeyText);
    void CreateZoomBox();
    void CreateCaptureBitmaps();

    // Lays the help rows out for the mode.
    void UpdateHelpRows();
    // Sizes the window for the mode within a monitor of AWidth - 1 x AHeight - 1, at the window's present
    // scale; keeps its top-left.
    void SizeMagnifier(int AWidth, int AHeight);
    // Sizes the window for the pointer's monitor and puts it at its home, away from the pointer. A
    // failure reaches the caller.
    void PlaceMagnifier();
    // The zoom box paints at once (the platform's cycle), and may size and move the window again.
    void RepaintZoomBox();

    // The first showing: visible, never activated, top-most.
    void Show();
    // Lifts a visible magnifier above the program that became active.
    void RaiseAbove();
    // Takes the window off the screen (the program is about to end).
    void Hide();
    // A batch for a re-layout of the whole window: its controls are moved and shown once each, and the
    // tree is painted once, when the batch is applied (forms::TLayoutBatch).
    forms::TLayoutBatch BeginLayout();
    // The window, made now if it was not yet.
    HWND Handle();

    // The tick's parts: the readout, then the picture for the pointer the tick read. On a monitor of
    // another scale the window is laid out, sized and placed there anew in one layout batch first.
    void WriteReadout(const std::string& Text);
    void PaintAt(TPoint Pointer);
    // The readout's colour and whether the paused label shows.
    void ShowPauseView(TColor ReadoutColor, bool LabelVisible);

    // The part of the shown magnifier whose colour is even in the mode (on the screen), where the probe
    // of a plain screen copy may show its dash; none when hidden or in a mode without one.
    std::optional<TEvenArea> EvenArea() const;

    TMagnifierControls Controls() const;
    const std::string& PauseRowText() const { return FPauseRowText; }
    // The limits from the smallest monitor and the taskbar, in pixels whatever the scale.
    TSize MaxPanelSize() const;
    // The pixels per inch the window is laid out for: its monitor's.
    int ScaleDpi() const { return FScaleDpi; }
    TZoomPainter& Painter() { return FPainter; }
    const TZoomPainter& Painter() const { return FPainter; }

private:
    // The zoom box's paint handler: the platform's cycle, or a tick's paint straight on the window.
    void ZoomBoxPaint(void* Sender);
    // Finds the monitor under Pointer and sizes the window for it, at its scale; true when the tree was
    // laid out for another scale first.
    bool FitToMonitorAt(TPoint Pointer, TRect& Monitor);
    // Sizes the window for the pointer's monitor, then moves it there and out of the pointer's way.
    void FollowPointer(TPoint Pointer);
    // Lays the tree out for a monitor of Dpi pixels per inch: every length and font height. False when
    // it is laid out for that scale already (nothing is touched then).
    bool ScaleTo(int Dpi);
    // The help rows' heights and fonts, their tops and the paused label's place, at the present scale.
    void ScaleHelpRows();
    // Value, a length for 96 pixels per inch, at the present scale.
    int Scaled(int Value) const { return FDisplay.ScaledFor(Value, FScaleDpi); }
    TScaleFn Scale() const;

    const TDisplayView& FDisplay;
    const TTrackingView& FTracking;
    int FPanelSize = 0;
    int FMinScreenWidth = 0;  // at creation: the help rows' separators
    int FScaleDpi = 96;       // what the tree is laid out for: the pixels per inch of its monitor
    std::unique_ptr<forms::TForm> FMagnifier;
    forms::TPaintBox* FZoomBox = nullptr;                   // owned by FMagnifier
    forms::TPanel* FFramePanel = nullptr;                   // owned by FMagnifier
    forms::TPanel* FZoomPanel = nullptr;                    // owned by FMagnifier
    forms::TPanel* FInfoPanel = nullptr;                    // owned by FMagnifier
    std::array<forms::TPanel*, kHelpRowCount> FHelpRows{};  // owned by FMagnifier
    forms::TLabel* FPausedLabel = nullptr;                  // owned by FMagnifier
    forms::TPanel* FCoordPanel = nullptr;                   // owned by FMagnifier
    std::string FPauseRowText;                              // UTF-8
    std::optional<TPoint> FTickPointer;                     // the pointer of the tick whose paint runs now
    TZoomPainter FPainter;
};

}  // namespace tq
