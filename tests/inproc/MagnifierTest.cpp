// The magnifier's window tree, its size and place per line mode, and the help rows' layout, on the
// real controller in this process.

#include <array>

#include "controller/Display.h"
#include "forms/Controls.h"
#include "magnifier/Magnifier.h"
#include "tests/inproc/ControllerFixture.h"

namespace tq::test {
namespace {

using forms::TAlignment;
using forms::TBevelCut;

// Row 0's caption in the box and column modes (2 and 1). It has the same two leading blanks as
// every other help row, and it matches PauseRowText apart from being a wide string.
const std::wstring kPauseRow = L"  Ctrl+Shift+P :  Пауза / продолжить";
// The joined help line of the strip modes after its pause entry. Each entry is separated by the 7
// characters "   |   ", so substr(7) gives mode 3's row 0, which starts at "Ctrl+Shift+B".
const std::wstring kWideTail =
    L"   |   Ctrl+Shift+B :  Обе линии   |   Ctrl+Shift+H :  Горизонтальная линия"
    L"   |   Ctrl+Shift+V :  Вертикальная линия   |   Ctrl+Shift+R :  Режим чтения"
    L"   |   Esc :  Закрыть";

// The fixture's tests use the ControllerTest helpers Start, Positions and Form. Start builds the
// real main form, and Form.reset() destroys it between loop cases.
class MagnifierTest : public ControllerTest {
protected:
    void SetUp() override {
        // Any non-empty reason from OtherThanSessionScreen skips the test with that text. The
        // expected bounds in these tests are worked out for a 1920 by 1080 screen with no taskbar,
        // which TheWindowTree checks first.
        if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    }
};

TEST_F(MagnifierTest, TheWindowTree) {
    TMainForm& F = Start(Positions(2));
    ASSERT_NE(F.Magnifier(), nullptr);
    ASSERT_TRUE(F.UiReady());
    EXPECT_EQ(F.Display().TaskbarHeight(), 0);
    EXPECT_EQ(F.Display().MinScreenSize().X, 1920);
    EXPECT_EQ(F.Display().MinScreenSize().Y, 1080);
    // The panel limit is 900 by 480. The height of 480 is what clips size code 4 in mode 2 in
    // ShapeAndPlacePerMode.
    EXPECT_EQ(F.Magnifier()->MaxPanelSize().Width, 900);
    EXPECT_EQ(F.Magnifier()->MaxPanelSize().Height, 480);
    EXPECT_FALSE(F.Magnifier()->Controls().Window->Visible());  // shown by FormShow, not before

    // Each control's Parent link is checked before the native windows. The tree is Window, then
    // FramePanel, then ZoomPanel and InfoPanel, then CoordPanel and the help rows inside
    // InfoPanel.
    EXPECT_EQ(F.Magnifier()->Controls().FramePanel->Parent(), F.Magnifier()->Controls().Window);
    EXPECT_EQ(F.Magnifier()->Controls().FramePanel->BevelOuter(), TBevelCut::bvRaised);
    EXPECT_EQ(F.Magnifier()->Controls().FramePanel->BevelInner(), TBevelCut::bvLowered);
    EXPECT_EQ(F.Magnifier()->Controls().ZoomPanel->Parent(), F.Magnifier()->Controls().FramePanel);
    EXPECT_EQ(F.Magnifier()->Controls().ZoomPanel->BevelOuter(), TBevelCut::bvNone);
    EXPECT_TRUE(F.Magnifier()->Controls().ZoomPanel->DoubleBuffered());
    EXPECT_EQ(F.Magnifier()->Controls().InfoPanel->Parent(), F.Magnifier()->Controls().FramePanel);
    EXPECT_EQ(F.Magnifier()->Controls().InfoPanel->Color(), 10184499u);
    EXPECT_EQ(F.Magnifier()->Controls().InfoPanel->BevelOuter(), TBevelCut::bvNone);

    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Parent(), F.Magnifier()->Controls().InfoPanel);
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Color(), 13158600u);
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->BevelOuter(), TBevelCut::bvRaised);
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->BevelInner(), TBevelCut::bvNone);
    EXPECT_TRUE(F.Magnifier()->Controls().CoordPanel->DoubleBuffered());
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Font().Name(), L"Tahoma");
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Font().Height(), -11);
    EXPECT_TRUE(F.Magnifier()->Controls().CoordPanel->Font().Bold());
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Font().Color(), 0u);
    // The coordinate bar is 20 pixels high at the top of InfoPanel, so every help row's Top starts
    // from 20.
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Bounds(), (TBounds{0, 0, 240, 20}));

    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Parent(), F.Magnifier()->Controls().CoordPanel);
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Caption(), L"Paused");
    EXPECT_FALSE(F.Magnifier()->Controls().PausedLabel->Visible());
    EXPECT_TRUE(F.Magnifier()->Controls().PausedLabel->Transparent());
    EXPECT_TRUE(F.Magnifier()->Controls().PausedLabel->AutoSize());
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Top(), 3);
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Left(), 3);
    EXPECT_TRUE(F.Magnifier()->Controls().PausedLabel->Font().Bold());
    EXPECT_GT(F.Magnifier()->Controls().PausedLabel->Width(), 0);
    EXPECT_NE(F.Magnifier()->Controls().PausedLabel->Width(), 50);  // the caption's extent replaced the first width

    // Six rows, each 16 high, stacked below the bar. Row 0 is at 20 and row 5 at 20 + 16 * 5 =
    // 100, so the last row ends at 116.
    for (int I = 0; I < 6; ++I) {
        SCOPED_TRACE(I);
        const forms::TPanel& Row = *F.Magnifier()->Controls().HelpRows[I];
        EXPECT_EQ(Row.Parent(), F.Magnifier()->Controls().InfoPanel);
        EXPECT_EQ(Row.Height(), 16);
        EXPECT_EQ(Row.Color(), 10184499u);
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[I]->Font().Color(), 0xFFFFFFu);
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[I]->Font().Height(), -11);
        EXPECT_TRUE(F.Magnifier()->Controls().HelpRows[I]->Font().Bold());
        EXPECT_EQ(Row.Alignment(), TAlignment::taLeftJustify);
        // Under the bar, in index order.
        EXPECT_EQ(Row.Top(), 20 + 16 * I);
    }
    EXPECT_EQ(F.Magnifier()->Controls().ZoomBox->Parent(), F.Magnifier()->Controls().ZoomPanel);
    // The zoom box paints through this handler. The final test relies on it when it forces a
    // WM_PAINT.
    EXPECT_TRUE(static_cast<bool>(F.Magnifier()->Controls().ZoomBox->OnPaint));

    // The child windows follow the tree once the magnifier's window exists.
    const HWND Magnifier = F.Magnifier()->Controls().Window->Handle();
    // GetParent on the native handles confirms that the window parents match the form-level Parent
    // links.
    EXPECT_EQ(GetParent(F.Magnifier()->Controls().FramePanel->Handle()), Magnifier);
    EXPECT_EQ(GetParent(F.Magnifier()->Controls().ZoomBox->Handle()), F.Magnifier()->Controls().ZoomPanel->Handle());
    EXPECT_EQ(GetParent(F.Magnifier()->Controls().HelpRows[5]->Handle()),
              F.Magnifier()->Controls().InfoPanel->Handle());
    // Masking the style with the caption and sizing-frame bits must give zero: a borderless window
    // with no title bar.
    EXPECT_EQ(GetWindowLongW(Magnifier, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
}

// One expected layout per line mode and size code. Window is in screen coordinates, ZoomBox is
// inside ZoomPanel, Rows is each help row's visibility, and LabelLeft is PausedLabel's Left.
struct ShapeCase {
    const char* Name;
    int Mode;
    int SizeCode;
    TBounds Window;
    TBounds ZoomBox;
    int InfoHeight;
    std::array<bool, 6> Rows;
    int LabelLeft;
};

TEST_F(MagnifierTest, ShapeAndPlacePerMode) {
    constexpr std::array<bool, 6> All{true, true, true, true, true, true};
    constexpr std::array<bool, 6> First{true, false, false, false, false, false};
    // Worked from mode 2, size code 1: a 240 by 160 zoom box in a 244 by 284 window, so 4 wider
    // and 124 taller. It sits at 1920 - 244 = 1676 and 1080 - 284 = 796. Size 480 would need 604
    // high, so it is held to 480 and the zoom box shrinks to 480 - 124 = 356. The strip's label is
    // at (1920 - 250) / 2 = 835.
    const ShapeCase Cases[] = {
        {"mode 0: a strip at the bottom", 0, 1, {0, 926, 1920, 154}, {0, 0, 1916, 113}, 37, First, 835},
        {"mode 1: a column at the right", 1, 1, {1676, 0, 244, 1080}, {0, 0, 240, 956}, 120, All, 3},
        {"mode 2: a box in the corner", 2, 1, {1676, 796, 244, 284}, {0, 0, 240, 160}, 120, All, 3},
        {"mode 3: as mode 0", 3, 1, {0, 926, 1920, 154}, {0, 0, 1916, 113}, 37, First, 835},
        {"mode 7: as mode 2, one row", 7, 1, {1676, 796, 244, 284}, {0, 0, 240, 160}, 120, First, 3},
        {"mode 2, size 480: held down by the limit", 2, 4, {1436, 600, 484, 480}, {0, 0, 480, 356}, 120, All, 3},
        {"mode 2, size 320", 2, 2, {1596, 716, 324, 364}, {0, 0, 320, 240}, 120, All, 3},
    };
    for (const ShapeCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts a fresh form with the given mode and size code. The reset at the end of
        // the loop body destroys it before the next Start.
        TMainForm& F = Start(Positions(C.Mode, C.SizeCode));
        ASSERT_TRUE(F.UiReady());
        EXPECT_EQ(F.Magnifier()->Controls().Window->Bounds(), C.Window);
        EXPECT_EQ(F.Magnifier()->Controls().ZoomBox->Bounds(), C.ZoomBox);
        EXPECT_EQ(F.Magnifier()->Controls().InfoPanel->Height(), C.InfoHeight);
        for (int I = 0; I < 6; ++I)
            EXPECT_EQ(F.Magnifier()->Controls().HelpRows[I]->Visible(), C.Rows[I]) << "row " << I;
        // Row 0 sits under the bar at 20 in every mode, whether it is the joined line or the first
        // of six.
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Top(), 20);
        EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Left(), C.LabelLeft);
        Form.reset();
    }
}

