// The magnifier window: its window tree, its size limits from the monitors and the taskbar, its size
// for the line mode and its place away from the pointer.

#include <memory>

#include "controller/MainForm.h"
#include "forms/Controls.h"
#include "forms/Screen.h"
#include "magnifier/core/HelpText.h"
#include "magnifier/core/Placement.h"

namespace tq {

using forms::Must;
using forms::TAlign;
using forms::TBevelCut;
using forms::TPanel;

namespace {

constexpr wchar_t kMagnifierFontName[] = L"Tahoma";
constexpr int kMagnifierFontHeight = -11;  // for 96 pixels per inch, like every length here

constexpr TColor kInfoPanelColor = 10184499;   // 0x9B6733: blue behind the help rows
constexpr TColor kCoordPanelColor = 13158600;  // 0xC8C8C8: the grey coordinate bar
constexpr int kCoordPanelHeight = 20;
constexpr int kPausedLabelWidth = 50;  // replaced by the caption's extent (AutoSize)
constexpr int kPausedLabelInset = 3;

// The magnifier form carries the font its panels inherit. The panels that show text (the coordinate
// bar and the help rows) set their own.
class TMagnifierForm : public forms::TForm {
public:
    forms::TFont& Font() { return FFont; }

private:
    forms::TFont FFont;
};

}  // namespace

void TMainForm::CreateMagnifier() {
    // Not a child of the controller's form: the controller frees it in FormDestroy, with its controls.
    auto Owned = std::make_unique<TMagnifierForm>();
    TMagnifierForm* const Magnifier = Owned.get();
    FMagnifier = std::move(Owned);
    Magnifier->SetBorderStyle(forms::TBorderStyle::bsNone);
    Magnifier->Font().SetName(kMagnifierFontName);
    Magnifier->Font().SetHeight(FDisplay.Scaled(kMagnifierFontHeight));

    // The bare window gets its size and home now; the information panel does not exist yet.
    PlaceMagnifier(false);

    // Two one-pixel bevels, raised outside and lowered inside: a two-pixel frame on every side.
    FFramePanel = Magnifier->Adopt(std::make_unique<TPanel>(Magnifier));
    FFramePanel->Font() = Magnifier->Font();
    FFramePanel->SetBevelInner(TBevelCut::bvLowered);
    FFramePanel->SetBevelOuter(TBevelCut::bvRaised);
    FFramePanel->SetAlign(TAlign::alClient);

    FZoomPanel = Magnifier->Adopt(std::make_unique<TPanel>(FFramePanel));
    FZoomPanel->Font() = Magnifier->Font();
    FZoomPanel->SetBevelInner(TBevelCut::bvNone);
    FZoomPanel->SetBevelOuter(TBevelCut::bvNone);
    FZoomPanel->SetAlign(TAlign::alClient);
    FZoomPanel->SetDoubleBuffered(true);  // redrawn at the timer's rate

    FInfoPanel = Magnifier->Adopt(std::make_unique<TPanel>(FFramePanel));
    FInfoPanel->Font() = Magnifier->Font();
    FInfoPanel->SetBevelInner(TBevelCut::bvNone);
    FInfoPanel->SetBevelOuter(TBevelCut::bvNone);
    FInfoPanel->SetColor(kInfoPanelColor);
    FInfoPanel->SetHeight(InfoPanelHeight(FMode, [this](int32_t V) { return FDisplay.Scaled(V); }));
    FInfoPanel->SetAlign(TAlign::alBottom);

    FCoordPanel = Magnifier->Adopt(std::make_unique<TPanel>(FInfoPanel));
    FCoordPanel->SetHeight(FDisplay.Scaled(kCoordPanelHeight));
    FCoordPanel->SetBevelInner(TBevelCut::bvNone);
    FCoordPanel->SetBevelOuter(TBevelCut::bvRaised);
    FCoordPanel->SetColor(kCoordPanelColor);
    FCoordPanel->SetAlign(TAlign::alTop);
    FCoordPanel->Font().SetName(kMagnifierFontName);
    FCoordPanel->Font().SetHeight(FDisplay.Scaled(kMagnifierFontHeight));
    FCoordPanel->Font().SetBold(true);
    FCoordPanel->Font().SetColor(0);
    FCoordPanel->SetDoubleBuffered(true);  // the readout changes at the timer's rate
    FCoordPanel->SetVisible(true);

    FPausedLabel = Magnifier->Adopt(std::make_unique<forms::TLabel>(FCoordPanel));
    FPausedLabel->SetVisible(false);
    FPausedLabel->SetHeight(FCoordPanel->Height());
    FPausedLabel->SetWidth(FDisplay.Scaled(kPausedLabelWidth));
    FPausedLabel->SetTransparent(true);
    FPausedLabel->SetAutoSize(true);
    FPausedLabel->SetTop(FDisplay.Scaled(kPausedLabelInset));
    FPausedLabel->SetLeft(FDisplay.Scaled(kPausedLabelInset));
    // A copy: the label stays black when the pause recolours the bar's font.
    FPausedLabel->Font() = FCoordPanel->Font();
    FPausedLabel->SetCaption(forms::Widen(kPausedCaption));
}

void TMainForm::CreateZoomBox() {
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    FZoomBox = Magnifier.Adopt(std::make_unique<forms::TPaintBox>(&Must(FZoomPanel, "zoom panel")));
    FZoomBox->SetAlign(TAlign::alClient);
    FZoomBox->OnPaint = [this](void* Sender) { ZoomBoxPaint(Sender); };
}

void TMainForm::SizeMagnifier(int AWidth, int AHeight) {
    IgnoreFailure([&] {
        const TScaleFn Scale = [this](int32_t V) { return FDisplay.Scaled(V); };
        const TMagnifierMetrics Metrics{FPanelSize, FDisplay.TaskbarHeight(), FMaxPanelWidth, FMaxPanelHeight};
        const TSize Wanted = MagnifierSize(FMode, AWidth, AHeight, Metrics, Scale);
        forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
        // Called at every paint: the window is touched only when its size must change, and it keeps
        // its top-left corner.
        if (Wanted.Width != Magnifier.Width() || Wanted.Height != Magnifier.Height())
            Magnifier.SetBounds(Magnifier.Left(), Magnifier.Top(), Wanted.Width, Wanted.Height);
        if (FInfoPanel != nullptr) {
            FInfoPanel->SetAlign(TAlign::alBottom);
            FInfoPanel->SetHeight(InfoPanelHeight(FMode, Scale));
        }
    });
}

void TMainForm::SizeMagnifierAt(TPoint Pointer, TRect& Monitor) {
    FDisplay.MonitorRectAt(Pointer.X, Pointer.Y, Monitor);
    // One more than the monitor's width and height, as every caller passes them.
    SizeMagnifier(Monitor.Right - Monitor.Left + 1, Monitor.Bottom - Monitor.Top + 1);
}

void TMainForm::PlaceMagnifier(bool Refresh) {
    IgnoreFailure([&] {
        TPoint Pointer;
        TRect Monitor;
        FDisplay.GetCursorPoint(Pointer);
        SizeMagnifierAt(Pointer, Monitor);
        forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
        const TSize Size{Magnifier.Width(), Magnifier.Height()};
        const TBounds Place = MagnifierPlacement(FMode, Pointer, Monitor, Size, FDisplay.TaskbarHeight());
        Magnifier.SetBounds(Place.Left, Place.Top, Place.Width, Place.Height);
        if (Refresh) {
            Must(FLines, "lines").ShowModeAndRepaint(FMode);
            // The zoom box paints at once, and may size and move the window again.
            Must(FZoomBox, "zoom box").Repaint();
        }
    });
}

}  // namespace tq
