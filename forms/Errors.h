#pragma once
// The form layer's failure: everything in forms/ throws EFormsError (or std::bad_alloc) on failure.
// Window procedures and timer callbacks catch at their boundary and hand the failure to
// Application.HandleException() (forms/Application.h), so no exception ever crosses a Win32 callback.

#include <memory>
#include <stdexcept>
#include <string>

namespace forms {

class EFormsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EFormsError naming `what` and the thread's last error.
[[noreturn]] void ThrowLastError(const char* what);

// Using a window, control or bitmap that does not exist is a failure of the step that uses it.
template <class T>
T& Must(T* object, const char* what = "object") {
    if (object == nullptr) throw EFormsError(std::string("missing ") + what);
    return *object;
}
template <class T>
T& Must(const std::unique_ptr<T>& object, const char* what = "object") {
    return Must(object.get(), what);
}

}  // namespace forms
