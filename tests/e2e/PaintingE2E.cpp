// The magnifier's flight, seen from another process: it stands in the bottom-right corner of the
// pointer's monitor, goes to the monitor the pointer moves to, and flees the pointer corner to corner.
// The two-monitor case runs in a session of its own (tests/e2e/painting.cmake) and skips elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "forms/Forms.h"
#include "tests/e2e/E2E.h"

namespace {

using e2e::Describe;
using e2e::Monitors;
using e2e::TProcess;
using e2e::WindowBounds;
using tq::TBounds;
using tq::TPoint;
using tq::TRect;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr DWORD kLineExStyle = 0x08080020;  // the line windows' extended style
constexpr DWORD kWait = 15000;              // bound for every wait on the crosshair

// The magnifier: the process's visible form that is neither a line window nor the controller (both
// of its sides are longer than a line is thick).
HWND FindMagnifier(DWORD Pid) {
    for (HWND W : e2e::ProcessWindows(Pid)) {
        if (tq::test::ClassOf(W) == forms::kFormClass && IsWindowVisible(W) &&
            static_cast<DWORD>(GetWindowLongW(W, GWL_EXSTYLE)) != kLineExStyle && WindowBounds(W).Width > 100 &&
            WindowBounds(W).Height > 100)
            return W;
    }
    return nullptr;
}

// A crosshair in mode 2 with the cursor off, quit by its text at the end.
class TCrossHair {
public:
    TCrossHair() : FProcess(TProcess::Start(L"TQCrossHair.exe", L"x 2 1 255 2 1 0 0 0")) {}
    ~TCrossHair() {
        if (e2e::SendText("TQQuitNow")) FProcess.WaitForExit(kWait);
    }
    HWND Magnifier() {
        if (!FProcess.Started() || !e2e::WaitForProcessWindow(FProcess, kController, kWait, true)) return nullptr;
        return e2e::WaitFor(kWait, [&] { return FindMagnifier(FProcess.Pid()); });
    }

private:
    TProcess FProcess;
};

// Moves the pointer to P and waits (bounded) until the magnifier's top-left corner is At.
::testing::AssertionResult PointerSendsItTo(HWND Magnifier, TPoint P, TPoint At) {
    SetCursorPos(P.X, P.Y);
    const bool Arrived = e2e::WaitFor(kWait, [&]() -> HWND {
                             const TBounds B = WindowBounds(Magnifier);
                             return B.Left == At.X && B.Top == At.Y ? Magnifier : nullptr;
                         }) != nullptr;
    if (Arrived) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pointer " << P.X << "," << P.Y << ": the magnifier is at "
                                         << Describe(WindowBounds(Magnifier)) << ", expected " << At.X << ","
                                         << At.Y;
}

// The corner above the taskbar (Wine's has no height) where the magnifier stands on monitor M.
TPoint Home(const TRect& M, const TBounds& Size) { return TPoint{M.Right - Size.Width, M.Bottom - Size.Height}; }

TEST(PaintingE2E, TheMagnifierFleesThePointerCornerToCorner) {
    const TRect M = Monitors().at(0);
    ASSERT_TRUE(SetCursorPos(M.Left + 300, M.Top + 300));
    TCrossHair C;
    HWND Magnifier = C.Magnifier();
    ASSERT_NE(Magnifier, nullptr);
    const TBounds Size = WindowBounds(Magnifier);
    const TPoint H = Home(M, Size);
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {M.Left + 300, M.Top + 300}, H));
    // 51 pixels left of it the pointer is not near; 50 pixels is.
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {H.X - 51, H.Y + 20}, H));
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {H.X - 50, H.Y + 20}, {M.Left, M.Top}));
    // Coming near the top-left corner sends it back.
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {M.Left + 20, M.Top + 20}, H));
}

TEST(PaintingDualE2E, TheMagnifierFollowsThePointerAcrossMonitorsAndFleesIt) {
    const std::vector<TRect> M = Monitors();
    if (M.size() < 2) GTEST_SKIP() << "needs two monitors (TQ_RIG_PREFIX=dual)";
    ASSERT_TRUE(SetCursorPos(M[0].Left + 100, M[0].Top + 100));
    TCrossHair C;
    HWND Magnifier = C.Magnifier();
    ASSERT_NE(Magnifier, nullptr);
    const TBounds Size = WindowBounds(Magnifier);
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {M[0].Left + 100, M[0].Top + 100}, Home(M[0], Size)));
    // Onto the second monitor: the magnifier follows to that monitor's corner.
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {M[1].Left + 100, M[1].Top + 100}, Home(M[1], Size)));
    // Near it there: it flees to the second monitor's top-left corner.
    const TPoint H1 = Home(M[1], Size);
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {H1.X + 10, H1.Y + 10}, {M[1].Left, M[1].Top}));
    // Back on the first monitor, near its home corner: it comes over to the first monitor's top left.
    const TPoint H0 = Home(M[0], Size);
    EXPECT_TRUE(PointerSendsItTo(Magnifier, {H0.X + 10, H0.Y + 10}, {M[0].Left, M[0].Top}));
}

}  // namespace
