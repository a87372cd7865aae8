#pragma once
// The frame clock: the time now, the frame length of each monitor (the refresh rate its display
// reports, read at the start and again when the display changes) and, where the desktop's compositor
// tells it, the phase of its frames (DwmGetCompositionTimingInfo, late-bound from the system folder's
// dwmapi.dll), and whether it composes (DwmIsCompositionEnabled). What the pace decides from them is
// in controller/core/Pace.h.

#include <windows.h>

#include <dwmapi.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Geometry.h"
#include "controller/core/Pace.h"
#include "forms/Handles.h"

namespace tq {

class TFrameClock {
public:
    // The counter's microseconds (a test's stand-in, or the performance counter).
    using TNow = int64_t (*)();

    TFrameClock();
    ~TFrameClock() = default;
    TFrameClock(const TFrameClock&) = delete;
    TFrameClock& operator=(const TFrameClock&) = delete;

    // Reads the monitors' refresh rates, and the first time looks for the compositor's timing.
    // Never throws: a monitor that cannot be read counts as reporting none.
    void ReadMonitors() noexcept;
    // Lets the compositor's library go (the program ends).
    void FreeLibrary() noexcept;

    int64_t NowUs() const;
    // Now, the frame length of the monitor under Pointer, and the composition's phase where offered.
    TFrameFacts FactsAt(TPoint Pointer) const;

    // The compositor's timing entry (DwmGetCompositionTimingInfo's shape).
    using TTimingInfo = HRESULT(WINAPI*)(HWND, DWM_TIMING_INFO*);

    // Reads the time through Now from now on (null: the performance counter again). The compositor's
    // phase, told in the performance counter's time, is left out then, unless a stand-in tells it.
    void UseClock(TNow Now) { FNow = Now; }
    // Asks Timing for the compositor's phase from now on (a test's stand-in).
    void UseTiming(TTimingInfo Timing);
    const std::vector<TMonitorRate>& Monitors() const { return FMonitors; }
    bool OffersPhase() const { return FTimingInfo != nullptr; }

private:
    // The phase as last told, asked again when PhaseDue says so.
    std::optional<TCompositionPhase> Phase(int64_t NowUs) const;

    int64_t FFrequency = 0;
    TNow FNow = nullptr;
    std::vector<TMonitorRate> FMonitors;
    bool FLookedForTiming = false;
    forms::TFreeLibrary FDwmLib;
    TTimingInfo FTimingInfo = nullptr;
    using TCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
    TCompositionEnabled FCompositionEnabled = nullptr;
    bool FTimingStandIn = false;
    mutable std::optional<TCompositionPhase> FPhase;
    mutable std::optional<int64_t> FPhaseReadUs;
};

}  // namespace tq
