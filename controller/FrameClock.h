#pragma once
// The frame clock: the time now, the frame length of each monitor (the refresh rate its display
// reports, read at the start and again when the display changes) and, where the desktop's compositor
// tells it, the phase of its frames (DwmGetCompositionTimingInfo, late-bound from the system folder's
// dwmapi.dll). What the pace decides from them is in controller/core/Pace.h.

#include <windows.h>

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

    // Reads the time through Now from now on (null: the performance counter again).
    void UseClock(TNow Now) { FNow = Now; }
    const std::vector<TMonitorRate>& Monitors() const { return FMonitors; }
    bool OffersPhase() const { return FTimingInfo != nullptr; }

private:
    using TDwmGetCompositionTimingInfo = HRESULT(WINAPI*)(HWND, void*);

    std::optional<TCompositionPhase> Phase() const;

    int64_t FFrequency = 0;
    TNow FNow = nullptr;
    std::vector<TMonitorRate> FMonitors;
    bool FLookedForTiming = false;
    forms::TFreeLibrary FDwmLib;
    TDwmGetCompositionTimingInfo FTimingInfo = nullptr;
};

}  // namespace tq
