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

#include <functional>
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
#include "magnifier/ZoomFrame.h"

namespace forms {
class TPanel;
class TLabel;
class TPaintBox;
class TBitmap;
class TCanvas;
}  // namespace forms

namespace tq {

// ---- Start-up and host link ------------------------------------------------------------------------

inline constexpr wchar_t kApplicationTitle[] = L"Vevide Daredevor";
// The window classes, the mutex's name, the texts and kSendTimeoutMs are the protocol's:
// base/Protocol.h.

// Sends Text to the first window of the class by WM_COPYDATA and waits until it was handled (bounded by
// kSendTimeoutMs for a receiver that hangs). Nothing is sent when there is no such window.
void SendTextToWindowClass(const wchar_t* ClassName, std::string_view Text);
// Hands Text to the host's sender thread and returns at once; the thread sends the texts one by one in
// the order they were handed over, each as SendTextToWindowClass does (HostLink.cpp).
void NotifyHost(std::string_view Text);
// Waits until every text handed to NotifyHost so far has been sent or given up, at most TimeoutMs, and
// handles the messages sent to this thread meanwhile; stops early once the application is terminated.
// True when all were dealt with.
bool WaitForHostTexts(DWORD TimeoutMs);
// The same, TimeoutMs in all, with a grace: when the texts are not all dealt with after GraceMs, Late
// runs once (unless the application was terminated meanwhile), and the wait goes on for the rest of
// TimeoutMs. Late must not throw.
bool WaitForHostTexts(DWORD GraceMs, DWORD TimeoutMs, const std::function<void()>& Late);
void NotifyRunningInstance(std::string_view Text);

// The application's exception handler: failures that reach the loop are discarded without a trace.
void IgnoreException(void* Sender, std::exception_ptr E);

// ---- Display environment (free functions over the platform's monitor list) ----------------------------

bool PointInRect(int X, int Y, const TRect& R);
int MonitorIndexAt(int X, int Y);
void MonitorRectAt(int X, int Y, TRect& R);
bool IsNt6OrLater();

// ---- Hotkeys ------------------------------------------------------------------------------------------

// The identifiers of the six hotkeys, derived from their global atoms; 0 when not registered.
extern int HotKeyIds[6];
bool RegisterOneHotKey(HWND Wnd, int& Id, const wchar_t* AtomName, UINT Modifiers, UINT Key);
void UnregisterOneHotKey(HWND Wnd, int& Id);

// ---- Magnifier ---------------------------------------------------------------------------------------

void GetTaskbarRect(TRect& R);
void GetMinScreenSize(TPoint& S);

// ---- Painting ---------------------------------------------------------------------------------------

int GetWindowsVersionClass();

// The late-bound display functions.
using TDwmIsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
using TWindowFromPhysicalPoint = HWND(WINAPI*)(POINT);
using TGetPhysicalCursorPos = BOOL(WINAPI*)(LPPOINT);
using TSetPhysicalCursorPos = BOOL(WINAPI*)(int, int);
using TDwmGetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

class TMainForm : public forms::TForm {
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

    // Display environment.
    int Scaled(int Value);
    void GetCursorPoint(TPoint& P);
    void LoadDisplayApis();

    // Lines.
    std::unique_ptr<forms::TForm> CreateLineWindow(bool Vertical);

    // Hotkeys and commands.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    void SetMode(int Mode);
    void TogglePause();
    // Takes the crosshair off the screen while the program still has to wait before it ends: the
    // lines and the magnifier hide, the tracking stops, and the hotkeys and their atoms are given back
    // to other programs. Never throws.
    void Withdraw() noexcept;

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

    // The state, in the order the program's documentation lists it. The windows, the bitmaps and the
    // display library are owned here and released by FreeOwned in this order: FHorzLine, FVertLine,
    // FMagnifier (with the controls it owns, which the raw fields below only name), FCapture,
    // FSmoothBitmap, FDwmLib.
    forms::TTimer RunningTimer{10, true};
    bool FShown = false;
    DWORD FCaptureFlag = 0;
    TPoint FLastCursor{};
    TPoint FCrossPos{};
    int FWinVersion = 0;
    int FTickCount = 0;
    TPoint FCursorDrawPos{};
    forms::TFreeLibrary FDwmLib;
    bool FPhysicalApis = false;
    TDwmIsCompositionEnabled FDwmIsCompositionEnabled = nullptr;
    TWindowFromPhysicalPoint FWindowFromPhysicalPoint = nullptr;
    TGetPhysicalCursorPos FGetPhysicalCursorPos = nullptr;
    TSetPhysicalCursorPos FSetPhysicalCursorPos = nullptr;
    TDwmGetWindowAttribute FDwmGetWindowAttribute = nullptr;
    int FDpi = 0;
    TColor FLineColor = 0;
    int FPanelSize = 0;
    int FZoom = 0;
    bool FShowCursor = false;
    bool FZoomCursor = false;
    bool FSmooth = false;
    std::unique_ptr<forms::TForm> FHorzLine;
    std::unique_ptr<forms::TForm> FVertLine;
    std::unique_ptr<forms::TForm> FMagnifier;
    forms::TPaintBox* FZoomBox = nullptr;    // owned by FMagnifier
    forms::TPanel* FFramePanel = nullptr;    // owned by FMagnifier
    forms::TPanel* FZoomPanel = nullptr;     // owned by FMagnifier
    forms::TPanel* FInfoPanel = nullptr;     // owned by FMagnifier
    forms::TPanel* FHelpRows[6] = {};        // owned by FMagnifier
    forms::TLabel* FPausedLabel = nullptr;   // owned by FMagnifier
    forms::TPanel* FCoordPanel = nullptr;    // owned by FMagnifier
    bool FLinesShown = false;
    std::unique_ptr<forms::TBitmap> FCapture;
    std::unique_ptr<forms::TBitmap> FSmoothBitmap;
    TZoomFrame FZoomFrame;                   // the zoom box paint's memory (magnifier/Painting.cpp)
    int FMode = 0;
    int FLineWidth = 0;
    int FHotKeyCommand = 0;
    bool FPaused = false;
    int FTaskbarHeight = 0;
    int FMinScreenWidth = 0;
    int FMinScreenHeight = 0;
    int FMaxPanelWidth = 0;
    int FMaxPanelHeight = 0;
    std::string FPauseRowText;  // UTF-8
    bool FUiReady = false;

protected:
    void CreateParams(forms::TCreateParams& Params) override;
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Frees the line windows, the magnifier with its controls, the capture bitmaps and the late-bound
    // display library in the order given above: FormDestroy's work after the hotkeys, and the
    // destructor's for whatever is left.
    void FreeOwned() noexcept;

    const std::vector<std::string> FPositions;
};

}  // namespace tq
