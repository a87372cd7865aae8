// WM_COPYDATA let through the message filter to the controller window.

#include "controller/MessageFilter.h"

namespace tq {

namespace {

constexpr DWORD kFilterAllow = 1;  // MSGFLT_ALLOW, for a window
constexpr DWORD kFilterAdd = 1;    // MSGFLT_ADD, for the process

template <class TFunction>
TFunction ProcAddress(HMODULE Module, const char* Name) {
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}

}  // namespace

TMessageFilterEntries MessageFilterEntries() {
    TMessageFilterEntries Entries;
    // Already loaded in every GUI process: no reference is taken.
    if (const HMODULE User32 = GetModuleHandleW(L"user32.dll")) {
        Entries.ForWindow = ProcAddress<TChangeWindowMessageFilterEx>(User32, "ChangeWindowMessageFilterEx");
        Entries.ForProcess = ProcAddress<TChangeWindowMessageFilter>(User32, "ChangeWindowMessageFilter");
    }
    return Entries;
}

TCopyDataFilter LetCopyDataThrough(HWND Window, const TMessageFilterEntries& Entries) noexcept {
    if (Entries.ForWindow != nullptr)
        return Entries.ForWindow(Window, WM_COPYDATA, kFilterAllow, nullptr) ? TCopyDataFilter::Window
                                                                             : TCopyDataFilter::Closed;
    if (Entries.ForProcess != nullptr)
        return Entries.ForProcess(WM_COPYDATA, kFilterAdd) ? TCopyDataFilter::Process : TCopyDataFilter::Closed;
    return TCopyDataFilter::Closed;
}

}  // namespace tq
