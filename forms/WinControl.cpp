#include "forms/WinControl.h"

#include <algorithm>

#include "base/ErrorPolicy.h"
#include "forms/Application.h"
#include "forms/Errors.h"
#include "forms/LayoutBatch.h"
#include "forms/WindowClass.h"

namespace forms {

TWinControl::TWinControl(TWinControl* AParent) {
    if (AParent) SetParent(AParent);
}

TWinControl::~TWinControl() {
    // An open layout batch forgets us; one open on us closes without touching a window.
    if (FDeferredIn) FDeferredIn->Forget(*this);
    if (FBatch) FBatch->Close();
    // Owned controls go first (in reverse order of adoption), then our window, then we leave the parent.
    while (!FOwned.empty()) FOwned.pop_back();
    DestroyHandle();
    FreeBuffer();
    for (TWinControl* child : FChildren) child->FParent = nullptr;
    // The parent lays out the children that stay; a failure there is its layout's, and a destructor
    // lets nothing out (it would end the program).
    if (FParent) tq::IgnoreFailure([this] { FParent->RemoveChild(this); });
}

void TWinControl::AddChild(TWinControl* Child) { FChildren.push_back(Child); }

void TWinControl::RemoveChild(TWinControl* Child) {
    FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), Child), FChildren.end());
    if (Child->FAlign != TAlign::alNone) Realign();
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (FParent) FParent->RemoveChild(this);
    FParent = AParent;
    if (FParent) {
        FParent->AddChild(this);
        if (FHandle && FParent->FHandle) ::SetParent(FHandle, FParent->FHandle);
        FParent->Realign();
    }
}

HWND TWinControl::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.ClassName = kControlClass;
    // Each control keeps a device context of its own: getting it for a paint asks the window system
    // for nothing as long as the window has not moved.
    Params.ClassStyle = CS_OWNDC;
    Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Params.ExStyle = 0;
    Params.X = FBounds.Left;
    Params.Y = FBounds.Top;
    Params.Width = FBounds.Width;
    Params.Height = FBounds.Height;
    Params.WndParent = FParent ? FParent->Handle() : nullptr;
}

void TWinControl::CreateHandle() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && !params.WndParent) throw EFormsError("control without a parent window");
    RegisterClassOnce(params.ClassName.c_str(), &TWinControl::WindowProc, params.ClassStyle);
    // A visible top-level window shows once its children all exist (children made inside a window
    // already on the screen would each be drawn as they come), and without being activated: no window
    // of this layer ever takes the keyboard from the program the user is typing in. A window created
    // visible would be activated by its creation.
    const bool showAfterChildren = FVisible && !(params.Style & WS_CHILD);
    if (FVisible && !showAfterChildren) params.Style |= WS_VISIBLE;
    HWND wnd = CreateWindowExW(params.ExStyle, params.ClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
                               params.Y, params.Width, params.Height, params.WndParent, nullptr, Instance(), this);
    if (!wnd) ThrowLastError("CreateWindowEx");
    FHandle = wnd;
    // Children that were given before our window existed get theirs now, in order.
    for (TWinControl* child : FChildren) child->Handle();
    if (showAfterChildren) ShowWindow(wnd, SW_SHOWNOACTIVATE);
    CreateWnd();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    HWND wnd = FHandle;
    FHandle = nullptr;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    DestroyWindow(wnd);
}

LRESULT CALLBACK TWinControl::WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
    if (Msg == WM_NCCREATE) {
        self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self) self->FHandle = Wnd;
    }
    if (!self) return DefWindowProcW(Wnd, Msg, wParam, lParam);
    if (Msg == WM_NCDESTROY) {
        SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
        if (self->FHandle == Wnd) self->FHandle = nullptr;
        return DefWindowProcW(Wnd, Msg, wParam, lParam);
    }
    try {
        return self->HandleMessage(Msg, wParam, lParam);
    } catch (...) {
        Application.HandleException(self);
        return DefWindowProcW(Wnd, Msg, wParam, lParam);
    }
}

