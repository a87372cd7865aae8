// The two line windows and the tick of the 10 ms tracking timer that keeps them on the pointer, raises
// them above everything, and has the readout written and the magnifier repainted. What a tick decides is in
// controller/core/LineGeometry.*; this file is the windows and the pointer around it.

#include "controller/Lines.h"

#include <initializer_list>
#include <memory>

#include "base/ErrorPolicy.h"
#include "controller/Display.h"

#include "controller/core/Display.h"
#include "controller/core/LineGeometry.h"
#include "forms/Controls.h"
#include "forms/LayeredForm.h"

namespace tq {

namespace {

// The lines' opacity. Their windows are never activated, clicks pass through them to whatever lies
// below (forms/LayeredForm.h), and they are not top-most by style: the timer raises the lines into the
// top-most band at every refresh.
constexpr BYTE kLineAlpha = 175;  // of 255
// Raised and shown, never activated: the lines never take the keyboard from the program the user is
// typing in.
constexpr UINT kRaiseFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOACTIVATE;  // 0x53

// The z-order above Window as the raise check reads it: each window up to Target (null: the top of the
// z-order), whether it is shown and, only for a shown one, whether the compositor keeps it out of view.
class TStackAbove final : public TStackReader {
public:
    TStackAbove(const TDisplay& Display, HWND Window, HWND Target)
        : FDisplay(Display), FWindow(Window), FLast(Window), FTarget(Target) {}

