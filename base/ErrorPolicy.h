#pragma once
// The program's error policy, by name. A failure is a C++ exception: it ends the step that failed and
// travels up to the nearest guard. A guard discards it without a dialog, a log entry or any other
// trace, and the program runs on with what was set up before. Handlers that the platform calls (window
// procedures, timers) hand what reaches them to the application's exception handler, which discards it
// too (forms/Application.h). A guard is written only where something can throw: C calls never do.

#include <utility>

namespace tq {

// Runs Step under a guard: a failure ends it and is discarded.
template <class TStep>
void IgnoreFailure(TStep&& Step) noexcept {
    try {
        std::forward<TStep>(Step)();
    } catch (...) {
        // Discarded without a trace, as the program's guards do.
    }
}

// Runs Step under a guard and returns its result; a failure ends it and gives Fallback instead.
template <class T, class TStep>
T IgnoreFailure(T Fallback, TStep&& Step) noexcept {
    try {
        return std::forward<TStep>(Step)();
    } catch (...) {
        return Fallback;
    }
}

}  // namespace tq
