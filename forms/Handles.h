#pragma once
// Handle owners: one move-only type per way a Win32 handle is given back, named for the call that
// gives it back. Below everything else of the form layer (Forms.h, Graphics.h and the controller use
// them); needs nothing but <windows.h>. A copy would free a handle twice, so none can be copied.
//
// Owners never throw from their destructors or Reset; a failed release is ignored there, as nothing
// better can be done. Declaration order is release order: declare a bitmap before the DC it is
// selected into, and the DC before the TSelectObject that selects it.

#include <windows.h>

#include <utility>

namespace forms {

// A handle given back by one call: the shape of the owners below that need nothing but the handle.
// Release is a function object that gives the handle back.
template <class H, class Release>
class TUniqueHandle {
public:
    TUniqueHandle() = default;
    explicit TUniqueHandle(H Handle) : FHandle(Handle) {}
    ~TUniqueHandle() { Reset(); }
    TUniqueHandle(TUniqueHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, nullptr)) {}
    TUniqueHandle& operator=(TUniqueHandle&& Other) noexcept {
        if (this != &Other) Reset(std::exchange(Other.FHandle, nullptr));
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;

    H Get() const { return FHandle; }
    void Reset(H Handle = nullptr) noexcept {
        if (FHandle != nullptr) Release{}(FHandle);
        FHandle = Handle;
    }

private:
    H FHandle = nullptr;
};

struct TDeleteDCCall {
    void operator()(HDC DC) const noexcept { DeleteDC(DC); }
};
struct TDeleteObjectCall {
    void operator()(HGDIOBJ Object) const noexcept { DeleteObject(Object); }
};
struct TFreeLibraryCall {
    void operator()(HMODULE Module) const noexcept { FreeLibrary(Module); }
};

struct TCloseHandleCall {
    void operator()(HANDLE Handle) const noexcept { CloseHandle(Handle); }
};

// A kernel object we created (a waitable timer): CloseHandle.
using TCloseHandle = TUniqueHandle<HANDLE, TCloseHandleCall>;

// A device context we created (CreateCompatibleDC): DeleteDC.
using TDeleteDC = TUniqueHandle<HDC, TDeleteDCCall>;

// A pen, brush, font or bitmap we created: DeleteObject. It must not be selected into a DC any more
// when it dies (declare it before the TSelectObject that selects it).
template <class H>
using TGdiObject = TUniqueHandle<H, TDeleteObjectCall>;

// A library we loaded (LoadLibrary): FreeLibrary.
using TFreeLibrary = TUniqueHandle<HMODULE, TFreeLibraryCall>;

// A window's device context (GetDC, GetWindowDC): ReleaseDC with the window it came from.
class TReleaseDC {
public:
    TReleaseDC() = default;
    TReleaseDC(HWND Wnd, HDC DC) : FWnd(Wnd), FHandle(DC) {}
    ~TReleaseDC() { Reset(); }
    TReleaseDC(TReleaseDC&& Other) noexcept
        : FWnd(std::exchange(Other.FWnd, nullptr)), FHandle(std::exchange(Other.FHandle, nullptr)) {}
    TReleaseDC& operator=(TReleaseDC&& Other) noexcept;
    TReleaseDC(const TReleaseDC&) = delete;
    TReleaseDC& operator=(const TReleaseDC&) = delete;

    HDC Get() const { return FHandle; }
    HWND Window() const { return FWnd; }
    void Reset() noexcept;

private:
    HWND FWnd = nullptr;
    HDC FHandle = nullptr;
};

// The paint DC of one WM_PAINT (BeginPaint): EndPaint with the window and the paint record.
class TEndPaint {
public:
    explicit TEndPaint(HWND Wnd) : FWnd(Wnd), FHandle(BeginPaint(Wnd, &FPaint)) {}
    ~TEndPaint() {
        if (FHandle != nullptr) EndPaint(FWnd, &FPaint);
    }
    // Not movable either: the paint record must stay where BeginPaint wrote it.
    TEndPaint(const TEndPaint&) = delete;
    TEndPaint& operator=(const TEndPaint&) = delete;

    // Null when BeginPaint failed; nothing is then ended.
    HDC Get() const { return FHandle; }

private:
    HWND FWnd;
    PAINTSTRUCT FPaint{};
    HDC FHandle;
};

// An object selected into a DC: selects the object that was there before back when it dies.
class TSelectObject {
public:
    TSelectObject() = default;
    // Throws EFormsError (forms/Errors.h) when the selection fails.
    TSelectObject(HDC DC, HGDIOBJ Object);
    ~TSelectObject() { Reset(); }
    TSelectObject(TSelectObject&& Other) noexcept
        : FDC(std::exchange(Other.FDC, nullptr)), FPrevious(std::exchange(Other.FPrevious, nullptr)) {}
    TSelectObject& operator=(TSelectObject&& Other) noexcept;
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

    // Selects the previous object back now.
    void Reset() noexcept;

private:
    HDC FDC = nullptr;
    HGDIOBJ FPrevious = nullptr;
};

}  // namespace forms
