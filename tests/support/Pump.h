#pragma once
// Running the form layer's message loop from a test or a benchmark in the same process.

#include <windows.h>

#include "forms/Forms.h"

namespace tq::test {

// Runs the message loop for about Ms milliseconds (bounded), dispatching timers and paints.
inline void Pump(DWORD Ms) {
    const DWORD End = GetTickCount() + Ms;
    while (static_cast<LONG>(End - GetTickCount()) > 0) {
        forms::Application.ProcessMessages();
        Sleep(1);
    }
}

}  // namespace tq::test