LRESULT TWinControl::DefaultHandler(UINT Msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(FHandle, Msg, wParam, lParam);
}

LRESULT TWinControl::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (LRESULT Result = 0; Application.HandleCloseMessage(Msg, wParam, Result)) return Result;
    switch (Msg) {
        case WM_ERASEBKGND:
            return 1;  // Paint covers the whole client area
        case WM_PAINT:
            PaintMessage();
            return 0;
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(FHandle, &client);
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            // Keep the cached bounds true when the platform moves or sizes the window.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!(pos->flags & SWP_NOMOVE)) {
                FBounds.Left = pos->x;
                FBounds.Top = pos->y;
            }
            if (!(pos->flags & SWP_NOSIZE)) {
                const bool resized = FBounds.Width != pos->cx || FBounds.Height != pos->cy;
                FBounds.Width = pos->cx;
                FBounds.Height = pos->cy;
                if (resized) Realign();
            }
            if (pos->flags & SWP_SHOWWINDOW) FVisible = true;
            if (pos->flags & SWP_HIDEWINDOW) FVisible = false;
            return 0;
        }
        default:
            return DefaultHandler(Msg, wParam, lParam);
    }
}

void TWinControl::FreeBuffer() noexcept {
    FBufferSelection.Reset();
    FBufferDC.Reset();
    FBufferBitmap.Reset();
    FBufferSize = SIZE{};
    FSpareBufferBitmap.Reset();
    FSpareBufferSize = SIZE{};
}

HDC TWinControl::Buffer(HDC Like, int Width, int Height) {
    const auto Is = [&](SIZE Size) { return Size.cx == Width && Size.cy == Height; };
    if (FBufferDC.Get() && Is(FBufferSize)) return FBufferDC.Get();
    if (!FBufferDC.Get()) {
        FreeBuffer();
        FBufferDC.Reset(CreateCompatibleDC(Like));
        if (!FBufferDC.Get()) return nullptr;
    }
    // The bitmap in use becomes the spare; the spare of this size comes back, or one is made.
    FBufferSelection.Reset();
    std::swap(FBufferBitmap, FSpareBufferBitmap);
    std::swap(FBufferSize, FSpareBufferSize);
    if (!FBufferBitmap.Get() || !Is(FBufferSize)) {
        FBufferBitmap.Reset(CreateCompatibleBitmap(Like, Width, Height));
        FBufferSize = SIZE{Width, Height};
        if (!FBufferBitmap.Get()) {
            FreeBuffer();
            return nullptr;
        }
    }
    try {
        FBufferSelection = TSelectObject(FBufferDC.Get(), FBufferBitmap.Get());
    } catch (const EFormsError&) {
        FreeBuffer();  // no buffer: the control paints directly
        return nullptr;
    }
    return FBufferDC.Get();
}

void TWinControl::PaintMessage() {
    const TEndPaint PaintDC(FHandle);
    if (!PaintDC.Get()) return;
    PaintOn(PaintDC.Get());
}

void TWinControl::PaintNow() {
    if (!FHandle || LayoutBatch()) return;
    const TReleaseDC DC(FHandle, GetDC(FHandle));
    if (!DC.Get()) ThrowLastError("GetDC");
    PaintOn(DC.Get());
}

