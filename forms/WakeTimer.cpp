#include "forms/WakeTimer.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Errors.h"

namespace forms {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION: known to Windows 10 1803 and later, refused before.
constexpr DWORD kHighResolutionTimer = 0x00000002;
// A timer that comes sooner than this before its time came for a time set before.
constexpr int64_t kEarlyToleranceUs = 1000;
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
    LARGE_INTEGER Frequency{};
    if (QueryPerformanceFrequency(&Frequency)) FFrequency = Frequency.QuadPart;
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
    FDueUs = CounterUs() + Delay;
}

void TWakeTimer::Cancel() noexcept {
    FArmed = false;
    if (FHandle.Get() != nullptr) CancelWaitableTimer(FHandle.Get());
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

int64_t TWakeTimer::CounterUs() const {
    LARGE_INTEGER Counter{};
    QueryPerformanceCounter(&Counter);
    return FFrequency > 0
               ? Counter.QuadPart / FFrequency * 1000000 + Counter.QuadPart % FFrequency * 1000000 / FFrequency
               : 0;
}

void TWakeTimer::Fire() {
    if (!FArmed) return;
    // A timer left signalled by a time set before (a cancel or a new setting leaves the signal of one
    // that came already): the wake is not due yet, and waits for its own time.
    const int64_t Early = FDueUs - CounterUs();
    if (FHandle.Get() != nullptr && Early > kEarlyToleranceUs) {
        LARGE_INTEGER Due;
        Due.QuadPart = -Early * 10;
        if (SetWaitableTimer(FHandle.Get(), &Due, 0, nullptr, nullptr, FALSE)) return;
    }
    FArmed = false;
    if (OnWake) OnWake(this);
}

}  // namespace forms
