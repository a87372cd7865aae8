#pragma once
// The crosshair's six global hotkey atoms, by name, as another process sees them, and their removal
// after a crosshair was ended by force. A crosshair ends by giving its atoms back; one ended by force
// never does, and the global atom table keeps them for the rest of the session, so that a later test
// would start its crosshair beside stale atoms. Win32 only.

#include <windows.h>

namespace tq::test {

// Esc, then Ctrl+Shift with H, V, B, P, R.
inline constexpr const wchar_t* const kHotKeyAtomNames[] = {L"TQCrosshairHotKey0", L"TQCrosshairHotKey1",
                                                            L"TQCrosshairHotKey2", L"TQCrosshairHotKey3",
                                                            L"TQCrosshairHotKey4", L"TQCrosshairHotKey5"};

// How many references of one atom a removal takes back at most: one per crosshair ended by force
// without a removal, far fewer than this in any session.
inline constexpr int kMaxStaleAtomReferences = 256;

// How many of the six the global atom table holds.
inline int HotKeyAtomsHeld() {
    int Held = 0;
    for (const wchar_t* Name : kHotKeyAtomNames)
        if (GlobalFindAtomW(Name) != 0) ++Held;
    return Held;
}

// Takes every reference of the six atoms back (bounded); says whether none is left.
inline bool RemoveHotKeyAtoms() {
    for (const wchar_t* Name : kHotKeyAtomNames) {
        for (int Reference = 0; Reference < kMaxStaleAtomReferences; ++Reference) {
            const ATOM Atom = GlobalFindAtomW(Name);
            if (Atom == 0) break;
            GlobalDeleteAtom(Atom);
        }
    }
    return HotKeyAtomsHeld() == 0;
}

}  // namespace tq::test