// Each home position comes from ShapeAndPlacePerMode. A pointer that reaches within 50 pixels of
// the window sends it to 0, 0. The box's home is at 1676, 796, so 1626, 746 is exactly 50 away and
// moves it, while 1625 is 51 away and leaves it home. The strip starts at y 926 and the column at
// x 1676.
TEST_F(MagnifierTest, ThePointerNearHomeSendsTheWindowToTheOtherSide) {
    struct Case {
        const char* Name;
        int Mode;
        TPoint Pointer;
        TPoint Expected;
    };
    const Case Cases[] = {
        {"box, pointer in the corner", 2, {1800, 1000}, {0, 0}},
        {"box, exactly 50 left of and above home", 2, {1626, 746}, {0, 0}},
        {"box, 51 left of home", 2, {1625, 900}, {1676, 796}},
        {"strip, pointer near the bottom", 0, {500, 1000}, {0, 0}},
        {"strip, pointer in the middle", 0, {500, 500}, {0, 926}},
        {"column, pointer near the right edge", 1, {1800, 500}, {0, 0}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The extra arguments give the pointer position that the form sees when it first places
        // the magnifier.
        TMainForm& F = Start(Positions(C.Mode), C.Pointer.X, C.Pointer.Y);
        EXPECT_EQ(F.Magnifier()->Controls().Window->Left(), C.Expected.X);
        EXPECT_EQ(F.Magnifier()->Controls().Window->Top(), C.Expected.Y);
        Form.reset();
    }
}

// Modes 0 and 3 put everything on a centred row 0. Modes 1 and 2 keep the left-justified pause
// row. Rows 2 and 5 carry the same captions in every mode, even where ShapeAndPlacePerMode shows
// them hidden.
TEST_F(MagnifierTest, HelpRowsPerMode) {
    struct Case {
        const char* Name;
        int Mode;
        std::wstring Row0;
        TAlignment Alignment;
    };
    const Case Cases[] = {
        {"mode 0: the joined line", 0, L"Ctrl+Shift+P :  Пауза / продолжить" + kWideTail, TAlignment::taCenter},
        {"mode 3: without the pause entry", 3, kWideTail.substr(7), TAlignment::taCenter},
        {"mode 2: the pause row", 2, kPauseRow, TAlignment::taLeftJustify},
        {"mode 1: the pause row", 1, kPauseRow, TAlignment::taLeftJustify},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMainForm& F = Start(Positions(C.Mode));
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Caption(), C.Row0);
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Alignment(), C.Alignment);
        EXPECT_TRUE(F.Magnifier()->Controls().HelpRows[0]->Font().Bold());  // wide: 1920 pixels
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[2]->Caption(), L"  Ctrl+Shift+H :  Горизонтальная линия");
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[5]->Caption(), L"  Esc :  Закрыть");
        EXPECT_EQ(F.Magnifier()->PauseRowText(), "  Ctrl+Shift+P :  Пауза / продолжить");
        Form.reset();
    }
}

