#pragma once
// The zoom box's picture: the block of screen around the pointer is captured into the capture bitmap,
// marked (crosshair lines, pause or reading cross, or the cursor), enlarged onto the paint box with
// square pixels or through the smooth resampler, and topped with the cursor or the centre box. Keeps
// from one paint to the next the two capture bitmaps, the picture the box shows, the hotspot of the
// last cursor image and the bitmap in which an enlarged picture is finished before it is shown.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Color.h"
#include "base/Geometry.h"
#include "forms/Graphics.h"
#include "magnifier/CursorSeen.h"
#include "magnifier/core/CaptureMethod.h"
#include "magnifier/core/FrameMemory.h"

namespace forms {
class TPaintBox;
}  // namespace forms

namespace tq {

// The picture's settings, from the command line.
struct TPaintSettings {
    int Zoom = 0;
    TColor LineColor = 0;
    bool ShowCursor = false;
    bool ZoomCursor = false;
    bool Smooth = false;
};

// What one paint reads of the controller and the display besides the pointer.
struct TPaintState {
    int Mode = 0;
    bool Paused = false;
    TPoint CrossPos{-1, -1};
    TCaptureMethod Capture;
    // The cursor seen with the pointer where its read told of it: drawn without asking the platform again
    // (only when seen at the very pointer painted).
    std::optional<TCursorSeen> Cursor;
};

class TZoomPainter {
public:
    explicit TZoomPainter(const TPaintSettings& Settings) : FSettings(Settings) {}
    TZoomPainter(const TZoomPainter&) = delete;
    TZoomPainter& operator=(const TZoomPainter&) = delete;

    // Both start empty; every paint gives them the size it needs, and only when that differs.
    void CreateCaptureBitmaps();
    // Frees the capture bitmap, then the smooth one (and the finishing bitmap).
    void FreeCaptureBitmaps();
    // What the box shows is no longer known.
    void ForgetPicture() { FShown.Forget(); }
    // A paint that ends without its picture: what the box shows is no longer known, and a paint straight
    // on the window (Direct, the box; null for the platform's paint cycle) leaves the box's colour there,
    // as a paint of the platform's cycle does (it fills the box before the picture is drawn). Never throws.
    void PaintNothing(forms::TPaintBox* Direct) noexcept;
    // The cursors changed their pictures (the pointer scheme or size): the system's cursors keep their
    // handles, so the image facts kept for a handle and the picture drawn with them are stale.
    void ForgetCursor();

    // Paints the picture for pointer P on Box (Direct: straight on its window, where a refresh that
    // would draw the picture the window shows already leaves it alone). True when the box shows the
    // picture; false when there was nothing to draw. A failure reaches the caller.
    bool Paint(forms::TPaintBox& Box, bool Direct, TPoint P, const TPaintState& State);

    // The settings change: a test's cases on one painter.
    void ChangeSettings(const TPaintSettings& Settings) { FSettings = Settings; }
    const TPaintSettings& Settings() const { return FSettings; }
    const forms::TBitmap* Capture() const { return FCapture.get(); }
    const forms::TBitmap* SmoothBitmap() const { return FSmoothBitmap.get(); }
    // Where the last cursor image was drawn (capture or box coordinates).
    TPoint CursorDrawPos() const { return FCursorDrawPos; }
    // How many times a cursor's image facts (its hotspot) were read: once per cursor handle.
    uint64_t CursorReads() const { return FCursorReads; }

private:
    void DrawCursor(forms::TCanvas& Canvas, const std::optional<TCursorSeen>& Seen, bool AtPoint, int X, int Y, int PX,
                    int PY);
    // The cursor now showing (Seen, where the pointer's read saw it; else asked of the platform) and its
    // hotspot; null when none is showing or its image cannot be read.
    HCURSOR CurrentCursor(const std::optional<TCursorSeen>& Seen, TPoint& Hotspot);

    TPaintSettings FSettings;
    std::unique_ptr<forms::TBitmap> FCapture;
    std::unique_ptr<forms::TBitmap> FSmoothBitmap;
    // The picture now in the box, so that a refresh that would draw it again leaves the window alone.
    TFrameMemory FShown;
    // The last cursor image whose hotspot was read (GetIconInfo copies the image's bitmaps, so it is
    // asked once per cursor, not once per paint).
    HCURSOR FCursor = nullptr;
    TPoint FCursorHotspot;
    uint64_t FCursorReads = 0;
    // The enlarged picture of square pixels, when a mark goes on top of it: finished here and shown in
    // one blit. Made at its first use, sized like FSmoothBitmap.
    std::unique_ptr<forms::TBitmap> FZoomed;
    TPoint FCursorDrawPos{};
};

}  // namespace tq
