#pragma once
// What the zoom box paint keeps from one paint to the next besides the two capture bitmaps
// (magnifier/Painting.cpp): the picture the box shows, the pointer a tick hands over, the hotspot of
// the last cursor image, and the bitmap in which an enlarged picture is finished before it is shown.

#include <windows.h>

#include <memory>
#include <optional>

#include "base/Geometry.h"
#include "forms/Graphics.h"
#include "magnifier/core/FrameMemory.h"

namespace tq {

struct TZoomFrame {
    // The picture now in the box, so that a refresh that would draw it again leaves the window alone.
    TFrameMemory Shown;

    // The pointer as the running tick read it: the paint that the tick runs uses it instead of asking
    // the platform again. Empty outside such a paint.
    std::optional<TPoint> TickPointer;

    // The last cursor image whose hotspot was read (GetIconInfo copies the image's bitmaps, so it is
    // asked once per cursor, not once per paint).
    HCURSOR Cursor = nullptr;
    TPoint CursorHotspot;

    // The enlarged picture of square pixels, when a mark goes on top of it: finished here and shown in
    // one blit. Made at its first use, sized like FSmoothBitmap.
    std::unique_ptr<forms::TBitmap> Zoomed;
};

}  // namespace tq
