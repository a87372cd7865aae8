#pragma once
// TMainForm: the hidden controller window. It is the window the hotkeys are registered against and that
// other processes find by its class name, it owns the whole state of the program and every other window
// and bitmap, and it carries the 10 ms tracking timer. Its methods live in one file per concern:
//   MainForm.cpp            window, creation, first showing, deactivation, destruction
//   HostLink.cpp            the WM_COPYDATA texts to and from other processes
//   Display.cpp             monitors, DPI scaling, the pointer, the optional display functions
//   Lines.cpp               the line windows and the tracking timer
//   HotKeys.cpp             the global hotkeys and the mode and pause commands
//   magnifier/MagnifierWindow.cpp   the magnifier's window tree, size and place
//   magnifier/HelpRows.cpp          the hotkey help rows
//   magnifier/Painting.cpp          the zoom box picture

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/ErrorPolicy.h"
#include "base/Geometry.h"
#include "base/Protocol.h"
#include "forms/Forms.h"
#include "forms/Handles.h"
#include "controller/Display.h"
#include "controller/HotKeys.h"
#include "controller/Lines.h"
#include "magnifier/ZoomFrame.h"

namespace forms {
class TPanel;
class TLabel;
class TPaintBox;
class TBitmap;
class TCanvas;
}  // namespace forms

namespace tq {

inline constexpr wchar_t kApplicationTitle[] = L"Vevide Daredevor";

// The application's exception handler: failures that reach the loop are discarded without a trace.
void IgnoreException(void* Sender, std::exception_ptr E);

class TMainForm : public forms::TForm, private TTickTargets {
public:
    // Positions: the command-line words after the program's path (see SplitCommandLine).
    explicit TMainForm(std::vector<std::string> Positions);
    ~TMainForm() override;

    // Runs FormCreate and makes sure the window exists, as the platform does when it creates the main
    // form; the controller then can be found by other processes.
    static std::unique_ptr<TMainForm> Create(std::vector<std::string> Positions);

    // Event handlers.
    void FormCreate(void* Sender);
    void FormShow(void* Sender);
    void FormDestroy(void* Sender);
    void AppDeactivate(void* Sender);
    void RunningTimerTimer(void* Sender);
    void ZoomBoxPaint(void* Sender);

    // Message handlers.
    void WMCopyData(const COPYDATASTRUCT* Data);
    void WMHotKey(WPARAM wParam, LPARAM lParam);

    // Controller.
    void ShowWindows();

    // One tick of the tracking timer; Forced: a refresh whatever the pointer did (the pause command's).
    void Tick(bool Forced);

    // The objects the controller owns, as const views for the tests.
    const TDisplay& Display() const { return FDisplay; }
    const THotKeys& HotKeys() const { return FHotKeys; }
    // Null until FormCreate reaches the line windows.
    TLines* Lines() { return FLines.get(); }
    const TLines* Lines() const { return FLines.get(); }
    forms::TTimer& Timer() { return RunningTimer; }
    int Mode() const { return FMode; }
    bool Paused() const { return FPaused; }
    bool Shown() const { return FShown; }
    bool UiReady() const { return FUiReady; }
    int HotKeyCommand() const { return FHotKeyCommand; }
    // The capture without (0) or with CAPTUREBLT, as on a platform of another version.
    void UseCaptureFlag(DWORD Flag) { FDisplay.UseCaptureFlag(Flag); }

    // Hotkeys and commands.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    void SetMode(int Mode);
    void TogglePause();
    // The readout's colour and the paused label for the present pause state.
    void ShowPauseView();

    // Magnifier window (the window tree of FormCreate steps 16 and 19).
    void CreateMagnifier();
    void CreateZoomBox();
    int GetTaskbarHeight();
    void SizeMagnifier(int AWidth, int AHeight);
    // Finds the monitor under Pointer (read by the caller: a paint inside a tick takes the tick's) and
    // sizes the magnifier for it: the first steps of every placement and every paint. A failure
    // reaches the caller.
    void SizeMagnifierAt(TPoint Pointer, TRect& Monitor);
    void PlaceMagnifier(bool Refresh);

    // Help rows (FormCreate step 18) and their layout.
    void CreateHelpRows();
    void UpdateHelpRows();

    // Painting (FormCreate step 21 and the picture).
    void CreateCaptureBitmaps();
    // Frees FCapture, then FSmoothBitmap.
    void FreeCaptureBitmaps();
    void DrawCursor(forms::TCanvas& Canvas, bool AtPoint, int X, int Y, int PX, int PY);
    // The cursor now showing and its hotspot; null when none is showing or its image cannot be read.
    HCURSOR CurrentCursor(TPoint& Hotspot);

    const std::vector<std::string>& Positions() const { return FPositions; }

    // The magnifier's state, still the controller's. The windows, the bitmaps and the display library are
    // released by FreeOwned in this order: the lines, FMagnifier (with the controls it owns, which the
    // raw fields below only name), FCapture, FSmoothBitmap, the display library.
    TPoint FCursorDrawPos{};
    TColor FLineColor = 0;
    int FPanelSize = 0;
    int FZoom = 0;
    bool FShowCursor = false;
    bool FZoomCursor = false;
    bool FSmooth = false;
    std::unique_ptr<forms::TForm> FMagnifier;
    forms::TPaintBox* FZoomBox = nullptr;    // owned by FMagnifier
    forms::TPanel* FFramePanel = nullptr;    // owned by FMagnifier
    forms::TPanel* FZoomPanel = nullptr;     // owned by FMagnifier
    forms::TPanel* FInfoPanel = nullptr;     // owned by FMagnifier
    forms::TPanel* FHelpRows[6] = {};        // owned by FMagnifier
    forms::TLabel* FPausedLabel = nullptr;   // owned by FMagnifier
    forms::TPanel* FCoordPanel = nullptr;    // owned by FMagnifier
    std::unique_ptr<forms::TBitmap> FCapture;
    std::unique_ptr<forms::TBitmap> FSmoothBitmap;
    TZoomFrame FZoomFrame;                   // the zoom box paint's memory (magnifier/Painting.cpp)
    int FMinScreenWidth = 0;
    int FMinScreenHeight = 0;
    int FMaxPanelWidth = 0;
    int FMaxPanelHeight = 0;
    std::string FPauseRowText;  // UTF-8

protected:
    void CreateParams(forms::TCreateParams& Params) override;
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The tick's targets: the magnifier's window, its readout and its zoom box.
    HWND MagnifierWindow() override;
    void WriteReadout(const std::string& Text) override;
    void PaintAt(TPoint Pointer) override;

    // Frees the line windows, the magnifier with its controls, the capture bitmaps and the late-bound
    // display library in the order given above: FormDestroy's work after the hotkeys, and the
    // destructor's for whatever is left.
    void FreeOwned() noexcept;

    const std::vector<std::string> FPositions;

    // The controller's own state, in the order the program's documentation lists it.
    forms::TTimer RunningTimer{10, true};
    bool FShown = false;
    int FMode = 0;
    int FHotKeyCommand = 0;
    bool FPaused = false;
    bool FUiReady = false;
    // The objects it owns: the display service first, which the lines read.
    TDisplay FDisplay;
    THotKeys FHotKeys;
    std::unique_ptr<TLines> FLines;
};

}  // namespace tq
