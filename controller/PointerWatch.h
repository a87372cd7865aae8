#pragma once
// The pointer watch: the system's notifications of the pointer's moves, so that the lines follow a
// move when it happens rather than at the next tick. Two sources, each optional:
//   - raw mouse input (RegisterRawInputDevices, usage page 1, usage 2, RIDEV_INPUTSINK): WM_INPUT to
//     the controller's window for every report of the mouse, in the foreground or not; the mouse is
//     never held up by it.
//   - the cursor's location event (SetWinEventHook, EVENT_OBJECT_LOCATIONCHANGE, out of context):
//     every move of the cursor whatever moved it (pen, touch, another program, a remote session),
//     handed to this thread's queue.
// Never a low-level mouse hook: every mouse move of the system would wait for this thread.
//
// A notification only notes the move, and the controller decides what it does (controller/core/Pace.h):
// raw input is a message of the controller's own window already; the cursor's event posts
// kPointerMovedMessage to it, once until the controller has taken it. Where a source is refused or
// missing the other still serves; with neither the timer tracks as always.

#include <windows.h>

#include <cstdint>

namespace tq {

// The message the watch posts to its window when it noted a move.
inline constexpr UINT kPointerMovedMessage = WM_APP + 0x101;

// The entries the sources need (user32's, or a test's stand-ins; null: the source is not offered).
using TRegisterRawInputDevices = BOOL(WINAPI*)(PCRAWINPUTDEVICE, UINT, UINT);
using TSetWinEventHook = HWINEVENTHOOK(WINAPI*)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD);
using TUnhookWinEvent = BOOL(WINAPI*)(HWINEVENTHOOK);

struct TPointerSourceEntries {
    TRegisterRawInputDevices RegisterRawInputDevices = nullptr;
    TSetWinEventHook SetWinEventHook = nullptr;
    TUnhookWinEvent UnhookWinEvent = nullptr;
};

// The system's entries.
TPointerSourceEntries PointerSourceEntries();

// Which sources are registered.
struct TPointerSources {
    bool RawInput = false;
    bool CursorEvent = false;
};

class TPointerWatch {
public:
    TPointerWatch() = default;
    ~TPointerWatch() { Stop(); }
    TPointerWatch(const TPointerWatch&) = delete;
    TPointerWatch& operator=(const TPointerWatch&) = delete;

    // Registers each source that the entries offer and the system accepts, for Window, giving up
    // earlier registrations first. Never throws.
    void Start(HWND Window, const TPointerSourceEntries& Entries) noexcept;
    // Gives both sources back. Never throws.
    void Stop() noexcept;

    TPointerSources Sources() const { return TPointerSources{FRawInput, FHook != nullptr}; }
    bool Watching() const { return FRawInput || FHook != nullptr; }

    // The cursor's event came: posts kPointerMovedMessage unless one is on its way. Never throws.
    void Note() noexcept;
    // WM_INPUT came: it is already a message of the window's own queue, which the controller handles at
    // once; only counted here.
    void NoteInput() noexcept { ++FNotes; }
    // The controller took the posted message: the next note posts again.
    void Taken() noexcept { FPosted = false; }
    // The notifications noted since the start (64 bits: a fast mouse reports a thousand times a second
    // for as long as the program runs).
    uint64_t Notes() const { return FNotes; }

private:
    static void CALLBACK CursorEvent(HWINEVENTHOOK Hook, DWORD Event, HWND Window, LONG Object, LONG Child,
                                     DWORD Thread, DWORD Time);

    HWND FWindow = nullptr;
    TPointerSourceEntries FEntries;
    bool FRawInput = false;
    HWINEVENTHOOK FHook = nullptr;
    bool FPosted = false;
    uint64_t FNotes = 0;
};

}  // namespace tq
