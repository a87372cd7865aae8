#pragma once
// The window classes of the layer: registered once per process, in the program's own module.

#include <windows.h>

namespace forms {

// Window class names of the layer.
inline constexpr wchar_t kApplicationClass[] = L"TQApplication";
inline constexpr wchar_t kControlClass[] = L"TQControl";
inline constexpr wchar_t kFormClass[] = L"TQForm";

// The module the layer's classes and windows belong to: the program's own.
HINSTANCE Instance();

// Registers the class Name with Proc and Style unless this process has it already; throws EFormsError.
void RegisterClassOnce(const wchar_t* Name, WNDPROC Proc, UINT Style = 0);

}  // namespace forms