    TWindowAbove NextAbove() override {
        FLast = GetWindow(FLast, GW_HWNDPREV);
        if (FLast == FTarget) return TWindowAbove::Target;
        if (FLast == nullptr) return TWindowAbove::Top;
        if (!IsWindowVisible(FLast)) return TWindowAbove::Hidden;
        return FDisplay.Cloaked(FLast) ? TWindowAbove::Cloaked : TWindowAbove::Shown;
    }
    bool OwnCloaked() override { return FDisplay.Cloaked(FWindow); }

private:
    const TDisplay& FDisplay;
    HWND FWindow;
    HWND FLast;  // the window read last
    HWND FTarget;
};

// Whether the raise into the top-most band would leave Window where it stands, directly below Above
// (null: above every other window) with only windows nobody sees between (LineGeometry.h). Such a
// raise changes nothing on the screen yet costs round trips to the window system, milliseconds a
// raise under Wine, and on a composited desktop a recomposition and a z-order event for every
// accessibility client, so the refresh leaves it out.
bool WindowStandsWhereRaised(const TDisplay& Display, HWND Window, HWND Above) {
    TStackAbove Stack(Display, Window, Above);
    return StandsWhereRaised(IsWindowVisible(Window) != FALSE,
                             (GetWindowLongW(Window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, Stack);
}

// The same for the lines a refresh raises (null: not raised in this mode): the last one raised on top
// of everything, the other right below it.
bool LinesStandWhereRaised(const TDisplay& Display, HWND Horz, HWND Vert) {
    const HWND Top = Vert != nullptr ? Vert : Horz;
    const HWND Below = Vert != nullptr ? Horz : nullptr;
    if (Top == nullptr) return true;
    return WindowStandsWhereRaised(Display, Top, nullptr) &&
           (Below == nullptr || WindowStandsWhereRaised(Display, Below, Top));
}

// Puts a line window at Bounds and, when Raise, into the top-most band above every other window, in
// one window-position call; none at all when it stands there already and need not be raised.
void PlaceLine(forms::TForm& Line, const TBounds& Bounds, bool Raise) {
    const bool Move = Line.Bounds() != Bounds;
    if (!Move && !Raise) return;
    const HWND Window = Line.Handle();
    // The form layer's bounds follow the window's (WM_WINDOWPOSCHANGED).
    const UINT Flags = (Raise ? kRaiseFlags : SWP_NOZORDER | SWP_NOACTIVATE) & ~(Move ? SWP_NOMOVE | SWP_NOSIZE : 0u);
    if (!SetWindowPos(Window, Raise ? HWND_TOPMOST : nullptr, Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height,
                      Flags) &&
        Move)
        forms::ThrowLastError("SetWindowPos");
}

}  // namespace

TLines::TLines(const TDisplay& Display, TColor LineColor, int LineWidth)
    : FDisplay(Display), FLineColor(LineColor), FLineWidth(LineWidth) {}

TLines::~TLines() { FreeWindows(); }

void TLines::CreateWindows() {
    FHorzLine = CreateLineWindow(false);
    FVertLine = CreateLineWindow(true);
}

void TLines::FreeWindows() noexcept {
    FHorzLine.reset();
    FVertLine.reset();
}

void TLines::ShowForMode(int Mode) {
    const TLineSet Shown = LinesShownInMode(Mode);
    forms::Must(FHorzLine, "horizontal line").SetVisible(Shown.Horz);
    forms::Must(FVertLine, "vertical line").SetVisible(Shown.Vert);
}

void TLines::ShowModeAndRepaint(int Mode) {
    forms::TForm& HorzLine = forms::Must(FHorzLine, "horizontal line");
    forms::TForm& VertLine = forms::Must(FVertLine, "vertical line");
    const TLineSet Shown = LinesShownInMode(Mode);
    HorzLine.SetVisible(Shown.Horz);
    VertLine.SetVisible(Shown.Vert);
    if (HorzLine.Visible()) HorzLine.Repaint();
    if (VertLine.Visible()) VertLine.Repaint();
}

void TLines::HideWindows() {
    if (FHorzLine) FHorzLine->Hide();
    if (FVertLine) FVertLine->Hide();
}

void TLines::Withdraw() noexcept {
    FLinesShown = false;
    for (forms::TForm* Line : {FHorzLine.get(), FVertLine.get()}) {
        if (Line != nullptr) IgnoreFailure([&] { Line->Hide(); });
    }
}

std::unique_ptr<forms::TForm> TLines::CreateLineWindow(bool Vertical) {
    FLinesShown = false;
    // A borderless form that shows nothing but its colour. It gets its style and opacity whenever its
    // window comes into being, so a window that could only be created later (at its first showing or
    // raise) is still click-through and blended. Our form layer never rescales a form for the screen's
    // DPI and never moves a form to the monitor of the active window, so the line stays exactly where
    // the timer puts it.
    std::unique_ptr<forms::TLayeredForm> Line;
    IgnoreFailure([&] {
        Line = std::make_unique<forms::TLayeredForm>(kLineAlpha);
        Line->SetBorderStyle(forms::TBorderStyle::bsNone);
        Line->SetColor(FLineColor);
        const TBounds Initial = InitialLineBounds(Vertical, FLineWidth);
        Line->SetBounds(Initial.Left, Initial.Top, Initial.Width, Initial.Height);
        Line->Handle();  // creates the (still hidden) window with its style and opacity
    });
    // After a failure the window is handed back as far as it was set up; without a form at all the
    // caller gets null, and a tick that needs the line fails on it.
    return Line;
}

void TLines::MoveTo(TPoint P) {
    TRect R;
    FDisplay.MonitorRectAt(P.X, P.Y, R);
    FCrossPos = P;
    const TLineBounds Lines = LineBounds(R, FCrossPos, FLineWidth);
    PlaceLine(forms::Must(FHorzLine, "horizontal line"), Lines.Horz, false);
    PlaceLine(forms::Must(FVertLine, "vertical line"), Lines.Vert, false);
}

void TLines::Tick(TPoint P, bool Forced, int Mode, bool Paused, TTickTargets& Targets) {
    Step(P, Forced ? TStep::Forced : TStep::Tick, Mode, Paused, Targets);
}

void TLines::RestingTick(TPoint P, int Mode, bool Paused, TTickTargets& Targets) {
    // Counted up by the step, the count reaches the tenth tick's.
    FTickCount = kIdleRefreshTick - 1;
    Step(P, TStep::Tick, Mode, Paused, Targets);
}

bool TLines::Follow(TPoint P, int Mode, bool Paused, TTickTargets& Targets) {
    return Step(P, TStep::Follow, Mode, Paused, Targets);
}

bool TLines::Step(TPoint P, TStep Kind, int Mode, bool Paused, TTickTargets& Targets) {
    // A follow is no tick: it leaves the count alone, and refreshes only for a pointer that moved.
    const bool Counted = Kind != TStep::Follow;
    if (Counted) FTickCount = NextTickCount(FTickCount);

    const bool Refreshed = TickRefreshes(Kind == TStep::Forced, Counted ? FTickCount : 0, P, FLastCursor);
    if (Refreshed) {
        ++FRefreshes;
        Targets.RefreshBegins();
        // Where the lines go, unless paused: then they stay where they are.
        forms::TForm* Horz = nullptr;
        forms::TForm* Vert = nullptr;
        TLineBounds Lines;
        if (!Paused) {
            TRect R;
            FDisplay.MonitorRectAt(P.X, P.Y, R);
            FCrossPos = P;
            Lines = LineBounds(R, FCrossPos, FLineWidth);
            Horz = &forms::Must(FHorzLine, "horizontal line");
            Vert = &forms::Must(FVertLine, "vertical line");
        }

        // Into the top-most band again at every refresh, paused or not, unless they already stand
        // on top: other programs' top-most windows and our own deactivation take them out of it.
        bool RaiseHorz = false;
        bool RaiseVert = false;
        if (RaisesMagnifier(Mode)) {
            const HWND Magnifier = Targets.MagnifierWindow();
            if (!WindowStandsWhereRaised(FDisplay, Magnifier, nullptr))
                SetWindowPos(Magnifier, HWND_TOPMOST, 0, 0, 0, 0, kRaiseFlags);
        } else {
            const TLineSet Raised = LinesRaisedInMode(Mode);
            const auto LineToRaise = [this](bool Raise, forms::TForm* Line) -> forms::TForm* {
                if (!Raise) return nullptr;
                forms::TForm& Window = forms::Must(Line, "line");
                if (Window.Color() != FLineColor) Window.SetColor(FLineColor);
                return &Window;
            };
            forms::TForm* RaisedHorz = LineToRaise(Raised.Horz, FHorzLine.get());
            forms::TForm* RaisedVert = LineToRaise(Raised.Vert, FVertLine.get());
            if (!LinesStandWhereRaised(FDisplay, RaisedHorz != nullptr ? RaisedHorz->Handle() : nullptr,
                                       RaisedVert != nullptr ? RaisedVert->Handle() : nullptr)) {
                RaiseHorz = RaisedHorz != nullptr;
                RaiseVert = RaisedVert != nullptr;
            }
            if (Paused) {
                Horz = RaisedHorz;
                Vert = RaisedVert;
                if (Horz != nullptr) Lines.Horz = Horz->Bounds();
                if (Vert != nullptr) Lines.Vert = Vert->Bounds();
            }
        }
        // Each line window is placed and raised in one call, and only for what differs, so lines in
        // place and on top ask for nothing. Hidden lines are placed too: a mode change shows them where
        // they belong. The horizontal line goes first, so that in mode 2 the vertical one ends up
        // above it.
        if (Horz != nullptr) PlaceLine(*Horz, Lines.Horz, RaiseHorz);
        if (Vert != nullptr) PlaceLine(*Vert, Lines.Vert, RaiseVert);

        Targets.WriteReadout(ReadoutText(Paused, FCrossPos, P));
        // The zoom box paints now, inside the tick, with the pointer read above.
        Targets.PaintAt(P);
    }

    if (Counted) FTickCount = SettledTickCount(FTickCount);
    FLastCursor = P;
    return Refreshed;
}

}  // namespace tq
