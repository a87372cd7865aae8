#include "forms/Forms.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "base/ErrorPolicy.h"

namespace forms {

TApplication Application;

namespace {

// Posted to the application window when the application has lost activation; the deactivation event
// runs from the loop, after every window has seen the activation change.
constexpr UINT kDeactivateMessage = WM_APP + 0x100;

// What a layout batch has to give a control's window at its end: its bounds, its visibility.
constexpr unsigned kDeferBounds = 1;
constexpr unsigned kDeferVisibility = 2;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterClassOnce(const wchar_t* Name, WNDPROC Proc, UINT Style = 0) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(Instance(), Name, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = Style;
    wc.lpfnWndProc = Proc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = Name;
    if (!RegisterClassExW(&wc)) ThrowLastError("RegisterClassEx");
}

}  // namespace

void ThrowLastError(const char* what) {
    const DWORD error = GetLastError();
    char text[160];
    std::snprintf(text, sizeof text, "%s failed (error %lu)", what, static_cast<unsigned long>(error));
    throw EFormsError(text);
}

std::wstring Widen(const std::string& utf8) {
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

// ---------------------------------------------------------------------------------------------------
// TWinControl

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
    // A visible top-level window with children shows once they all exist, as CreateWindowEx would have
    // shown it: children made inside a window already on the screen would each be drawn as they come.
    const bool showAfterChildren = FVisible && !(params.Style & WS_CHILD) && !FChildren.empty();
    if (FVisible && !showAfterChildren) params.Style |= WS_VISIBLE;
    HWND wnd = CreateWindowExW(params.ExStyle, params.ClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
                               params.Y, params.Width, params.Height, params.WndParent, nullptr, Instance(), this);
    if (!wnd) ThrowLastError("CreateWindowEx");
    FHandle = wnd;
    // Children that were given before our window existed get theirs now, in order.
    for (TWinControl* child : FChildren) child->Handle();
    if (showAfterChildren) ShowWindow(wnd, SW_SHOW);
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
            Batch->Defer(*this, kDeferBounds);  // the window takes them at the batch's end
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
        Batch->Defer(*this, kDeferVisibility);  // the window shows or hides at the batch's end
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

// ---------------------------------------------------------------------------------------------------
// TLayoutBatch

TLayoutBatch::TLayoutBatch(TWinControl& Root) {
    if (Root.LayoutBatch()) return;  // an outer batch applies
    FRoot = &Root;
    Root.FBatch = this;
}

TLayoutBatch::~TLayoutBatch() {
    try {
        Apply();
    } catch (...) {
        Close();
    }
}

void TLayoutBatch::Defer(TWinControl& Control, unsigned What) {
    if (Control.FDeferredIn != this) {
        FPending.push_back(&Control);
        Control.FDeferredIn = this;
    }
    Control.FDeferred |= What;
}

void TLayoutBatch::Forget(TWinControl& Control) noexcept {
    FPending.erase(std::remove(FPending.begin(), FPending.end(), &Control), FPending.end());
    Control.FDeferredIn = nullptr;
    Control.FDeferred = 0;
}

void TLayoutBatch::Close() noexcept {
    for (TWinControl* C : FPending) {
        C->FDeferredIn = nullptr;
        C->FDeferred = 0;
    }
    FPending.clear();
    if (FRoot) FRoot->FBatch = nullptr;
    FRoot = nullptr;
}

void TLayoutBatch::Apply() {
    TWinControl* const Root = FRoot;
    if (Root == nullptr) return;
    struct TChange {
        TWinControl* Control;
        unsigned What;
    };
    std::vector<TChange> Changes;
    Changes.reserve(FPending.size());
    for (TWinControl* C : FPending) Changes.push_back(TChange{C, C->FDeferred});
    // Closed from here on: the window messages below, and whatever they lead to, act at once.
    Close();

    std::exception_ptr First;
    const auto Try = [&First](auto&& Step) {
        try {
            Step();
        } catch (...) {
            if (!First) First = std::current_exception();
        }
    };
    // The flags that give a window what the batch kept for it; 0 when it has it already.
    const auto FlagsFor = [](const TChange& C) -> UINT {
        UINT Flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (!(C.What & kDeferBounds)) Flags |= SWP_NOMOVE | SWP_NOSIZE;
        if (C.What & kDeferVisibility) {
            const bool Shown = (GetWindowLongW(C.Control->FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
            if (Shown != C.Control->FVisible) Flags |= C.Control->FVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        }
        const bool Nothing = (Flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE) &&
                             !(Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
        return Nothing ? 0 : Flags;
    };
    const auto Place = [](HWND Wnd, const TBounds& B, UINT Flags) {
        if (!SetWindowPos(Wnd, nullptr, B.Left, B.Top, B.Width, B.Height, Flags)) ThrowLastError("SetWindowPos");
    };

    // The root first, in one call for its place and size, drawn as any window's move is (what it
    // uncovers of the windows behind it is theirs to redraw).
    for (const TChange& C : Changes) {
        if (C.Control != Root || !C.Control->FHandle) continue;
        if (const UINT Flags = FlagsFor(C)) Try([&] { Place(C.Control->FHandle, C.Control->FBounds, Flags); });
    }
    // Then the windows inside it, the children of one parent in one deferred batch, not drawn: the
    // whole tree is painted below.
    std::vector<bool> Done(Changes.size(), false);
    for (size_t I = 0; I < Changes.size(); ++I) {
        if (Done[I] || Changes[I].Control == Root) continue;
        const TWinControl* const Parent = Changes[I].Control->FParent;
        std::vector<std::pair<TWinControl*, UINT>> Group;
        for (size_t J = I; J < Changes.size(); ++J) {
            if (Done[J] || Changes[J].Control == Root || Changes[J].Control->FParent != Parent) continue;
            Done[J] = true;
            if (!Changes[J].Control->FHandle) continue;
            if (const UINT Flags = FlagsFor(Changes[J])) Group.emplace_back(Changes[J].Control, Flags | SWP_NOREDRAW);
        }
        if (Group.empty()) continue;
        Try([&] {
            HDWP Positions = BeginDeferWindowPos(static_cast<int>(Group.size()));
            for (size_t J = 0; J < Group.size() && Positions != nullptr; ++J) {
                const TBounds& B = Group[J].first->FBounds;
                Positions = DeferWindowPos(Positions, Group[J].first->FHandle, nullptr, B.Left, B.Top, B.Width,
                                           B.Height, Group[J].second);
            }
            if (Positions != nullptr) {
                if (!EndDeferWindowPos(Positions)) ThrowLastError("EndDeferWindowPos");
                return;
            }
            // The platform refused the batch (and dropped what it held): each window by itself.
            for (const auto& [C, Flags] : Group) Place(C->FHandle, C->FBounds, Flags);
        });
    }
    // The finished layout, painted once and at once.
    if (Root->FHandle)
        Try([&] {
            if (!RedrawWindow(Root->FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW))
                ThrowLastError("RedrawWindow");
        });
    if (First) std::rethrow_exception(First);
}

// ---------------------------------------------------------------------------------------------------
// TForm

TForm::TForm() {
    InitHidden();
    SetColor(0x00F0F0F0);
}

TForm::~TForm() {
    if (Application.FMainForm == this) Application.FMainForm = nullptr;
}

void TForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.ClassName = kFormClass;
    Params.ClassStyle = 0;
    Params.Caption = FCaption;
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    if (FBorderStyle == TBorderStyle::bsDialog) Params.Style |= WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    Params.ExStyle = FBorderStyle == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
    if (FAlphaBlend) Params.ExStyle |= WS_EX_LAYERED;
    Params.WndParent = Application.Handle();
}

void TForm::CreateWnd() { ApplyAlpha(); }

void TForm::ApplyAlpha() {
    if (!HandleAllocated() || !FAlphaBlend) return;
    HWND wnd = Handle();
    const LONG ex = GetWindowLongW(wnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) SetWindowLongW(wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    if (!SetLayeredWindowAttributes(wnd, 0, FAlphaBlendValue, LWA_ALPHA)) ThrowLastError("SetLayeredWindowAttributes");
}

void TForm::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    if (HandleAllocated()) {
        // The style is fixed at creation; the forms of this program change it only before that.
        throw EFormsError("border style changed after the window was created");
    }
}

DWORD TForm::ExStyle() { return static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)); }

void TForm::SetAlphaBlend(bool Value) {
    if (Value == FAlphaBlend) return;
    FAlphaBlend = Value;
    if (Value) ApplyAlpha();
}

void TForm::SetAlphaBlendValue(BYTE Value) {
    if (Value == FAlphaBlendValue) return;
    FAlphaBlendValue = Value;
    ApplyAlpha();
}

void TForm::SetCaption(const std::wstring& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    if (HandleAllocated() && !SetWindowTextW(Handle(), FCaption.c_str())) ThrowLastError("SetWindowText");
}

LRESULT TForm::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == WM_ACTIVATEAPP && !wParam) Application.AppDeactivated();
    return TWinControl::HandleMessage(Msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------------
// TTimer

TTimer::TTimer(UINT AInterval, bool AEnabled) : FInterval(AInterval), FEnabled(AEnabled) {
    Application.RegisterTimer(this);
    Update();
}

TTimer::~TTimer() {
    if (FActive && Application.HandleAllocated()) KillTimer(Application.Handle(), FId);
    Application.UnregisterTimer(this);
}

void TTimer::SetInterval(UINT Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Update();
}

void TTimer::Update() {
    HWND wnd = Application.Handle();
    if (FActive) {
        KillTimer(wnd, FId);
        FActive = false;
    }
    if (FEnabled && FInterval > 0) {
        if (!SetTimer(wnd, FId, FInterval, nullptr)) ThrowLastError("SetTimer");
        FActive = true;
    }
}

void TTimer::Tick() {
    if (FEnabled && OnTimer) OnTimer(this);
}

// ---------------------------------------------------------------------------------------------------
// TApplication

void TApplication::SetTitle(const std::wstring& Value) {
    FTitle = Value;
    if (FHandle) SetWindowTextW(FHandle, FTitle.c_str());
}

void TApplication::Initialize() { Handle(); }

HWND TApplication::Handle() {
    if (FHandle) return FHandle;
    RegisterClassOnce(kApplicationClass, &TApplication::WindowProc);
    // A zero-sized pop-up in the middle of the screen: while visible it carries the
    // program's taskbar button; it owns every form of the program.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    HWND wnd =
        CreateWindowExW(0, kApplicationClass, FTitle.c_str(), WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        x, y, 0, 0, nullptr, nullptr, Instance(), nullptr);
    if (!wnd) ThrowLastError("CreateWindowEx (application)");
    FHandle = wnd;
    return FHandle;
}

void TApplication::DestroyHandle() {
    if (!FHandle) return;
    for (TTimer* t : FTimers) {
        if (t->FActive) KillTimer(FHandle, t->FId);
        t->FActive = false;
    }
    HWND wnd = FHandle;
    FHandle = nullptr;
    DestroyWindow(wnd);
}

void TApplication::SetMainForm(TForm* Form) { FMainForm = Form; }

void TApplication::RegisterTimer(TTimer* Timer) {
    UINT_PTR id = 1;
    for (;;) {
        bool used = false;
        for (TTimer* t : FTimers) used = used || t->FId == id;
        if (!used) break;
        ++id;
    }
    Timer->FId = id;
    FTimers.push_back(Timer);
}

void TApplication::UnregisterTimer(TTimer* Timer) {
    FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), Timer), FTimers.end());
}

