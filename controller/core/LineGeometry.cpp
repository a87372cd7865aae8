#include "controller/core/LineGeometry.h"

#include "base/CheckedInt.h"
#include "base/LineMode.h"

namespace tq {

int32_t NextTickCount(int32_t TickCount) {
    // Unsigned arithmetic wraps by definition; the conversion back is modular in C++20.
    return static_cast<int32_t>(static_cast<uint32_t>(TickCount) + 1u);
}

bool TickRefreshes(bool Forced, int32_t TickCount, TPoint Pointer, TPoint LastCursor) {
    return Forced || TickCount == kIdleRefreshTick || Pointer.X != LastCursor.X || Pointer.Y != LastCursor.Y;
}

int32_t SettledTickCount(int32_t TickCount) { return TickCount == kIdleRefreshTick ? 0 : TickCount; }

int32_t LineThickness(int32_t LineWidth) {
    if (LineWidth < 0) return 0;
    return LineWidth > kMaxLineThickness ? kMaxLineThickness : LineWidth;
}

TBounds InitialLineBounds(bool Vertical, int32_t LineWidth) {
    const int32_t Thickness = LineThickness(LineWidth);
    return Vertical ? TBounds{0, 0, Thickness, kInitialLineLength} : TBounds{0, 0, kInitialLineLength, Thickness};
}

TLineBounds LineBounds(const TRect& Monitor, TPoint CrossPos, int32_t LineWidth) {
    const int32_t Thickness = LineThickness(LineWidth);
    const int64_t Offset = LineWidth >= 2 ? 1 : 0;
    const int32_t Width = ClampToInt32(int64_t{Monitor.Right} - Monitor.Left + 1);
    const int32_t Height = ClampToInt32(int64_t{Monitor.Bottom} - Monitor.Top + 1);
    TLineBounds Result;
    Result.Horz = {Monitor.Left, ClampToInt32(CrossPos.Y - Offset), Width, Thickness};
    Result.Vert = {ClampToInt32(CrossPos.X - Offset), Monitor.Top, Thickness, Height};
    return Result;
}

TLineSet LinesShownInMode(int32_t Mode) { return {ShowsHorizontalLine(Mode), ShowsVerticalLine(Mode)}; }

bool RaisesMagnifier(int32_t Mode) { return IsReadingMode(Mode); }

TLineSet LinesRaisedInMode(int32_t Mode) {
    if (RaisesMagnifier(Mode)) return {};
    return {ShowsHorizontalLine(Mode), ShowsVerticalLine(Mode)};
}

bool StandsWhereRaised(bool Shown, bool TopMost, TStackReader& Stack) {
    // A hidden window is shown by the raise, one outside the band put into it.
    if (!Shown || !TopMost) return false;
    for (int32_t Passed = 0;; ++Passed) {
        const TWindowAbove Above = Stack.NextAbove();
        if (Above == TWindowAbove::Target) return true;
        const bool Unseen = Above == TWindowAbove::Hidden || Above == TWindowAbove::Cloaked;
        if (!Unseen || Passed == kMaxWindowsLookedPast) break;
    }
    // A window in view above ours, or ours elsewhere than below its target: the raise changes what
    // shows, unless nothing of ours shows anyway.
    return Stack.OwnCloaked();
}

std::string ReadoutText(bool Paused, TPoint CrossPos, TPoint Pointer) {
    if (!Paused) {
        return "X , Y = " + std::to_string(CrossPos.X) + " , " + std::to_string(CrossPos.Y);
    }
    // The offsets are exact: two 32-bit coordinates differ by at most 33 bits.
    const int64_t Dx = int64_t{Pointer.X} - CrossPos.X;
    const int64_t Dy = int64_t{Pointer.Y} - CrossPos.Y;
    return " X , Y = " + std::to_string(Dx) + " , " + std::to_string(Dy);
}

}  // namespace tq