// The word from Positions' third argument takes the place of "Ctrl+Shift+P" in row 0. A single
// blank gives 2 + 1 + 1 = 4 spaces before the colon.
TEST_F(MagnifierTest, PositionElevenGivesThePauseKeyText) {
    struct Case {
        const char* Name;
        std::string Word;
        std::wstring Row0;
    };
    const Case Cases[] = {
        {"Alt+F9", "Alt+F9", L"  Alt+F9 :  Пауза / продолжить"},
        {"a single blank", " ", L"    :  Пауза / продолжить"},
        {"Cyrillic", "Пробел", L"  Пробел :  Пауза / продолжить"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMainForm& F = Start(Positions(2, 1, {"0", C.Word}));
        EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Caption(), C.Row0);
        Form.reset();
    }
}

// On the ready controller, SetMode relayouts the rows at once, with no separate call. Contrast
// this with TheHelpRowsKeepTheirLayoutUntilTold.
TEST_F(MagnifierTest, TheHelpRowsFollowTheModeOnceTheControllerIsReady) {
    TMainForm& F = Start(Positions(2));
    ASSERT_TRUE(F.UiReady());
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Caption(), kPauseRow);
    EXPECT_TRUE(F.Magnifier()->Controls().HelpRows[3]->Visible());
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Left(), 3);
    F.SetMode(0);
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Alignment(), TAlignment::taCenter);
    EXPECT_FALSE(F.Magnifier()->Controls().HelpRows[3]->Visible());
    // On the 1920-wide strip this is (1920 - 250) / 2 = 835, the same value as in
    // ShapeAndPlacePerMode.
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Left(),
              (F.Magnifier()->Controls().Window->ClientWidth() - 250) / 2);
}

