/*
 * Converts between UTF-8 and UTF-16 in two passes: the first call, with no buffer, returns the
 * needed length, and the second fills a string of exactly that length.
 */
#include "forms/Text.h"

#include <windows.h>

#include "forms/Errors.h"

namespace forms {

std::wstring Widen(const std::string& utf8) {
    // Returning early here matters: a zero-length input would make the sizing call fail and throw.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) ThrowLastError("MultiByteToWideChar");
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) ThrowLastError("WideCharToMultiByte");
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace forms
