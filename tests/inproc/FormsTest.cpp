/*
 * Tests the forms layer on real windows: windows made at first use of a handle from properties
 * kept beforehand, child ownership and destruction, aligned children sharing a client area, layout
 * batches that hold placing and painting until their end, layered forms, activation notices,
 * failures routed to Application.OnException, timers and wakes, the monitor list and text
 * conversion. Application is shared by every test in the process, so tests that replace its
 * OnActivate or OnException handler restore the earlier one. Tests driven by Pump check lower
 * bounds or exact counts of notices that arrive within the pumped time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/Forms.h"
#include "forms/Screen.h"
#include "forms/WakeTimer.h"
#include "tests/support/Cases.h"
#include "tests/support/Pump.h"

namespace forms {
namespace {

using tq::test::Pump;

// Bounds and opacity are set before any window exists; they must reach the window created at the
// first Handle(). Worked: left 10 plus width 30 gives right 40, and top 20 plus height 40 gives
// bottom 60. Alpha blending makes the window layered, at alpha 0 under LWA_ALPHA, and the form is
// owned by the application window.
TEST(Forms, AWindowIsCreatedAtTheFirstUseOfItsHandleWithTheKeptProperties) {
    TForm form;
    form.SetBounds(10, 20, 30, 40);
    form.SetAlphaBlendValue(0);
    form.SetAlphaBlend(true);
    EXPECT_FALSE(form.HandleAllocated());
    HWND wnd = form.Handle();
    ASSERT_TRUE(IsWindow(wnd));
    RECT r{};
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), Application.Handle());
    EXPECT_TRUE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 255;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
}

// Bounds follow the window, not only the setters: a SetWindowPos made outside the control reads
// back as 5, 6, 7, 8.
TEST(Forms, VisibilityAndBoundsFollowTheWindow) {
    TForm form;
    form.SetBounds(0, 0, 20, 20);
    form.Show();
    ASSERT_TRUE(form.HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    form.Hide();
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    SetWindowPos(form.Handle(), nullptr, 5, 6, 7, 8, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(form.Bounds(), (TBounds{5, 6, 7, 8}));
}

// Leaving the inner scope destroys the form; the child adopted by it must lose its window too,
// since Adopt hands the child to the form and the child's window is parented to the form's.
TEST(Forms, DestroyingAControlDestroysItsWindowAndOwnedControls) {
    HWND formWnd = nullptr;
    HWND childWnd = nullptr;
    {
        TForm form;
        auto* child = form.Adopt(std::make_unique<TWinControl>(&form));
        child->SetBounds(1, 1, 5, 5);
        formWnd = form.Handle();
        childWnd = child->Handle();
        EXPECT_EQ(GetParent(childWnd), formWnd);
    }
    EXPECT_FALSE(IsWindow(formWnd));
    EXPECT_FALSE(IsWindow(childWnd));
}

// Worked: in a 100 x 200 form, the top child takes rows 0 to 30, the bottom one 200 - 50 = 150 to
// 200, and the client child the rest, 30 to 150, height 120. After resizing to 80 x 100, the
// bottom child moves to 100 - 50 = 50 and the client child shrinks to 100 - 30 - 50 = 20, all at
// width 80.
TEST(Forms, AlignedChildrenShareTheClientArea) {
    TForm form;
    form.SetBounds(0, 0, 100, 200);
    auto* top = form.Adopt(std::make_unique<TWinControl>(&form));
    auto* bottom = form.Adopt(std::make_unique<TWinControl>(&form));
    auto* client = form.Adopt(std::make_unique<TWinControl>(&form));
    for (auto* c : {top, bottom, client}) c->Show();
    top->SetHeight(30);
    top->SetAlign(TAlign::alTop);
    bottom->SetHeight(50);
    bottom->SetAlign(TAlign::alBottom);
    client->SetAlign(TAlign::alClient);
    EXPECT_EQ(top->Bounds(), (TBounds{0, 0, 100, 30}));
    EXPECT_EQ(bottom->Bounds(), (TBounds{0, 150, 100, 50}));
    EXPECT_EQ(client->Bounds(), (TBounds{0, 30, 100, 120}));
    form.SetBounds(0, 0, 80, 100);
    EXPECT_EQ(bottom->Bounds(), (TBounds{0, 50, 80, 50}));
    EXPECT_EQ(client->Bounds(), (TBounds{0, 30, 80, 20}));
}

// A control that counts what reaches its window: moves, sizes, shows and hides, and paints.
template <class TBase>
class TCounted : public TBase {
public:
    using TBase::TBase;
    int Placed = 0;
    int Painted = 0;
    void Reset() { Placed = Painted = 0; }

protected:
    void Paint(HDC DC, const RECT& Client) override {
        ++Painted;
        TBase::Paint(DC, Client);
    }
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override {
        if (Msg == WM_WINDOWPOSCHANGED) {
            const UINT Flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
            // A move or resize leaves at least one of SWP_NOMOVE and SWP_NOSIZE clear; a show or
            // hide counts even with both set. A pure z-order change, with both set and no show
            // flag, counts nothing.
            if ((Flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) ||
                (Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
                ++Placed;
        }
        // Every message goes on to the base, so a counted control behaves as the plain one does.
        return TBase::HandleMessage(Msg, wParam, lParam);
    }
};

// A form with a top-aligned bar, a client area under it and a row inside that, all shown and painted.
struct TLayoutTree {
    TCounted<TForm> Form;
    TCounted<TWinControl>* Bar;
    TCounted<TWinControl>* Area;
    TCounted<TWinControl>* Row;
    TLayoutTree() {
        Form.SetBounds(10, 10, 200, 100);
        Bar = Form.Adopt(std::make_unique<TCounted<TWinControl>>(&Form));
        Area = Form.Adopt(std::make_unique<TCounted<TWinControl>>(&Form));
        // Row is adopted by the form, which owns it, but its parent is Area.
        Row = Form.Adopt(std::make_unique<TCounted<TWinControl>>(Area));
        Bar->SetHeight(20);
        Bar->SetAlign(TAlign::alTop);
        Area->SetAlign(TAlign::alClient);
        Row->SetBounds(0, 0, 50, 10);
        Form.Show();
        // The first show's placements and paints happen here, before the counts are reset, so the
        // tests count only what they cause.
        Pump(50);
        ResetCounts();
    }
    std::vector<TCounted<TWinControl>*> Children() { return {Bar, Area, Row}; }
    std::vector<TWinControl*> All() { return {&Form, Bar, Area, Row}; }
    void ResetCounts() {
        Form.Reset();
        for (auto* C : Children()) C->Reset();
    }
};

TBounds ScreenBounds(HWND Wnd) {
    RECT R{};
    GetWindowRect(Wnd, &R);
    return TBounds{R.left, R.top, R.right - R.left, R.bottom - R.top};
}

// Inside the batch each control takes its final bounds at once while its window stays put and
// nothing is drawn; Apply then places each window once and paints the shown ones once. Worked: a
// 300 x 150 form with a 30-high bar gives Area 0, 30, 300, 120; on screen, Area lands at 40, 50 +
// 30 = 80, and Row, 7 below Area's top, at 87.
TEST(Forms, ALayoutBatchPlacesEachWindowOnceAtItsEndAndPaintsTheTreeOnce) {
    TLayoutTree T;
    T.ResetCounts();
    {
        TLayoutBatch Batch(T.Form);
        T.Form.SetBounds(10, 10, 300, 150);  // its size, then its place, as a re-layout does
        T.Form.SetBounds(40, 50, 300, 150);
        T.Bar->SetHeight(30);
        T.Row->SetTop(5);
        T.Row->SetTop(7);
        // Hiding, Repaint and PaintNow are held by the batch too: Row's window stays visible until
        // Apply.
        T.Row->Hide();
        T.Bar->Repaint();
        T.Area->PaintNow();
        // The controls have their final layout; the windows have not moved, and nothing was drawn.
        EXPECT_EQ(T.Area->Bounds(), (TBounds{0, 30, 300, 120}));
        EXPECT_FALSE(T.Row->Visible());
        EXPECT_EQ(ScreenBounds(T.Form.Handle()), (TBounds{10, 10, 200, 100}));
        // Area's old place on screen: the form at 10, 10 under a 20-high bar gives 10, 30, and its
        // height is 100 - 20 = 80.
        EXPECT_EQ(ScreenBounds(T.Area->Handle()), (TBounds{10, 30, 200, 80}));
        EXPECT_TRUE(IsWindowVisible(T.Row->Handle()));
        EXPECT_EQ(T.Form.Placed + T.Form.Painted, 0);
        for (auto* C : T.Children()) EXPECT_EQ(C->Placed + C->Painted, 0);
        Batch.Apply();
    }
    // Each window took its final place once, and the shown ones were painted once, at once.
    EXPECT_EQ(ScreenBounds(T.Form.Handle()), (TBounds{40, 50, 300, 150}));
    EXPECT_EQ(ScreenBounds(T.Bar->Handle()), (TBounds{40, 50, 300, 30}));
    EXPECT_EQ(ScreenBounds(T.Area->Handle()), (TBounds{40, 80, 300, 120}));
    EXPECT_FALSE(IsWindowVisible(T.Row->Handle()));
    // The hidden Row is still moved to its final place, though it is not painted.
    EXPECT_EQ(ScreenBounds(T.Row->Handle()), (TBounds{40, 87, 50, 10}));
    EXPECT_EQ(T.Form.Placed, 1);
    EXPECT_LE(T.Form.Painted, 1) << "the form was painted more than once (its children cover it)";
    for (auto* C : {T.Bar, T.Area}) {
        EXPECT_EQ(C->Placed, 1);
        EXPECT_EQ(C->Painted, 1);
    }
    EXPECT_EQ(T.Row->Placed, 1);
    EXPECT_EQ(T.Row->Painted, 0) << "a hidden window was painted";
    // After the batch, no window is left with a pending paint.
    for (TWinControl* C : T.All()) EXPECT_FALSE(GetUpdateRect(C->Handle(), nullptr, FALSE));
}

// Batches nest: only the outermost applies, here through its destructor, as Outer.Apply is never
// called. Worked: Row starts at screen 10, 30, Area's origin; left 20 and top 4 put it at 30, 34
// once the outer batch ends.
TEST(Forms, ALayoutBatchAppliesAtTheEndOfItsScopeAndNotInsideAnother) {
    TLayoutTree T;
    {
        TLayoutBatch Outer(T.Form);
        T.Row->SetLeft(20);
        {
            // Inside the outer batch: an inner one on a child does nothing of its own.
            TLayoutBatch Inner(*T.Area);
            T.Row->SetTop(4);
            Inner.Apply();
            EXPECT_EQ(ScreenBounds(T.Row->Handle()), (TBounds{10, 30, 50, 10}));
        }
        // A control that goes while the batch holds a change for it is forgotten.
        auto Gone = std::make_unique<TWinControl>(T.Area);
        Gone->SetBounds(1, 1, 5, 5);
        // Gone gets a window and a held change, then is destroyed before the batch ends; the outer
        // batch's end must still place Row.
        Gone->Handle();
        Gone->SetLeft(2);
        Gone.reset();
        EXPECT_EQ(ScreenBounds(T.Row->Handle()), (TBounds{10, 30, 50, 10}));
    }
    EXPECT_EQ(ScreenBounds(T.Row->Handle()), (TBounds{30, 34, 50, 10}));
    // With the outer batch gone, Row reports no batch, and SetTop moves its window at once: 30 + 6
    // = 36.
    EXPECT_EQ(T.Row->LayoutBatch(), nullptr);
    // Closed: changes reach the windows at once again.
    T.Row->SetTop(6);
    EXPECT_EQ(ScreenBounds(T.Row->Handle()), (TBounds{30, 36, 50, 10}));
}

// ---- The layered form: the lines' and the probe's dash's window ------------------------------------

struct LayeredCase {
    const char* Name;
    BYTE Alpha;
    DWORD MoreExStyle;
    bool OwnedByAnotherForm;
    bool MadeByShow;  // the window comes into being at its first showing, not at a use of its handle
    DWORD ExStyle;    // the whole extended style, as the window has it
};

class LayeredForm : public ::testing::TestWithParam<LayeredCase> {};

// An owner form is made only for the cases that ask for one; otherwise the layered form must be
// owned by the application window. The extended style is checked both on the window and through
// LayeredExStyle, so the form's own record agrees with the window.
TEST_P(LayeredForm, ItsWindowHasExactlyItsStyleAndItsOpacityWhenItComesIntoBeing) {
    const LayeredCase& C = GetParam();
    TForm Owner;
    Owner.SetBounds(0, 0, 20, 20);
    const HWND OwnerWindow = C.OwnedByAnotherForm ? Owner.Handle() : nullptr;
    TLayeredForm Form(C.Alpha, C.MoreExStyle, OwnerWindow);
    Form.SetBounds(30, 40, 50, 3);
    EXPECT_FALSE(Form.HandleAllocated());
    if (C.MadeByShow) {
        Form.Show();
        ASSERT_TRUE(Form.HandleAllocated());
        EXPECT_TRUE(IsWindowVisible(Form.Handle()));
    }
    const HWND Wnd = Form.Handle();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Wnd, GWL_EXSTYLE)), C.ExStyle)
        << std::hex << GetWindowLongW(Wnd, GWL_EXSTYLE);
    EXPECT_EQ(Form.LayeredExStyle(), C.ExStyle);
    BYTE Alpha = 0;
    DWORD Flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(Wnd, nullptr, &Alpha, &Flags));
    EXPECT_EQ(Alpha, C.Alpha);
    EXPECT_EQ(Flags, static_cast<DWORD>(LWA_ALPHA));
    EXPECT_EQ(GetWindow(Wnd, GW_OWNER), C.OwnedByAnotherForm ? OwnerWindow : Application.Handle());
    EXPECT_EQ(ScreenBounds(Wnd), (TBounds{30, 40, 50, 3}));
}

// The half-transparent case checks that an alpha other than 175, here 128, reaches a window made
// by Show.
INSTANTIATE_TEST_SUITE_P(Cases, LayeredForm,
                         ::testing::Values(LayeredCase{"ALine", 175, 0, false, false, 0x08080020},
                                           LayeredCase{"ALineFirstMadeByItsShowing", 175, 0, false, true, 0x08080020},
                                           LayeredCase{"ADashOwnedByAnotherForm", 175, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                                                       true, false, 0x080800A8},
                                           LayeredCase{"HalfTransparent", 128, 0, false, true, 0x08080020}),
                         tq::test::CaseName());

// Showing a layered form must not activate it, and the point 130, 121 lies inside the 60 x 3 line
// at 100, 120, yet WindowFromPoint must give the form below. SetWindowPos puts the line on top
// first, so it covers the point.
TEST(LayeredForms, AShowTakesNoFocusAndThePointerFindsTheWindowBelow) {
    TForm Below;
    Below.SetBounds(100, 100, 60, 60);
    Below.Show();
    TLayeredForm Line(175);
    Line.SetBounds(100, 120, 60, 3);
    Line.Show();
    SetWindowPos(Line.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump(50);
    EXPECT_NE(GetForegroundWindow(), Line.Handle());
    EXPECT_NE(GetActiveWindow(), Line.Handle());
    // A point on the line belongs to the window below it.
    EXPECT_EQ(WindowFromPoint(POINT{130, 121}), Below.Handle());
}

TEST(Forms, AnActivationOfOurWindowsIsToldOnceFromTheLoop) {
    int Told = 0;
    // Saved is put back at the end so that later tests do not call into this test's lambda.
    const TNotifyEvent Saved = Application.OnActivate;
    Application.OnActivate = [&](void* Sender) {
        EXPECT_EQ(Sender, &Application);
        ++Told;
    };
    {
        TForm A;
        A.SetBounds(100, 100, 60, 60);
        A.Show();
        TForm B;
        B.SetBounds(200, 100, 60, 60);
        B.Show();
        Pump(20);
        // Where the test process holds the foreground (an earlier test's window), the system may have
        // activated a form as it showed: counted from here on.
        Told = 0;
        // A deactivation is not an activation.
        SendMessageW(A.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
        Pump(20);
        EXPECT_EQ(Told, 0);
        // One activation heard by a form and the application window: told once, and not inside the
        // system's activation but from the loop after it.
        SendMessageW(A.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        SendMessageW(Application.Handle(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
        EXPECT_EQ(Told, 0);
        Pump(20);
        EXPECT_EQ(Told, 1);
        // The system's own activation of a form.
        SetForegroundWindow(B.Handle());
        Pump(50);
        EXPECT_EQ(Told, 2);
    }
    Application.OnActivate = Saved;
}

// A control with no parent cannot have a child window made for it, so Handle() throws; Must throws
// for a null pointer, given the name to report.
TEST(Forms, AChildWithoutAParentWindowThrows) {
    TWinControl orphan;
    EXPECT_THROW(orphan.Handle(), EFormsError);
    TForm* missing = nullptr;
    EXPECT_THROW(Must(missing, "form"), EFormsError);
}

// A form whose every paint throws, to show the exception is caught at the window procedure and
// reported instead of leaving it.
class TThrowingForm : public TForm {
public:
    int Painted = 0;

protected:
    void Paint(HDC, const RECT&) override {
        ++Painted;
        throw EFormsError("paint failed");
    }
};

// Each failure, from a paint or a timer tick, reaches OnException exactly once: handled must equal
// ticks. The handler rethrows the exception_ptr to check that its type arrives intact.
TEST(Forms, FailuresInWindowProceduresAndTimersGoToTheApplication) {
    int handled = 0;
    auto saved = Application.OnException;
    Application.OnException = [&](void*, std::exception_ptr e) {
        ++handled;
        EXPECT_THROW(std::rethrow_exception(e), EFormsError);
    };
    {
        TThrowingForm form;
        form.SetBounds(0, 0, 20, 20);
        form.Show();
        form.Repaint();
        EXPECT_GE(form.Painted, 1);
        EXPECT_GE(handled, 1);

        handled = 0;
        int ticks = 0;
        TTimer timer(10, true);
        timer.OnTimer = [&](void*) {
            ++ticks;
            throw EFormsError("tick failed");
        };
        Pump(200);
        EXPECT_GE(ticks, 3);
        EXPECT_EQ(handled, ticks);
    }
    Application.OnException = saved;
}

// A wake on each clock: it comes once, after its delay, with the wake as Sender; one cancelled or set
// anew comes at the new time only; a failure in its handler goes to the application.
class FormsWake : public ::testing::TestWithParam<TWakeClock> {};

TEST_P(FormsWake, ComesOnceAndOnlyWhileSet) {
    TWakeTimer Wake(GetParam());
    // Clock() must report the clock asked for; otherwise the test stops here.
    ASSERT_EQ(Wake.Clock(), GetParam()) << "the system offers no such clock";
    int Woken = 0;
    Wake.OnWake = [&](void* Sender) {
        EXPECT_EQ(Sender, &Wake);
        ++Woken;
    };
    Wake.SetAfterUs(2000);
    EXPECT_TRUE(Wake.Armed());
    Pump(150);
    EXPECT_EQ(Woken, 1);
    // A wake fires once and is no longer armed afterwards.
    EXPECT_FALSE(Wake.Armed());

    Wake.SetAfterUs(1000);
    Wake.Cancel();
    Pump(100);
    EXPECT_EQ(Woken, 1) << "a cancelled wake came";

    // Setting the wake again replaces the earlier time: the zero delay never fires, only the later
    // one, which the second Pump lets arrive.
    Wake.SetAfterUs(0);
    Wake.SetAfterUs(60000);  // set anew for later before the first came
    Pump(30);
    EXPECT_EQ(Woken, 1) << "the wake came at the time it was set for before";
    Pump(200);
    EXPECT_EQ(Woken, 2);

    int Handled = 0;
    auto Saved = Application.OnException;
    Application.OnException = [&](void*, std::exception_ptr) { ++Handled; };
    // A throwing handler must bring exactly one call to OnException.
    Wake.OnWake = [](void*) { throw EFormsError("wake failed"); };
    Wake.SetAfterUs(1000);
    Pump(100);
    Application.OnException = Saved;
    EXPECT_EQ(Handled, 1);
}

// Each of the three clocks runs the same checks.
INSTANTIATE_TEST_SUITE_P(Clocks, FormsWake,
                         ::testing::Values(TWakeClock::HighResolution, TWakeClock::Waitable, TWakeClock::WindowTimer));

TEST(Forms, ATimerTicksOnlyWhileEnabled) {
    int ticks = 0;
    // The second argument starts the timer disabled: no tick comes until SetEnabled(true), and
    // each tick names the timer as Sender.
    TTimer timer(10, false);
    timer.OnTimer = [&](void* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    Pump(100);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    Pump(200);
    EXPECT_GE(ticks, 3);
}

TEST(Forms, TerminateEndsTheLoop) {
    TTimer timer(10, true);
    int ticks = 0;
    timer.OnTimer = [&](void*) {
        if (++ticks == 3) Application.Terminate();
    };
    // Terminated is cleared before Run, so that a terminate left from earlier does not end the
    // loop at once, and again after, so that later loops run. The third tick calls Terminate, so
    // ticks is exactly 3.
    Application.ResetTerminated();
    Application.Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(Application.Terminated());
    Application.ResetTerminated();
}

// MonitorCount must match the list's size, and the desktop's left edge lies at or left of the
// first monitor's left edge.
TEST(Forms, TheScreenListsItsMonitors) {
    const auto rects = Screen.MonitorRects();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(static_cast<int>(rects.size()), Screen.MonitorCount());
    EXPECT_GE(Screen.PixelsPerInch(), 72);
    EXPECT_LE(Screen.DesktopLeft(), rects[0].Left);
}

// Widen must give 7 UTF-16 units for this input, and Narrow must give back the same bytes.
TEST(Forms, TextsConvertBetweenUtf8AndUtf16) {
    const std::string utf8 = "\xd0\x9f\xd0\xb0\xd1\x83\xd0\xb7\xd0\xb0 1";  // a Russian word and a digit
    const std::wstring utf16 = Widen(utf8);
    EXPECT_EQ(utf16.size(), 7u);
    EXPECT_EQ(utf16[0], L'\x041F');
    EXPECT_EQ(Narrow(utf16), utf8);
}

}  // namespace
}  // namespace forms
