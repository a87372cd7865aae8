// The global hotkeys and the mode, pause and close commands.

#include <initializer_list>
#include <iterator>

#include "controller/MainForm.h"
#include "base/Protocol.h"
#include "controller/core/Commands.h"
#include "forms/Controls.h"
#include "magnifier/core/HelpText.h"

namespace tq {

using forms::Application;
using forms::Must;

namespace {

// How long Esc leaves the crosshair on the screen for the host to take "TQCH_999": five ticks. A host
// that answers takes it well within that; one that does not sees the crosshair go then.
constexpr DWORD kCloseGraceMs = 50;

}  // namespace

// Positive: the identifier the hotkey is registered under; 0 or negative: not registered.
int HotKeyIds[6] = {};
static_assert(std::size(HotKeyIds) == kHotKeyCount);

// Neither of the two throws (platform calls and arithmetic only), so neither needs a guard: a failed
// platform call is seen in its result or not at all.
bool RegisterOneHotKey(HWND Wnd, int& Id, const wchar_t* AtomName, UINT Modifiers, UINT Key) {
    // The same name gives the same atom, so the identifier is the same in every copy of the
    // program; each add counts one more reference, released again below or at the end.
    const ATOM Atom = GlobalAddAtomW(AtomName);
    Id = HotKeyIdFromAtom(Atom);
    if (!IsHotKeyRegistered(Id)) return false;  // no atom: nothing to register or release
    if (RegisterHotKey(Wnd, Id, Modifiers, Key)) return true;
    // Held by another program: give back what was taken for it.
    UnregisterHotKey(Wnd, Id);
    GlobalDeleteAtom(AtomFromHotKeyId(Id));
    Id = 0;
    return false;
}

void UnregisterOneHotKey(HWND Wnd, int& Id) {
    if (!IsHotKeyRegistered(Id)) return;
    UnregisterHotKey(Wnd, Id);
    GlobalDeleteAtom(AtomFromHotKeyId(Id));
    Id = 0;
}

void TMainForm::RegisterHotKeys() {
    IgnoreFailure([&] {
        UnregisterHotKeys();
        for (int& Id : HotKeyIds) Id = 0;
        // The controller's window is made here, at the first use of its handle.
        const HWND Wnd = Handle();
        for (int I = 0; I < kHotKeyCount; ++I) {
            const std::wstring Name = forms::Widen(kHotKeys[I].AtomName);
            // A hotkey that cannot be registered stays unregistered; the others are still tried.
            RegisterOneHotKey(Wnd, HotKeyIds[I], Name.c_str(), kHotKeys[I].Modifiers, kHotKeys[I].Key);
        }
    });
}

void TMainForm::UnregisterHotKeys() {
    IgnoreFailure([&] {
        const HWND Wnd = HandleAllocated() ? Handle() : nullptr;
        for (int& Id : HotKeyIds) UnregisterOneHotKey(Wnd, Id);
    });
}

void TMainForm::WMHotKey(WPARAM, LPARAM lParam) {
    IgnoreFailure([&] {
        FHotKeyCommand = kCommandNone;
        // Only lParam (key and modifiers) is read; the identifier in wParam is not consulted.
        const THotKeyDecision Decision =
            DecideHotKey(static_cast<uint64_t>(lParam), FShown, FPaused, FMode);
        FHotKeyCommand = Decision.Command;
        switch (Decision.Action) {
            case THotKeyAction::Close:
                // The host hears of the close before the program ends, unless it does not take the
                // text within the send's bound. The crosshair stays on the screen only for a short
                // grace: a host that has not taken the text by then sees it go, and the hotkeys are
                // given back, before the rest of the bound is waited out.
                NotifyHost(kCloseHostText);
                WaitForHostTexts(kCloseGraceMs, kSendTimeoutMs, [this] { Withdraw(); });
                Application.Terminate();
                break;
            case THotKeyAction::SetMode:
                SetMode(Decision.Mode);
                break;
            case THotKeyAction::TogglePause:
                TogglePause();
                break;
            case THotKeyAction::None:
                break;
        }
    });
}

void TMainForm::SetMode(int Mode) {
    if (!SetModeApplies(Mode, FMode, FUiReady)) return;
    IgnoreFailure([&] {
        // The magnifier's re-layout for the new mode (the bar, the label, its size and place, the help
        // rows) is one layout batch: its windows are moved and shown once each, and it is painted once,
        // when the batch is applied. The line windows are not in it: they show or hide at once.
        forms::TLayoutBatch Layout(Must(FMagnifier, "magnifier"));
        FPaused = false;
        const TPauseView View = PauseView(false);
        Must(FCoordPanel, "coordinate bar").Font().SetColor(View.ReadoutColor);
        Must(FPausedLabel, "paused label").SetVisible(View.LabelVisible);
        FMode = Mode;
        PlaceMagnifier(true);
        UpdateHelpRows();
        Layout.Apply();
        // Last, so that the host hears of the change once the magnifier shows it; handed to the sender
        // thread, so a hung host does not stop the crosshair.
        NotifyHost(ModeHostText(Mode));
    });
}

void TMainForm::Withdraw() noexcept {
    // The timer's ticks and a forced one leave the windows alone from now on.
    FLinesShown = false;
    for (forms::TForm* Window : {FHorzLine.get(), FVertLine.get(), FMagnifier.get()}) {
        if (Window != nullptr) IgnoreFailure([&] { Window->Hide(); });
    }
    UnregisterHotKeys();
}

void TMainForm::TogglePause() {
    IgnoreFailure([&] {
        FPaused = !FPaused;
        // A forced tick: paused, the lines stay and the readout shows the offset; continuing, the lines
        // go to the pointer at once.
        RunningTimerTimer(nullptr);
        const TPauseView View = PauseView(FPaused);
        Must(FCoordPanel, "coordinate bar").Font().SetColor(View.ReadoutColor);
        Must(FPausedLabel, "paused label").SetVisible(View.LabelVisible);
    });
}

}  // namespace tq
