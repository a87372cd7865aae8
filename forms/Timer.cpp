/*
 * Keeps a TTimer's window timer on the application window in step with its settings: each setter
 * that changes a value calls Update, which kills any running timer and sets a new one only while
 * enabled with an interval above zero.
 */
#include "forms/Timer.h"

#include "forms/Application.h"
#include "forms/Errors.h"

namespace forms {

TTimer::TTimer(UINT AInterval, bool AEnabled) : FInterval(AInterval), FEnabled(AEnabled) {
    Application.RegisterTimer(this);
    Update();
}

TTimer::~TTimer() {
    if (FActive && Application.HandleAllocated()) KillTimer(Application.Handle(), FId);
    Application.UnregisterTimer(this);
}

void TTimer::SetInterval(UINT Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Update();
}

void TTimer::Update() {
    HWND wnd = Application.Handle();
    if (FActive) {
        KillTimer(wnd, FId);
        FActive = false;
    }
    if (FEnabled && FInterval > 0) {
        if (!SetTimer(wnd, FId, FInterval, nullptr)) ThrowLastError("SetTimer");
        FActive = true;
    }
}

void TTimer::Tick() {
    // FEnabled is checked again, so a WM_TIMER already queued before disabling runs nothing.
    if (FEnabled && OnTimer) OnTimer(this);
}

}  // namespace forms
