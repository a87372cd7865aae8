#pragma once
// The cursor the platform showed when it reported the pointer: one read of the platform answers both,
// so a paint of that pointer need not ask for the cursor again.

#include <windows.h>

#include "base/Geometry.h"

namespace tq {

struct TCursorSeen {
    TPoint At;                 // the pointer it was seen with
    HCURSOR Cursor = nullptr;  // the cursor showing then (null: none)
    DWORD Flags = 0;           // CURSOR_SHOWING when it shows
};

}  // namespace tq
