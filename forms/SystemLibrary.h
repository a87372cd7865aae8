#pragma once
// The system's libraries from the system folder only. A library asked for by its bare name is looked
// for in the program's own folder first, and the program is unpacked wherever the user's browser
// saves files: a library of that name lying there would be loaded and run with the user's rights,
// elevated when the program is. So the process's search is restricted to the system folder at start,
// and every library the program loads itself is loaded from there by name or by full path.

#include <windows.h>

namespace forms {

// How a system library is looked for.
enum class TLibrarySearch {
    SystemFolderFlag,  // LoadLibraryExW with LOAD_LIBRARY_SEARCH_SYSTEM32
    FullPath,          // the system folder's path before the name (older systems: the flag is unknown)
};

// The way this system understands: the flag where kernel32 has SetDefaultDllDirectories (Windows 8
// and later, Vista and 7 with the loader update), the full path elsewhere.
TLibrarySearch SystemLibrarySearch() noexcept;

// Restricts where the process looks for the libraries loaded from now on, those the system loads for
// it included, to the system folder (SetDefaultDllDirectories, late-bound). False where the system
// has no such function or refuses. Called first thing at start.
bool RestrictLibrarySearch() noexcept;

// Loads Name, a bare file name such as L"dwmapi.dll", from the system folder only, the way this
// system understands (or the way given); null when it is not there. The caller frees it
// (TFreeLibrary).
HMODULE LoadSystemLibrary(const wchar_t* Name) noexcept;
HMODULE LoadSystemLibrary(const wchar_t* Name, TLibrarySearch How) noexcept;

}  // namespace forms
