/*
 * Turns the thread's last platform error into a thrown EFormsError naming the failed call and its
 * error code.
 */
#include "forms/Errors.h"

#include <windows.h>

#include <cstdio>

namespace forms {

void ThrowLastError(const char* what) {
    const DWORD error = GetLastError();
    char text[160];
    // A long name is truncated to fit the buffer, still null-terminated.
    std::snprintf(text, sizeof text, "%s failed (error %lu)", what, static_cast<unsigned long>(error));
    throw EFormsError(text);
}

}  // namespace forms
