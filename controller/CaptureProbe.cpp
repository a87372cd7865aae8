// The probe of a plain screen copy: when it runs, what it copies, and the verdict. The decisions are in
// magnifier/core/CaptureMethod.*; this file is the screen and the line window around them.

#include "controller/CaptureProbe.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "base/ErrorPolicy.h"
#include "forms/Controls.h"
#include "forms/LayeredForm.h"

namespace tq {

namespace {

constexpr DWORD kPlainCopy = SRCCOPY;  // 0x00CC0020, without CAPTUREBLT: the pointer stays on the screen

// The dash: blended like the lines, never activated, clicks pass through to the magnifier below
// (forms/LayeredForm.h); besides, no taskbar button, and in the top-most band with the magnifier.
constexpr DWORD kDashMoreExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;  // with the layered form's: 0x080800A8
constexpr BYTE kDashAlpha = 175;                                      // of 255, the lines' opacity
// Shown, placed and put in the z-order, never activated.
constexpr UINT kShowDashFlags = SWP_SHOWWINDOW | SWP_NOACTIVATE;  // 0x50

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

TCaptureProbe::~TCaptureProbe() { FreeDash(); }

TPlainCopy TCaptureProbe::AfterTick(const std::optional<TProbedLine>& ShownLine,
                                    const std::optional<TDashPlace>& Place) noexcept {
    if (FSinceProbe < std::numeric_limits<int>::max()) ++FSinceProbe;
    std::optional<TProbedLine> Line = ShownLine;
    // Without a line the next probe is the dash's, which waits longer after each probe that could not
    // decide.
    FWaitTicks = ProbeWaitTicks(!ShownLine, FDashProbes);
    if (!Line && Place && DashShows(FSinceProbe, FDashProbes)) {
        IgnoreFailure([&] { Line = ShowDash(*Place); });
    }
    if (!Line || Line->Window != DashWindow()) HideDash();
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
    if (!ProbeDue(FStillTicks, FSinceProbe, FWaitTicks)) return TPlainCopy::NotSeen;
    FSinceProbe = 0;
    ++FProbes;
    if (Line->Window == DashWindow()) {
        ++FDashProbes;
        FWaitTicks = ProbeWaitTicks(true, FDashProbes);
    }
    // A probe that fails (a screen that cannot be read, a bitmap that cannot be made) decides nothing.
    const TPlainCopy Seen = IgnoreFailure(TPlainCopy::NotSeen, [&] { return Probe(*Line); });
    // The dash has done its work: it shows again only before another probe.
    HideDash();
    return Seen;
}

void TCaptureProbe::HideDash() noexcept {
    if (FDash != nullptr && FDash->HandleAllocated()) IgnoreFailure([&] { FDash->Hide(); });
}

void TCaptureProbe::FreeDash() noexcept {
    FDash.reset();
    FDashOwner = nullptr;
}

HWND TCaptureProbe::DashWindow() const {
    return FDash != nullptr && FDash->HandleAllocated() ? FDash->Handle() : nullptr;
}

std::optional<TProbedLine> TCaptureProbe::ShowDash(const TDashPlace& Place) {
    const std::optional<TBounds> Bounds = ProbeDash(Place.Even);
    if (!Bounds || Place.Magnifier == nullptr) return std::nullopt;
    // Made for the magnifier's window, and made again should that window be another one.
    if (FDash == nullptr || FDashOwner != Place.Magnifier || !FDash->HandleAllocated()) {
        FreeDash();
        // A borderless form that shows nothing but its colour, owned by the magnifier's window, which
        // the platform then keeps below it whenever the magnifier is raised.
        auto Dash = std::make_unique<forms::TLayeredForm>(kDashAlpha, kDashMoreExStyle, Place.Magnifier);
        Dash->SetBorderStyle(forms::TBorderStyle::bsNone);
        Dash->SetBounds(Bounds->Left, Bounds->Top, Bounds->Width, Bounds->Height);
        Dash->Handle();  // the (still hidden) window with its style and opacity
        FDash = std::move(Dash);
        FDashOwner = Place.Magnifier;
    }
    const TColor Colour = DashColour(Place.Color);
    if (FDash->Color() != Colour) FDash->SetColor(Colour);
    // Right above the magnifier: over nothing but the magnifier, whatever stands above it.
    const HWND Window = FDash->Handle();
    const HWND AboveMagnifier = GetWindow(Place.Magnifier, GW_HWNDPREV);
    if (AboveMagnifier != Window || !IsWindowVisible(Window) || FDash->Bounds() != *Bounds) {
        const HWND InsertAfter = AboveMagnifier == Window    ? nullptr
                                 : AboveMagnifier != nullptr ? AboveMagnifier
                                                             : HWND_TOPMOST;
        const UINT Flags = kShowDashFlags | (InsertAfter == nullptr ? SWP_NOZORDER : 0u);
        if (!SetWindowPos(Window, InsertAfter, Bounds->Left, Bounds->Top, Bounds->Width, Bounds->Height, Flags))
            forms::ThrowLastError("SetWindowPos");
        // Its colour now, not when the loop comes to paint it: the still ticks count from a dash drawn.
        UpdateWindow(Window);
    }
    return TProbedLine{Window, *Bounds, false, Colour, std::nullopt, Place.Color};
}

void TCaptureProbe::Restart() noexcept {
    FLastBounds.reset();
    FStillTicks = 0;
    FSinceProbe = kProbeRetryTicks;
    FWaitTicks = kProbeRetryTicks;
    FDashProbes = 0;
}

TPlainCopy TCaptureProbe::Probe(const TProbedLine& Line) {
    const std::optional<TBounds> Block =
        Line.Cross ? ProbeBlock(Line.Bounds, Line.Vertical, *Line.Cross) : DashBlock(Line.Bounds);
    if (!Block) return TPlainCopy::NotSeen;
    if (!FBlock) FBlock.emplace();
    FBlock->SetSize(Block->Width, Block->Height);
    if (!FCopy(*Block, *FBlock)) return TPlainCopy::NotSeen;
    const forms::TPixels24View Pixels = FBlock->Pixels();
    std::vector<TLineSample> Samples = LineSamples(Pixels, Line.Vertical);
    if (Line.Below) Samples = SamplesOver(Samples, *Line.Below);
    return JudgeLineSamples(Samples, Line.Color, OpacityOf(Line.Window));
}

}  // namespace tq
