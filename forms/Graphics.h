#pragma once
// Drawing for the form layer: the font, pen and brush, the canvas over a device context, and the
// 24-bit bitmap with its memory DC. The handle owners they hold are in forms/Handles.h.
//
// Error policy as in Errors.h: every failure throws EFormsError (or std::bad_alloc).

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "base/Color.h"
#include "base/ErrorPolicy.h"
#include "base/Geometry.h"
#include "base/Pixels24.h"
#include "forms/Errors.h"
#include "forms/Handles.h"

namespace forms {

using tq::TColor;
using tq::TRect;

// A platform colour value as GDI takes it: only the three colour bytes count.
inline COLORREF ColorToRGB(TColor Color) { return static_cast<COLORREF>(Color & 0x00FFFFFFu); }

// ---------------------------------------------------------------------------------------------------
// Font, pen and brush: plain properties, with the GDI object made at the first use of Handle() and
// made again only after a property it depends on changed. Copies take the properties, never the handle.
// A font keeps the one it had before as well, so a property that goes back and forth (a row's weight
// at every mode change) makes no font anew.

// How many GDI fonts the TFonts of this process have made so far: a font is made when one is used whose
// properties differ from those of the fonts it holds.
uint64_t FontsMade();

class TFont {
public:
    TFont() = default;
    TFont(const TFont& Other);
    TFont& operator=(const TFont& Other);  // as Assign: OnChange stays, and fires if anything differs

    std::wstring Name() const { return FName; }
    void SetName(const std::wstring& Value);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    bool Bold() const { return FBold; }
    void SetBold(bool Value);
    // The text colour; not part of the GDI font, so changing it does not make a new one.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // The GDI font (owned by this object). Do not change the font while this handle is selected into
    // a DC: the one before the last is deleted when the next one is made.
    HFONT Handle();

    // Called after any property changed (not when a setter kept the value).
    std::function<void()> OnChange;

private:
    // What the GDI font is made of.
    struct TKey {
        std::wstring Name;
        int Height = 0;
        bool Bold = false;
        bool operator==(const TKey&) const = default;
    };
    TKey Key() const { return TKey{FName, FHeight, FBold}; }
    void Changed();

    std::wstring FName = L"Tahoma";
    int FHeight = -11;
    bool FBold = false;
    TColor FColor = 0;
    TGdiObject<HFONT> FHandle;  // made of FHandleKey, which may differ from Key() until Handle()
    TKey FHandleKey;
    TGdiObject<HFONT> FSpare;  // the font before, made of FSpareKey; null when none
    TKey FSpareKey;
};

enum class TPenMode { pmCopy, pmXor };

class TPen {
public:
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value) { FMode = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    // Throws EFormsError for a negative width (0 draws one pixel wide, as GDI does).
    void SetWidth(int Value);

    HPEN Handle();  // same rule as TFont::Handle

private:
    TPenMode FMode = TPenMode::pmCopy;
    TColor FColor = 0;
    int FWidth = 1;
    TGdiObject<HPEN> FHandle;
};

enum class TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value) { FStyle = Value; }

    // The solid brush of Color (owned), or the stock hollow brush for bsClear.
    HBRUSH Handle();  // same rule as TFont::Handle

private:
    TColor FColor = 0x00FFFFFF;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
    TGdiObject<HBRUSH> FHandle;
};

// ---------------------------------------------------------------------------------------------------
// A canvas draws on a device context it borrows (a bitmap's memory DC, or a window's paint DC for the
// time of one paint). Pen, brush and font are selected only for the time of one drawing call, so the
// DC never keeps one of them selected and each can be changed at any time.

class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(HDC DC) : FDC(DC) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The device context; throws EFormsError when the canvas has none.
    HDC Handle() const;
    bool HandleAllocated() const { return FDC != nullptr; }
    // Borrows another DC, or none.
    void SetHandle(HDC DC) { FDC = DC; }

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }

    void MoveTo(int X, int Y);
    // Draws from the current position to (X, Y) with the pen; the end point itself is not drawn.
    void LineTo(int X, int Y);
    // Outline with the pen, inside with the brush (none for bsClear); Right and Bottom exclusive.
    void Rectangle(int Left, int Top, int Right, int Bottom);
    // Fills with the brush (nothing for bsClear); Right and Bottom exclusive.
    void FillRect(const TRect& R);
    // The part of the DC that drawing can reach (for a bitmap: the whole bitmap).
    TRect ClipRect() const;
    // Text in the font and its colour, on the brush colour unless the brush is bsClear.
    void TextOut(int X, int Y, const std::wstring& Text);
    SIZE TextExtent(const std::wstring& Text);

    // A count of nested locks (one thread: a lock never waits). Unlock without a lock throws.
    void Lock() { ++FLockCount; }
    void Unlock();
    int LockCount() const { return FLockCount; }

private:
    int Rop2() const;

    HDC FDC = nullptr;  // borrowed
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    int FLockCount = 0;
};

// Holds a canvas locked for one scope. Its own lock keeps the count above zero, so the unlock fails
// only when someone else unlocked the canvas once too often; a destructor lets nothing out.
class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas& Canvas) : FCanvas(Canvas) { FCanvas.Lock(); }
    ~TCanvasLock() {
        tq::IgnoreFailure([this] { FCanvas.Unlock(); });
    }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas& FCanvas;
};

// ---------------------------------------------------------------------------------------------------
// A 24-bit bitmap: three bytes a pixel, blue, green, red; rows stored bottom-up, each padded to a
// multiple of 4 bytes. Its pixels are handed over as the plain pixel view: row y (0 = top) starts
// at Bits + y * Stride, and Stride is negative for the bottom-up storage.
using TPixels24View = tq::TPixels24;

class TBitmap {
public:
    // The largest pixel store a bitmap may take; a larger size fails instead of allocating.
    static constexpr int64_t kMaxBytes = int64_t{256} << 20;

    // An empty bitmap (0 x 0, no pixels) with its memory DC.
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Makes a new section only when the size differs; its pixels start black. A width or height of 0
    // leaves no section. Negative sizes and sizes beyond kMaxBytes throw EFormsError and keep the
    // bitmap as it was; a failure of GDI throws too (the bitmap may then be left empty).
    void SetSize(int AWidth, int AHeight);
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }

    // The DIB section, or null while the bitmap is empty.
    HBITMAP Handle() const { return FSection.Get(); }
    // Bytes from one row to the next in storage (a multiple of 4).
    ptrdiff_t RowBytes() const { return FRowBytes; }
    // The first byte of row Y, counted from the top; throws EFormsError when Y is not a row. Waits
    // for GDI to finish drawing first.
    uint8_t* ScanLine(int Y);
    // All pixels, top row first (an empty view for an empty bitmap). Waits for GDI like ScanLine.
    TPixels24View Pixels();

    // The canvas on the bitmap's memory DC, which holds the section for the bitmap's whole life.
    TCanvas& Canvas() { return FCanvas; }

private:
    // Release order is the reverse: the canvas, the selection, the DC, then the section.
    TGdiObject<HBITMAP> FSection;
    TDeleteDC FDC;
    TSelectObject FSelection;
    TCanvas FCanvas;
    uint8_t* FBits = nullptr;  // owned by FSection
    int FWidth = 0;
    int FHeight = 0;
    ptrdiff_t FRowBytes = 0;
};

}  // namespace forms
