/*
 * Computes the numbers of one magnifier paint: where the window moves or flees, which screen block
 * is captured and how large its enlarged copy is, which part of that block lies on the desktop,
 * and which marks go into the capture or onto the enlarged picture, and where. CaptureGeometry is
 * the hub, and its TCaptureGeometry feeds CaptureCopyRect, LinePosition, CrosshairLines,
 * CursorHotspot and CentreBox. Intermediate values are held in 64 bits and passed through Narrow,
 * so a result outside 32 bits throws instead of wrapping. The Windows version class picks the
 * capture's raster flag.
 */
#include "magnifier/core/PaintGeometry.h"

#include <algorithm>
#include <stdexcept>

#include "base/CheckedInt.h"
#include "base/LineMode.h"
#include "magnifier/core/Placement.h"

namespace tq {

namespace {

// Every 64-bit result goes back to 32 bits through this check, which throws rather than
// truncating.
int32_t Narrow(int64_t Value) { return CheckedInt32(Value, "paint geometry: a value does not fit 32 bits"); }

TPoint MakePoint(int64_t X, int64_t Y) { return TPoint{Narrow(X), Narrow(Y)}; }

// Lo <= V <= Hi, edges included.
bool Within(int64_t V, int64_t Lo, int64_t Hi) { return Lo <= V && V <= Hi; }

TStroke MakeStroke(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
    return TStroke{MakePoint(X0, Y0), MakePoint(X1, Y1)};
}

// A cross through Centre whose arms reach Arm pixels to each side (the end point is not drawn,
// hence the + Arm + 1).
TMark Cross(TPoint Centre, int64_t Arm, TColor Color) {
    TMark Mark;
    Mark.PenColor = Color;
    Mark.Count = 2;
    // The ends run from Centre - Arm to Centre + Arm + 1, the last not drawn, so an arm of 10
    // covers 21 pixels and an arm of 4 covers 9.
    Mark.Strokes[0] = MakeStroke(int64_t{Centre.X} - Arm, Centre.Y, int64_t{Centre.X} + Arm + 1, Centre.Y);
    Mark.Strokes[1] = MakeStroke(Centre.X, int64_t{Centre.Y} - Arm, Centre.X, int64_t{Centre.Y} + Arm + 1);
    return Mark;
}

}  // namespace

std::optional<TPoint> MonitorMoveTarget(const TRect& Monitor, const TBounds& Magnifier, TPoint Pointer,
                                        int32_t TaskbarHeight) {
    const int64_t CentreX = int64_t{Magnifier.Left} + Magnifier.Width / 2;
    const int64_t CentreY = int64_t{Magnifier.Top} + Magnifier.Height / 2;
    // Both bounds are inclusive. On a monitor spanning 0 to 1920, a centre X from -5 to 1925 still
    // counts as on it.
    if (Within(CentreX, int64_t{Monitor.Left} - kMonitorZone, int64_t{Monitor.Right} + kMonitorZone) &&
        Within(CentreY, int64_t{Monitor.Top} - kMonitorZone, int64_t{Monitor.Bottom} + kMonitorZone))
        return std::nullopt;
    const TSize Size{Magnifier.Width, Magnifier.Height};
    const TPoint Home = MagnifierHome(Monitor, Size, TaskbarHeight);
    // A pointer already near the home corner would make the window flee at once, so it goes to the
    // monitor's top-left corner instead.
    if (IsNearHome(Pointer, Home, Size)) return TPoint{Monitor.Left, Monitor.Top};
    return Home;
}

std::optional<TPoint> FlightTarget(const TRect& Monitor, const TBounds& Magnifier, TPoint Pointer, int32_t Mode,
                                   int32_t TaskbarHeight) {
    // Near the window where it stands: the same margin as near its home.
    const TSize Size{Magnifier.Width, Magnifier.Height};
    // The window's current top-left corner stands in for home, so the same margin test applies
    // wherever the window stands.
    if (!IsNearHome(Pointer, TPoint{Magnifier.Left, Magnifier.Top}, Size)) return std::nullopt;
    const bool AtHomeSide = IsColumnMode(Mode) ? Magnifier.Left == Monitor.Left : Magnifier.Top == Monitor.Top;
    // A window on the monitor's left edge (column mode) or top edge (other modes) flees to home.
    // Anywhere else it flees to the monitor's top-left corner, so repeated flights alternate
    // between the two places.
    if (AtHomeSide) return MagnifierHome(Monitor, Size, TaskbarHeight);
    return TPoint{Monitor.Left, Monitor.Top};
}

std::optional<TCaptureGeometry> CaptureGeometry(TPoint Pointer, int32_t BoxWidth, int32_t BoxHeight, int32_t Zoom,
                                                bool Smooth) {
    // A zoom of 0 or below returns empty before the box is checked.
    if (Zoom <= 0) return std::nullopt;
    if (BoxWidth < 0 || BoxHeight < 0) throw std::invalid_argument("paint geometry: a box of negative size");
    const int64_t Z = Zoom;
    TCaptureGeometry G;
    G.Zoom = Zoom;
    // Pointer (1000, 500), box 200 x 150 and zoom 4 give an origin of (975, 482), a capture of 51
    // x 38, an enlarged size of 204 x 152, a centre of (25, 18) and a pointer square of (100, 72,
    // 104, 76).
    G.Origin = MakePoint(Pointer.X - BoxWidth / (2 * Z), Pointer.Y - BoxHeight / (2 * Z));
    const int64_t W = BoxWidth / Z + 1;
    const int64_t H = BoxHeight / Z + 1;
    G.Width = Narrow(W);
    G.Height = Narrow(H);
    // The byte check runs before the zoomed sizes are narrowed, so an oversized setting fails as
    // length_error rather than as an overflow.
    if (Bitmap24Bytes(W, H) > kMaxPaintBitmapBytes)
        throw std::length_error("paint geometry: the capture bitmap would be absurdly large");
    G.ZoomedWidth = Narrow(W * Z);
    G.ZoomedHeight = Narrow(H * Z);
    if (G.ZoomedWidth > kMaxGdiCoordinate || G.ZoomedHeight > kMaxGdiCoordinate)
        throw std::length_error("paint geometry: the enlarged picture is beyond what GDI can draw");
    // The smooth bitmap has the enlarged size, so it is checked only when Smooth asks for it.
    if (Smooth && Bitmap24Bytes(W * Z, H * Z) > kMaxPaintBitmapBytes)
        throw std::length_error("paint geometry: the smooth bitmap would be absurdly large");
    // (w - 1) div 2 = (Box div Zoom) div 2 = Box div (2 Zoom), so the centre is always P - O.
    G.Centre = TPoint{(G.Width - 1) / 2, (G.Height - 1) / 2};
    const int64_t SquareLeft = int64_t{G.Centre.X} * Z;
    const int64_t SquareTop = int64_t{G.Centre.Y} * Z;
    G.PointerSquare = TRect{Narrow(SquareLeft), Narrow(SquareTop), Narrow(SquareLeft + Z), Narrow(SquareTop + Z)};
    return G;
}

std::optional<TBounds> CaptureCopyRect(const TCaptureGeometry& Geometry, const TBounds& Desktop) {
    // The capture span [Origin, Origin + size) is intersected with the desktop's span. A negative
    // desktop size counts as 0.
    const int64_t Left = std::max<int64_t>(Geometry.Origin.X, Desktop.Left);
    const int64_t Top = std::max<int64_t>(Geometry.Origin.Y, Desktop.Top);
    const int64_t Right = std::min<int64_t>(int64_t{Geometry.Origin.X} + Geometry.Width,
                                            int64_t{Desktop.Left} + std::max(Desktop.Width, 0));
    const int64_t Bottom = std::min<int64_t>(int64_t{Geometry.Origin.Y} + Geometry.Height,
                                             int64_t{Desktop.Top} + std::max(Desktop.Height, 0));
    if (Left >= Right || Top >= Bottom) return std::nullopt;
    // The result is relative to the capture origin. Origin X of -10 and width 51 against a desktop
    // starting at 0 give Left 10 and Width 41.
    return TBounds{Narrow(Left - Geometry.Origin.X), Narrow(Top - Geometry.Origin.Y), Narrow(Right - Left),
                   Narrow(Bottom - Top)};
}

bool CopyCoversCapture(const TCaptureGeometry& Geometry, const std::optional<TBounds>& Copy) {
    // Only a copy equal to the whole capture counts. An empty or partial copy needs clearing
    // first.
    return Copy && *Copy == TBounds{0, 0, Geometry.Width, Geometry.Height};
}

// XOR with 0xFFFFFF inverts the three colour bytes, so 0x0000FF becomes 0xFFFF00.
TColor MarkPenColor(TColor LineColor) { return LineColor ^ 0xFFFFFFu; }

TPoint LinePosition(const TCaptureGeometry& Geometry, bool Paused, TPoint CrossPos) {
    if (!Paused) return Geometry.Centre;
    const auto Inside = [](int64_t V, int64_t Origin, int64_t Size) -> int32_t {
        // A coordinate becomes its capture offset in 0 to Size - 1, or -1 outside. With origin X
        // 975 and width 51, 1000 gives 25 and 1026 gives -1.
        return Within(V, Origin, Origin + Size - 1) ? static_cast<int32_t>(V - Origin) : -1;
    };
    return TPoint{Inside(CrossPos.X, Geometry.Origin.X, Geometry.Width),
                  Inside(CrossPos.Y, Geometry.Origin.Y, Geometry.Height)};
}

TMark CrosshairLines(const TCaptureGeometry& Geometry, int32_t Mode, bool CaptureHoldsLines, bool Paused,
                     TPoint CrossPos, TColor LineColor) {
    TMark Mark;
    // The pen colour is set even when no strokes follow.
    Mark.PenColor = MarkPenColor(LineColor);
    if (CaptureHoldsLines || IsReadingMode(Mode)) return Mark;
    const TPoint L = LinePosition(Geometry, Paused, CrossPos);
    // Strokes end at Width or Height, which are not drawn, so each line covers the whole capture.
    // The horizontal stroke is stored first when both are drawn.
    if (ShowsHorizontalLine(Mode) && L.Y >= 0) Mark.Strokes[Mark.Count++] = TStroke{{0, L.Y}, {Geometry.Width, L.Y}};
    if (ShowsVerticalLine(Mode) && L.X >= 0) Mark.Strokes[Mark.Count++] = TStroke{{L.X, 0}, {L.X, Geometry.Height}};
    return Mark;
}

TCaptureMark CaptureMarkRow(bool ShowCursor, bool ZoomCursor, bool Paused, int32_t Mode, int32_t Zoom) {
    // The rows are checked in order and the first match wins, so a shown cursor hides the pause
    // cross.
    if (ShowCursor) return ZoomCursor ? TCaptureMark::CursorTruePlace : TCaptureMark::CursorLater;
    if (Paused) return TCaptureMark::PauseCross;
    // With the cursor hidden and not paused, reading mode gets this cross below zoom 5. BoxMarkRow
    // gives the centre box from zoom 5 up, so exactly one of the two is drawn.
    if (IsReadingMode(Mode) && Zoom < 5) return TCaptureMark::ReadingCross;
    return TCaptureMark::None;
}

TMark PauseCross(TPoint Centre) { return Cross(Centre, 10, kPauseCrossColor); }

TMark ReadingCross(TPoint Centre, TColor LineColor) { return Cross(Centre, 4, MarkPenColor(LineColor)); }

TBoxMark BoxMarkRow(bool ShowCursor, bool ZoomCursor, int32_t Mode, int32_t Zoom) {
    // A zoomed cursor was already drawn into the capture, so nothing is drawn here.
    if (ShowCursor) return ZoomCursor ? TBoxMark::None : TBoxMark::CursorAtPoint;
    if (IsReadingMode(Mode) && Zoom >= 5) return TBoxMark::CentreBox;
    return TBoxMark::None;
}

TPoint CursorHotspot(const TCaptureGeometry& Geometry, bool Smooth) {
    // At zoom 4 with a square at (100, 72), square pixels give (102, 74) and the smooth picture
    // gives (100, 72).
    const int64_t Shift = Smooth ? 0 : Geometry.Zoom / 2;
    return MakePoint(Geometry.PointerSquare.Left + Shift, Geometry.PointerSquare.Top + Shift);
}

TRect CentreBox(const TCaptureGeometry& Geometry, bool Smooth) {
    // At zoom 4 with the square (100, 72, 104, 76), the smooth picture gives (98, 70, 102, 74).
    const int64_t Shift = Smooth ? Geometry.Zoom / 2 : 0;
    const TRect& S = Geometry.PointerSquare;
    return TRect{Narrow(S.Left - Shift), Narrow(S.Top - Shift), Narrow(S.Right - Shift), Narrow(S.Bottom - Shift)};
}

TPoint CursorDrawPosAtPoint(TPoint At, TPoint Hotspot) {
    return MakePoint(int64_t{At.X} - Hotspot.X, int64_t{At.Y} - Hotspot.Y);
}

TPoint CursorDrawPosTruePlace(TPoint Origin, TPoint Pointer, TPoint Hotspot) {
    // Pointer (1000, 500), origin (975, 482) and hotspot (0, 0) give (25, 18), the capture centre.
    return MakePoint(int64_t{Pointer.X} - Hotspot.X - Origin.X, int64_t{Pointer.Y} - Hotspot.Y - Origin.Y);
}

int32_t WindowsVersionClassOf(const TVersionReport& Report) {
    constexpr uint32_t kWin32Windows = 1;  // VER_PLATFORM_WIN32_WINDOWS
    constexpr uint32_t kWin32Nt = 2;       // VER_PLATFORM_WIN32_NT
    if (Report.PlatformId == kWin32Windows) {
        if (Report.Major != 4) return -1;
        switch (Report.Minor) {
            case 0:
                return 0;
            case 10:
                // The service-pack text's second character is tested, so " A" gives class 2 and an
                // empty or one-character text gives class 1.
                return Report.ServicePack.size() >= 2 && Report.ServicePack[1] == 'A' ? 2 : 1;
            case 90:
                return 3;
            default:
                return -1;
        }
    }
    if (Report.PlatformId == kWin32Nt) {
        // Every NT major version from 4 down maps to class 4.
        if (Report.Major <= 4) return 4;
        if (Report.Major == 5) {
            if (Report.Minor == 0) return 5;
            // Minors 1 and 2 give class 6. Any higher minor of version 5 gives -1.
            return Report.Minor <= 2 ? 6 : -1;
        }
        return 7;
    }
    return -1;
}

// Classes 7 and up get the flag. Every lower class, -1 included, gets 0.
uint32_t CaptureFlagFor(int32_t VersionClass) { return VersionClass > 6 ? kCaptureBlt : 0; }

}  // namespace tq
