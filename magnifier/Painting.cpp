// The zoom box picture: at every paint the magnifier is sized for the pointer's monitor and moved
// out of the pointer's way, the block of screen around the pointer is captured into FCapture,
// marked (crosshair lines, pause or reading cross, or the cursor), enlarged onto the paint box with
// square pixels or through the smooth resampler, and topped with the cursor or the centre box.
// The numbers come from magnifier/core/PaintGeometry; this file carries them to the device contexts.

#include <windows.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "controller/MainForm.h"
#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/Screen.h"
#include "magnifier/core/PaintGeometry.h"
#include "magnifier/core/SmoothResize.h"

namespace tq {

namespace {

constexpr DWORD kSrcCopy = SRCCOPY;  // 0x00CC0020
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

}  // namespace

int GetWindowsVersionClass() {
    // Nothing here throws: a failed query gives -1.
    OSVERSIONINFOA Info{};
    Info.dwOSVersionInfoSize = sizeof Info;  // 148
#if defined(__GNUC__)  // GCC and clang: the query is deprecated, and still the one that answers
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    if (!GetVersionExA(&Info)) return -1;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    const std::string_view ServicePack(Info.szCSDVersion, strnlen(Info.szCSDVersion, sizeof Info.szCSDVersion));
    return WindowsVersionClassOf(
        TVersionReport{Info.dwPlatformId, Info.dwMajorVersion, Info.dwMinorVersion, ServicePack});
}

void TMainForm::CreateCaptureBitmaps() {
    // Both start empty; every paint gives them the size it needs, and only when that differs.
    FCapture = std::make_unique<forms::TBitmap>();
    FSmoothBitmap = std::make_unique<forms::TBitmap>();
}

void TMainForm::FreeCaptureBitmaps() {
    FCapture.reset();
    FSmoothBitmap.reset();
}

void TMainForm::ZoomBoxPaint(void*) {
    if (!Visible()) return;  // the controller's own flag: nothing before the program is shown
    // A failure ends the paint there; what was done stays done.
    IgnoreFailure([&] {
        TPoint P;
        TRect R;
        SizeMagnifierAtPointer(P, R);

        // The magnifier goes to the pointer's monitor, then out of the pointer's way; each move
        // keeps its size. Both can happen in one paint.
        forms::TForm& Magnifier = forms::Must(FMagnifier, "magnifier");
        if (const auto To = MonitorMoveTarget(R, Magnifier.Bounds(), P, FTaskbarHeight))
            Magnifier.SetBounds(To->X, To->Y, Magnifier.Width(), Magnifier.Height());
        if (const auto To = FlightTarget(R, Magnifier.Bounds(), P, FMode, FTaskbarHeight))
            Magnifier.SetBounds(To->X, To->Y, Magnifier.Width(), Magnifier.Height());

        forms::TPaintBox& Box = forms::Must(FZoomBox, "zoom box");
        // Nothing to draw for a zoom of 0 or below; an impossible zoom or box throws.
        const std::optional<TCaptureGeometry> Geometry = CaptureGeometry(P, Box.Width(), Box.Height(), FZoom, FSmooth);
        if (!Geometry) return;
        const TCaptureGeometry& G = *Geometry;

        const HWND Desktop = GetDesktopWindow();
        const forms::TReleaseDC Screen(Desktop, GetWindowDC(Desktop));
        if (Screen.Get() == nullptr) return;

        forms::TBitmap& Capture = forms::Must(FCapture, "capture bitmap");
        Capture.SetSize(G.Width, G.Height);  // a new section only when the size differs
        forms::TBitmap* Smooth = nullptr;
        if (FSmooth) {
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

        // Whatever the copy leaves untouched (past the desktop's edge) shows black. Only the part on
        // the desktop is copied: some systems copy nothing at all for a source reaching past it.
        CaptureCanvas.Brush().SetColor(0);
        CaptureCanvas.FillRect(CaptureCanvas.ClipRect());
        const TBounds DesktopBounds{forms::Screen.DesktopLeft(), forms::Screen.DesktopTop(), forms::Screen.DesktopWidth(),
                              forms::Screen.DesktopHeight()};
        if (const auto Copy = CaptureCopyRect(G, DesktopBounds))
            BitBlt(CaptureCanvas.Handle(), Copy->Left, Copy->Top, Copy->Width, Copy->Height, Screen.Get(),
                   G.Origin.X + Copy->Left, G.Origin.Y + Copy->Top, kSrcCopy | FCaptureFlag);

        // Without CAPTUREBLT the layered line windows are not in the capture: draw the lines.
        const TMark Lines = CrosshairLines(G, FMode, FCaptureFlag, FPaused, FCrossPos, FLineColor);
        if (Lines.Count > 0) DrawXorMark(CaptureCanvas, Lines);

        switch (CaptureMarkRow(FShowCursor, FZoomCursor, FPaused, FMode, FZoom)) {
            case TCaptureMark::CursorTruePlace:
                DrawCursor(CaptureCanvas, false, G.Origin.X, G.Origin.Y, P.X, P.Y);
                break;
            case TCaptureMark::PauseCross:
                DrawXorMark(CaptureCanvas, PauseCross(G.Centre));
                break;
            case TCaptureMark::ReadingCross:
                DrawXorMark(CaptureCanvas, ReadingCross(G.Centre, FLineColor));
                break;
            case TCaptureMark::CursorLater:
            case TCaptureMark::None:
                break;
        }

        // The enlarged picture is 1 to FZoom pixels larger than the box; the excess is clipped.
        if (Smooth != nullptr) {
            SmoothResize(Capture.Pixels(), Smooth->Pixels());
            BitBlt(BoxCanvas.Handle(), 0, 0, G.ZoomedWidth, G.ZoomedHeight, Smooth->Canvas().Handle(), 0, 0,
                   kSrcCopy);
        } else {
            StretchBlt(BoxCanvas.Handle(), 0, 0, G.ZoomedWidth, G.ZoomedHeight, CaptureCanvas.Handle(), 0, 0,
                       G.Width, G.Height, kSrcCopy);
        }

        switch (BoxMarkRow(FShowCursor, FZoomCursor, FMode, FZoom)) {
            case TBoxMark::CursorAtPoint: {
                const TPoint Hotspot = CursorHotspot(G, FSmooth);
                DrawCursor(BoxCanvas, true, Hotspot.X, Hotspot.Y, 0, 0);
                break;
            }
            case TBoxMark::CentreBox: {
                const TRect Square = CentreBox(G, FSmooth);
                BoxCanvas.Pen().SetMode(forms::TPenMode::pmXor);
                BoxCanvas.Pen().SetColor(MarkPenColor(FLineColor));
                BoxCanvas.Pen().SetWidth(1);
                BoxCanvas.Brush().SetStyle(forms::TBrushStyle::bsClear);
                BoxCanvas.Rectangle(Square.Left, Square.Top, Square.Right, Square.Bottom);
                BoxCanvas.Pen().SetMode(forms::TPenMode::pmCopy);
                BoxCanvas.Brush().SetStyle(forms::TBrushStyle::bsSolid);
                break;
            }
            case TBoxMark::None:
                break;
        }
    });
}

void TMainForm::DrawCursor(forms::TCanvas& Canvas, bool AtPoint, int X, int Y, int PX, int PY) {
    // A failure draws no cursor this time; the paint goes on.
    IgnoreFailure([&] {
        CURSORINFO Info{};
        // The record's own size: 20 bytes on 32-bit Windows, 24 on 64-bit.
        Info.cbSize = sizeof Info;
        if (!GetCursorInfo(&Info) || Info.flags != CURSOR_SHOWING) return;
        ICONINFO Icon{};
        if (!GetIconInfo(Info.hCursor, &Icon)) return;
        // The icon's two bitmaps are ours to delete: the mask first, then the colour bitmap.
        const forms::TGdiObject<HBITMAP> ColorBitmap(Icon.hbmColor);
        const forms::TGdiObject<HBITMAP> MaskBitmap(Icon.hbmMask);

        const forms::TCanvasLock Lock(Canvas);
        const TPoint Hotspot{static_cast<int32_t>(Icon.xHotspot), static_cast<int32_t>(Icon.yHotspot)};
        FCursorDrawPos = AtPoint ? CursorDrawPosAtPoint(TPoint{X, Y}, Hotspot)
                                 : CursorDrawPosTruePlace(TPoint{X, Y}, TPoint{PX, PY}, Hotspot);
        DrawIconEx(Canvas.Handle(), FCursorDrawPos.X, FCursorDrawPos.Y, Info.hCursor, 0, 0, 0, nullptr,
                   kDrawIconNormal);
    });
}

}  // namespace tq
