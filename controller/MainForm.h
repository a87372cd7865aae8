#pragma once
// TMainForm: the hidden controller window. It is the window the hotkeys are registered against and that
// other processes find by its class name; it carries the 10 ms tracking timer, the life cycle (create,
// show, deactivate, destroy, session end, close requests), the texts from other processes and the
// hotkeys' messages, the mode and the pause, and the commands that tell the objects it owns what
// changed. It owns, and calls down to:
//   TDisplay    (controller/Display.h)    monitors, DPI scaling, the pointer, the display functions
//   TCaptureProbe (controller/CaptureProbe.h)  what a plain copy of the screen holds
//   THotKeys    (controller/HotKeys.h)    the six global hotkeys
//   TLines      (controller/Lines.h)      the line windows and the tick's bookkeeping
//   TPointerWatch (controller/PointerWatch.h)  the system's notifications of the pointer's moves
//   TFrameClock (controller/FrameClock.h) the time and the monitors' frames
//   TMagnifier  (magnifier/Magnifier.h)   the magnifier window, its controls, help rows and picture
// The host link is a module of its own (controller/HostLink.h). The controller's methods live in one
// file per concern:
//   MainForm.cpp            window, creation, first showing, deactivation, destruction, the tick
//   HostLink.cpp            the WM_COPYDATA texts to and from other processes
//   HotKeys.cpp             the global hotkeys and the mode and pause commands

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "controller/CaptureProbe.h"
#include "controller/Display.h"
#include "controller/FrameClock.h"
#include "controller/HotKeys.h"
#include "controller/Lines.h"
#include "controller/MessageFilter.h"
#include "controller/PointerWatch.h"
#include "controller/core/Pace.h"
#include "controller/core/PaceMachine.h"
#include "forms/Forms.h"
#include "forms/WakeTimer.h"
#include "magnifier/Magnifier.h"

namespace tq {

inline constexpr wchar_t kApplicationTitle[] = L"Vevide Daredevor";

// The application's exception handler: failures that reach the loop are discarded without a trace.
void IgnoreException(void* Sender, const std::exception_ptr& E);

class TMainForm : public forms::TForm, private TTickTargets, private TTrackingView {
public:
    // Positions: the command-line words after the program's path (see SplitCommandLine).
    explicit TMainForm(std::vector<std::string> Positions);
    ~TMainForm() override;

    // Runs FormCreate and makes sure the window exists, as the platform does when it creates the main
    // form; the controller then can be found by other processes.
    static std::unique_ptr<TMainForm> Create(std::vector<std::string> Positions);
    // The same into Controller, which holds the controller from before FormCreate runs: an end of the
    // session that arrives while FormCreate runs then finds it there and frees what was made so far
    // (the hotkeys' atoms above all, which would outlive the process).
    static void Create(std::vector<std::string> Positions, std::unique_ptr<TMainForm>& Controller);

    // Event handlers.
    void FormCreate(void* Sender);
    void FormShow(void* Sender);
    void FormDestroy(void* Sender);
    void AppDeactivate(void* Sender);
    // A window of ours was activated, which the program never asks for: the activation goes on at once
    // to the window the user worked in, else to the next window that can take it (controller/Activation.h).
    void AppActivate(void* Sender);
    void RunningTimerTimer(void* Sender);

    // Message handlers.
    void WMCopyData(const COPYDATASTRUCT* Data);
    void WMHotKey(WPARAM wParam, LPARAM lParam);

    // The first showing of the lines and the magnifier.
    void ShowWindows();
    // One tick of the tracking timer; Forced: a refresh whatever the pointer did (the pause command's).
    void Tick(bool Forced);
    // A move the pointer watch noted (WM_INPUT, kPointerMovedMessage): when the pointer, read now, is
    // elsewhere than at the last refresh, the fast tick comes back and the lines follow it now, or at
    // the end of the frame when they followed it within this one (TPace). Only while the tracking timer
    // runs: a follow is its next refresh brought forward.
    void PointerMoved();

    // Commands.
    void SetMode(int Mode);
    void TogglePause();
    // Takes the crosshair off the screen while the program still has to wait before it ends: the
    // lines and the magnifier hide, the tracking stops, and the hotkeys and their atoms are given back
    // to other programs. Never throws.
    void Withdraw() noexcept;

