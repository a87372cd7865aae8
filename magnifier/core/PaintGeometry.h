#pragma once
// The arithmetic and the decisions of one magnifier paint, as plain functions on plain values:
// where the magnifier goes (its move to the pointer's monitor and its flight from the pointer),
// which block of the screen is captured, where the marks are drawn into it, and where the cursor
// or the centre box lands on the enlarged picture. The Win32 shell (magnifier/ZoomPainter.cpp) only
// carries these numbers to the device contexts.
//
// Every product and sum is formed in 64 bits and checked before it goes back to 32 bits; a
// geometry that cannot be represented fails with an exception, which the paint's guard discards.
// The magnifier's home corner and the near test are the placement's (MagnifierHome and IsNearHome in
// magnifier/core/Placement.h), which clamp instead.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Pixels24.h"

namespace tq {

// How far outside the pointer's monitor the magnifier's centre may lie and still count as on it.
inline constexpr int32_t kMonitorZone = 5;
// The raster-operation flag that makes a screen capture include layered windows.
inline constexpr uint32_t kCaptureBlt = 0x40000000;
// The pen colour of the pause cross (XOR pen).
inline constexpr TColor kPauseCrossColor = 0xFF7FFF;
// The largest bitmap a paint may ask for. The largest real layout (a strip across an 8K monitor
// at zoom 1) needs about 30 MB; a zoom or a box beyond this is a bad setting, not a picture.
inline constexpr int64_t kMaxPaintBitmapBytes = int64_t{128} * 1024 * 1024;
// The largest coordinate GDI takes in a blit (27 bits on the NT line); a zoom whose enlarged picture
// reaches beyond it cannot be drawn.
inline constexpr int32_t kMaxGdiCoordinate = (1 << 27) - 1;

// ---- The magnifier's place -------------------------------------------------------------------

// The move to the pointer's monitor: when the magnifier's centre lies outside the monitor R grown
// by kMonitorZone on every side, the new top-left corner: the bottom-right spot above the taskbar,
// or the monitor's top-left corner when the pointer is near that spot. Empty when no move is due.
std::optional<TPoint> MonitorMoveTarget(const TRect& Monitor, const TBounds& Magnifier, TPoint Pointer,
                                        int32_t TaskbarHeight);

// The flight: when the pointer lies within kNearHomeMargin of the magnifier (edges included), the
// new top-left corner at the opposite place of the monitor. Mode 1 flees between the left and the
// right edge, every other mode between the top and the bottom. Empty when the pointer is not near.
std::optional<TPoint> FlightTarget(const TRect& Monitor, const TBounds& Magnifier, TPoint Pointer, int32_t Mode,
                                   int32_t TaskbarHeight);

// ---- The capture -----------------------------------------------------------------------------

// The geometry of one paint for a box BoxWidth x BoxHeight and a zoom.
struct TCaptureGeometry {
    int32_t Zoom = 1;
    TPoint Origin;             // O: the screen pixel shown by capture pixel (0, 0)
    int32_t Width = 0;         // w: the capture's width, BoxWidth div Zoom + 1
    int32_t Height = 0;        // h
    TPoint Centre;             // c: the capture pixel of the pointer, ((w - 1) div 2, (h - 1) div 2)
    int32_t ZoomedWidth = 0;   // w x Zoom: the enlarged picture, 1 to Zoom pixels wider than the box
    int32_t ZoomedHeight = 0;  // h x Zoom
    // The square of the enlarged picture that the pointer's pixel fills; Right and Bottom exclusive.
    TRect PointerSquare;
    friend bool operator==(const TCaptureGeometry&, const TCaptureGeometry&) = default;
};

// The capture for pointer P. Empty when Zoom is 0 or below: such a paint draws nothing. Throws
// std::overflow_error when a coordinate or a size does not fit 32 bits, std::length_error when the
// capture bitmap, or with Smooth the smooth bitmap, would be absurdly large (kMaxPaintBitmapBytes) or
// the enlarged picture reaches beyond kMaxGdiCoordinate, and std::invalid_argument for a box of
// negative size.
std::optional<TCaptureGeometry> CaptureGeometry(TPoint Pointer, int32_t BoxWidth, int32_t BoxHeight, int32_t Zoom,
                                                bool Smooth);

// The part of the capture that lies on the virtual desktop, in capture pixels: (Left, Top) to
// (Left + Width - 1, Top + Height - 1), copied from screen pixel (Origin.X + Left, Origin.Y + Top).
// Copying only this part leaves the rest of the capture black, as the platform's copy does not
// everywhere do by itself for a source reaching past the desktop. Empty when the capture lies wholly
// off the desktop.
std::optional<TBounds> CaptureCopyRect(const TCaptureGeometry& Geometry, const TBounds& Desktop);

// Whether that copy writes every pixel of the capture, which then needs no clearing first.
bool CopyCoversCapture(const TCaptureGeometry& Geometry, const std::optional<TBounds>& Copy);

// Bitmap24Bytes, the byte count of a capture or smooth bitmap, is the pixel view's: base/Pixels24.h.

// ---- Marks drawn into the capture ------------------------------------------------------------

// A pen stroke: move to From, line to To; the end point is not drawn.
struct TStroke {
    TPoint From;
    TPoint To;
    friend bool operator==(const TStroke&, const TStroke&) = default;
};

// Up to two strokes drawn with one XOR pen of width 1.
struct TMark {
    TColor PenColor = 0;
    int Count = 0;
    std::array<TStroke, 2> Strokes{};
    friend bool operator==(const TMark&, const TMark&) = default;
};

// The XOR pen colour of the lines, the reading cross and the centre box: the line colour inverted,
// so that the mark stands out against a picture in the line colour.
TColor MarkPenColor(TColor LineColor);

// The capture column and row the crosshair lines go through: the capture centre when not paused,
// else the frozen point, each coordinate -1 when it falls outside the capture.
TPoint LinePosition(const TCaptureGeometry& Geometry, bool Paused, TPoint CrossPos);

// The crosshair lines drawn into the capture. None when the capture holds the layered line windows
// themselves (CaptureHoldsLines: see CaptureMethod.h) or in reading mode (3); mode 0 draws only the
// horizontal line, mode 1 only the vertical one, other modes both, each only when its row or column
// lies inside the capture.
TMark CrosshairLines(const TCaptureGeometry& Geometry, int32_t Mode, bool CaptureHoldsLines, bool Paused,
                     TPoint CrossPos, TColor LineColor);

// What is drawn into the capture after the lines: the first row that applies.
enum class TCaptureMark {
    CursorTruePlace,  // the cursor, drawn into the capture and enlarged with it
    CursorLater,      // nothing now: the cursor comes at its own size onto the enlarged picture
    PauseCross,       // the 21-pixel cross on the live pointer while paused
    ReadingCross,     // the 9-pixel cross of reading mode at small zooms
    None,
};
TCaptureMark CaptureMarkRow(bool ShowCursor, bool ZoomCursor, bool Paused, int32_t Mode, int32_t Zoom);

// The strokes of the pause cross (colour kPauseCrossColor) and of the reading cross.
TMark PauseCross(TPoint Centre);
TMark ReadingCross(TPoint Centre, TColor LineColor);

// ---- Marks drawn on the enlarged picture -----------------------------------------------------

enum class TBoxMark {
    CursorAtPoint,  // the cursor at its own size, its hotspot on CursorHotspot
    CentreBox,      // the outline of the pointer pixel's square (reading mode, large zooms)
    None,
};
TBoxMark BoxMarkRow(bool ShowCursor, bool ZoomCursor, int32_t Mode, int32_t Zoom);

// Where the cursor's hotspot goes on the enlarged picture: the middle of the pointer pixel's square
// for square pixels, its top-left corner for the smooth picture (where that pixel's value lies).
TPoint CursorHotspot(const TCaptureGeometry& Geometry, bool Smooth);

// The centre box, Right and Bottom exclusive: the pointer pixel's square, moved up and left by
// Zoom div 2 for the smooth picture.
TRect CentreBox(const TCaptureGeometry& Geometry, bool Smooth);

// The top-left corner at which a cursor image with the given hotspot is drawn. At a point: the
// hotspot lands on At. In true place: At is the capture origin and Pointer the pointer, so the
// hotspot lands on the pointer's own capture pixel.
TPoint CursorDrawPosAtPoint(TPoint At, TPoint Hotspot);
TPoint CursorDrawPosTruePlace(TPoint Origin, TPoint Pointer, TPoint Hotspot);

// ---- The Windows version class ---------------------------------------------------------------

// What the version query reported.
struct TVersionReport {
    uint32_t PlatformId = 0;  // 1 the Windows 9x line, 2 the NT line
    uint32_t Major = 0;
    uint32_t Minor = 0;
    std::string_view ServicePack;  // the service-pack text (on Windows 98, " A" for Second Edition)
};

// The class -1..7 of a version: 0 Windows 95, 1 Windows 98, 2 Windows 98 SE, 3 Windows Me,
// 4 NT 4 and earlier, 5 Windows 2000, 6 XP and Server 2003, 7 Vista and later, -1 anything else.
int32_t WindowsVersionClassOf(const TVersionReport& Report);

// The capture flag that a version class calls for: CAPTUREBLT from Vista on (class 7), else 0. Where a
// plain copy is seen to hold layered windows, the capture goes without it (CaptureMethodFor).
uint32_t CaptureFlagFor(int32_t VersionClass);

}  // namespace tq
