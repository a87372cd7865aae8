// Libraries from the system folder only: the process's search restricted, and each load by the
// system folder's flag or its full path.

#include "forms/SystemLibrary.h"

#include <cwchar>
#include <string>

namespace forms {

namespace {

// The loader's flags (libloaderapi.h), understood where SetDefaultDllDirectories exists.
constexpr DWORD kSearchSystem32 = 0x00000800;     // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD kAlteredSearchPath = 0x00000008;  // LOAD_WITH_ALTERED_SEARCH_PATH

using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);

TSetDefaultDllDirectories SetDefaultDllDirectoriesEntry() noexcept {
    // kernel32 is in every process: no reference is taken.
    const HMODULE Kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (Kernel32 == nullptr) return nullptr;
    return reinterpret_cast<TSetDefaultDllDirectories>(
        reinterpret_cast<void*>(GetProcAddress(Kernel32, "SetDefaultDllDirectories")));
}

HMODULE LoadByFullPath(const wchar_t* Name) noexcept {
    wchar_t Folder[MAX_PATH];
    const UINT Length = GetSystemDirectoryW(Folder, MAX_PATH);
    if (Length == 0 || Length >= MAX_PATH) return nullptr;
    std::wstring Path;
    try {
        Path.assign(Folder, Length);
        if (Path.back() != L'\\') Path += L'\\';
        Path += Name;
    } catch (...) {  // out of memory: nothing is loaded
        return nullptr;
    }
    // By its full path nothing is searched for the library itself; the altered search path looks for
    // the libraries it needs beside it, in the system folder, instead of beside the program.
    return LoadLibraryExW(Path.c_str(), nullptr, kAlteredSearchPath);
}

}  // namespace

TLibrarySearch SystemLibrarySearch() noexcept {
    return SetDefaultDllDirectoriesEntry() != nullptr ? TLibrarySearch::SystemFolderFlag : TLibrarySearch::FullPath;
}

bool RestrictLibrarySearch() noexcept {
    const TSetDefaultDllDirectories Restrict = SetDefaultDllDirectoriesEntry();
    return Restrict != nullptr && Restrict(kSearchSystem32) != FALSE;
}

HMODULE LoadSystemLibrary(const wchar_t* Name) noexcept { return LoadSystemLibrary(Name, SystemLibrarySearch()); }

HMODULE LoadSystemLibrary(const wchar_t* Name, TLibrarySearch How) noexcept {
    // A bare name only: a path is never followed.
    if (Name == nullptr || *Name == L'\0' || std::wcspbrk(Name, L"\\/:") != nullptr) return nullptr;
    if (How == TLibrarySearch::SystemFolderFlag) {
        if (const HMODULE Module = LoadLibraryExW(Name, nullptr, kSearchSystem32)) return Module;
        // A loader that does not know the flag after all says so: the full path then.
        if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    }
    return LoadByFullPath(Name);
}

}  // namespace forms
