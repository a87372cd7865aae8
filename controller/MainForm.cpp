// The controller's window, its creation in FormCreate, the first showing, the reaction to another
// program becoming active, and the release of everything at the end.

#include "controller/MainForm.h"

#include <optional>
#include <utility>

#include "base/ErrorPolicy.h"
#include "base/Protocol.h"
#include "controller/Activation.h"
#include "controller/core/Activation.h"
#include "controller/core/Settings.h"
#include "forms/Controls.h"
#include "forms/Screen.h"

namespace tq {

using forms::Application;

namespace {

constexpr DWORD kControllerExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;  // 0x00000088
constexpr LONG kNoActivateExStyle = WS_EX_NOACTIVATE;                   // 0x08000000
constexpr UINT kHideApplicationWindow =
    SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;  // 0x97

}  // namespace

void IgnoreException(void*, const std::exception_ptr&) {}

TMainForm::TMainForm(std::vector<std::string> Positions) : FPositions(std::move(Positions)) {
    RunningTimer.OnTimer = [this](void* Sender) { RunningTimerTimer(Sender); };
    WakeFrameEndsBy(forms::TWakeClock::HighResolution);
    OnShow = [this](void* Sender) { FormShow(Sender); };
}

TMainForm::~TMainForm() {
    FormDestroy(this);
    FreeOwned();
    RunningTimer.OnTimer = nullptr;
    FFrameEndWake->OnWake = nullptr;
    if (Application.OnDeactivate) Application.OnDeactivate = nullptr;
    if (Application.OnActivate) Application.OnActivate = nullptr;
}

std::unique_ptr<TMainForm> TMainForm::Create(std::vector<std::string> Positions) {
    std::unique_ptr<TMainForm> Form;
    Create(std::move(Positions), Form);
    return Form;
}

void TMainForm::Create(std::vector<std::string> Positions, std::unique_ptr<TMainForm>& Controller) {
    Controller = std::make_unique<TMainForm>(std::move(Positions));
    TMainForm& Form = *Controller;
    Form.FormCreate(&Form);
    // The platform makes the controller the main form, creating its window now if FormCreate stopped
    // before doing so: other processes can always find it.
    Form.Handle();
    Application.SetMainForm(&Form);
}

void TMainForm::CreateParams(forms::TCreateParams& Params) {
    forms::TForm::CreateParams(Params);
    Params.ClassName = kCrossHairClassW;
    Params.ExStyle = kControllerExStyle;  // replaces everything, the layered style included
}

void TMainForm::CreateWnd() {
    forms::TForm::CreateWnd();
    FCopyDataFilter = LetCopyDataThrough(Handle(), MessageFilterEntries());
}

LRESULT TMainForm::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    // The monitors, their scales or the desktop may have changed: the kept layout (and with it the
    // monitors' scales, the taskbar and the smallest monitor) is read again at its next use.
    if (Msg == WM_DISPLAYCHANGE || Msg == WM_SETTINGCHANGE || Msg == WM_DPICHANGED) forms::Screen.LayoutChanged();
    // A new mode of a display may have another refresh rate.
    if (Msg == WM_DISPLAYCHANGE) FFrameClock.ReadMonitors();
    switch (Msg) {
        case WM_INPUT:
            // Raw input comes to this window's own queue: it is handled here, at once. The report itself
            // is the system's to clean up.
            FPointerWatch.NoteInput();
            PointerMoved();
            return forms::TForm::HandleMessage(Msg, wParam, lParam);
        case kPointerMovedMessage:
            FPointerWatch.Taken();
            PointerMoved();
            return 0;
        case WM_SETTINGCHANGE:
            // A new pointer scheme or size: the system's cursors keep their handles, not their pictures.
            if (wParam == SPI_SETCURSORS && FMagnifier != nullptr) FMagnifier->Painter().ForgetCursor();
            return forms::TForm::HandleMessage(Msg, wParam, lParam);
        case WM_DWMCOMPOSITIONCHANGED:
            // Composition on or off (Vista and 7): what a plain copy holds is to be seen again; until
            // then the capture does what the version calls for.
            FDisplay.SawPlainCopy(TPlainCopy::NotSeen);
            FCaptureProbe.Restart();
            return forms::TForm::HandleMessage(Msg, wParam, lParam);
        case WM_COPYDATA:
            WMCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            return 0;
        case WM_HOTKEY:
            WMHotKey(wParam, lParam);
            return 0;
        default:
            return forms::TForm::HandleMessage(Msg, wParam, lParam);
    }
}