    // The state and the objects the controller owns, for the tests to look at. The objects are null
    // until FormCreate reaches them.
    int Mode() const override { return FMode; }
    bool Paused() const override { return FPaused; }
    bool Shown() const { return FShown; }
    bool UiReady() const { return FUiReady; }
    int HotKeyCommand() const { return FHotKeyCommand; }
    const std::vector<std::string>& Positions() const { return FPositions; }
    const TDisplay& Display() const { return FDisplay; }
    const THotKeys& HotKeys() const { return FHotKeys; }
    TLines* Lines() { return FLines.get(); }
    const TLines* Lines() const { return FLines.get(); }
    TMagnifier* Magnifier() { return FMagnifier.get(); }
    const TMagnifier* Magnifier() const { return FMagnifier.get(); }
    forms::TTimer& Timer() { return RunningTimer; }
    // The capture as on a platform of another version class (6: Windows XP, 7: Vista and later).
    void UseVersionClass(int VersionClass) { FDisplay.UseVersionClass(VersionClass); }
    // What a probe on another kind of desktop would have seen a plain screen copy do.
    void UsePlainCopy(TPlainCopy Seen) { FDisplay.SawPlainCopy(Seen); }
    // The probe of a plain screen copy reads the screen through Copy (a stand-in for another desktop).
    void ProbeThrough(TScreenCopy Copy) { FCaptureProbe.CopyThrough(Copy); }
    const TCaptureProbe& CaptureProbe() const { return FCaptureProbe; }
    // How WM_COPYDATA was let through the message filter when the window was made.
    TCopyDataFilter CopyDataFilter() const { return FCopyDataFilter; }
    // The move notifications, registered through Entries from now on (a test's stand-ins: a system
    // that offers or accepts fewer sources).
    void WatchPointerThrough(const TPointerSourceEntries& Entries);
    const TPointerWatch& PointerWatch() const { return FPointerWatch; }
    // The frames timed by Now from now on (a test's clock; null: the performance counter).
    void TimeFramesBy(TFrameClock::TNow Now) { FFrameClock.UseClock(Now); }
    const TFrameClock& FrameClock() const { return FFrameClock; }
    // Whether the tracking timer rests (ticks at kRestingTickMs).
    bool Resting() const { return FPace.Resting(); }
    const TPace& Pace() const { return FPace; }
    // The wake of the refresh at a frame's end.
    const forms::TWakeTimer& FrameEndWake() const { return *FFrameEndWake; }
    // The frame's end woken on another clock from now on (a test's: a system without the precise one).
    void WakeFrameEndsBy(forms::TWakeClock Clock);

protected:
    void CreateParams(forms::TCreateParams& Params) override;
    // Lets the texts of other processes through to the window, whatever their rights.
    void CreateWnd() override;
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override;

private:
    void RegisterHotKeys();
    void UnregisterHotKeys();
    // The readout's colour and the paused label for the present pause state.
    void ShowPauseView();
    // Sizes and places the magnifier for the mode; Refresh (a mode change): then shows the lines of
    // the mode and has the zoom box paint at once.
    void PlaceMagnifier(bool Refresh);
    // The help rows follow the mode, once the controller is ready.
    void UpdateHelpRows();
    // While nothing is known of what a plain screen copy holds, the probe looks at the line the mode
    // shows; its verdict goes to the display service. Never throws.
    void ProbePlainCopy() noexcept;
    // A tick of the timer, resting or not: the pace is told what it saw, and its refresh made.
    void TimerTick();
    // The refresh the pace asked for, with the pointer read just now at P. Never throws.
    void Refresh(TPaceRefresh Kind, TPoint P) noexcept;
    // The refresh due at the end of a frame, with the pointer read then.
    void FrameEnds();
    // The fast tick comes back (a hotkey, a command).
    void Wake();
    // The pace's word carried out: the frame-end wake set as it says, the timer at its interval, and
    // the timer resolution held fine while the fast tick runs. Never throws.
    void CarryOutPace() noexcept;
    TRestFacts RestFacts() const;

    // The tick's targets: a look at the foreground window, the magnifier's window, its readout and its
    // zoom box.
    void RefreshBegins() override;
    HWND MagnifierWindow() override;
    void WriteReadout(const std::string& Text) override;
    void PaintAt(TPoint Pointer) override;
    // What the magnifier reads of the controller besides the mode and the pause.
    TPoint CrossPos() const override;
    bool Showing() const override { return Visible(); }

    // Frees the line windows, the magnifier with its controls and its capture bitmaps, and the
    // late-bound display library, in this order: FormDestroy's work after the hotkeys, and the
    // destructor's for whatever is left.
    void FreeOwned() noexcept;

    const std::vector<std::string> FPositions;

    // The controller's own state, in the order the program's documentation lists it.
    forms::TTimer RunningTimer{kTickMs, true};
    // The refresh at the end of a frame: one shot, set by a move within the frame of the last follow,
    // on the most precise clock the system offers.
    std::unique_ptr<forms::TWakeTimer> FFrameEndWake;
    bool FShown = false;
    int FMode = 0;
    int FHotKeyCommand = 0;
    bool FPaused = false;
    bool FUiReady = false;
    TCopyDataFilter FCopyDataFilter = TCopyDataFilter::Closed;
    // The foreground window at the last refresh, never one of ours: when it changes to another
    // program's, that program became active; it is the window the user worked in, which an activation of
    // ours is passed back to.
    HWND FLastForeground = nullptr;
    // The pace: the timer's rest, the follows, the frame-end wake; and the wake it is set for.
    TPace FPace;
    std::optional<int64_t> FWakeSetUs;
    // The objects it owns: the display service first, which the others read.
    TDisplay FDisplay;
    TCaptureProbe FCaptureProbe;
    THotKeys FHotKeys;
    std::unique_ptr<TMagnifier> FMagnifier;
    std::unique_ptr<TLines> FLines;
    TFrameClock FFrameClock;
    TPointerWatch FPointerWatch;
};

}  // namespace tq
