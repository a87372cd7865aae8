// The probe of a plain screen copy: when it runs, what it copies, and the verdict. The decisions are in
// magnifier/core/CaptureMethod.*; this file is the screen and the line window around them.

#include "controller/CaptureProbe.h"

#include <limits>

#include "base/ErrorPolicy.h"

namespace tq {

namespace {

constexpr DWORD kPlainCopy = SRCCOPY;  // 0x00CC0020, without CAPTUREBLT: the pointer stays on the screen

// A line window's opacity; fully opaque when it is not blended.
uint8_t OpacityOf(HWND Window) {
    BYTE Alpha = 255;
    DWORD Flags = 0;
    if (!GetLayeredWindowAttributes(Window, nullptr, &Alpha, &Flags) || (Flags & LWA_ALPHA) == 0) return 255;
    return Alpha;
}

}  // namespace

bool CopyScreenPlainly(const TBounds& Block, forms::TBitmap& Into) {
    const HWND Desktop = GetDesktopWindow();
    const forms::TReleaseDC Screen(Desktop, GetWindowDC(Desktop));
    if (Screen.Get() == nullptr) return false;
    return BitBlt(Into.Canvas().Handle(), 0, 0, Block.Width, Block.Height, Screen.Get(), Block.Left, Block.Top,
                  kPlainCopy) != FALSE;
}

TPlainCopy TCaptureProbe::AfterTick(const std::optional<TProbedLine>& Line) noexcept {
    if (FSinceProbe < std::numeric_limits<int>::max()) ++FSinceProbe;
    if (!Line) {
        FLastBounds.reset();
        FStillTicks = 0;
        return TPlainCopy::NotSeen;
    }
    if (FLastBounds != Line->Bounds) {
        FLastBounds = Line->Bounds;
        FStillTicks = 0;
    } else if (FStillTicks < kProbeStillTicks) {
        ++FStillTicks;
    }
    if (!ProbeDue(FStillTicks, FSinceProbe)) return TPlainCopy::NotSeen;
    FSinceProbe = 0;
    ++FProbes;
    // A probe that fails (a screen that cannot be read, a bitmap that cannot be made) decides nothing.
    return IgnoreFailure(TPlainCopy::NotSeen, [&] { return Probe(*Line); });
}

void TCaptureProbe::Restart() noexcept {
    FLastBounds.reset();
    FStillTicks = 0;
    FSinceProbe = kProbeRetryTicks;
}

TPlainCopy TCaptureProbe::Probe(const TProbedLine& Line) {
    const std::optional<TBounds> Block = ProbeBlock(Line.Bounds, Line.Vertical, Line.Cross);
    if (!Block) return TPlainCopy::NotSeen;
    if (!FBlock) FBlock.emplace();
    FBlock->SetSize(Block->Width, Block->Height);
    if (!FCopy(*Block, *FBlock)) return TPlainCopy::NotSeen;
    const forms::TPixels24View Pixels = FBlock->Pixels();
    return JudgeLineSamples(LineSamples(Pixels, Line.Vertical), Line.Color, OpacityOf(Line.Window));
}

}  // namespace tq
