// The handle owners' out-of-line parts: moves and releases, and the selection that can fail.

#include "forms/Handles.h"

#include "forms/Errors.h"

namespace forms {

TReleaseDC& TReleaseDC::operator=(TReleaseDC&& Other) noexcept {
    if (this != &Other) {
        // Releases the DC this object holds before taking over the other's. The self-check keeps
        // it from releasing the very DC it is about to take.
        Reset();
        FWnd = std::exchange(Other.FWnd, nullptr);
        FHandle = std::exchange(Other.FHandle, nullptr);
    }
    return *this;
}

void TReleaseDC::Reset() noexcept {
    if (FHandle != nullptr) ReleaseDC(FWnd, FHandle);
    FWnd = nullptr;
    FHandle = nullptr;
}

TSelectObject::TSelectObject(HDC DC, HGDIOBJ Object) {
    HGDIOBJ previous = SelectObject(DC, Object);
    // SelectObject signals failure with null or HGDI_ERROR. The fields are set only after success,
    // so a throw leaves nothing for the destructor to select back.
    if (previous == nullptr || previous == HGDI_ERROR) ThrowLastError("SelectObject");
    FDC = DC;
    FPrevious = previous;
}

TSelectObject& TSelectObject::operator=(TSelectObject&& Other) noexcept {
    if (this != &Other) {
        Reset();
        FDC = std::exchange(Other.FDC, nullptr);
        FPrevious = std::exchange(Other.FPrevious, nullptr);
    }
    return *this;
}

void TSelectObject::Reset() noexcept {
    // Puts the earlier object back, so the one selected by this owner can be deleted afterwards.
    if (FDC != nullptr) SelectObject(FDC, FPrevious);
    FDC = nullptr;
    FPrevious = nullptr;
}

}  // namespace forms