void TMainForm::FormCreate(void*) {
    // A failing step ends FormCreate; the controller runs on with what was set up before it.
    IgnoreFailure([&] {
        FDisplay.ReadDpi();
        FUiReady = false;
        SetBorderStyle(forms::TBorderStyle::bsNone);
        // A 5 x 5 window just above and left of the virtual desktop: never seen, never clicked.
        const int left = forms::Screen.DesktopLeft();
        const int top = forms::Screen.DesktopTop();
        SetBoundsRect(TRect{left - 10, top - 10, left - 5, top - 5});
        SetAlphaBlendValue(0);
        SetAlphaBlend(true);
        IgnoreFailure([&] { SetWindowLongW(Application.Handle(), GWL_EXSTYLE, kNoActivateExStyle); });
        FMagnifier = nullptr;
        FShown = false;
        FPaused = false;
        FDisplay.ReadTaskbarHeight();
        IgnoreFailure([&] { FDisplay.ReloadDisplayApis(); });
        const TSettings Settings = ReadSettings(FPositions);
        FMode = Settings.Mode;
        FDisplay.ReadCursorWithPointer(Settings.ShowCursor);
        FDisplay.ReadMinScreenSize();
        FDisplay.ReadVersion();
        // The magnifier is placed before the controller's window exists.
        FMagnifier = std::make_unique<TMagnifier>(FDisplay, static_cast<const TTrackingView&>(*this),
                                                  TPaintSettings{Settings.Zoom, Settings.LineColor, Settings.ShowCursor,
                                                                 Settings.ZoomCursor, Settings.Smooth},
                                                  Settings.PanelSize);
        FMagnifier->CreateMagnifier();
        FHotKeyCommand = 0;
        RegisterHotKeys();  // the controller's window comes into being here
        // The help rows need to know whether Esc is ours.
        FMagnifier->CreateHelpRows(FHotKeys.EscIsOurs(), PauseKeyTextPosition(FPositions));
        FMagnifier->CreateZoomBox();
        FLines = std::make_unique<TLines>(FDisplay, Settings.LineColor, Settings.LineWidth);
        FLines->CreateWindows();
        FMagnifier->CreateCaptureBitmaps();
        Application.OnDeactivate = [this](void* Sender) { AppDeactivate(Sender); };
        Application.OnActivate = [this](void* Sender) { AppActivate(Sender); };
        FUiReady = true;
        UpdateHelpRows();
        // The pointer's moves wake the tracking from now on, where the system tells of them.
        FFrameClock.ReadMonitors();
        FPointerWatch.Start(Handle(), PointerSourceEntries());
    });
}

void TMainForm::FormShow(void*) {
    FShown = true;
    IgnoreFailure([&] {
        ShowWindows();
        if (const auto position = ForegroundWindowPosition(FPositions)) {
            IgnoreFailure([&] {
                // Window handles are 32-bit values, sign-extended on 64-bit Windows.
                HWND target = reinterpret_cast<HWND>(static_cast<LONG_PTR>(*position));
                if (target != nullptr && IsWindow(target) && target != Application.Handle() && target != Handle())
                    SetForegroundWindow(target);
            });
        }
        // No taskbar button while the crosshair runs.
        SetWindowPos(Application.Handle(), nullptr, 0, 0, 0, 0, kHideApplicationWindow);
        // The program the user works in, the one named above or the one that was active at the start:
        // not a program that became active later.
        FLastForeground = GetForegroundWindow();
    });
}

void TMainForm::ShowWindows() {
    IgnoreFailure([&] {
        TLines& Lines = forms::Must(FLines, "lines");
        if (Lines.Shown()) return;
        Lines.ShowForMode(FMode);
        forms::Must(FMagnifier, "magnifier").Show();
        Lines.StartTracking();
    });
}

void TMainForm::RunningTimerTimer(void*) {
    // A held hotkey acts again once its key has been seen up.
    FHotKeys.LookAtHeldKeys();
    TimerTick();
    CarryOutPace();
}

void TMainForm::Tick(bool Forced) {
    // No guard here: a failing step ends the tick, and the timer (or TogglePause) discards it.
    if (FLines == nullptr || !FLines->Shown()) return;
    TPoint P;
    // The last pointer read stands for one the platform cannot report; without any, nothing moves.
    if (!FDisplay.GetCursorPoint(P)) return;
    FLines->Tick(P, Forced, FMode, FPaused, *this);
    if (FDisplay.PlainCopy() == TPlainCopy::NotSeen) ProbePlainCopy();
}

