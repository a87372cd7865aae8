/*
 * Wraps GDI drawing. Font, pen and brush hold plain properties and make their GDI objects lazily
 * in Handle(). A canvas selects those objects into a borrowed DC for the span of one drawing call
 * and restores the DC before returning. A bitmap owns a 24-bit DIB section selected into its own
 * memory DC, and its canvas draws on that DC. A file-level counter records each GDI font made, and
 * every failure throws EFormsError.
 */
#include "forms/Graphics.h"

#include <string>
#include <utility>

namespace forms {

// ---------------------------------------------------------------------------------------------------
// Font, pen, brush

namespace {
uint64_t GFontsMade = 0;  // the user-interface thread's only
}  // namespace

uint64_t FontsMade() { return GFontsMade; }

// Copies the four properties only. The copy starts with no GDI fonts and no OnChange, so it makes
// its own font at its first Handle().
TFont::TFont(const TFont& Other)
    : FName(Other.FName), FHeight(Other.FHeight), FBold(Other.FBold), FColor(Other.FColor) {}

TFont& TFont::operator=(const TFont& Other) {
    if (this == &Other) return *this;
    // Compared before assigning, so OnChange fires only when at least one property really differs;
    // assigning equal properties notifies nobody.
    const bool any = FName != Other.FName || FHeight != Other.FHeight || FBold != Other.FBold || FColor != Other.FColor;
    FName = Other.FName;
    FHeight = Other.FHeight;
    FBold = Other.FBold;
    FColor = Other.FColor;
    if (any) Changed();
    return *this;
}

void TFont::SetName(const std::wstring& Value) {
    if (Value == FName) return;
    // LF_FACESIZE counts the terminating null, so only names of up to LF_FACESIZE - 1 characters
    // fit in lfFaceName; rejecting longer ones here keeps Handle() from cutting them short.
    if (Value.size() >= LF_FACESIZE) throw EFormsError("font name too long");
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

void TFont::SetBold(bool Value) {
    if (Value == FBold) return;
    FBold = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::Changed() {
    // The GDI font follows at the next Handle(); the one made of the old properties is kept till then,
    // and after as the font before.
    if (OnChange) OnChange();
}

// Keeps two fonts, the current one and the one before. Example: normal font A is in use; after
// SetBold(true), Handle() makes B and keeps A as the spare; after SetBold(false), the key matches
// A, so the two swap and no font is made. Only a third distinct key deletes the older one.
HFONT TFont::Handle() {
    const TKey Wanted = Key();
    if (FHandle.Get() != nullptr && FHandleKey == Wanted) return FHandle.Get();
    if (FSpare.Get() != nullptr && FSpareKey == Wanted) {
        // Back to the font before: the two change places.
        std::swap(FHandle, FSpare);
        std::swap(FHandleKey, FSpareKey);
        return FHandle.Get();
    }
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    lf.lfWeight = FBold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // lf was zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name stays
    // null-terminated.
    FName.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    if (font == nullptr) ThrowLastError("CreateFontIndirect");
    ++GFontsMade;
    // The font now in use becomes the one before; the one before that goes.
    FSpare = std::move(FHandle);
    FSpareKey = FHandleKey;
    FHandle.Reset(font);
    FHandleKey = Wanted;
    return FHandle.Get();
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // Dropping the pen makes Handle() create one with the new colour at its next use.
    FHandle.Reset();
}

void TPen::SetWidth(int Value) {
    if (Value < 0) throw EFormsError("negative pen width");
    if (Value == FWidth) return;
    FWidth = Value;
    FHandle.Reset();
}

HPEN TPen::Handle() {
    if (FHandle.Get() == nullptr) {
        HPEN pen = CreatePen(PS_SOLID, FWidth, ColorToRGB(FColor));
        if (pen == nullptr) ThrowLastError("CreatePen");
        FHandle.Reset(pen);
    }
    return FHandle.Get();
}

void TBrush::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    FHandle.Reset();
}

HBRUSH TBrush::Handle() {
    // The stock hollow brush is not owned, so it is returned without touching FHandle; a solid
    // brush made earlier stays cached for a return to bsSolid.
    if (FStyle == TBrushStyle::bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (FHandle.Get() == nullptr) {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(FColor));
        if (brush == nullptr) ThrowLastError("CreateSolidBrush");
        FHandle.Reset(brush);
    }
    return FHandle.Get();
}

// ---------------------------------------------------------------------------------------------------
// Canvas

namespace {

// Sets a DC attribute for one drawing call and puts the old value back.
class TRop2Scope {
public:
    TRop2Scope(HDC DC, int Rop2) : FDC(DC), FPrevious(SetROP2(DC, Rop2)) {}
    ~TRop2Scope() {
        // SetROP2 returns 0 on failure, and then no old mode is written back.
        if (FPrevious != 0) SetROP2(FDC, FPrevious);
    }
    TRop2Scope(const TRop2Scope&) = delete;
    TRop2Scope& operator=(const TRop2Scope&) = delete;

private:
    HDC FDC;
    int FPrevious;
};

}  // namespace

HDC TCanvas::Handle() const {
    if (FDC == nullptr) throw EFormsError("canvas without a device context");
    return FDC;
}

int TCanvas::Rop2() const { return FPen.Mode() == TPenMode::pmXor ? R2_XORPEN : R2_COPYPEN; }

void TCanvas::MoveTo(int X, int Y) {
    if (!MoveToEx(Handle(), X, Y, nullptr)) ThrowLastError("MoveToEx");
}

void TCanvas::LineTo(int X, int Y) {
    HDC dc = Handle();
    TSelectObject pen(dc, FPen.Handle());
    // Declared after the pen, so destruction restores the mix mode first and then selects the
    // previous pen back, leaving none of the canvas's objects in the DC.
    TRop2Scope rop(dc, Rop2());
    if (!::LineTo(dc, X, Y)) ThrowLastError("LineTo");
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
    HDC dc = Handle();
    TSelectObject pen(dc, FPen.Handle());
    TSelectObject brush(dc, FBrush.Handle());
    TRop2Scope rop(dc, Rop2());
    if (!::Rectangle(dc, Left, Top, Right, Bottom)) ThrowLastError("Rectangle");
}

void TCanvas::FillRect(const TRect& R) {
    HDC dc = Handle();
    // Handle() comes first, so a canvas without a DC throws even for a clear brush.
    if (FBrush.Style() == TBrushStyle::bsClear) return;
    const RECT r{R.Left, R.Top, R.Right, R.Bottom};
    if (!::FillRect(dc, &r, FBrush.Handle())) ThrowLastError("FillRect");
}

TRect TCanvas::ClipRect() const {
    RECT r{};
    if (GetClipBox(Handle(), &r) == ERROR) ThrowLastError("GetClipBox");
    return TRect{r.left, r.top, r.right, r.bottom};
}

void TCanvas::TextOut(int X, int Y, const std::wstring& Text) {
    HDC dc = Handle();
    TSelectObject font(dc, FFont.Handle());
    const bool clear = FBrush.Style() == TBrushStyle::bsClear;
    const int oldMode = SetBkMode(dc, clear ? TRANSPARENT : OPAQUE);
    const COLORREF oldBk = SetBkColor(dc, ColorToRGB(FBrush.Color()));
    const COLORREF oldText = SetTextColor(dc, ColorToRGB(FFont.Color()));
    const BOOL ok = ExtTextOutW(dc, X, Y, 0, nullptr, Text.data(), static_cast<UINT>(Text.size()), nullptr);
    // The DC's colours and background mode are put back before the result is checked, so a failed
    // ExtTextOutW throws with the DC as it was.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SetBkMode(dc, oldMode);
    if (!ok) ThrowLastError("ExtTextOut");
}

SIZE TCanvas::TextExtent(const std::wstring& Text) {
    HDC dc = Handle();
    TSelectObject font(dc, FFont.Handle());
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, Text.data(), static_cast<int>(Text.size()), &size))
        ThrowLastError("GetTextExtentPoint32");
    return size;
}

