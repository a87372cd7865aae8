#pragma once
// A control with a window of its own: the base of every control and form of the layer.
// A control whose window cannot be created throws EFormsError from Handle().

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "forms/Handles.h"

namespace forms {

using tq::TBounds;
using tq::TColor;
using tq::TPoint;
using tq::TRect;

enum class TAlign { alNone, alTop, alBottom, alClient };

class TLayoutBatch;

// Parameters a control's window is created with; CreateParams may change them.
struct TCreateParams {
    std::wstring ClassName;
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND WndParent = nullptr;
    int X = 0, Y = 0, Width = 0, Height = 0;
    UINT ClassStyle = 0;  // the window class's style, fixed when the class is first registered
};

// A control with a window of its own. The window is created at the first use of Handle() (children
// create their parent's window first); properties set before that are kept and applied on creation,
// properties set after are written to the window only when they differ.
// Owned controls (Adopt) are destroyed with their owner, before the owner's window.
// Inside an open TLayoutBatch (below) the window changes wait for the batch's end.
class TWinControl {
public:
    explicit TWinControl(TWinControl* AParent = nullptr);
    virtual ~TWinControl();
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* AParent);

    // Takes ownership of a control (not necessarily a child window of this one); returns it.
    template <class T>
    T* Adopt(std::unique_ptr<T> Control) {
        T* raw = Control.get();
        FOwned.push_back(std::move(Control));
        return raw;
    }

    TBounds Bounds() const { return FBounds; }
    TRect BoundsRect() const;
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width; }
    int Height() const { return FBounds.Height; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetBoundsRect(const TRect& R);
    void SetLeft(int v) { SetBounds(v, FBounds.Top, FBounds.Width, FBounds.Height); }
    void SetTop(int v) { SetBounds(FBounds.Left, v, FBounds.Width, FBounds.Height); }
    void SetWidth(int v) { SetBounds(FBounds.Left, FBounds.Top, v, FBounds.Height); }
    void SetHeight(int v) { SetBounds(FBounds.Left, FBounds.Top, FBounds.Width, v); }
    int ClientWidth() const { return FBounds.Width; }
    int ClientHeight() const { return FBounds.Height; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool AVisible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign AAlign);

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    // The bitmap of the last buffered paint (null before one).
    HBITMAP BufferBitmap() const { return FBufferBitmap.Get(); }

    // Invalidates the whole control and paints it at once (inside the caller); inside a layout batch
    // it only invalidates, and the batch's end paints.
    void Repaint();
    void Invalidate();
    // Paints the whole control at once on its window's own device context, outside the platform's
    // paint cycle: nothing is invalidated or validated, so a part the platform has asked to be painted
    // is still painted later. Double-buffered controls paint through their buffer, as in the cycle.
    // Cheaper than Repaint for a control whose content changes at the timer's rate. Inside a layout
    // batch it paints nothing (the batch's end paints the whole tree).
    void PaintNow();

    // Lays out the aligned children: top ones downward from the top, bottom ones upward from the
    // bottom, the client one in what is left, all inside AdjustClientRect.
    void Realign();

    const std::vector<TWinControl*>& Children() const { return FChildren; }

    // The layout batch open on this control or on one of its parents; null when there is none.
    TLayoutBatch* LayoutBatch() const;

protected:
    virtual void CreateParams(TCreateParams& Params);
    // Called right after the window was created and the kept properties applied.
    virtual void CreateWnd() {}
    virtual void AdjustClientRect(RECT& R);
    // Paints the control's content; the default fills the client area with Color.
    virtual void Paint(HDC DC, const RECT& ClientRect);
    // Called at the start of every paint, before the buffer is chosen.
    virtual void BeforePaint() {}
    // Handles one message; the default handles painting, erasing and the end of the window.
    virtual LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT Msg, WPARAM wParam, LPARAM lParam);

    void DestroyHandle();
    // Forms start hidden; the form's constructor says so before any window exists.
    void InitHidden() { FVisible = false; }

private:
    friend class TLayoutBatch;
    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    void CreateHandle();
    void PaintMessage();
    void PaintOn(HDC DC);
    void AddChild(TWinControl* Child);
    void RemoveChild(TWinControl* Child);

    HWND FHandle = nullptr;
    TWinControl* FParent = nullptr;
    std::vector<TWinControl*> FChildren;
    std::vector<std::unique_ptr<TWinControl>> FOwned;
    TBounds FBounds{};
    bool FVisible = true;        // controls show with their parent; forms start hidden
    TColor FColor = 0x00F0F0F0;  // the platform's button face
    TAlign FAlign = TAlign::alNone;
    bool FDoubleBuffered = false;
    bool FRealigning = false;
    // The batch open on this control as its root; the batch that still has something to give this
    // control's window, and what (TLayoutBatch's kDefer* bits).
    TLayoutBatch* FBatch = nullptr;
    TLayoutBatch* FDeferredIn = nullptr;
    unsigned FDeferred = 0;
    // The kept buffer of a double-buffered control: made again only when the control's size changes.
    // The buffer of the size before is kept too, for a change back (the magnifier's controls at every
    // change between a box and a strip). Released in reverse order: the selection, the DC, then the
    // bitmaps.
    TGdiObject<HBITMAP> FSpareBufferBitmap;
    SIZE FSpareBufferSize{};
    TGdiObject<HBITMAP> FBufferBitmap;
    TDeleteDC FBufferDC;
    TSelectObject FBufferSelection;
    SIZE FBufferSize{};
    void FreeBuffer() noexcept;
    HDC Buffer(HDC Like, int Width, int Height);
};

}  // namespace forms