void TWinControl::PaintOn(HDC DC) {
    BeforePaint();
    RECT client{};
    GetClientRect(FHandle, &client);
    // Double-buffered controls paint into their kept memory bitmap and show it in one blit, so
    // frequent updates do not flicker; without a buffer they paint directly.
    HDC buffer =
        FDoubleBuffered && client.right > 0 && client.bottom > 0 ? Buffer(DC, client.right, client.bottom) : nullptr;
    if (buffer) {
        Paint(buffer, client);
        BitBlt(DC, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    } else {
        Paint(DC, client);
    }
}

void TWinControl::Paint(HDC DC, const RECT& ClientRect) {
    // The stock DC brush: nothing is made or freed per paint.
    const TSelectObject Brush(DC, GetStockObject(DC_BRUSH));
    SetDCBrushColor(DC, FColor);
    PatBlt(DC, ClientRect.left, ClientRect.top, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top,
           PATCOPY);
}

TRect TWinControl::BoundsRect() const {
    return TRect{FBounds.Left, FBounds.Top, FBounds.Left + FBounds.Width, FBounds.Top + FBounds.Height};
}

void TWinControl::SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TBounds wanted{ALeft, ATop, AWidth, AHeight};
    if (wanted == FBounds) return;
    const bool resized = wanted.Width != FBounds.Width || wanted.Height != FBounds.Height;
    FBounds = wanted;
    if (FHandle) {
        if (TLayoutBatch* Batch = LayoutBatch()) {
            Batch->Defer(*this, TLayoutBatch::kDeferBounds);  // the window takes them at the batch's end
        } else if (!SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE)) {
            ThrowLastError("SetWindowPos");
        }
        FBounds = wanted;  // also when the platform adjusted what it reported back
    }
    if (resized) Realign();
    if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

void TWinControl::SetVisible(bool AVisible) {
    if (TLayoutBatch* Batch = FHandle ? LayoutBatch() : nullptr) {
        Batch->Defer(*this, TLayoutBatch::kDeferVisibility);  // the window shows or hides at the batch's end
    } else if (FHandle) {
        const bool shown = IsWindowVisible(FHandle) != FALSE || (GetWindowLongW(FHandle, GWL_STYLE) & WS_VISIBLE);
        if (shown != AVisible) {
            const UINT flags =
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (AVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
            if (!SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, flags)) ThrowLastError("SetWindowPos");
        }
    } else if (AVisible && (FParent == nullptr || FParent->FHandle != nullptr)) {
        FVisible = true;
        Handle();
    }
    FVisible = AVisible;
    if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

void TWinControl::SetColor(TColor AColor) {
    if (AColor == FColor) return;
    FColor = AColor;
    Invalidate();
}

void TWinControl::SetAlign(TAlign AAlign) {
    if (AAlign == FAlign) return;
    FAlign = AAlign;
    if (FParent) FParent->Realign();
}

void TWinControl::AdjustClientRect(RECT& R) { (void)R; }

void TWinControl::Realign() {
    if (FRealigning) return;
    FRealigning = true;
    try {
        RECT r{0, 0, FBounds.Width, FBounds.Height};
        AdjustClientRect(r);
        for (TWinControl* c : FChildren) {
            if (c->FAlign != TAlign::alTop || !c->FVisible) continue;
            c->SetBounds(r.left, r.top, r.right - r.left, c->FBounds.Height);
            r.top += c->FBounds.Height;
        }
        for (TWinControl* c : FChildren) {
            if (c->FAlign != TAlign::alBottom || !c->FVisible) continue;
            c->SetBounds(r.left, r.bottom - c->FBounds.Height, r.right - r.left, c->FBounds.Height);
            r.bottom -= c->FBounds.Height;
        }
        for (TWinControl* c : FChildren) {
            if (c->FAlign != TAlign::alClient || !c->FVisible) continue;
            c->SetBounds(r.left, r.top, std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top));
        }
    } catch (...) {
        FRealigning = false;
        throw;
    }
    FRealigning = false;
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TWinControl::Repaint() {
    if (!FHandle) return;
    InvalidateRect(FHandle, nullptr, FALSE);
    if (!LayoutBatch()) UpdateWindow(FHandle);
}

TLayoutBatch* TWinControl::LayoutBatch() const {
    for (const TWinControl* C = this; C != nullptr; C = C->FParent)
        if (C->FBatch) return C->FBatch;
    return nullptr;
}

}  // namespace forms
