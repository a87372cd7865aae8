// A stand-in for a system library, for the tests: loaded into a process, it leaves an empty file
// beside itself named after itself with ".loaded" added, and does nothing else. Copied under a system
// library's name beside a copy of the program, it shows whether the program loads a library of that
// name from its own folder. Its two entries answer as a system without desktop composition would, so
// that a program that did load it runs on.

#include <windows.h>

#include <cwchar>

BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID) {
    if (Reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t Path[MAX_PATH + 16];
    const DWORD N = GetModuleFileNameW(Instance, Path, MAX_PATH);
    if (N == 0 || N >= MAX_PATH) return TRUE;
    wcscpy(Path + N, L".loaded");
    const HANDLE Marker = CreateFileW(Path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Marker != INVALID_HANDLE_VALUE) CloseHandle(Marker);
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DwmIsCompositionEnabled(BOOL* Enabled) {
    if (Enabled != nullptr) *Enabled = FALSE;
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DwmGetWindowAttribute(HWND, DWORD, PVOID, DWORD) { return E_NOTIMPL; }
