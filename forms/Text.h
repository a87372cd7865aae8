#pragma once
// UTF-8 (the core's texts) to UTF-16 (the W APIs) and back; a failure throws EFormsError.

#include <string>

namespace forms {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace forms
