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
using e2e::FindMagnifier;
using e2e::Monitors;
using e2e::TProcess;
using e2e::WindowBounds;
using tq::TBounds;
using tq::TPoint;
using tq::TRect;

constexpr const wchar_t* kController = tq::kCrossHairClassW;
constexpr DWORD kWait = 15000;  // bound for every wait on the crosshair

// A crosshair in mode 2 with the cursor off, quit by its text at the end.
class TCrossHair {
public:
    TCrossHair() : FProcess(L"TQCrossHair.exe", L"x 2 1 255 2 1 0 0 0") {}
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
                                         << Describe(WindowBounds(Magnifier)) << ", expected " << At.X << "," << At.Y;
}

// The corner above the taskbar (Wine's has no height) where the magnifier stands on monitor M.
TPoint Home(const TRect& M, const TBounds& Size) { return TPoint{M.Right - Size.Width, M.Bottom - Size.Height}; }

TEST(PaintingE2E, TheMagnifierFleesThePointerCornerToCorner) {
    if (const std::string Other = tq::test::ATaskbarShows(); !Other.empty()) GTEST_SKIP() << Other;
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

// A window of the test's own in one colour, which it can change. Painted on this thread: the waits
// below keep its messages flowing.
class TColourWindow {
public:
    TColourWindow(const TRect& R, COLORREF Colour) : FColour(Colour) {
        static const ATOM Class = [] {
            WNDCLASSW Wc{};
            Wc.lpfnWndProc = &TColourWindow::Proc;
            Wc.hInstance = GetModuleHandleW(nullptr);
            Wc.lpszClassName = L"TQPaintingE2EColour";
            return RegisterClassW(&Wc);
        }();
        (void)Class;
        FWnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"TQPaintingE2EColour", L"", WS_POPUP, R.Left, R.Top, R.Right - R.Left,
                               R.Bottom - R.Top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        ShowWindow(FWnd, SW_SHOWNOACTIVATE);
        UpdateWindow(FWnd);
    }
    ~TColourWindow() { DestroyWindow(FWnd); }
    TColourWindow(const TColourWindow&) = delete;
    TColourWindow& operator=(const TColourWindow&) = delete;

    void SetColour(COLORREF Colour) {
        FColour = Colour;
        InvalidateRect(FWnd, nullptr, FALSE);
        UpdateWindow(FWnd);
    }

private:
    static LRESULT CALLBACK Proc(HWND W, UINT M, WPARAM Wp, LPARAM Lp) {
        if (M == WM_NCCREATE)
            SetWindowLongPtrW(W, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(Lp)->lpCreateParams));
        auto* Self = reinterpret_cast<TColourWindow*>(GetWindowLongPtrW(W, GWLP_USERDATA));
        if (M == WM_ERASEBKGND) return 1;
        if (M == WM_PAINT && Self != nullptr) {
            PAINTSTRUCT Ps;
            HDC Dc = BeginPaint(W, &Ps);
            HBRUSH Brush = CreateSolidBrush(Self->FColour);
            FillRect(Dc, &Ps.rcPaint, Brush);
            DeleteObject(Brush);
            EndPaint(W, &Ps);
            return 0;
        }
        return DefWindowProcW(W, M, Wp, Lp);
    }

    COLORREF FColour;
    HWND FWnd = nullptr;
};

// What the screen shows at one point, read as another program would.
COLORREF ScreenPixel(TPoint At) {
    HDC Screen = GetDC(nullptr);
    const COLORREF C = GetPixel(Screen, At.X, At.Y);
    ReleaseDC(nullptr, Screen);
    return C;
}

// Waits (bounded) until the screen shows Colour at At, keeping this thread's messages flowing.
bool ScreenShows(TPoint At, COLORREF Colour) {
    return e2e::WaitUntil(kWait, [&] {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
        return ScreenPixel(At) == Colour;
    });
}

// The pointer stands still over a window that changes colour: the magnifier shows each new colour,
// never a stale picture.
TEST(PaintingE2E, AScreenThatChangesUnderAStillPointerShowsInTheMagnifier) {
    const TRect M = Monitors().at(0);
    const TPoint P{M.Left + 600, M.Top + 350};
    ASSERT_TRUE(SetCursorPos(P.X, P.Y));
    constexpr COLORREF kFirst = RGB(32, 64, 192);
    constexpr COLORREF kSecond = RGB(200, 180, 20);
    TColourWindow Under(TRect{P.X - 300, P.Y - 200, P.X + 300, P.Y + 200}, kFirst);
    ASSERT_TRUE(ScreenShows(TPoint{P.X - 50, P.Y - 30}, kFirst)) << "the test's window is not on the screen";
    TCrossHair C;
    HWND Magnifier = C.Magnifier();
    ASSERT_NE(Magnifier, nullptr);
    // Zoom 2: the zoom area's pixel (20, 20), just inside the frame, shows the screen pixel 50 left of
    // and 30 above the pointer, away from the lines through it.
    const TBounds B = WindowBounds(Magnifier);
    const TPoint InBox{B.Left + 2 + 20, B.Top + 2 + 20};
    EXPECT_TRUE(ScreenShows(InBox, kFirst)) << "the magnifier shows " << std::hex << ScreenPixel(InBox);
    for (const COLORREF Colour : {kSecond, kFirst, kSecond}) {
        Under.SetColour(Colour);
        EXPECT_TRUE(ScreenShows(InBox, Colour))
            << "expected " << std::hex << Colour << ", the magnifier shows " << ScreenPixel(InBox);
    }
    POINT Now{};
    GetCursorPos(&Now);
    EXPECT_EQ((TPoint{Now.x, Now.y}), P) << "the pointer moved: not the case under test";
}

TEST(PaintingDualE2E, TheMagnifierFollowsThePointerAcrossMonitorsAndFleesIt) {
    const std::vector<TRect> M = Monitors();
    if (const std::string Other = tq::test::OtherThanTwoMonitors(); !Other.empty()) GTEST_SKIP() << Other;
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
