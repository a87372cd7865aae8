#pragma once

#include <windows.h>

#include <cstdint>

#include "forms/Events.h"
#include "forms/Handles.h"
#include "forms/SystemLibrary.h"
#include "forms/Timer.h"

namespace forms {

// The clock a wake rides on, the most precise first.
enum class TWakeClock {
    // A high-resolution waitable timer (CreateWaitableTimerExW with
    // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, Windows 10 1803 and later): a fraction of a millisecond,
    // whatever the system's clock tick.
    HighResolution,
    // A plain waitable timer: it fires on the system's clock tick (15.625 ms by default) unless the
    // process raised its timer resolution (HoldFineResolution), then to the millisecond.
    Waitable,
    // A window timer (no waitable timer at all): never sooner than 10 ms, on the clock tick.
    WindowTimer,
};

// A one-shot wake of the user-interface thread after a delay, on the most precise clock the system
// offers (or the one given, for the tests). The message loop (TApplication::Run, ProcessMessages)
// waits on it beside the messages and runs OnWake, with the wake as Sender, once the queue is empty
// (after WM_TIMER, as GetMessage would take it): it costs no call to the window system while messages
// flow. A failure in OnWake goes to the application. A wake that came after Cancel, or after it was set
// anew for later, runs nothing.
class TWakeTimer {
public:
    explicit TWakeTimer(TWakeClock Best = TWakeClock::HighResolution);
    ~TWakeTimer();
    TWakeTimer(const TWakeTimer&) = delete;
    TWakeTimer& operator=(const TWakeTimer&) = delete;

    // Sets the wake for DelayUs microseconds from now (now when not above 0), replacing any set.
    void SetAfterUs(int64_t DelayUs);
    void Cancel() noexcept;
    bool Armed() const { return FArmed; }
    TWakeClock Clock() const { return FClock; }

    // Where the wake rides on a plain waitable timer: raises the process's timer resolution to 1 ms
    // while Fine (winmm's timeBeginPeriod, late-bound from the system folder), and puts it back when
    // not. It costs the whole system power while held: the caller holds it only while the pointer
    // moves. Elsewhere nothing. Never throws.
    void HoldFineResolution(bool Fine) noexcept;
    bool FineResolutionHeld() const { return FFineHeld; }

    TNotifyEvent OnWake;

private:
    friend class TApplication;
    // What the loop waits on (null for the window timer, which comes as WM_TIMER).
    HANDLE WaitHandle() const { return FHandle.Get(); }
    // The wake came: OnWake when still set and its time has come.
    void Fire();
    // The performance counter in microseconds.
    int64_t CounterUs() const;

    using TTimePeriod = UINT(WINAPI*)(UINT);

    TWakeClock FClock = TWakeClock::WindowTimer;
    TCloseHandle FHandle;
    TTimer FWindowTimer{10, false};
    bool FArmed = false;
    int64_t FFrequency = 0;
    int64_t FDueUs = 0;  // when the wake set is due (CounterUs)
    TFreeLibrary FWinmm;
    TTimePeriod FBeginPeriod = nullptr;
    TTimePeriod FEndPeriod = nullptr;
    bool FFineHeld = false;
};

}  // namespace forms
