// The zoom box's picture (TZoomPainter): the block of screen around the pointer is captured into
// FCapture, marked (crosshair lines, pause or reading cross, or the cursor), enlarged onto the paint box
// with square pixels or through the smooth resampler, and topped with the cursor or the centre box. The
// magnifier's paint handler (MagnifierWindow.cpp) sizes and places the window and then asks for the
// picture; nothing here calls back into the magnifier. The numbers come from magnifier/core/PaintGeometry;
// this file carries them to the device contexts.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "base/ErrorPolicy.h"
#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/Screen.h"
#include "magnifier/ZoomPainter.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/SmoothResize.h"

namespace tq {

namespace {

constexpr DWORD kSrcCopy = SRCCOPY;          // 0x00CC0020
constexpr UINT kDrawIconNormal = DI_NORMAL;  // 3: mask and image, at the cursor's own size

// Draws a mark's strokes with an XOR pen of width 1: drawn twice, a stroke restores the picture, and
// where two strokes meet the pixel is inverted twice and shows its captured colour.
void DrawXorMark(forms::TCanvas& Canvas, const TMark& Mark) {
    Canvas.Pen().SetMode(forms::TPenMode::pmXor);
    Canvas.Pen().SetColor(Mark.PenColor);
    Canvas.Pen().SetWidth(1);
    for (int i = 0; i < Mark.Count; ++i) {
        Canvas.MoveTo(Mark.Strokes[i].From.X, Mark.Strokes[i].From.Y);
        Canvas.LineTo(Mark.Strokes[i].To.X, Mark.Strokes[i].To.Y);
    }
}

// The cursor image at its own size with its top-left corner at At.
void DrawCursorImage(forms::TCanvas& Canvas, HCURSOR Cursor, TPoint At) {
    const forms::TCanvasLock Lock(Canvas);
    DrawIconEx(Canvas.Handle(), At.X, At.Y, Cursor, 0, 0, 0, nullptr, kDrawIconNormal);
}

}  // namespace

void TZoomPainter::CreateCaptureBitmaps() {
    // Both start empty; every paint gives them the size it needs, and only when that differs.
    FCapture = std::make_unique<forms::TBitmap>();
    FSmoothBitmap = std::make_unique<forms::TBitmap>();
}

void TZoomPainter::FreeCaptureBitmaps() {
    FCapture.reset();
    FSmoothBitmap.reset();
    FZoomed.reset();
    FShown.Forget();
}

void TZoomPainter::ForgetCursor() {
    FCursor = nullptr;
    FShown.Forget();
}

void TZoomPainter::PaintNothing(forms::TPaintBox* Direct) noexcept {
    FShown.Forget();
    if (Direct == nullptr) return;
    IgnoreFailure([&] {
        HDC DC = Direct->Canvas().Handle();
        const forms::TSelectObject Brush(DC, GetStockObject(DC_BRUSH));
        SetDCBrushColor(DC, forms::ColorToRGB(Direct->Color()));
        PatBlt(DC, 0, 0, Direct->Width(), Direct->Height(), PATCOPY);
    });
}

bool TZoomPainter::Paint(forms::TPaintBox& Box, bool Direct, TPoint P, const TPaintState& State) {
    // Nothing to draw for a zoom of 0 or below; an impossible zoom or box throws.
    const std::optional<TCaptureGeometry> Geometry =
        CaptureGeometry(P, Box.Width(), Box.Height(), FSettings.Zoom, FSettings.Smooth);
    if (!Geometry) return false;
    const TCaptureGeometry& G = *Geometry;

    const HWND Desktop = GetDesktopWindow();
    const forms::TReleaseDC Screen(Desktop, GetWindowDC(Desktop));
    if (Screen.Get() == nullptr) return false;

    forms::TBitmap& Capture = forms::Must(FCapture, "capture bitmap");
    Capture.SetSize(G.Width, G.Height);  // a new section only when the size differs
    forms::TBitmap* Smooth = nullptr;
    if (FSettings.Smooth) {
        Smooth = &forms::Must(FSmoothBitmap, "smooth bitmap");
        Smooth->SetSize(G.ZoomedWidth, G.ZoomedHeight);
    }

    // Unlocked in the reverse order, then the screen's DC is released (declared first).
    forms::TCanvas& BoxCanvas = Box.Canvas();
    const forms::TCanvasLock BoxLock(BoxCanvas);
    forms::TCanvas& CaptureCanvas = Capture.Canvas();
    const forms::TCanvasLock CaptureLock(CaptureCanvas);
    std::optional<forms::TCanvasLock> SmoothLock;
    if (Smooth != nullptr) SmoothLock.emplace(Smooth->Canvas());

    // Only the part on the desktop is copied: some systems copy nothing at all for a source
    // reaching past it. Whatever the copy leaves untouched shows black, so the capture is cleared
    // first when the block reaches past the desktop's edge, or when the copy fails.
    const auto Copy = CaptureCopyRect(G, forms::Screen.DesktopBounds());
    const auto Clear = [&] {
        CaptureCanvas.Brush().SetColor(0);
        CaptureCanvas.FillRect(CaptureCanvas.ClipRect());
    };
    const bool CopyCoversAll = CopyCoversCapture(G, Copy);
    if (!CopyCoversAll) Clear();
    if (Copy &&
        !BitBlt(CaptureCanvas.Handle(), Copy->Left, Copy->Top, Copy->Width, Copy->Height, Screen.Get(),
                G.Origin.X + Copy->Left, G.Origin.Y + Copy->Top, kSrcCopy | State.Capture.RasterFlag) &&
        CopyCoversAll)
        Clear();

    // Where the copy does not hold the layered line windows, the lines are drawn into it.
    const TMark Lines =
        CrosshairLines(G, State.Mode, State.Capture.HoldsLines, State.Paused, State.CrossPos, FSettings.LineColor);
    if (Lines.Count > 0) DrawXorMark(CaptureCanvas, Lines);

    const std::optional<TCursorSeen> Seen =
        State.Cursor && State.Cursor->At == P ? State.Cursor : std::optional<TCursorSeen>{};
    switch (CaptureMarkRow(FSettings.ShowCursor, FSettings.ZoomCursor, State.Paused, State.Mode, FSettings.Zoom)) {
        case TCaptureMark::CursorTruePlace:
            DrawCursor(CaptureCanvas, Seen, false, G.Origin.X, G.Origin.Y, P.X, P.Y);
            break;
        case TCaptureMark::PauseCross:
            DrawXorMark(CaptureCanvas, PauseCross(G.Centre));
            break;
        case TCaptureMark::ReadingCross:
            DrawXorMark(CaptureCanvas, ReadingCross(G.Centre, FSettings.LineColor));
            break;
        case TCaptureMark::CursorLater:
        case TCaptureMark::None:
            break;
    }

    // What goes on the enlarged picture, and with it everything the picture in the box depends on.
    TFrameKey Key;
    Key.BoxWidth = Box.Width();
    Key.BoxHeight = Box.Height();
    Key.Zoom = FSettings.Zoom;
    Key.Smooth = FSettings.Smooth;
    Key.Mark = BoxMarkRow(FSettings.ShowCursor, FSettings.ZoomCursor, State.Mode, FSettings.Zoom);
    HCURSOR Cursor = nullptr;
    if (Key.Mark == TBoxMark::CursorAtPoint) {
        TPoint Hotspot;
        Cursor = CurrentCursor(Seen, Hotspot);
        if (Cursor != nullptr) {
            Key.Cursor = reinterpret_cast<uintptr_t>(Cursor);
            Key.CursorAt = CursorDrawPosAtPoint(CursorHotspot(G, FSettings.Smooth), Hotspot);
        }
    } else if (Key.Mark == TBoxMark::CentreBox) {
        Key.Box = CentreBox(G, FSettings.Smooth);
        Key.BoxPen = MarkPenColor(FSettings.LineColor);
    }
    const TPixels24 Pixels = Capture.Pixels();
    if (Direct && FShown.Shows(Key, Pixels)) return true;  // the window shows this picture already
    FShown.Forget();

    // The enlarged picture is 1 to FSettings.Zoom pixels larger than the box; the excess is clipped. Straight
    // on the window, a mark on top of it is drawn into the enlarged picture before that is shown, so
    // that both reach the screen in one blit.
    const bool FinishApart = Direct && Key.Mark != TBoxMark::None;
    forms::TCanvas* Target = &BoxCanvas;
    std::optional<forms::TCanvasLock> ZoomedLock;
    if (Smooth != nullptr) {
        SmoothResize(Pixels, Smooth->Pixels());
        if (FinishApart) {
            Target = &Smooth->Canvas();
        } else {
            BitBlt(BoxCanvas.Handle(), 0, 0, G.ZoomedWidth, G.ZoomedHeight, Smooth->Canvas().Handle(), 0, 0, kSrcCopy);
        }
    } else if (FinishApart) {
        if (!FZoomed) FZoomed = std::make_unique<forms::TBitmap>();
        forms::TBitmap& Zoomed = *FZoomed;
        Zoomed.SetSize(G.ZoomedWidth, G.ZoomedHeight);
        ZoomedLock.emplace(Zoomed.Canvas());
        StretchBlt(Zoomed.Canvas().Handle(), 0, 0, G.ZoomedWidth, G.ZoomedHeight, CaptureCanvas.Handle(), 0, 0, G.Width,
                   G.Height, kSrcCopy);
        Target = &Zoomed.Canvas();
    } else {
        StretchBlt(BoxCanvas.Handle(), 0, 0, G.ZoomedWidth, G.ZoomedHeight, CaptureCanvas.Handle(), 0, 0, G.Width,
                   G.Height, kSrcCopy);
    }

    switch (Key.Mark) {
        case TBoxMark::CursorAtPoint:
            if (Cursor != nullptr) {
                FCursorDrawPos = Key.CursorAt;
                DrawCursorImage(*Target, Cursor, Key.CursorAt);
            }
            break;
        case TBoxMark::CentreBox:
            Target->Pen().SetMode(forms::TPenMode::pmXor);
            Target->Pen().SetColor(Key.BoxPen);
            Target->Pen().SetWidth(1);
            Target->Brush().SetStyle(forms::TBrushStyle::bsClear);
            Target->Rectangle(Key.Box.Left, Key.Box.Top, Key.Box.Right, Key.Box.Bottom);
            Target->Pen().SetMode(forms::TPenMode::pmCopy);
            Target->Brush().SetStyle(forms::TBrushStyle::bsSolid);
            break;
        case TBoxMark::None:
            break;
    }
    if (Target != &BoxCanvas)
        BitBlt(BoxCanvas.Handle(), 0, 0, G.ZoomedWidth, G.ZoomedHeight, Target->Handle(), 0, 0, kSrcCopy);
    // The platform's paint reaches only the part of the window it was asked for, so only a picture
    // drawn whole straight on the window is known to be on the screen.
    if (Direct) FShown.Remember(Key, Pixels);
    return true;
}

HCURSOR TZoomPainter::CurrentCursor(const std::optional<TCursorSeen>& Seen, TPoint& Hotspot) {
    CURSORINFO Info{};
    // The record's own size: 20 bytes on 32-bit Windows, 24 on 64-bit.
    Info.cbSize = sizeof Info;
    if (Seen) {
        Info.hCursor = Seen->Cursor;
        Info.flags = Seen->Flags;
    } else if (!GetCursorInfo(&Info)) {
        return nullptr;
    }
    if (Info.flags != CURSOR_SHOWING) return nullptr;
    if (Info.hCursor == nullptr || Info.hCursor != FCursor) {
        FCursor = nullptr;
        ICONINFO Icon{};
        ++FCursorReads;
        if (!GetIconInfo(Info.hCursor, &Icon)) return nullptr;
        // The icon's two bitmaps are ours to delete: the mask first, then the colour bitmap.
        const forms::TGdiObject<HBITMAP> ColorBitmap(Icon.hbmColor);
        const forms::TGdiObject<HBITMAP> MaskBitmap(Icon.hbmMask);
        FCursor = Info.hCursor;
        FCursorHotspot = TPoint{static_cast<int32_t>(Icon.xHotspot), static_cast<int32_t>(Icon.yHotspot)};
    }
    Hotspot = FCursorHotspot;
    return Info.hCursor;
}

void TZoomPainter::DrawCursor(forms::TCanvas& Canvas, const std::optional<TCursorSeen>& Seen, bool AtPoint, int X,
                              int Y, int PX, int PY) {
    // A failure draws no cursor this time; the paint goes on.
    IgnoreFailure([&] {
        TPoint Hotspot;
        const HCURSOR Cursor = CurrentCursor(Seen, Hotspot);
        if (Cursor == nullptr) return;
        FCursorDrawPos = AtPoint ? CursorDrawPosAtPoint(TPoint{X, Y}, Hotspot)
                                 : CursorDrawPosTruePlace(TPoint{X, Y}, TPoint{PX, PY}, Hotspot);
        DrawCursorImage(Canvas, Cursor, FCursorDrawPos);
    });
}

}  // namespace tq
