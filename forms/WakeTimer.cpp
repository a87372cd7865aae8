#include "forms/WakeTimer.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Errors.h"

namespace forms {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION: known to Windows 10 1803 and later, refused before.
constexpr DWORD kHighResolutionTimer = 0x00000002;
using TCreateWaitableTimerExW = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);

// The high-resolution timer where the system offers it (CreateWaitableTimerExW is late-bound: it is
// newer than the oldest systems the program runs on).
HANDLE CreateHighResolutionTimer() noexcept {
    HMODULE Kernel = GetModuleHandleW(L"kernel32.dll");
    if (Kernel == nullptr) return nullptr;
    const auto Create = reinterpret_cast<TCreateWaitableTimerExW>(
        reinterpret_cast<void*>(GetProcAddress(Kernel, "CreateWaitableTimerExW")));
    if (Create == nullptr) return nullptr;
    return Create(nullptr, nullptr, kHighResolutionTimer, TIMER_MODIFY_STATE | SYNCHRONIZE);
}

}  // namespace

TWakeTimer::TWakeTimer(TWakeClock Best) {
    // A synchronization timer (not manual-reset): the loop's successful wait resets it.
    if (Best == TWakeClock::HighResolution) {
        FHandle.Reset(CreateHighResolutionTimer());
        if (FHandle.Get() != nullptr) FClock = TWakeClock::HighResolution;
    }
    if (FHandle.Get() == nullptr && Best != TWakeClock::WindowTimer) {
        FHandle.Reset(CreateWaitableTimerW(nullptr, FALSE, nullptr));
        if (FHandle.Get() != nullptr) FClock = TWakeClock::Waitable;
    }
    FWindowTimer.OnTimer = [this](void*) {
        FWindowTimer.SetEnabled(false);
        Fire();
    };
    Application.RegisterWake(this);
}

TWakeTimer::~TWakeTimer() {
    Application.UnregisterWake(this);
    Cancel();
    HoldFineResolution(false);
}

void TWakeTimer::SetAfterUs(int64_t DelayUs) {
    const int64_t Delay = std::max<int64_t>(DelayUs, 0);
    if (FHandle.Get() != nullptr) {
        // A wake that came for the time set before and was not taken yet is taken back first: the loop
        // would otherwise take it for this one.
        if (FArmed) WaitForSingleObject(FHandle.Get(), 0);
        // Relative, in 100-nanosecond units; at least one unit (0 would be an absolute time).
        LARGE_INTEGER Due;
        Due.QuadPart = -std::max<int64_t>(Delay * 10, 1);
        if (!SetWaitableTimer(FHandle.Get(), &Due, 0, nullptr, nullptr, FALSE)) ThrowLastError("SetWaitableTimer");
    } else {
        // Whole milliseconds rounded up (the system makes them 10 at least).
        const int64_t Ms = std::clamp<int64_t>((Delay + 999) / 1000, 1, 1000);
        FWindowTimer.SetEnabled(false);
        FWindowTimer.SetInterval(static_cast<UINT>(Ms));
        FWindowTimer.SetEnabled(true);
    }
    FArmed = true;
}

void TWakeTimer::Cancel() noexcept {
    if (FHandle.Get() != nullptr && FArmed) {
        // Cancelling leaves a timer that came signalled: that wake is taken back here.
        CancelWaitableTimer(FHandle.Get());
        WaitForSingleObject(FHandle.Get(), 0);
    }
    FArmed = false;
    try {
        FWindowTimer.SetEnabled(false);
    } catch (...) {
        // Killing a window timer does not fail; a window gone with it leaves nothing to kill.
    }
}

void TWakeTimer::HoldFineResolution(bool Fine) noexcept {
    if (Fine == FFineHeld) return;
    if (FClock != TWakeClock::Waitable) return;
    if (Fine) {
        if (FWinmm.Get() == nullptr) {
            FWinmm.Reset(LoadSystemLibrary(L"winmm.dll"));
            if (FWinmm.Get() == nullptr) return;
            FBeginPeriod =
                reinterpret_cast<TTimePeriod>(reinterpret_cast<void*>(GetProcAddress(FWinmm.Get(), "timeBeginPeriod")));
            FEndPeriod =
                reinterpret_cast<TTimePeriod>(reinterpret_cast<void*>(GetProcAddress(FWinmm.Get(), "timeEndPeriod")));
        }
        if (FBeginPeriod == nullptr || FEndPeriod == nullptr) return;
        FFineHeld = FBeginPeriod(1) == 0;  // TIMERR_NOERROR
    } else {
        if (FEndPeriod != nullptr) FEndPeriod(1);
        FFineHeld = false;
    }
}

void TWakeTimer::Fire() {
    if (!FArmed) return;
    FArmed = false;
    if (OnWake) OnWake(this);
}

}  // namespace forms