void TMainForm::TimerTick() {
    // As Tick: no guard here; the pace hears of the tick whatever it saw.
    const int64_t Now = FFrameClock.NowUs();
    TPoint P = FLines != nullptr ? FLines->LastCursor() : TPoint{};
    TTickSeen Seen = TTickSeen::NotTracking;
    if (FLines != nullptr && FLines->Shown()) {
        if (!FPace.TickReadsPointer(Now, FPointerWatch.Watching()))
            Seen = TTickSeen::Left;
        else if (!FDisplay.GetCursorPoint(P))
            Seen = TTickSeen::Unread;
        else
            Seen = P != FLines->LastCursor() ? TTickSeen::Moved : TTickSeen::Still;
    }
    const TFrameFacts Frames = Seen == TTickSeen::Moved ? FFrameClock.FactsAt(P) : TFrameFacts{Now, 0, std::nullopt};
    const TPaceRefresh Kind = FPace.Ticked(Seen, Frames, RestFacts());
    if (Kind == TPaceRefresh::Follow) {
        Refresh(Kind, P);
        return;
    }
    if (Kind != TPaceRefresh::Tick && Kind != TPaceRefresh::RestingTick) return;
    if (Kind == TPaceRefresh::RestingTick)
        FLines->RestingTick(P, FMode, FPaused, *this);
    else
        FLines->Tick(P, false, FMode, FPaused, *this);
    if (Seen == TTickSeen::Moved) FPace.Followed(Now);
    if (FDisplay.PlainCopy() == TPlainCopy::NotSeen) ProbePlainCopy();
}

void TMainForm::PointerMoved() {
    // A follow brings the timer's next refresh forward: with the timer stopped nothing is tracked.
    if (!RunningTimer.Enabled()) return;
    IgnoreFailure([&] {
        if (FLines == nullptr || !FLines->Shown()) return;
        // A refresh due at the frame's end reads the pointer then.
        if (!FPace.ReadsToldMove(FFrameClock.NowUs())) return;
        TPoint P;
        if (!FDisplay.GetCursorPoint(P)) return;
        // Not every report is a move: a button, a wheel, a pointer set where it stands, and (under Wine)
        // changes of the windows under the pointer. Those neither wake the timer nor take the frame's
        // refresh.
        const bool Moved = P != FLines->LastCursor();
        Refresh(FPace.Told(Moved, FFrameClock.FactsAt(P)), P);
    });
    CarryOutPace();
}

void TMainForm::Refresh(TPaceRefresh Kind, TPoint P) noexcept {
    if (Kind != TPaceRefresh::Follow) return;
    IgnoreFailure([&] {
        if (FLines == nullptr || !FLines->Shown()) return;
        if (FLines->Follow(P, FMode, FPaused, *this)) FPace.Followed(FFrameClock.NowUs());
    });
}

void TMainForm::FrameEnds() {
    FWakeSetUs.reset();
    TPoint P;
    const TPaceRefresh Kind = FPace.WakeCame();
    if (Kind != TPaceRefresh::None && FDisplay.GetCursorPoint(P)) Refresh(Kind, P);
    CarryOutPace();
}

void TMainForm::Wake() {
    FPace.Wake();
    CarryOutPace();
}

void TMainForm::CarryOutPace() noexcept {
    IgnoreFailure([&] {
        const std::optional<int64_t> At = FPace.WakeAtUs();
        if (At != FWakeSetUs) {
            FWakeSetUs = At;
            if (At)
                FFrameEndWake->SetAfterUs(*At - FFrameClock.NowUs());
            else
                FFrameEndWake->Cancel();
        }
    });
    IgnoreFailure([&] { RunningTimer.SetInterval(FPace.TimerMs()); });
    // On a plain waitable timer the wake is as fine as the process's timer resolution: held fine while
    // the fast tick runs (the pointer moves, or just did), given back at rest.
    FFrameEndWake->HoldFineResolution(!FPace.Resting() && FPointerWatch.Watching());
}

void TMainForm::WakeFrameEndsBy(forms::TWakeClock Clock) {
    if (FFrameEndWake != nullptr) FFrameEndWake->HoldFineResolution(false);
    FFrameEndWake = std::make_unique<forms::TWakeTimer>(Clock);
    FFrameEndWake->OnWake = [this](void*) { FrameEnds(); };
    FWakeSetUs.reset();
    if (const std::optional<int64_t> At = FPace.WakeAtUs()) {
        FWakeSetUs = At;
        FFrameEndWake->SetAfterUs(*At - FFrameClock.NowUs());
    }
}

TRestFacts TMainForm::RestFacts() const {
    return TRestFacts{.MoveSource = FPointerWatch.Watching(),
                      .KeyHeld = FHotKeys.AnyHeld(),
                      .ProbeWaiting = FDisplay.PlainCopy() == TPlainCopy::NotSeen && FCaptureProbe.Soon(),
                      .Tracking = FLines != nullptr && FLines->Shown()};
}

void TMainForm::WatchPointerThrough(const TPointerSourceEntries& Entries) {
    FPointerWatch.Start(Handle(), Entries);
    Wake();
}

