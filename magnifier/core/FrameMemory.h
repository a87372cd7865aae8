#pragma once
// What the zoom box last showed, so that a refresh which would draw the very same picture again can
// leave the window alone. A still pointer refreshes ten times a second; when the screen under it has
// not changed either, the enlargement and the blit through the window system would only repeat what
// is on the screen already. Comparing the marked capture (a few tens of kilobytes) is far cheaper.
//
// The picture in the box is fully determined by the marked capture's pixels and by what the paint
// draws from them: the box's size, the zoom and its kind, and the mark drawn on the enlarged picture
// (the cursor with its image and place, or the centre box with its pen). All of that is the key.

#include <cstdint>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Pixels24.h"
#include "magnifier/core/PaintGeometry.h"

namespace tq {

struct TFrameKey {
    int32_t BoxWidth = 0;
    int32_t BoxHeight = 0;
    int32_t Zoom = 0;
    bool Smooth = false;
    TBoxMark Mark = TBoxMark::None;
    // The cursor drawn on the enlarged picture: its handle (0 when none is drawn) and the top-left
    // corner of its image.
    uint64_t Cursor = 0;
    TPoint CursorAt;
    // The centre box's rectangle and pen colour.
    TRect Box;
    TColor BoxPen = 0;
    friend bool operator==(const TFrameKey&, const TFrameKey&) = default;
};

class TFrameMemory {
public:
    // True when the picture of Key and the marked capture Capture is the one last remembered. The
    // capture's row padding is not compared.
    bool Shows(const TFrameKey& Key, const TPixels24& Capture) const;

    // Remembers the picture now on the screen. Memory is reused from one picture to the next and grows
    // only with the capture's size.
    void Remember(const TFrameKey& Key, const TPixels24& Capture);

    // What the box shows is no longer known (a paint began to draw, or failed).
    void Forget() { FKnown = false; }
    bool Known() const { return FKnown; }

private:
    bool FKnown = false;
    TFrameKey FKey;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<uint8_t> FPixels;  // rows of 3 * FWidth bytes, top row first
};

}  // namespace tq
