// The global hotkeys and the mode, pause and close commands.

#include "controller/HotKeys.h"

#include <string>

#include "base/ErrorPolicy.h"
#include "base/Protocol.h"
#include "controller/HostLink.h"
#include "controller/MainForm.h"
#include "forms/Controls.h"

namespace tq {

using forms::Application;
using forms::Must;

namespace {

// How long Esc leaves the crosshair on the screen for the host to take "TQCH_999": five ticks. A host
// that answers takes it well within that; one that does not sees the crosshair go then.
constexpr DWORD kCloseGraceMs = 50;

}  // namespace

// Neither of the two throws (platform calls and arithmetic only), so neither needs a guard: a failed
// platform call is seen in its result or not at all.
bool THotKeyRegistration::Register(HWND Wnd, const wchar_t* AtomName, UINT Modifiers, UINT Key) {
    Unregister();
    // The same name gives the same atom, so the identifier is the same in every copy of the
    // program; each add counts one more reference, released again below or at the end.
    const ATOM Atom = GlobalAddAtomW(AtomName);
    FId = HotKeyIdFromAtom(Atom);
    FWnd = Wnd;
    if (!IsHotKeyRegistered(FId)) {  // no atom: nothing to register or release
        FId = 0;
        return false;
    }
    // Without the keyboard's repeat where the platform takes the request (Windows 7 on); before, the
    // registration refuses the flag, and is made without it. A combination that another program holds
    // is refused either way.
    if (RegisterHotKey(Wnd, FId, Modifiers | kModNoRepeat, Key)) return true;
    if (GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED && RegisterHotKey(Wnd, FId, Modifiers, Key)) return true;
    // Held by another program: give back what was taken for it.
    UnregisterHotKey(Wnd, FId);
    GlobalDeleteAtom(AtomFromHotKeyId(FId));
    FId = 0;
    return false;
}

void THotKeyRegistration::Unregister() noexcept {
    if (!IsHotKeyRegistered(FId)) return;
    UnregisterHotKey(FWnd, FId);
    GlobalDeleteAtom(AtomFromHotKeyId(FId));
    FId = 0;
}

void THotKeys::Register(HWND Wnd) {
    Unregister();
    for (int I = 0; I < kHotKeyCount; ++I) {
        const std::wstring Name = forms::Widen(kHotKeys[I].AtomName);
        FKeys[static_cast<size_t>(I)].Register(Wnd, Name.c_str(), kHotKeys[I].Modifiers, kHotKeys[I].Key);
    }
}

void THotKeys::Unregister() noexcept {
    for (THotKeyRegistration& Key : FKeys) Key.Unregister();
}

THotKeyDecision THotKeys::Decode(LPARAM lParam, bool Shown, bool Paused, int Mode) {
    return DecideHotKey(static_cast<uint64_t>(lParam), Shown, Paused, Mode);
}

bool THotKeys::Press(LPARAM lParam) {
    const THotKeyPress Pressed = PressHotKey(FHeld, HotKeyRow(static_cast<uint64_t>(lParam)));
    FHeld = Pressed.Held;
    return Pressed.Acts;
}

void THotKeys::LookAtHeldKeys() noexcept {
    if (FHeld == 0) return;
    THeldHotKeys Down = 0;
    for (int I = 0; I < kHotKeyCount; ++I) {
        const THeldHotKeys Bit = THeldHotKeys{1} << I;
        // The key's state as the keyboard has it now, whatever window has the focus.
        if ((FHeld & Bit) != 0 &&
            (GetAsyncKeyState(static_cast<int>(kHotKeys[static_cast<size_t>(I)].Key)) & 0x8000) != 0)
            Down |= Bit;
    }
    FHeld = LetGoOfKeysSeenUp(FHeld, Down);
}

void TMainForm::RegisterHotKeys() {
    IgnoreFailure([&] {
        FHotKeys.Unregister();
        // The controller's window is made here, at the first use of its handle.
        FHotKeys.Register(Handle());
    });
}

void TMainForm::UnregisterHotKeys() {
    IgnoreFailure([&] { FHotKeys.Unregister(); });
}

void TMainForm::WMHotKey(WPARAM, LPARAM lParam) {
    IgnoreFailure([&] {
        // A key held from now on is looked at by the fast tick; a command may change what the ticks do.
        Wake();
        FHotKeyCommand = kCommandNone;
        // The keyboard's repeat of a held key: it acted at its first key-down.
        if (!FHotKeys.Press(lParam)) return;
        // Only lParam (key and modifiers) is read; the identifier in wParam is not consulted.
        const THotKeyDecision Decision = THotKeys::Decode(lParam, FShown, FPaused, FMode);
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
    // A mode change ends a pause, and the lines go to the pointer, read now, before the magnifier is laid
    // out for the new mode, and again before the new layout's paint, the longest step: the change takes
    // milliseconds (tens on a busy machine), and the lines never wait behind it for the next tick. A
    // failure there stops nothing else.
    const auto LinesToPointer = [this] {
        IgnoreFailure([&] {
            TPoint P;
            if (FLines != nullptr && FLines->Shown() && FDisplay.GetCursorPoint(P)) FLines->MoveTo(P);
        });
    };
    LinesToPointer();
    IgnoreFailure([&] {
        // The magnifier's re-layout for the new mode (the bar, the label, its size and place, the help
        // rows) is one layout batch: its windows are moved and shown once each, and it is painted once,
        // when the batch is applied. The line windows are not in it: they show or hide at once.
        forms::TLayoutBatch Layout = Must(FMagnifier, "magnifier").BeginLayout();
        FPaused = false;
        ShowPauseView();
        FMode = Mode;
        PlaceMagnifier(true);
        UpdateHelpRows();
        LinesToPointer();
        Layout.Apply();
        // Last, so that the host hears of the change once the magnifier shows it; handed to the sender
        // thread, so a hung host does not stop the crosshair.
        NotifyHost(ModeHostText(Mode));
    });
}

void TMainForm::Withdraw() noexcept {
    // The timer's ticks and a forced one leave the windows alone from now on, and no move is followed.
    FPointerWatch.Stop();
    // No frame-end wake any more, and the timer resolution given back.
    FPace.Stop();
    CarryOutPace();
    if (FLines != nullptr) FLines->Withdraw();
    FCaptureProbe.HideDash();
    if (FMagnifier != nullptr) IgnoreFailure([&] { FMagnifier->Hide(); });
    UnregisterHotKeys();
}

void TMainForm::TogglePause() {
    IgnoreFailure([&] {
        Wake();
        FPaused = !FPaused;
        // A forced tick: paused, the lines stay and the readout shows the offset; continuing, the lines
        // go to the pointer at once.
        Tick(true);
        ShowPauseView();
    });
}

void TMainForm::ShowPauseView() {
    const TPauseView View = PauseView(FPaused);
    Must(FMagnifier, "magnifier").ShowPauseView(View.ReadoutColor, View.LabelVisible);
}

}  // namespace tq
