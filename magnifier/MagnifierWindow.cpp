// The magnifier window: its window tree, its size limits from the monitors and the taskbar, its size
// for the line mode and its place away from the pointer; the zoom box's paint handler, which sizes and
// places the window and then has the painter (TZoomPainter, ZoomPainter.cpp) draw the picture; its first
// showing, the readout and the pause view.

#include "magnifier/Magnifier.h"

#include <memory>
#include <optional>

#include "base/ErrorPolicy.h"
#include "forms/Controls.h"
#include "forms/Screen.h"
#include "magnifier/core/HelpText.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/Placement.h"

namespace tq {

using forms::Must;
using forms::TAlign;
using forms::TBevelCut;
using forms::TPanel;

namespace {

constexpr LONG kNoActivateExStyle = WS_EX_NOACTIVATE;  // 0x08000000
// Shown and raised, never activated: the magnifier never takes the keyboard from the program the user
// is typing in.
constexpr UINT kShowNoMoveNoSize = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;  // 0x53

constexpr TColor kInfoPanelColor = 10184499;   // 0x9B6733: blue behind the help rows
constexpr TColor kCoordPanelColor = 13158600;  // 0xC8C8C8: the grey coordinate bar
constexpr int kCoordPanelHeight = 20;
constexpr int kPausedLabelWidth = 50;  // replaced by the caption's extent (AutoSize)
constexpr int kPausedLabelInset = 3;

// The magnifier form carries the font its panels inherit. The panels that show text (the coordinate
// bar and the help rows) set their own. It is never activated, from its creation on: a click on it
// leaves the keyboard where it was.
class TMagnifierForm : public forms::TForm {
public:
    forms::TFont& Font() { return FFont; }

protected:
    void CreateParams(forms::TCreateParams& Params) override {
        forms::TForm::CreateParams(Params);
        Params.ExStyle = kNoActivateExStyle;
    }

    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override {
        // A click on the magnifier or on a control in it (the controls pass the question up to it).
        if (Msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        // Moved onto a monitor of another scale, or its monitor's scale changed: the monitors' scales
        // are read again at their next use. The window is laid out for the scale by the magnifier
        // itself (the system's suggested rectangle is not taken).
        if (Msg == WM_DPICHANGED) {
            forms::Screen.LayoutChanged();
            return 0;
        }
        return forms::TForm::HandleMessage(Msg, wParam, lParam);
    }

private:
    forms::TFont FFont;
};

// Whatever ends a paint before the box shows its picture, the painter is told (TZoomPainter::PaintNothing).
class TNothingUnlessShown {
public:
    TNothingUnlessShown(TZoomPainter& APainter, forms::TPaintBox* ADirect) : Painter(APainter), Direct(ADirect) {}
    TNothingUnlessShown(const TNothingUnlessShown&) = delete;
    TNothingUnlessShown& operator=(const TNothingUnlessShown&) = delete;
    // The box shows the paint's picture.
    void SetDone() { Done = true; }
    ~TNothingUnlessShown() {
        if (!Done) Painter.PaintNothing(Direct);
    }

private:
    TZoomPainter& Painter;
    forms::TPaintBox* Direct;  // null: not painting straight on the window
    bool Done = false;
};

// Sets the tick's pointer for the paint that runs inside PaintAt, and only for that paint.
class TTickPointer {
public:
    TTickPointer(std::optional<TPoint>& Slot, TPoint P) : FSlot(Slot) { FSlot = P; }
    ~TTickPointer() { FSlot.reset(); }
    TTickPointer(const TTickPointer&) = delete;
    TTickPointer& operator=(const TTickPointer&) = delete;

private:
    std::optional<TPoint>& FSlot;
};

}  // namespace

TMagnifier::TMagnifier(const TDisplayView& Display, const TTrackingView& Tracking, const TPaintSettings& Settings,
                       int PanelSize)
    : FDisplay(Display), FTracking(Tracking), FPanelSize(PanelSize), FPainter(Settings) {
    FMinScreenWidth = FDisplay.MinScreenSize().X;
}

TMagnifier::~TMagnifier() {
    // The controls go with the window: forget them first. Then the capture bitmaps.
    FZoomBox = nullptr;
    FFramePanel = FZoomPanel = FInfoPanel = FCoordPanel = nullptr;
    for (auto& Row : FHelpRows) Row = nullptr;
    FPausedLabel = nullptr;
    FMagnifier.reset();
    FPainter.FreeCaptureBitmaps();
}

TSize TMagnifier::MaxPanelSize() const {
    // Read at each use: they follow a change of the monitors or the taskbar.
    const TPoint MinSize = FDisplay.MinScreenSize();
    return TSize{MaxPanelWidth(MinSize.X), MaxPanelHeight(MinSize.Y, FDisplay.TaskbarHeight())};
}

TScaleFn TMagnifier::Scale() const {
    return [this](int32_t Value) { return Scaled(Value); };
}

TMagnifierControls TMagnifier::Controls() const {
    TMagnifierControls C;
    C.Window = FMagnifier.get();
    C.FramePanel = FFramePanel;
    C.ZoomPanel = FZoomPanel;
    C.InfoPanel = FInfoPanel;
    C.CoordPanel = FCoordPanel;
    C.PausedLabel = FPausedLabel;
    C.HelpRows = FHelpRows;
    C.ZoomBox = FZoomBox;
    return C;
}

void TMagnifier::CreateMagnifier() {
    // Not a child of the controller's form: freed with its controls when the magnifier goes (FormDestroy).
    auto Owned = std::make_unique<TMagnifierForm>();
    TMagnifierForm* const Magnifier = Owned.get();
    FMagnifier = std::move(Owned);
    // Laid out for the monitor it will stand on: the pointer's (without one, the first placement's).
    IgnoreFailure([&] {
        TPoint Pointer;
        if (FDisplay.GetCursorPoint(Pointer)) FScaleDpi = FDisplay.DpiAt(Pointer.X, Pointer.Y);
    });
    Magnifier->SetBorderStyle(forms::TBorderStyle::bsNone);
    Magnifier->Font().SetName(kMagnifierFontName);
    Magnifier->Font().SetHeight(Scaled(kMagnifierFontHeight));

    // The bare window gets its size and home now; the information panel does not exist yet.
    IgnoreFailure([&] { PlaceMagnifier(); });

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
    FInfoPanel->SetHeight(InfoPanelHeight(FTracking.Mode(), Scale()));
    FInfoPanel->SetAlign(TAlign::alBottom);

    FCoordPanel = Magnifier->Adopt(std::make_unique<TPanel>(FInfoPanel));
    FCoordPanel->SetHeight(Scaled(kCoordPanelHeight));
    FCoordPanel->SetBevelInner(TBevelCut::bvNone);
    FCoordPanel->SetBevelOuter(TBevelCut::bvRaised);
    FCoordPanel->SetColor(kCoordPanelColor);
    FCoordPanel->SetAlign(TAlign::alTop);
    FCoordPanel->Font().SetName(kMagnifierFontName);
    FCoordPanel->Font().SetHeight(Scaled(kMagnifierFontHeight));
    FCoordPanel->Font().SetBold(true);
    FCoordPanel->Font().SetColor(0);
    FCoordPanel->SetDoubleBuffered(true);  // the readout changes at the timer's rate
    FCoordPanel->SetVisible(true);

    FPausedLabel = Magnifier->Adopt(std::make_unique<forms::TLabel>(FCoordPanel));
    FPausedLabel->SetVisible(false);
    FPausedLabel->SetHeight(FCoordPanel->Height());
    FPausedLabel->SetWidth(Scaled(kPausedLabelWidth));
    FPausedLabel->SetTransparent(true);
    FPausedLabel->SetAutoSize(true);
    FPausedLabel->SetTop(Scaled(kPausedLabelInset));
    FPausedLabel->SetLeft(Scaled(kPausedLabelInset));
    // A copy: the label stays black when the pause recolours the bar's font.
    FPausedLabel->Font() = FCoordPanel->Font();
    FPausedLabel->SetCaption(forms::Widen(kPausedCaption));
}

void TMagnifier::CreateZoomBox() {
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    FZoomBox = Magnifier.Adopt(std::make_unique<forms::TPaintBox>(&Must(FZoomPanel, "zoom panel")));
    FZoomBox->SetAlign(TAlign::alClient);
    FZoomBox->OnPaint = [this](void* Sender) { ZoomBoxPaint(Sender); };
}

void TMagnifier::SizeMagnifier(int AWidth, int AHeight) {
    IgnoreFailure([&] {
        const TScaleFn Scale = this->Scale();
        const TSize Limits = MaxPanelSize();
        const TMagnifierMetrics Metrics{FPanelSize, FDisplay.TaskbarHeight(), Limits.Width, Limits.Height};
        const TSize Wanted = MagnifierSize(FTracking.Mode(), AWidth, AHeight, Metrics, Scale);
        forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
        // Called at every paint: the window is touched only when its size must change, and it keeps
        // its top-left corner.
        if (Wanted.Width != Magnifier.Width() || Wanted.Height != Magnifier.Height())
            Magnifier.SetBounds(Magnifier.Left(), Magnifier.Top(), Wanted.Width, Wanted.Height);
        if (FInfoPanel != nullptr) {
            FInfoPanel->SetAlign(TAlign::alBottom);
            FInfoPanel->SetHeight(InfoPanelHeight(FTracking.Mode(), Scale));
        }
    });
}

bool TMagnifier::FitToMonitorAt(TPoint Pointer, TRect& Monitor) {
    FDisplay.MonitorRectAt(Pointer.X, Pointer.Y, Monitor);
    // A monitor of another scale: the tree is laid out for it first, then the window sized.
    const bool Rescaled = ScaleTo(FDisplay.DpiAt(Pointer.X, Pointer.Y));
    // One more than the monitor's width and height, as every caller passes them.
    SizeMagnifier(Monitor.Right - Monitor.Left + 1, Monitor.Bottom - Monitor.Top + 1);
    // The rows and the paused label, whose place in the strips follows the window's new width.
    if (Rescaled && FHelpRows[0] != nullptr) IgnoreFailure([&] { ScaleHelpRows(); });
    return Rescaled;
}

bool TMagnifier::ScaleTo(int Dpi) {
    if (Dpi == FScaleDpi) return false;
    FScaleDpi = Dpi;
    if (FMagnifier == nullptr) return true;
    // New heights only: each font is made anew once, at its next use (and the one before is kept, so
    // going back to the scale before makes none).
    const int FontHeight = Scaled(kMagnifierFontHeight);
    static_cast<TMagnifierForm&>(*FMagnifier).Font().SetHeight(FontHeight);
    for (TPanel* Panel : {FFramePanel, FZoomPanel, FInfoPanel, FCoordPanel})
        if (Panel != nullptr) Panel->Font().SetHeight(FontHeight);
    if (FInfoPanel != nullptr) FInfoPanel->SetHeight(InfoPanelHeight(FTracking.Mode(), Scale()));
    if (FCoordPanel != nullptr) FCoordPanel->SetHeight(Scaled(kCoordPanelHeight));
    if (FPausedLabel != nullptr) {
        FPausedLabel->Font().SetHeight(FontHeight);
        FPausedLabel->SetTop(Scaled(kPausedLabelInset));
    }
    return true;
}

void TMagnifier::FollowPointer(TPoint P) {
    TRect R;
    const bool Rescaled = FitToMonitorAt(P, R);
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    if (Rescaled) {
        // Laid out for another scale, it grew or shrank where it stood: it is placed anew on the
        // pointer's monitor for its new size, as a start there places it.
        const TBounds Place = MagnifierPlacement(FTracking.Mode(), P, R, TSize{Magnifier.Width(), Magnifier.Height()},
                                                 FDisplay.TaskbarHeight());
        Magnifier.SetBounds(Place.Left, Place.Top, Place.Width, Place.Height);
    } else if (const auto To = MonitorMoveTarget(R, Magnifier.Bounds(), P, FDisplay.TaskbarHeight())) {
        // The magnifier goes to the pointer's monitor, then out of the pointer's way; each move keeps
        // its size. Both can happen in one paint.
        Magnifier.SetBounds(To->X, To->Y, Magnifier.Width(), Magnifier.Height());
    }
    if (const auto To = FlightTarget(R, Magnifier.Bounds(), P, FTracking.Mode(), FDisplay.TaskbarHeight()))
        Magnifier.SetBounds(To->X, To->Y, Magnifier.Width(), Magnifier.Height());
}

void TMagnifier::PlaceMagnifier() {
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    TPoint Pointer;
    TRect Monitor;
    if (!FDisplay.GetCursorPoint(Pointer)) {
        // No pointer was ever read: the window's own monitor, and its home there.
        const TBounds Now = Magnifier.Bounds();
        FitToMonitorAt(TPoint{Now.Left + Now.Width / 2, Now.Top + Now.Height / 2}, Monitor);
        const TPoint Home =
            MagnifierHome(Monitor, TSize{Magnifier.Width(), Magnifier.Height()}, FDisplay.TaskbarHeight());
        Magnifier.SetBounds(Home.X, Home.Y, Magnifier.Width(), Magnifier.Height());
        return;
    }
    FitToMonitorAt(Pointer, Monitor);
    const TSize Size{Magnifier.Width(), Magnifier.Height()};
    const TBounds Place = MagnifierPlacement(FTracking.Mode(), Pointer, Monitor, Size, FDisplay.TaskbarHeight());
    Magnifier.SetBounds(Place.Left, Place.Top, Place.Width, Place.Height);
}

void TMagnifier::CreateCaptureBitmaps() { FPainter.CreateCaptureBitmaps(); }

void TMagnifier::PaintAt(TPoint Pointer) {
    forms::TPaintBox& Box = Must(FZoomBox, "zoom box");
    // The pointer on a monitor of another scale: the window is laid out for it, sized and moved there
    // in one batch (its windows moved once each, the tree painted once), so that no frame of the old
    // size shows on the new monitor.
    if (FTracking.Showing() && FDisplay.DpiAt(Pointer.X, Pointer.Y) != FScaleDpi) {
        forms::TLayoutBatch Layout(Must(FMagnifier, "magnifier"));
        FollowPointer(Pointer);
        Layout.Apply();
    }
    // ZoomBoxPaint runs now, straight on the box's window and with the tick's pointer.
    const TTickPointer Handed(FTickPointer, Pointer);
    Box.PaintDirect();
}

void TMagnifier::ZoomBoxPaint(void*) {
    if (!FTracking.Showing()) {  // nothing before the program is shown
        FPainter.ForgetPicture();
        return;
    }
    forms::TPaintBox* PaintBox = FZoomBox;
    // A paint straight on the window (a tick's refresh) may leave the window alone when it already
    // shows this very picture; the platform's paint cycle always draws, into the box's buffer.
    const bool Direct = PaintBox != nullptr && PaintBox->PaintingDirect();
    // Whatever ends the paint early, straight on the window it leaves the box's colour.
    TNothingUnlessShown Shown(FPainter, Direct ? PaintBox : nullptr);
    // A failure ends the paint there; what was done stays done.
    IgnoreFailure([&] {
        TPoint P;
        if (Direct && FTickPointer) {
            P = *FTickPointer;  // the tick has just read it
        } else if (!FDisplay.GetCursorPoint(P)) {
            return;  // no pointer was ever read: nowhere to go and nothing to capture
        }
        FollowPointer(P);
        forms::TPaintBox& Box = Must(FZoomBox, "zoom box");
        // The cursor seen with the latest read of the pointer, this tick's or the read just above.
        if (FPainter.Paint(Box, Direct, P,
                           TPaintState{FTracking.Mode(), FTracking.Paused(), FTracking.CrossPos(),
                                       FDisplay.CaptureMethod(), FDisplay.CursorSeen()}))
            Shown.SetDone();
    });
}

void TMagnifier::RepaintZoomBox() { Must(FZoomBox, "zoom box").Repaint(); }

void TMagnifier::Show() {
    Must(FMagnifier, "magnifier").SetVisible(true);
    IgnoreFailure([&] { SetWindowLongW(FMagnifier->Handle(), GWL_EXSTYLE, kNoActivateExStyle); });
    IgnoreFailure([&] { SetWindowPos(FMagnifier->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kShowNoMoveNoSize); });
}

void TMagnifier::RaiseAbove() {
    if (FMagnifier != nullptr && FMagnifier->Visible())
        SetWindowPos(FMagnifier->Handle(), HWND_TOP, 0, 0, 0, 0, kShowNoMoveNoSize);
}

void TMagnifier::Hide() {
    if (FMagnifier != nullptr) FMagnifier->Hide();
}

std::optional<TEvenArea> TMagnifier::EvenArea() const {
    if (FMagnifier == nullptr || !FMagnifier->Visible() || FCoordPanel == nullptr || !FCoordPanel->HandleAllocated())
        return std::nullopt;
    RECT Bar{};
    if (!GetWindowRect(FCoordPanel->Handle(), &Bar)) return std::nullopt;
    const std::optional<TBounds> Part = EvenPartOfCoordBar(
        FTracking.Mode(), TBounds{Bar.left, Bar.top, Bar.right - Bar.left, Bar.bottom - Bar.top}, Scale());
    if (!Part) return std::nullopt;
    return TEvenArea{*Part, FCoordPanel->Color()};
}

forms::TLayoutBatch TMagnifier::BeginLayout() { return forms::TLayoutBatch(Must(FMagnifier, "magnifier")); }

HWND TMagnifier::Handle() { return Must(FMagnifier, "magnifier").Handle(); }

void TMagnifier::WriteReadout(const std::string& Text) {
    Must(FCoordPanel, "coordinate bar").SetCaptionNow(forms::Widen(Text));
}

void TMagnifier::ShowPauseView(TColor ReadoutColor, bool LabelVisible) {
    Must(FCoordPanel, "coordinate bar").Font().SetColor(ReadoutColor);
    Must(FPausedLabel, "paused label").SetVisible(LabelVisible);
}

}  // namespace tq