void TMainForm::ProbePlainCopy() noexcept {
    std::optional<TProbedLine> Line;
    IgnoreFailure([&] {
        TLines& Lines = forms::Must(FLines, "lines");
        // The horizontal line where it shows, else the vertical one; none in the reading mode.
        const forms::TForm* Horz = Lines.Horz();
        const forms::TForm* Vert = Lines.Vert();
        const bool UseHorz = Horz != nullptr && Horz->Visible();
        const forms::TForm* Probed = UseHorz ? Horz : Vert;
        if (Probed == nullptr || !Probed->Visible()) return;
        Line = TProbedLine{UseHorz ? Lines.HorzHandle() : Lines.VertHandle(),
                           Probed->Bounds(),
                           !UseHorz,
                           Probed->Color(),
                           Lines.CrossPos(),
                           std::nullopt};
    });
    // Without a line, the probe's own dash over an even part of the magnifier.
    std::optional<TDashPlace> Dash;
    if (!Line) {
        IgnoreFailure([&] {
            TMagnifier& Magnifier = forms::Must(FMagnifier, "magnifier");
            if (const std::optional<TEvenArea> Even = Magnifier.EvenArea())
                Dash = TDashPlace{Magnifier.Handle(), Even->Bounds, Even->Color};
        });
    }
    const TPlainCopy Seen = FCaptureProbe.AfterTick(Line, Dash);
    if (Seen != TPlainCopy::NotSeen) FDisplay.SawPlainCopy(Seen);
}

void TMainForm::RefreshBegins() {
    // None of our windows is ever activated, so the platform never tells us of the loss of the
    // activation: a refresh looks at the foreground window instead (one question to the window
    // system), and when another program became active the magnifier is lifted above it, as at a loss
    // of the activation, before the lines are raised.
    // One of ours in the foreground is an activation the program did not ask for, being passed on
    // (AppActivate): the window the user worked in stays the one seen before.
    const HWND Foreground = GetForegroundWindow();
    if (Foreground == FLastForeground) return;
    const bool Ours = IsOurWindow(Foreground);
    const bool Another = AnotherProgramBecameActive(reinterpret_cast<uintptr_t>(FLastForeground),
                                                    reinterpret_cast<uintptr_t>(Foreground), Ours);
    if (!Ours) FLastForeground = Foreground;
    if (Another) AppDeactivate(&Application);
}

HWND TMainForm::MagnifierWindow() { return forms::Must(FMagnifier, "magnifier").Handle(); }

void TMainForm::WriteReadout(const std::string& Text) { forms::Must(FMagnifier, "magnifier").WriteReadout(Text); }

void TMainForm::PaintAt(TPoint Pointer) { forms::Must(FMagnifier, "magnifier").PaintAt(Pointer); }

TPoint TMainForm::CrossPos() const { return FLines != nullptr ? FLines->CrossPos() : TPoint{-1, -1}; }

void TMainForm::PlaceMagnifier(bool Refresh) {
    IgnoreFailure([&] {
        TMagnifier& Magnifier = forms::Must(FMagnifier, "magnifier");
        Magnifier.PlaceMagnifier();
        if (Refresh) {
            forms::Must(FLines, "lines").ShowModeAndRepaint(FMode);
            // The zoom box paints at once, and may size and move the window again.
            Magnifier.RepaintZoomBox();
        }
    });
}

void TMainForm::UpdateHelpRows() {
    if (!FUiReady) return;
    if (FMagnifier != nullptr) FMagnifier->UpdateHelpRows();
}

void TMainForm::AppDeactivate(void*) {
    IgnoreFailure([&] {
        // Another program became active (seen by the tick's refresh, or told by the platform); lift the
        // magnifier above it.
        if (FMagnifier != nullptr) FMagnifier->RaiseAbove();
    });
}

void TMainForm::AppActivate(void*) { PassActivationOn(FLastForeground, FDisplay.Entries().DwmGetWindowAttribute); }

void TMainForm::FormDestroy(void*) {
    IgnoreFailure([&] {
        UnregisterHotKeys();
        FreeOwned();
    });
}

void TMainForm::FreeOwned() noexcept {
    // Nothing here throws: the owners' releases never do. The move notifications go first, while the
    // window they reach still exists.
    FPointerWatch.Stop();
    FPace.Stop();
    FFrameEndWake->Cancel();
    FFrameEndWake->HoldFineResolution(false);
    FWakeSetUs.reset();
    if (FLines != nullptr) FLines->FreeWindows();
    // The probe's dash before the magnifier's window, which owns it.
    FCaptureProbe.FreeDash();
    // The magnifier with its controls, then its capture bitmaps.
    FMagnifier.reset();
    FDisplay.FreeLibrary();
    FFrameClock.FreeLibrary();
}

}  // namespace tq
