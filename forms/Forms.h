#pragma once
// Our small form layer over Win32: the application object with its hidden owner window, windowed
// controls and top-level forms, the timer, and the screen's facts. Just what the crosshair needs.
//
// Error policy: everything here throws EFormsError (or std::bad_alloc) on failure. Window procedures and
// timer callbacks catch at their boundary and hand the failure to Application.HandleException(), so no
// exception ever crosses a Win32 callback. A control whose window cannot be created throws from Handle().

#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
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

// UTF-8 (the core's texts) to UTF-16 (the W APIs) and back.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

enum class TAlign { alNone, alTop, alBottom, alClient };

class TWinControl;
class TLayoutBatch;
using TNotifyEvent = std::function<void(void* Sender)>;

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
    // control's window, and what (kDefer* bits, Forms.cpp).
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

// One re-layout of a control (the root) and every control inside it, given to the windows at once.
// While the batch is open, the bounds and visibility the controls are given (by their setters and by
// their parents' alignment) stay in the controls, and Repaint and PaintNow draw nothing. At Apply (or
// at the end of the scope) the root's window takes its final place and size in one window-position
// call, the windows inside it theirs in one deferred window-position batch per parent, without being
// drawn, and then the whole tree is painted once, at once. A control moved several times by a
// re-layout so moves its window once, nothing is drawn in a half-done layout, and once Apply returns
// the screen shows the finished one.
// A batch on a control that one is open on already (its own or a parent's) does nothing: the outer one
// applies. The root must outlive the batch.
class TLayoutBatch {
public:
    explicit TLayoutBatch(TWinControl& Root);
    // Applies what Apply has not, discarding failures.
    ~TLayoutBatch();
    TLayoutBatch(const TLayoutBatch&) = delete;
    TLayoutBatch& operator=(const TLayoutBatch&) = delete;

    // Gives the windows their bounds and visibility and paints the tree; the batch is closed after it.
    // Every window is tried; the first refusal of the platform is thrown (EFormsError) at the end.
    void Apply();

private:
    friend class TWinControl;
    void Defer(TWinControl& Control, unsigned What);
    void Forget(TWinControl& Control) noexcept;
    void Close() noexcept;

    TWinControl* FRoot = nullptr;  // null once closed, or for a batch inside another
    std::vector<TWinControl*> FPending;
};

enum class TBorderStyle { bsNone, bsDialog };

// A top-level window, owned by the application window. All forms of this program are borderless.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // The extended window style; written to the window with SetWindowLong when it exists.
    DWORD ExStyle();

    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(BYTE Value);

    std::wstring Caption() const { return FCaption; }
    void SetCaption(const std::wstring& Value);

    TNotifyEvent OnShow;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyAlpha();

    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    bool FAlphaBlend = false;
    BYTE FAlphaBlendValue = 255;
    std::wstring FCaption;
};

// The periodic timer of a form: WM_TIMER on the application window, OnTimer called with the timer as
// Sender. It ticks only while the message loop runs. A failure in OnTimer goes to the application.
class TTimer {
public:
    explicit TTimer(UINT AInterval = 1000, bool AEnabled = true);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    UINT Interval() const { return FInterval; }
    void SetInterval(UINT Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TNotifyEvent OnTimer;

private:
    friend class TApplication;
    void Update();
    void Tick();

    UINT FInterval;
    bool FEnabled;
    UINT_PTR FId = 0;
    bool FActive = false;
};

// The application object: title, the hidden application window that owns every form and carries the
// taskbar button while visible, the main form, the message loop and its end, and the application-wide
// exception and deactivation events.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::wstring Title() const { return FTitle; }
    void SetTitle(const std::wstring& Value);

    // Creates the application window.
    void Initialize();
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* Form);

    // Shows the main form (the application window first, then the form's OnShow, then the form's own
    // window) and dispatches messages until Terminate. Returns at once if already terminated.
    void Run();
    // Dispatches the waiting messages and returns (tests and modal waits).
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // The end of the session (shutdown, logoff, an installer's Restart Manager), told by WM_ENDSESSION
    // with wParam TRUE to any window of ours: runs OnEndSession, which frees what the program made,
    // destroys the application window and ends the process with exit code 0, without returning.
    [[noreturn]] void EndSession() noexcept;
    TNotifyEvent OnEndSession;
    // Makes the application reusable after Terminate (tests run several controllers in one process).
    void ResetTerminated() { FTerminated = false; }

    // Call inside a catch block: hands the current exception to OnException, or discards it.
    void HandleException(void* Sender) noexcept;
    std::function<void(void* Sender, std::exception_ptr E)> OnException;
    TNotifyEvent OnDeactivate;

    // Destroys the application window (at the very end of the process, or between tests).
    void DestroyHandle();

private:
    friend class TTimer;
    friend class TWinControl;
    friend class TForm;
    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
    // The close and session-end messages, the same for every window of ours (the application window,
    // forms and controls): WM_CLOSE and SC_CLOSE terminate the application, WM_QUERYENDSESSION never
    // vetoes, WM_ENDSESSION(TRUE) ends the program at once. True when Msg was one of them.
    bool HandleCloseMessage(UINT Msg, WPARAM wParam, LRESULT& Result);
    void AppDeactivated();
    void RegisterTimer(TTimer* Timer);
    void UnregisterTimer(TTimer* Timer);

    std::wstring FTitle;
    HWND FHandle = nullptr;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FDeactivatePosted = false;
    std::vector<TTimer*> FTimers;
};

extern TApplication Application;

// Window class names of the layer (registered once per process).
inline constexpr wchar_t kApplicationClass[] = L"TQApplication";
inline constexpr wchar_t kControlClass[] = L"TQControl";
inline constexpr wchar_t kFormClass[] = L"TQForm";

}  // namespace forms
