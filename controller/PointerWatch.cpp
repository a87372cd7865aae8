// The pointer's move notifications: their registration and the note of a move.

#include "controller/PointerWatch.h"

namespace tq {

namespace {

constexpr USHORT kGenericDesktopPage = 0x01;  // HID_USAGE_PAGE_GENERIC
constexpr USHORT kMouseUsage = 0x02;          // HID_USAGE_GENERIC_MOUSE
// Out of context: the event is queued to this thread and handled by its loop; no library is put into
// other processes, and nothing of theirs waits for us.
constexpr DWORD kHookFlags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;

// The watch whose hook the cursor's events reach (the callback carries no data of its own). One at a
// time; touched on the user-interface thread only.
TPointerWatch* CursorWatch = nullptr;

}  // namespace

TPointerSourceEntries PointerSourceEntries() {
    return TPointerSourceEntries{&::RegisterRawInputDevices, &::SetWinEventHook, &::UnhookWinEvent};
}

void TPointerWatch::Start(HWND Window, const TPointerSourceEntries& Entries) noexcept {
    Stop();
    FWindow = Window;
    FEntries = Entries;
    if (Window == nullptr) return;
    if (Entries.RegisterRawInputDevices != nullptr) {
        const RAWINPUTDEVICE Mouse{kGenericDesktopPage, kMouseUsage, RIDEV_INPUTSINK, Window};
        FRawInput = Entries.RegisterRawInputDevices(&Mouse, 1, sizeof Mouse) != FALSE;
    }
    if (Entries.SetWinEventHook != nullptr && Entries.UnhookWinEvent != nullptr && CursorWatch == nullptr) {
        FHook = Entries.SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr,
                                        &TPointerWatch::CursorEvent, 0, 0, kHookFlags);
        if (FHook != nullptr) CursorWatch = this;
    }
}

void TPointerWatch::Stop() noexcept {
    if (FRawInput && FEntries.RegisterRawInputDevices != nullptr) {
        // Removed for the whole process: a removal names no window.
        const RAWINPUTDEVICE Mouse{kGenericDesktopPage, kMouseUsage, RIDEV_REMOVE, nullptr};
        FEntries.RegisterRawInputDevices(&Mouse, 1, sizeof Mouse);
    }
    FRawInput = false;
    if (FHook != nullptr) {
        if (FEntries.UnhookWinEvent != nullptr) FEntries.UnhookWinEvent(FHook);
        FHook = nullptr;
    }
    if (CursorWatch == this) CursorWatch = nullptr;
    FPosted = false;
}

void TPointerWatch::Note() noexcept {
    ++FNotes;
    if (FPosted || FWindow == nullptr) return;
    FPosted = PostMessageW(FWindow, kPointerMovedMessage, 0, 0) != FALSE;
}

void CALLBACK TPointerWatch::CursorEvent(HWINEVENTHOOK Hook, DWORD, HWND, LONG Object, LONG, DWORD, DWORD) {
    // The cursor's own object, whatever window the event names (Windows names none; a program that
    // raises it may name one, and Wine delivers it only then). A wake costs one read of the pointer and
    // changes nothing when the pointer stood still. The other location changes of the desktop are not
    // ours to follow.
    if (Object != OBJID_CURSOR) return;
    if (CursorWatch != nullptr && CursorWatch->FHook == Hook) CursorWatch->Note();
}

}  // namespace tq