// The magnifier on its own, built through its constructor on a made-up display, with a stand-in for
// the controller's state: the help rows keep their layout until they are told the mode changed.
class TTracking : public TTrackingView {
public:
    // Pause is fixed off and the cross position is a constant. Only the mode and the showing flag
    // can be changed by a test.
    int Mode() const override { return FMode; }
    bool Paused() const override { return false; }
    TPoint CrossPos() const override { return TPoint{-1, -1}; }
    bool Showing() const override { return FShowing; }
    void SetMode(int Mode) { FMode = Mode; }
    void SetShowing(bool Showing) { FShowing = Showing; }

private:
    // It starts in mode 2, so the first layout built is the box with six left-justified rows.
    int FMode = 2;
    bool FShowing = false;
};

TEST_F(MagnifierTest, TheHelpRowsKeepTheirLayoutUntilTold) {
    TDisplayFacts Facts;
    Facts.Monitors = {TRect{0, 0, 1920, 1080}};
    Facts.MinScreenSize = TPoint{1920, 1080};
    const TDisplay Display(Facts);
    TTracking Tracking;
    // The magnifier is built directly on a one-monitor display and this tracking object, without
    // the main form.
    TMagnifier M(Display, Tracking, TPaintSettings{2, 255, false, false, false}, 240);
    M.CreateMagnifier();
    M.CreateHelpRows(true, std::nullopt);
    M.CreateZoomBox();
    M.CreateCaptureBitmaps();
    M.UpdateHelpRows();
    // Its members are reached through -> and the checks after UpdateHelpRows see the new layout,
    // so C refers to the live controls.
    const TMagnifierControls C = M.Controls();
    EXPECT_EQ(C.HelpRows[0]->Caption(), kPauseRow);
    EXPECT_EQ(C.HelpRows[5]->Caption(), L"  Esc :  Закрыть");
    EXPECT_EQ(M.PauseRowText(), "  Ctrl+Shift+P :  Пауза / продолжить");

    // Changing the tracked mode alone does not relayout anything: row 0, row 3 and the label keep
    // the box layout until UpdateHelpRows runs.
    Tracking.SetMode(0);
    EXPECT_EQ(C.HelpRows[0]->Caption(), kPauseRow);
    EXPECT_TRUE(C.HelpRows[3]->Visible());
    EXPECT_EQ(C.PausedLabel->Left(), 3);
    // This re-reads Mode() and applies the strip layout: row 0 centred, rows 1 to 5 hidden as in
    // ShapeAndPlacePerMode, and the label centred.
    M.UpdateHelpRows();
    EXPECT_EQ(C.HelpRows[0]->Alignment(), TAlignment::taCenter);
    EXPECT_FALSE(C.HelpRows[3]->Visible());
    EXPECT_EQ(C.PausedLabel->Left(), (C.Window->ClientWidth() - 250) / 2);
}

