#include "magnifier/core/CaptureMethod.h"

#include <algorithm>
#include <cstdlib>

#include "base/CheckedInt.h"
#include "base/LineMode.h"
#include "magnifier/core/PaintGeometry.h"

namespace tq {

namespace {

// Channels within this of each other count as the same colour: a compositor's rounding, a 16-bit
// desktop (5 or 6 bits a channel) and colour management all stay below it.
constexpr int kSameColour = 12;
// The line's colour must stand out from its background by this much in some channel; its blend
// then stands out by at least 48 * 175 / 255, about 33: well apart from kSameColour.
constexpr int kStandsOut = 48;
constexpr size_t kDecidingSamples = 8;

int Channel(TColor C, int Shift) { return static_cast<int>(C >> Shift & 0xFF); }

// The largest difference of one channel.
int Distance(TColor A, TColor B) {
    int Largest = 0;
    for (const int Shift : {0, 8, 16}) Largest = std::max(Largest, std::abs(Channel(A, Shift) - Channel(B, Shift)));
    return Largest;
}

TColor Mix(TColor A, TColor B, int WeightA, int Total) {
    TColor Out = 0;
    for (const int Shift : {0, 8, 16}) {
        const int Value = (Channel(A, Shift) * WeightA + Channel(B, Shift) * (Total - WeightA) + Total / 2) / Total;
        Out |= static_cast<TColor>(Value) << Shift;
    }
    return Out;
}

TColor ColourAt(const TPixels24& Block, int32_t X, int32_t Y) {
    const uint8_t* P = Block.Row(Y) + 3 * static_cast<ptrdiff_t>(X);
    return TColor{P[2]} | TColor{P[1]} << 8 | TColor{P[0]} << 16;  // stored blue, green, red
}

}  // namespace

TCaptureMethod CaptureMethodFor(int32_t VersionClass, TPlainCopy Seen) {
    if (Seen == TPlainCopy::HoldsLayered) return TCaptureMethod{0, true};
    const uint32_t Flag = CaptureFlagFor(VersionClass);
    return TCaptureMethod{Flag, Flag != 0};
}

bool ProbeDue(int32_t StillTicks, int32_t TicksSinceProbe, int32_t WaitTicks) {
    return StillTicks >= kProbeStillTicks && TicksSinceProbe >= WaitTicks;
}

bool ProbeSoon(int32_t TicksSinceProbe, int32_t WaitTicks) {
    return int64_t{TicksSinceProbe} >= int64_t{WaitTicks} - kProbeStillTicks;
}

int32_t ProbeWaitTicks(bool Dash, int32_t DashProbes) {
    if (!Dash || DashProbes < kQuickDashProbes) return kProbeRetryTicks;
    // Doubled once for each probe from the last quick one on, stopping at the ceiling: no shift that
    // could overflow however many probes there were.
    int32_t Wait = kProbeRetryTicks;
    for (int32_t Probe = kQuickDashProbes - 1; Probe < DashProbes && Wait < kMaxDashWaitTicks; ++Probe) Wait *= 2;
    return std::min(Wait, kMaxDashWaitTicks);
}

std::optional<TBounds> ProbeBlock(const TBounds& Line, bool Vertical, TPoint Cross) {
    // Along the line and across it, whichever way it runs.
    const int64_t Thickness = Vertical ? Line.Width : Line.Height;
    if (Thickness <= 0 || Thickness > kProbeMaxThickness) return std::nullopt;
    const int64_t Start = Vertical ? Line.Top : Line.Left;
    // The line is one pixel longer than its monitor; that last pixel may lie on another monitor.
    const int64_t End = Start + (Vertical ? Line.Height : Line.Width) - 1;
    const int64_t Across = Vertical ? Line.Left : Line.Top;
    const int64_t Crossing = Vertical ? Cross.Y : Cross.X;
    // Clear of the other line, whose thickness is this one's, and of the pointer on the crossing.
    const int64_t After = Crossing + Thickness + kProbeGap;
    const int64_t Before = Crossing - Thickness - kProbeGap;
    int64_t From = std::max(After, Start);
    int64_t To = std::min(From + kProbeLength, End);
    if (To - From < kProbeMinLength) {
        To = std::min(Before, End);
        From = std::max(To - kProbeLength, Start);
        if (To - From < kProbeMinLength) return std::nullopt;
    }
    const int32_t Along = ClampToInt32(From);
    const int32_t Length = ClampToInt32(To - From);
    const int32_t Side = ClampToInt32(Across - 1);
    const int32_t Width = ClampToInt32(Thickness + 2);
    return Vertical ? TBounds{Side, Along, Width, Length} : TBounds{Along, Side, Length, Width};
}

std::optional<TBounds> EvenPartOfCoordBar(int32_t Mode, const TBounds& Bar, const TScaleFn& Scale) {
    if (!IsStripMode(Mode)) return std::nullopt;
    // The paused label stands (Width - 250) / 2 from the bar's left, the readout right of it, centred.
    constexpr int64_t kLabelAndReadout = 250;
    const int64_t Inset = Scale(4);
    const int64_t Right = std::min<int64_t>(int64_t{Bar.Width} / 4, (int64_t{Bar.Width} - kLabelAndReadout) / 2);
    const int64_t Width = Right - Inset;
    const int64_t Height = int64_t{Bar.Height} - 2 * int64_t{Scale(2)};
    if (Width < kProbeMinLength || Height < 3) return std::nullopt;
    return TBounds{ClampToInt32(int64_t{Bar.Left} + Inset), ClampToInt32(int64_t{Bar.Top} + Scale(2)),
                   ClampToInt32(Width), ClampToInt32(Height)};
}

std::optional<TBounds> ProbeDash(const TBounds& Even) {
    const int32_t Length = std::min(kProbeLength, Even.Width);
    if (Length < kProbeMinLength || Even.Height < 3) return std::nullopt;
    return TBounds{Even.Left, ClampToInt32(int64_t{Even.Top} + Even.Height / 2), Length, 1};
}

TBounds DashBlock(const TBounds& Dash) {
    return TBounds{Dash.Left, ClampToInt32(int64_t{Dash.Top} - 1), Dash.Width, ClampToInt32(int64_t{Dash.Height} + 2)};
}

TColor DashColour(TColor Below) {
    TColor Out = 0;
    for (const int Shift : {0, 8, 16})
        if (Channel(Below, Shift) < 128) Out |= TColor{0xFF} << Shift;
    return Out;
}

bool DashShows(int32_t TicksSinceProbe, int32_t DashProbes) {
    return ProbeSoon(TicksSinceProbe, ProbeWaitTicks(true, DashProbes));
}

std::vector<TLineSample> LineSamples(const TPixels24& Block, bool Vertical) {
    std::vector<TLineSample> Samples;
    const int32_t Length = Vertical ? Block.Height : Block.Width;
    const int32_t Across = Vertical ? Block.Width : Block.Height;
    if (Across < 3 || Length <= 0 || Block.Bits == nullptr) return Samples;
    const int32_t Middle = 1 + (Across - 2) / 2;
    Samples.reserve(static_cast<size_t>(Length));
    for (int32_t I = 0; I < Length; ++I) {
        const auto At = [&](int32_t A) { return Vertical ? ColourAt(Block, A, I) : ColourAt(Block, I, A); };
        Samples.push_back(TLineSample{At(0), At(Middle), At(Across - 1)});
    }
    return Samples;
}

TPlainCopy JudgeLineSamples(std::span<const TLineSample> Samples, TColor LineColor, uint8_t Alpha) {
    size_t Holds = 0;
    size_t Misses = 0;
    for (const TLineSample& S : Samples) {
        if (Distance(S.Before, S.After) > kSameColour) continue;  // an uneven background: no evidence
        const TColor Below = Mix(S.Before, S.After, 1, 2);
        if (Distance(LineColor, Below) < kStandsOut) continue;  // the line would not stand out here
        if (Distance(S.On, LineColor) <= kSameColour ||
            Distance(S.On, Mix(LineColor, Below, Alpha, 255)) <= kSameColour)
            ++Holds;
        else if (Distance(S.On, Below) <= kSameColour)
            ++Misses;
    }
    const size_t Deciding = Holds + Misses;
    if (Deciding < kDecidingSamples) return TPlainCopy::NotSeen;
    if (Holds * 10 >= Deciding * 9) return TPlainCopy::HoldsLayered;
    if (Misses * 10 >= Deciding * 9) return TPlainCopy::MissesLayered;
    return TPlainCopy::NotSeen;
}

std::vector<TLineSample> SamplesOver(std::span<const TLineSample> Samples, TColor Below) {
    std::vector<TLineSample> Over;
    for (const TLineSample& S : Samples)
        if (Distance(S.Before, Below) <= kSameColour && Distance(S.After, Below) <= kSameColour) Over.push_back(S);
    return Over;
}

}  // namespace tq