LRESULT CALLBACK TApplication::WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Wnd != Application.FHandle) return DefWindowProcW(Wnd, Msg, wParam, lParam);
    try {
        return Application.HandleMessage(Msg, wParam, lParam);
    } catch (...) {
        Application.HandleException(&Application);
        return 0;
    }
}

LRESULT TApplication::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (LRESULT Result = 0; HandleCloseMessage(Msg, wParam, Result)) return Result;
    switch (Msg) {
        case WM_TIMER:
            for (TTimer* t : FTimers) {
                if (t->FId == wParam) {
                    t->Tick();
                    break;
                }
            }
            return 0;
        case WM_ACTIVATEAPP:
            if (!wParam) AppDeactivated();
            return 0;
        case kDeactivateMessage:
            FDeactivatePosted = false;
            if (OnDeactivate) OnDeactivate(this);
            return 0;
        default:
            return DefWindowProcW(FHandle, Msg, wParam, lParam);
    }
}

void TApplication::AppDeactivated() {
    // Every top-level window of the program hears of the change; the event runs once.
    if (FDeactivatePosted || !FHandle) return;
    FDeactivatePosted = PostMessageW(FHandle, kDeactivateMessage, 0, 0) != FALSE;
}

void TApplication::HandleException(void* Sender) noexcept {
    std::exception_ptr e = std::current_exception();
    if (!OnException) return;
    try {
        OnException(Sender, e);
    } catch (...) {
        // The handler of last resort must not throw through the platform.
    }
}

