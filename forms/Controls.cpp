#include "forms/Controls.h"

namespace forms {

namespace {

// Text drawn in a font and its colour over whatever is behind it; the DC's text state is put back.
void DrawTextIn(HDC DC, TFont& Font, const std::wstring& Text, RECT R, UINT Format) {
    TSelectObject font(DC, Font.Handle());
    const int oldMode = SetBkMode(DC, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(DC, ColorToRGB(Font.Color()));
    const int drawn = DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Format);
    SetTextColor(DC, oldColor);
    SetBkMode(DC, oldMode);
    if (drawn == 0 && !Text.empty()) ThrowLastError("DrawText");
}

// Fills with a brush that is kept from paint to paint and remade only when the colour changes.
void FillWith(HDC DC, TBrush& Brush, TColor Color, const RECT& R) {
    Brush.SetColor(Color);
    if (!FillRect(DC, &R, Brush.Handle())) ThrowLastError("FillRect");
}

// One bevel of one pixel in the platform's edge colours: raised is light above and left and dark below
// and right, lowered the reverse.
void DrawBevel(HDC DC, RECT& R, TBevelCut Cut) {
    if (Cut == TBevelCut::bvNone) return;
    const UINT edge = Cut == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER;
    if (!DrawEdge(DC, &R, edge, BF_RECT)) ThrowLastError("DrawEdge");
    InflateRect(&R, -TPanel::BevelWidth(), -TPanel::BevelWidth());
}

constexpr UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TPanel

TPanel::TPanel(TWinControl* AParent) : TWinControl(AParent) {
    FFont.OnChange = [this] { Invalidate(); };
    if (AParent != nullptr) Show();
}

void TPanel::SetCaption(const std::wstring& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Invalidate();
}

void TPanel::SetCaptionNow(const std::wstring& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    PaintNow();
}

void TPanel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    if (Value == FBevelOuter) return;
    FBevelOuter = Value;
    BevelsChanged();
}

void TPanel::SetBevelInner(TBevelCut Value) {
    if (Value == FBevelInner) return;
    FBevelInner = Value;
    BevelsChanged();
}

void TPanel::BevelsChanged() {
    Realign();
    Invalidate();
}

void TPanel::AdjustClientRect(RECT& R) {
    TWinControl::AdjustClientRect(R);
    const int inset =
        (FBevelOuter != TBevelCut::bvNone ? BevelWidth() : 0) + (FBevelInner != TBevelCut::bvNone ? BevelWidth() : 0);
    InflateRect(&R, -inset, -inset);
}

void TPanel::Paint(HDC DC, const RECT& ClientRect) {
    FillWith(DC, FBackground, Color(), ClientRect);
    RECT r = ClientRect;
    DrawBevel(DC, r, FBevelOuter);
    DrawBevel(DC, r, FBevelInner);
    if (FCaption.empty()) return;
    const UINT align = FAlignment == TAlignment::taCenter ? DT_CENTER : DT_LEFT;
    DrawTextIn(DC, FFont, FCaption, r, kTextFormat | DT_VCENTER | align);
}

// ---------------------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TWinControl* AParent) : TWinControl(AParent) {
    FFont.OnChange = [this] { Changed(); };
    AdjustSize();
    if (AParent != nullptr) Show();
}

void TLabel::SetCaption(const std::wstring& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Changed();
}

void TLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    Changed();
}

void TLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Invalidate();
}

void TLabel::Changed() {
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize() {
    if (!FAutoSize) return;
    TReleaseDC screen(nullptr, GetDC(nullptr));
    if (screen.Get() == nullptr) ThrowLastError("GetDC");
    TSelectObject font(screen.Get(), FFont.Handle());
    RECT r{0, 0, 0, 0};
    const int height =
        DrawTextW(screen.Get(), FCaption.c_str(), static_cast<int>(FCaption.size()), &r, kTextFormat | DT_CALCRECT);
    if (height == 0 && !FCaption.empty()) ThrowLastError("DrawText");
    SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void TLabel::Paint(HDC DC, const RECT& ClientRect) {
    const TColor back = FTransparent && Parent() != nullptr ? Parent()->Color() : Color();
    FillWith(DC, FBackground, back, ClientRect);
    if (!FCaption.empty()) DrawTextIn(DC, FFont, FCaption, ClientRect, kTextFormat | DT_LEFT | DT_TOP);
}

// ---------------------------------------------------------------------------------------------------
// TPaintBox

TPaintBox::TPaintBox(TWinControl* AParent) : TWinControl(AParent) {
    if (AParent != nullptr) Show();
}

TCanvas& TPaintBox::Canvas() {
    if (!FPainting) throw EFormsError("the paint box's canvas is there only while it paints");
    return FCanvas;
}

void TPaintBox::BeforePaint() {
    // The box's window is not part of its parent's buffer, so it buffers its own paint when its
    // parent does: whatever OnPaint draws then reaches the screen in one piece.
    if (!DoubleBuffered() && Parent() != nullptr && Parent()->DoubleBuffered()) SetDoubleBuffered(true);
}

// OnPaint with the canvas on DC for its duration.
void TPaintBox::CallOnPaint(HDC DC, bool Direct) {
    struct TPaintScope {
        TPaintBox& Box;
        TPaintScope(TPaintBox& ABox, HDC DC, bool Direct) : Box(ABox) {
            Box.FCanvas.SetHandle(DC);
            Box.FPainting = true;
            Box.FDirect = Direct;
        }
        ~TPaintScope() {
            Box.FPainting = false;
            Box.FDirect = false;
            Box.FCanvas.SetHandle(nullptr);
        }
    } scope(*this, DC, Direct);
    OnPaint(this);
}

void TPaintBox::Paint(HDC DC, const RECT& ClientRect) {
    // What OnPaint leaves undrawn shows the box's colour, never an old picture.
    FillWith(DC, FBackground, Color(), ClientRect);
    if (OnPaint) CallOnPaint(DC, false);
}

void TPaintBox::PaintDirect() {
    if (!HandleAllocated() || !OnPaint || LayoutBatch()) return;
    // The box's own device context (its class keeps one per window): no round trip to get it.
    const TReleaseDC Window(Handle(), GetDC(Handle()));
    if (Window.Get() == nullptr) ThrowLastError("GetDC");
    CallOnPaint(Window.Get(), true);
}

}  // namespace forms
