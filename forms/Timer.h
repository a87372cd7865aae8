#pragma once

#include <windows.h>

#include "forms/Events.h"

namespace forms {

// The periodic timer of a form: WM_TIMER on the application window, OnTimer called with the timer as
// Sender. It ticks only while the message loop runs. A failure in OnTimer goes to the application.
class TTimer {
public:
    explicit TTimer(UINT AInterval = 1000, bool AEnabled = true);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    UINT Interval() const { return FInterval; }
    void SetInterval(UINT Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TNotifyEvent OnTimer;

private:
    friend class TApplication;
    void Update();
    void Tick();

    UINT FInterval;
    bool FEnabled;
    UINT_PTR FId = 0;
    bool FActive = false;
};

}  // namespace forms
