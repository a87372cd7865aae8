/*
 * Keeps the zoom box's last picture as its key plus the capture's rows packed without padding.
 * Shows says yes only when a picture is known and its key, size and every row's bytes match.
 * Remember copies the rows in.
 */
#include "magnifier/core/FrameMemory.h"

#include <cstddef>
#include <cstring>

namespace tq {

namespace {

// A negative width gives rows of zero bytes, so nothing is copied or compared.
size_t RowBytes(const TPixels24& Picture) { return 3 * static_cast<size_t>(Picture.Width > 0 ? Picture.Width : 0); }

}  // namespace

bool TFrameMemory::Shows(const TFrameKey& Key, const TPixels24& Capture) const {
    // Equal widths and heights keep the stored buffer's row offsets in step with the capture's
    // rows.
    if (!FKnown || !(Key == FKey) || Capture.Width != FWidth || Capture.Height != FHeight) return false;
    const size_t Row = RowBytes(Capture);
    for (int32_t Y = 0; Y < Capture.Height; ++Y)
        if (std::memcmp(Capture.Row(Y), FPixels.data() + static_cast<size_t>(Y) * Row, Row) != 0) return false;
    return true;
}

void TFrameMemory::Remember(const TFrameKey& Key, const TPixels24& Capture) {
    FKnown = false;
    const size_t Row = RowBytes(Capture);
    const int32_t Height = Capture.Height > 0 ? Capture.Height : 0;
    FPixels.resize(Row * static_cast<size_t>(Height));  // may throw: then nothing is known
    for (int32_t Y = 0; Y < Height; ++Y)
        std::memcpy(FPixels.data() + static_cast<size_t>(Y) * Row, Capture.Row(Y), Row);
    FKey = Key;
    FWidth = Capture.Width;
    FHeight = Capture.Height;
    FKnown = true;
}

}  // namespace tq
