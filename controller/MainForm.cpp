// The controller's window, its creation in FormCreate, the first showing, the reaction to another
// program becoming active, and the release of everything at the end.

#include "controller/MainForm.h"

#include "forms/Controls.h"

#include <algorithm>
#include <utility>

#include "controller/core/Display.h"
#include "controller/core/LineGeometry.h"
#include "controller/core/Settings.h"
#include "forms/Graphics.h"
#include "forms/Screen.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/Placement.h"

namespace tq {

using forms::Application;

namespace {

constexpr DWORD kControllerExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;  // 0x00000088
constexpr LONG kNoActivateExStyle = WS_EX_NOACTIVATE;                   // 0x08000000
constexpr UINT kShowNoMoveNoSize = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;  // 0x43
constexpr UINT kHideApplicationWindow =
    SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;  // 0x97

}  // namespace

void IgnoreException(void*, std::exception_ptr) {}

TMainForm::TMainForm(std::vector<std::string> Positions) : FPositions(std::move(Positions)) {
    RunningTimer.OnTimer = [this](void* Sender) { RunningTimerTimer(Sender); };
    OnShow = [this](void* Sender) { FormShow(Sender); };
}

TMainForm::~TMainForm() {
    FormDestroy(this);
    FreeOwned();
    RunningTimer.OnTimer = nullptr;
    if (Application.OnDeactivate) Application.OnDeactivate = nullptr;
}

std::unique_ptr<TMainForm> TMainForm::Create(std::vector<std::string> Positions) {
    auto form = std::make_unique<TMainForm>(std::move(Positions));
    form->FormCreate(form.get());
    // The platform makes the controller the main form, creating its window now if FormCreate stopped
    // before doing so: other processes can always find it.
    form->Handle();
    Application.SetMainForm(form.get());
    return form;
}

void TMainForm::CreateParams(forms::TCreateParams& Params) {
    forms::TForm::CreateParams(Params);
    Params.ClassName = kCrossHairClassW;
    Params.ExStyle = kControllerExStyle;  // replaces everything, the layered style included
}

LRESULT TMainForm::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    // The monitors or the desktop may have changed: the kept layout is read again at its next use.
    if (Msg == WM_DISPLAYCHANGE || Msg == WM_SETTINGCHANGE) forms::Screen.LayoutChanged();
    switch (Msg) {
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
        IgnoreFailure([&] {
            SetWindowLongW(Application.Handle(), GWL_EXSTYLE, kNoActivateExStyle);
        });
        FMagnifier = nullptr;
        FShown = false;
        FPaused = false;
        FDisplay.ReadTaskbarHeight();
        IgnoreFailure([&] { FDisplay.ReloadDisplayApis(); });
        const TSettings settings = ReadSettings(FPositions);
        FZoom = settings.Zoom;
        FPanelSize = settings.PanelSize;
        FLineColor = settings.LineColor;
        FMode = settings.Mode;
        FShowCursor = settings.ShowCursor;
        FZoomCursor = settings.ZoomCursor;
        FSmooth = settings.Smooth;
        FDisplay.ReadMinScreenSize();
        FMinScreenWidth = FDisplay.MinScreenSize().X;
        FMinScreenHeight = FDisplay.MinScreenSize().Y;
        FMaxPanelWidth = MaxPanelWidth(FMinScreenWidth);
        FMaxPanelHeight = MaxPanelHeight(FMinScreenHeight, FDisplay.TaskbarHeight());
        FDisplay.ReadVersion();
        FInfoPanel = nullptr;
        CreateMagnifier();
        FHotKeyCommand = 0;
        RegisterHotKeys();  // the controller's window comes into being here
        CreateHelpRows();
        CreateZoomBox();
        FLines = std::make_unique<TLines>(FDisplay, settings.LineColor, settings.LineWidth);
        FLines->CreateWindows();
        CreateCaptureBitmaps();
        Application.OnDeactivate = [this](void* Sender) { AppDeactivate(Sender); };
        FUiReady = true;
        UpdateHelpRows();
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
    });
}

void TMainForm::ShowWindows() {
    IgnoreFailure([&] {
        TLines& Lines = forms::Must(FLines, "lines");
        if (Lines.Shown()) return;
        Lines.ShowForMode(FMode);
        forms::Must(FMagnifier, "magnifier").SetVisible(true);
        IgnoreFailure([&] {
            SetWindowLongW(FMagnifier->Handle(), GWL_EXSTYLE, kNoActivateExStyle);
        });
        IgnoreFailure([&] {
            SetWindowPos(FMagnifier->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kShowNoMoveNoSize);
        });
        Lines.StartTracking();
    });
}

void TMainForm::RunningTimerTimer(void*) { Tick(false); }

void TMainForm::Tick(bool Forced) {
    // No guard here: a failing step ends the tick, and the timer (or TogglePause) discards it.
    if (FLines == nullptr || !FLines->Shown()) return;
    TPoint P = FLines->LastCursor();  // kept when the platform cannot report the pointer
    FDisplay.GetCursorPoint(P);
    FLines->Tick(P, Forced, FMode, FPaused, *this);
}

HWND TMainForm::MagnifierWindow() { return forms::Must(FMagnifier, "magnifier").Handle(); }

void TMainForm::WriteReadout(const std::string& Text) {
    forms::Must(FCoordPanel, "coordinate bar").SetCaptionNow(forms::Widen(Text));
}

void TMainForm::PaintAt(TPoint Pointer) {
    // ZoomBoxPaint runs now, straight on the box's window and with the tick's pointer.
    forms::TPaintBox& Box = forms::Must(FZoomBox, "zoom box");
    FZoomFrame.TickPointer = Pointer;
    struct TForget {
        TZoomFrame& Frame;
        ~TForget() { Frame.TickPointer.reset(); }
    } Forget{FZoomFrame};
    Box.PaintDirect();
}

void TMainForm::AppDeactivate(void*) {
    IgnoreFailure([&] {
        // The platform has just taken our windows out of the top-most band; lift the magnifier above
        // the program that became active.
        if (FMagnifier != nullptr && FMagnifier->Visible())
            SetWindowPos(FMagnifier->Handle(), HWND_TOP, 0, 0, 0, 0, kShowNoMoveNoSize);
    });
}

void TMainForm::FormDestroy(void*) {
    IgnoreFailure([&] {
        UnregisterHotKeys();
        FreeOwned();
    });
}

void TMainForm::FreeOwned() noexcept {
    // Nothing here throws: the owners' releases never do.
    if (FLines != nullptr) FLines->FreeWindows();
    // The magnifier's controls go with it: forget them first.
    FZoomBox = nullptr;
    FFramePanel = FZoomPanel = FInfoPanel = FCoordPanel = nullptr;
    for (auto& row : FHelpRows) row = nullptr;
    FPausedLabel = nullptr;
    FMagnifier.reset();
    FreeCaptureBitmaps();
    FDisplay.FreeLibrary();
}

}  // namespace tq
