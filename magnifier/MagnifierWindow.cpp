// The magnifier window: its window tree, its size limits from the monitors and the taskbar, its size
// for the line mode and its place away from the pointer.

#include <memory>

#include "controller/MainForm.h"
#include "controller/core/LineGeometry.h"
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

constexpr wchar_t kTaskbarClass[] = L"Shell_TrayWnd";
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

void GetTaskbarRect(TRect& R) {
    // Platform calls only: nothing here throws.
    R = kNoTaskbarRect;
    if (const HWND Taskbar = FindWindowW(kTaskbarClass, nullptr)) {
        RECT Rect{R.Left, R.Top, R.Right, R.Bottom};
        GetWindowRect(Taskbar, &Rect);  // on failure the rectangle keeps what it holds
        R = TRect{Rect.left, Rect.top, Rect.right, Rect.bottom};
    }
}

int TMainForm::GetTaskbarHeight() {
    // A failure gives 0: no taskbar is kept free.
    return IgnoreFailure(0, [&] {
        TRect Taskbar;
        GetTaskbarRect(Taskbar);
        if (!IsHorizontalTaskbar(Taskbar)) return 0;
        // A centre outside every monitor belongs to the first one, like a self-hiding taskbar's.
        const TPoint Centre = TaskbarCentre(Taskbar);
        TRect Monitor;
        MonitorRectAt(Centre.X, Centre.Y, Monitor);
        return TaskbarHeight(Taskbar, Monitor);
    });
}

void GetMinScreenSize(TPoint& S) {
    IgnoreFailure([&] {
        S = TPoint{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        S = MinScreenSize(S, forms::Screen.MonitorRects());
    });
}

void TMainForm::CreateMagnifier() {
    // Not a child of the controller's form: the controller frees it in FormDestroy, with its controls.
    auto Owned = std::make_unique<TMagnifierForm>();
    TMagnifierForm* const Magnifier = Owned.get();
    FMagnifier = std::move(Owned);
    Magnifier->SetBorderStyle(forms::TBorderStyle::bsNone);
    Magnifier->Font().SetName(kMagnifierFontName);
    Magnifier->Font().SetHeight(Scaled(kMagnifierFontHeight));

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
    FInfoPanel->SetHeight(InfoPanelHeight(FMode, [this](int32_t V) { return Scaled(V); }));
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

void TMainForm::CreateZoomBox() {
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    FZoomBox = Magnifier.Adopt(std::make_unique<forms::TPaintBox>(&Must(FZoomPanel, "zoom panel")));
    FZoomBox->SetAlign(TAlign::alClient);
    FZoomBox->OnPaint = [this](void* Sender) { ZoomBoxPaint(Sender); };
}

void TMainForm::SizeMagnifier(int AWidth, int AHeight) {
    IgnoreFailure([&] {
        const TScaleFn Scale = [this](int32_t V) { return Scaled(V); };
        const TMagnifierMetrics Metrics{FPanelSize, FTaskbarHeight, FMaxPanelWidth, FMaxPanelHeight};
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

void TMainForm::SizeMagnifierAtPointer(TPoint& Pointer, TRect& Monitor) {
    GetCursorPoint(Pointer);
    MonitorRectAt(Pointer.X, Pointer.Y, Monitor);
    // One more than the monitor's width and height, as every caller passes them.
    SizeMagnifier(Monitor.Right - Monitor.Left + 1, Monitor.Bottom - Monitor.Top + 1);
}

void TMainForm::PlaceMagnifier(bool Refresh) {
    IgnoreFailure([&] {
        TPoint Pointer;
        TRect Monitor;
        SizeMagnifierAtPointer(Pointer, Monitor);
        forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
        const TSize Size{Magnifier.Width(), Magnifier.Height()};
        const TBounds Place = MagnifierPlacement(FMode, Pointer, Monitor, Size, FTaskbarHeight);
        Magnifier.SetBounds(Place.Left, Place.Top, Place.Width, Place.Height);
        if (Refresh) {
            forms::TForm& HorzLine = Must(FHorzLine, "horizontal line");
            forms::TForm& VertLine = Must(FVertLine, "vertical line");
            const TLineSet Shown = LinesShownInMode(FMode);
            HorzLine.SetVisible(Shown.Horz);
            VertLine.SetVisible(Shown.Vert);
            if (HorzLine.Visible()) HorzLine.Repaint();
            if (VertLine.Visible()) VertLine.Repaint();
            // The zoom box paints at once, and may size and move the window again.
            Must(FZoomBox, "zoom box").Repaint();
        }
    });
}

}  // namespace tq