void TCanvas::Unlock() {
    if (FLockCount <= 0) throw EFormsError("canvas unlocked more often than locked");
    --FLockCount;
}

// ---------------------------------------------------------------------------------------------------
// Bitmap

TBitmap::TBitmap() : FDC(CreateCompatibleDC(nullptr)) {
    // A null argument gives a memory DC compatible with the screen.
    if (FDC.Get() == nullptr) ThrowLastError("CreateCompatibleDC");
    // The canvas borrows this DC; member order destroys the canvas before the DC.
    FCanvas.SetHandle(FDC.Get());
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
    // An unchanged size returns before any check or allocation, keeping the existing pixels.
    if (AWidth == FWidth && AHeight == FHeight) return;
    if (AWidth < 0 || AHeight < 0) throw EFormsError("negative bitmap size");

    // A row of any int width fits 64 bits; the height is checked by division, so the product is
    // formed only once it is known to stay within kMaxBytes.
    const int64_t rowBytes = (int64_t{AWidth} * 3 + 3) / 4 * 4;
    // Worked example: width 5 gives 15 bytes, rounded up to 16. Width 0 gives 0, which skips the
    // division and leaves total at 0, so no section is made.
    if (rowBytes > 0 && AHeight > kMaxBytes / rowBytes) throw EFormsError("bitmap size too large");
    const int64_t total = rowBytes * AHeight;

    TGdiObject<HBITMAP> section;
    void* bits = nullptr;
    if (total > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = AWidth;
        info.bmiHeader.biHeight = AHeight;  // positive: stored bottom-up
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        section.Reset(CreateDIBSection(FDC.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (section.Get() == nullptr || bits == nullptr) ThrowLastError("CreateDIBSection");
    }

    // The old section leaves the DC before it is deleted; the DC's own bitmap stands in between.
    FSelection.Reset();
    if (section.Get() != nullptr) {
        // If selecting the new section fails, the new section is freed by its own destructor and
        // the old one is deleted here.
        try {
            FSelection = TSelectObject(FDC.Get(), section.Get());
        } catch (...) {
            FSection.Reset();  // no longer selected: the bitmap is left empty
            FBits = nullptr;
            FWidth = FHeight = 0;
            FRowBytes = 0;
            throw;
        }
    }
    // The move assignment deletes the previous section, which the Reset above has already taken
    // out of the DC.
    FSection = std::move(section);
    FBits = static_cast<uint8_t*>(bits);
    FWidth = AWidth;
    FHeight = AHeight;
    FRowBytes = static_cast<ptrdiff_t>(rowBytes);
}

uint8_t* TBitmap::ScanLine(int Y) {
    if (Y < 0 || Y >= FHeight || FBits == nullptr) throw EFormsError("bitmap row out of range");
    // GdiFlush lets queued GDI drawing into the section finish before the caller touches the
    // bytes. Storage is bottom-up, so with a height of 10, Y 0 is storage row 9.
    GdiFlush();
    return FBits + static_cast<ptrdiff_t>(FHeight - 1 - Y) * FRowBytes;
}

TPixels24View TBitmap::Pixels() {
    if (FBits == nullptr) return TPixels24View{};
    GdiFlush();
    // The view starts at the top row, which is stored last, and steps back by FRowBytes for each
    // row below it.
    return TPixels24View{FBits + static_cast<ptrdiff_t>(FHeight - 1) * FRowBytes, FWidth, FHeight, -FRowBytes};
}

}  // namespace forms