// A window that already has the right size keeps any position. A wrong size is reset to mode 2's
// 244 by 284.
TEST_F(MagnifierTest, SizingLeavesAWindowOfTheRightSizeAlone) {
    TMainForm& F = Start(Positions(2));
    const TBounds Before = F.Magnifier()->Controls().Window->Bounds();
    F.Magnifier()->Controls().Window->SetBounds(10, 20, Before.Width, Before.Height);
    F.Magnifier()->SizeMagnifier(1921, 1081);
    EXPECT_EQ(F.Magnifier()->Controls().Window->Bounds(), (TBounds{10, 20, Before.Width, Before.Height}));
    // A wrong size is put right, keeping the top-left corner.
    F.Magnifier()->Controls().Window->SetBounds(10, 20, 100, 100);
    F.Magnifier()->SizeMagnifier(1921, 1081);
    EXPECT_EQ(F.Magnifier()->Controls().Window->Bounds(), (TBounds{10, 20, 244, 284}));
}

// ---- A pointer that cannot be read ---------------------------------------------------------------------
// On the lock screen, on the secure desktop of an elevation prompt and after Ctrl+Alt+Del the platform
// cannot report the pointer; what it leaves behind is no pointer. The last pointer read stands for it.

bool GPointerReadable = true;
// Replaces the platform's cursor read. A readable pointer is at 1500, 300, which is on the
// right-hand monitor from 960 to 1920. An unreadable one writes 0, 0 and reports failure.
BOOL WINAPI PointerOnTheSecondMonitor(LPPOINT P) {
    if (!GPointerReadable) {
        P->x = 0;  // left behind by the failed call
        P->y = 0;
        return FALSE;
    }
    P->x = 1500;
    P->y = 300;
    return TRUE;
}

TEST_F(MagnifierTest, APointerThatCannotBeReadLeavesTheMagnifierOnItsLastMonitor) {
    // The session's screen as two made-up monitors side by side, the pointer read through the stand-in
    // (the physical entry is used above 96 dpi).
    TDisplayFacts Facts;
    Facts.Dpi = 144;
    Facts.PhysicalCursorPos = &PointerOnTheSecondMonitor;
    // Two 960-wide monitors side by side. MinScreenSize is the size of each.
    Facts.Monitors = {TRect{0, 0, 960, 1080}, TRect{960, 0, 1920, 1080}};
    Facts.MinScreenSize = TPoint{960, 1080};
    const TDisplay Display(Facts);
    TTracking Tracking;
    Tracking.SetShowing(true);
    TMagnifier M(Display, Tracking, TPaintSettings{2, 255, false, false, false}, 240);
    // The flag is set before the first read because an ASSERT failure below returns early and
    // skips the reset at the end of the test.
    GPointerReadable = true;
    M.CreateMagnifier();
    M.CreateHelpRows(true, std::nullopt);
    M.CreateZoomBox();
    M.CreateCaptureBitmaps();
    M.UpdateHelpRows();
    M.Show();
    const TMagnifierControls C = M.Controls();
    const TBounds Home = C.Window->Bounds();
    // The pointer at x 1500 places the window on the right-hand monitor.
    ASSERT_GE(Home.Left, 960) << "placed on the pointer's monitor";
    // No paint has run yet, so the capture bitmap is still zero wide.
    ASSERT_EQ(M.Painter().Capture()->Width(), 0);

    GPointerReadable = false;
    // A paint the platform asks for (the window exposed): it captures around the last pointer, in place.
    InvalidateRect(C.ZoomBox->Handle(), nullptr, FALSE);
    UpdateWindow(C.ZoomBox->Handle());
    EXPECT_GT(M.Painter().Capture()->Width(), 0) << "the paint ran";
    // The 0, 0 left by the failed read lies on the left monitor. The window still stays where it
    // was, so the failed read is not taken as the pointer.
    EXPECT_EQ(C.Window->Bounds(), Home);
    // A mode change: the strip along the bottom of the pointer's last monitor, the picture painted.
    Tracking.SetMode(0);
    // With the pointer still unreadable, the strip goes to the monitor of the last good read: left
    // 960, width 960, bottom edge at 1080.
    M.PlaceMagnifier();
    M.RepaintZoomBox();
    EXPECT_EQ(C.Window->Left(), 960);
    EXPECT_EQ(C.Window->Width(), 960);
    EXPECT_EQ(C.Window->Top() + C.Window->Height(), 1080);
    // The flag is restored so that any later use of the reader sees a readable pointer.
    GPointerReadable = true;
}

}  // namespace
}  // namespace tq::test