bool TApplication::HandleCloseMessage(UINT Msg, WPARAM wParam, LRESULT& Result) {
    Result = 0;
    switch (Msg) {
        case WM_CLOSE:
            // Any window of ours: the program closes as a whole; the window is not destroyed alone.
            Terminate();
            return true;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_CLOSE) return false;
            Terminate();
            return true;
        case WM_QUERYENDSESSION:
            Result = TRUE;  // never stands in the way of a shutdown, a logoff or an installer
            return true;
        case WM_ENDSESSION:
            if (wParam) EndSession();  // FALSE: the end was cancelled; we run on
            return true;
        default:
            return false;
    }
}

void TApplication::EndSession() noexcept {
    // The system may end the process as soon as this message returns: everything is released here.
    try {
        if (OnEndSession) OnEndSession(this);
    } catch (...) {
    }
    try {
        DestroyHandle();
    } catch (...) {
    }
    ExitProcess(0);
}

void TApplication::Terminate() {
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TApplication::Run() {
    if (FTerminated) return;
    if (FMainForm) {
        // Show the application window (the taskbar button) without taking the activation, run the
        // main form's OnShow, then show the form's own window.
        try {
            ShowWindow(Handle(), SW_SHOWNOACTIVATE);
            if (FMainForm->OnShow) FMainForm->OnShow(FMainForm);
            FMainForm->Show();
        } catch (...) {
            HandleException(this);
        }
    }
    MSG msg;
    while (!FTerminated) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    FTerminated = true;
}

}  // namespace forms
