#include <gtest/gtest.h>

#include "forms/Forms.h"
#include "forms/Screen.h"
#include "tests/support/Pump.h"

namespace forms {
namespace {

using tq::test::Pump;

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

TEST(Forms, AChildWithoutAParentWindowThrows) {
    TWinControl orphan;
    EXPECT_THROW(orphan.Handle(), EFormsError);
    TForm* missing = nullptr;
    EXPECT_THROW(Must(missing, "form"), EFormsError);
}

class TThrowingForm : public TForm {
public:
    int Painted = 0;

protected:
    void Paint(HDC, const RECT&) override {
        ++Painted;
        throw EFormsError("paint failed");
    }
};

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

TEST(Forms, ATimerTicksOnlyWhileEnabled) {
    int ticks = 0;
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
    Application.ResetTerminated();
    Application.Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(Application.Terminated());
    Application.ResetTerminated();
}

TEST(Forms, TheScreenListsItsMonitors) {
    const auto rects = Screen.MonitorRects();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(static_cast<int>(rects.size()), Screen.MonitorCount());
    EXPECT_GE(Screen.PixelsPerInch(), 72);
    EXPECT_LE(Screen.DesktopLeft(), rects[0].Left);
}

TEST(Forms, TextsConvertBetweenUtf8AndUtf16) {
    const std::string utf8 = "\xd0\x9f\xd0\xb0\xd1\x83\xd0\xb7\xd0\xb0 1";  // a Russian word and a digit
    const std::wstring utf16 = Widen(utf8);
    EXPECT_EQ(utf16.size(), 7u);
    EXPECT_EQ(utf16[0], L'\x041F');
    EXPECT_EQ(Narrow(utf16), utf8);
}

}  // namespace
}  // namespace forms
