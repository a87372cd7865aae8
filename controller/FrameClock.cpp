// The time, the monitors' frame lengths and the compositor's phase, as the system reports them.

#include "controller/FrameClock.h"

#include "forms/SystemLibrary.h"

namespace tq {

namespace {

// The refresh rate of one monitor's display, as its current mode says (0: none reported).
int32_t RefreshRateOf(HMONITOR Monitor) noexcept {
    MONITORINFOEXW Info{};
    Info.cbSize = sizeof Info;
    if (!GetMonitorInfoW(Monitor, &Info)) return 0;
    DEVMODEW Mode{};
    Mode.dmSize = sizeof Mode;
    if (!EnumDisplaySettingsW(Info.szDevice, ENUM_CURRENT_SETTINGS, &Mode)) return 0;
    return static_cast<int32_t>(Mode.dmDisplayFrequency);  // 0 or 1: the hardware's default
}

BOOL CALLBACK AddMonitor(HMONITOR Monitor, HDC, LPRECT Bounds, LPARAM Data) noexcept {
    auto& Monitors = *reinterpret_cast<std::vector<TMonitorRate>*>(Data);
    try {
        Monitors.push_back(
            TMonitorRate{TRect{Bounds->left, Bounds->top, Bounds->right, Bounds->bottom}, RefreshRateOf(Monitor)});
    } catch (...) {  // out of memory: the monitors read so far
        return FALSE;
    }
    return TRUE;
}

}  // namespace

TFrameClock::TFrameClock() {
    LARGE_INTEGER Frequency{};
    if (QueryPerformanceFrequency(&Frequency)) FFrequency = Frequency.QuadPart;
}

void TFrameClock::ReadMonitors() noexcept {
    std::vector<TMonitorRate> Monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&Monitors));
    FMonitors.swap(Monitors);
    if (FLookedForTiming) return;
    FLookedForTiming = true;
    // From the system folder only, like every library the program loads.
    FDwmLib.Reset(forms::LoadSystemLibrary(L"dwmapi.dll"));
    if (FDwmLib.Get() != nullptr) {
        FTimingInfo = reinterpret_cast<TTimingInfo>(
            reinterpret_cast<void*>(GetProcAddress(FDwmLib.Get(), "DwmGetCompositionTimingInfo")));
        FCompositionEnabled = reinterpret_cast<TCompositionEnabled>(
            reinterpret_cast<void*>(GetProcAddress(FDwmLib.Get(), "DwmIsCompositionEnabled")));
    }
}

void TFrameClock::FreeLibrary() noexcept {
    FTimingInfo = nullptr;
    FCompositionEnabled = nullptr;
    FTimingStandIn = false;
    FPhase.reset();
    FPhaseReadUs.reset();
    FDwmLib.Reset();
}

void TFrameClock::UseTiming(TTimingInfo Timing) {
    FTimingInfo = Timing;
    FTimingStandIn = Timing != nullptr;
    FPhase.reset();
    FPhaseReadUs.reset();
}

int64_t TFrameClock::NowUs() const {
    if (FNow != nullptr) return FNow();
    LARGE_INTEGER Counter{};
    QueryPerformanceCounter(&Counter);
    return MicrosecondsOf(Counter.QuadPart, FFrequency);
}

TFrameFacts TFrameClock::FactsAt(TPoint Pointer) const {
    const int64_t Now = NowUs();
    const bool PhaseTold = FNow == nullptr || FTimingStandIn;
    return TFrameFacts{Now, FramePeriodAt(Pointer, FMonitors), PhaseTold ? Phase(Now) : std::nullopt};
}

std::optional<TCompositionPhase> TFrameClock::Phase(int64_t NowUs) const {
    if (FTimingInfo == nullptr || FFrequency <= 0) return std::nullopt;
    if (!PhaseDue(FPhaseReadUs, NowUs)) return FPhase;
    FPhaseReadUs = NowUs;
    FPhase.reset();
    DWM_TIMING_INFO Info{};
    Info.cbSize = sizeof Info;
    // Only a compositor that composes shows a frame at its blank: with the composition off (Vista and 7
    // without it; Wine, which answers the timing all the same) a window's move shows at once. A
    // stand-in's phase is a compositor's.
    BOOL Enabled = TRUE;
    if (!FTimingStandIn && FCompositionEnabled != nullptr && FAILED(FCompositionEnabled(&Enabled))) Enabled = FALSE;
    // The whole desktop's composition (a window is refused from Windows 8.1 on); fails while the
    // composition is off.
    if (FAILED(FTimingInfo(nullptr, &Info)) || Info.qpcRefreshPeriod == 0) return std::nullopt;
    FPhase =
        TCompositionPhase{MicrosecondsOf(static_cast<int64_t>(Info.qpcVBlank), FFrequency),
                          MicrosecondsOf(static_cast<int64_t>(Info.qpcRefreshPeriod), FFrequency), Enabled != FALSE};
    return FPhase;
}

}  // namespace tq
