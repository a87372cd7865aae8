// The hotkeys' registration and the mode, pause and close commands, on the real controller in this
// process, with a window of the host's class listening on a thread of its own.

#include <array>
#include <string>
#include <vector>

#include "controller/HostLink.h"
#include "controller/HotKeys.h"
#include "controller/core/Commands.h"
#include "forms/Controls.h"
#include "tests/e2e/E2E.h"
#include "tests/inproc/ControllerFixture.h"

namespace tq::test {
namespace {

const wchar_t* const kAtomNames[] = {L"TQCrosshairHotKey0", L"TQCrosshairHotKey1", L"TQCrosshairHotKey2",
                                     L"TQCrosshairHotKey3", L"TQCrosshairHotKey4", L"TQCrosshairHotKey5"};

constexpr LPARAM kEsc = HotKeyLParam(0, VK_ESCAPE);
constexpr LPARAM kH = HotKeyLParam(kModControlShift, 'H');
constexpr LPARAM kV = HotKeyLParam(kModControlShift, 'V');
constexpr LPARAM kB = HotKeyLParam(kModControlShift, 'B');
constexpr LPARAM kP = HotKeyLParam(kModControlShift, 'P');
constexpr LPARAM kR = HotKeyLParam(kModControlShift, 'R');

// A plain window of this thread that can hold a hotkey, as another program would.
class THotKeyHolder {
public:
    THotKeyHolder(UINT Modifiers, UINT Key) {
        FWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        FHeld = FWnd != nullptr && RegisterHotKey(FWnd, 1, Modifiers, Key);
    }
    ~THotKeyHolder() {
        if (FHeld) UnregisterHotKey(FWnd, 1);
        if (FWnd) DestroyWindow(FWnd);
    }
    bool Held() const { return FHeld; }

private:
    HWND FWnd = nullptr;
    bool FHeld = false;
};

class HotKeysTest : public ControllerTest {
protected:
    // Delivers a hotkey message as the platform does; the identifier is not what decides.
    // A press of its own: a timer tick first, which sees that no key is held down (a key that acted
    // acts again only once it has been seen up).
    void HotKey(LPARAM lParam) {
        Form->RunningTimerTimer(nullptr);
        Repeat(lParam);
    }
    // The keyboard's repeat of a held key: no tick has looked at the keys since the last message.
    void Repeat(LPARAM lParam) { SendMessageW(Form->Handle(), WM_HOTKEY, 12345, lParam); }

    void PauseText() {
        std::string Text = "TQPauCont";
        COPYDATASTRUCT Record{0, static_cast<DWORD>(Text.size() + 1), Text.data()};
        SendMessageW(Form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&Record));
    }

    e2e::THostWindow Host;
};

TEST_F(HotKeysTest, SixHotKeysRegisteredUnderTheirAtomsAndReleasedAtTheEnd) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    Start(Positions(2));
    for (int I = 0; I < kHotKeyCount; ++I) {
        SCOPED_TRACE(I);
        const ATOM Atom = GlobalFindAtomW(kAtomNames[I]);
        ASSERT_NE(Atom, 0);
        EXPECT_EQ(Form->HotKeys().Id(I), Atom - 0xC000);
    }
    // While registered, nobody else gets the combination.
    THotKeyHolder Other(kModControlShift, 'V');
    EXPECT_FALSE(Other.Held());

    Form.reset();
    for (int I = 0; I < kHotKeyCount; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(GlobalFindAtomW(kAtomNames[I]), 0) << "the atom was not released";
    }
    THotKeyHolder Again(kModControlShift, 'V');
    EXPECT_TRUE(Again.Held());
}

// The six registrations on their own, against a plain window: released by Unregister, ids and atoms.
TEST_F(HotKeysTest, TheRegistrationsGiveBackTheirIdsAndAtoms) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    const HWND Wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Wnd, nullptr);
    {
        THotKeys Keys;
        Keys.Register(Wnd);
        for (int I = 0; I < kHotKeyCount; ++I) EXPECT_GT(Keys.Id(I), 0) << I;
        EXPECT_TRUE(Keys.EscIsOurs());
        Keys.Unregister();
        for (int I = 0; I < kHotKeyCount; ++I) {
            SCOPED_TRACE(I);
            EXPECT_EQ(Keys.Id(I), 0);
            EXPECT_EQ(GlobalFindAtomW(kAtomNames[I]), 0) << "the atom was not released";
        }
        Keys.Register(Wnd);  // released again at the end of Keys
    }
    for (int I = 0; I < kHotKeyCount; ++I) EXPECT_EQ(GlobalFindAtomW(kAtomNames[I]), 0) << I;
    THotKeyHolder Again(kModControlShift, 'V');
    EXPECT_TRUE(Again.Held());
    DestroyWindow(Wnd);
}

TEST_F(HotKeysTest, ACombinationHeldElsewhereStaysUnregisteredAlone) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    THotKeyHolder Holder(kModControlShift, 'B');
    ASSERT_TRUE(Holder.Held());
    TMainForm& F = Start(Positions(2));
    EXPECT_EQ(F.HotKeys().Id(3), 0);
    EXPECT_EQ(GlobalFindAtomW(kAtomNames[3]), 0) << "the atom of the refused hotkey was kept";
    for (int I : {0, 1, 2, 4, 5}) EXPECT_GT(F.HotKeys().Id(I), 0) << I;
    // The rows still name the combination; Esc registered, so the close row is the usual one.
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[1]->Caption(), L"  Ctrl+Shift+B :  Обе линии");
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[5]->Caption(), L"  Esc :  Закрыть");
}

TEST_F(HotKeysTest, WithoutEscTheCloseRowSaysHowToClose) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    THotKeyHolder Holder(0, VK_ESCAPE);
    ASSERT_TRUE(Holder.Held());
    TMainForm& F = Start(Positions(0));
    EXPECT_EQ(F.HotKeys().Id(0), 0);
    EXPECT_FALSE(F.HotKeys().EscIsOurs());
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[5]->Caption(), L"  Select \"Vevide Daredevor\" again to close");
    const std::wstring Line = F.Magnifier()->Controls().HelpRows[0]->Caption();
    const std::wstring End = L"   |   Select \"Vevide Daredevor\" again to close";
    ASSERT_GE(Line.size(), End.size());
    EXPECT_EQ(Line.substr(Line.size() - End.size()), End);
}

TEST_F(HotKeysTest, HotKeysBeforeFormShowAreIgnored) {
    TMainForm& F = Start(Positions(2));
    HotKey(kH);
    EXPECT_EQ(F.HotKeyCommand(), 0);
    EXPECT_EQ(F.Mode(), 2);
    HotKey(kEsc);
    EXPECT_FALSE(forms::Application.Terminated());
    EXPECT_TRUE(Host.WaitForTexts(1, 200).empty());
}

// One step of a transition: a hotkey message, or the text "TQPauCont" from another process.
struct Step {
    LPARAM HotKey;        // 0: the pause text
    bool Repeat = false;  // the keyboard's repeat of the key held since the last message
};

struct TransitionCase {
    const char* Name;
    int StartMode;
    std::vector<Step> Steps;
    int Mode;
    bool Paused;
    int Command;  // FHotKeyCommand after the last hotkey
    std::vector<std::string> Texts;
};

TEST_F(HotKeysTest, ModeAndPauseTransitions) {
    const TransitionCase Cases[] = {
        {"H in mode 2", 2, {{kH}}, 0, false, 1, {"TQCH_0"}},
        {"V in mode 2", 2, {{kV}}, 1, false, 2, {"TQCH_1"}},
        {"R in mode 2", 2, {{kR}}, 3, false, 5, {"TQCH_3"}},
        {"B in mode 0", 0, {{kB}}, 2, false, 3, {"TQCH_2"}},
        {"V twice: the second sends nothing", 2, {{kV}, {kV}}, 1, false, 2, {"TQCH_1"}},
        {"every mode in turn", 2, {{kH}, {kV}, {kB}, {kR}}, 3, false, 5, {"TQCH_0", "TQCH_1", "TQCH_2", "TQCH_3"}},
        {"a combination of no row", 2, {{HotKeyLParam(kModControl | kModAlt, 'H')}}, 2, false, 0, {}},
        {"P pauses in mode 0", 0, {{kP}}, 0, true, 4, {}},
        {"P pauses in mode 2", 2, {{kP}}, 2, true, 4, {}},
        {"P twice continues", 2, {{kP}, {kP}}, 2, false, 4, {}},
        {"P in mode 3 does nothing", 3, {{kP}}, 3, false, 4, {}},
        {"the pause text pauses in mode 3", 3, {{0}}, 3, true, 0, {}},
        {"P continues a pause in mode 3", 3, {{0}, {kP}}, 3, false, 4, {}},
        {"the pause text twice", 1, {{0}, {0}}, 1, false, 0, {}},
        {"a mode hotkey ends the pause", 2, {{kP}, {kV}}, 1, false, 2, {"TQCH_1"}},
        {"the current mode's hotkey keeps the pause", 1, {{kP}, {kV}}, 1, true, 2, {}},
        {"P held: its repeat does nothing", 2, {{kP}, {kP, true}}, 2, true, 0, {}},
        {"V held: one text", 2, {{kV}, {kV, true}, {kV, true}}, 1, false, 0, {"TQCH_1"}},
        {"another key while P is held acts", 2, {{kP}, {kV, true}}, 1, false, 2, {"TQCH_1"}},
    };
    size_t Seen = 0;
    for (const TransitionCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMainForm& F = Start(Positions(C.StartMode));
        F.FormShow(&F);
        ASSERT_TRUE(F.Shown());
        for (const Step& S : C.Steps) {
            if (S.Repeat) {
                Repeat(S.HotKey);
            } else if (S.HotKey != 0) {
                HotKey(S.HotKey);
            } else {
                PauseText();
            }
        }
        EXPECT_EQ(F.Mode(), C.Mode);
        EXPECT_EQ(F.Paused(), C.Paused);
        EXPECT_EQ(F.HotKeyCommand(), C.Command);
        EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Font().Color(), C.Paused ? 128u : 0u);
        EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Visible(), C.Paused);
        EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Font().Color(), 0u);  // a copy: stays black
        // The texts go out from the sender thread: once it has dealt with every one, each has arrived,
        // once.
        ASSERT_TRUE(WaitForHostTexts(5000));
        const std::vector<std::string> Texts = Host.Texts();
        const std::vector<DWORD> Sizes = Host.Sizes();
        ASSERT_GE(Texts.size(), Seen);
        EXPECT_EQ(std::vector<std::string>(Texts.begin() + Seen, Texts.end()), C.Texts);
        for (size_t I = Seen; I < Texts.size(); ++I)
            EXPECT_EQ(Sizes[I], Texts[I].size() + 1) << "cbData counts the NUL";
        Seen = Texts.size();
        Form.reset();
    }
}

TEST_F(HotKeysTest, AModeChangeReshapesTheMagnifierAndTheLines) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    TMainForm& F = Start(Positions(2));
    F.FormShow(&F);
    HotKey(kH);
    EXPECT_EQ(F.Magnifier()->Controls().Window->Bounds(), (TBounds{0, 926, 1920, 154}));
    EXPECT_TRUE(F.Lines()->Horz()->Visible());
    EXPECT_FALSE(F.Lines()->Vert()->Visible());
    EXPECT_FALSE(F.Magnifier()->Controls().HelpRows[1]->Visible());
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Alignment(), forms::TAlignment::taCenter);
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Left(), 835);
    HotKey(kR);
    EXPECT_FALSE(F.Lines()->Horz()->Visible());
    EXPECT_FALSE(F.Lines()->Vert()->Visible());
    HotKey(kV);
    EXPECT_EQ(F.Magnifier()->Controls().Window->Bounds(), (TBounds{1676, 0, 244, 1080}));
    EXPECT_FALSE(F.Lines()->Horz()->Visible());
    EXPECT_TRUE(F.Lines()->Vert()->Visible());
    HotKey(kB);
    EXPECT_EQ(F.Magnifier()->Controls().Window->Bounds(), (TBounds{1676, 796, 244, 284}));
    EXPECT_TRUE(F.Lines()->Horz()->Visible());
    EXPECT_TRUE(F.Lines()->Vert()->Visible());
    // Back from a strip: the pause row with its blanks, left-aligned and bold, the rows beneath it.
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Caption(), L"  Ctrl+Shift+P :  Пауза / продолжить");
    EXPECT_EQ(F.Magnifier()->Controls().HelpRows[0]->Alignment(), forms::TAlignment::taLeftJustify);
    EXPECT_TRUE(F.Magnifier()->Controls().HelpRows[0]->Font().Bold());
    for (int I = 0; I < 6; ++I) EXPECT_TRUE(F.Magnifier()->Controls().HelpRows[I]->Visible()) << I;
    EXPECT_EQ(F.Magnifier()->Controls().PausedLabel->Left(), 3);
}

// The host relies on the order: a mode text goes out once the magnifier and its help rows show the
// new mode. The text is handed over as the mode change's last step, so when the change returns, every
// window of the magnifier stands where its control says, shows or hides as it says, and has nothing
// left to paint.
TEST_F(HotKeysTest, AModeChangeIsOnTheScreenBeforeTheHostHearsOfIt) {
    TMainForm& F = Start(Positions(2));
    F.FormShow(&F);
    Pump(100);
    struct TCheck {
        TMainForm& F;
        static BOOL CALLBACK Child(HWND W, LPARAM Data) {
            reinterpret_cast<std::vector<HWND>*>(Data)->push_back(W);
            return TRUE;
        }
        void operator()() const {
            const TMagnifierControls Controls = F.Magnifier()->Controls();
            std::vector<HWND> Windows{Controls.Window->Handle()};
            EnumChildWindows(Windows[0], &Child, reinterpret_cast<LPARAM>(&Windows));
            for (HWND W : Windows) {
                SCOPED_TRACE(ClassOf(W));
                EXPECT_FALSE(GetUpdateRect(W, nullptr, FALSE)) << "a part of the magnifier was still to be painted";
            }
            EXPECT_EQ(WindowBounds(Controls.Window->Handle()), Controls.Window->Bounds());
            for (forms::TPanel* Row : Controls.HelpRows) {
                EXPECT_EQ(IsWindowVisible(Row->Handle()) != FALSE, Row->Visible());
                RECT R{};
                GetWindowRect(Row->Handle(), &R);
                MapWindowPoints(nullptr, GetParent(Row->Handle()), reinterpret_cast<POINT*>(&R), 2);
                EXPECT_EQ((TBounds{R.left, R.top, R.right - R.left, R.bottom - R.top}), Row->Bounds());
            }
        }
    } Check{F};
    const struct {
        const char* Name;
        LPARAM Key;
        const char* Text;
    } Steps[] = {{"Ctrl+Shift+H", kH, "TQCH_0"},
                 {"Ctrl+Shift+V", kV, "TQCH_1"},
                 {"Ctrl+Shift+R", kR, "TQCH_3"},
                 {"Ctrl+Shift+B", kB, "TQCH_2"}};
    std::vector<std::string> Expected;
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        HotKey(S.Key);
        Check();
        Expected.push_back(S.Text);
    }
    EXPECT_EQ(Host.WaitForTexts(Expected.size(), 2000), Expected);
}

// A mode change takes the lines to the pointer at once, ahead of the magnifier's re-layout and paint:
// they never wait behind it for the next tick, also when the change ends a pause. Only the hotkey's
// message is delivered here: no tick runs between the move and the lines' check.
TEST_F(HotKeysTest, AModeChangeTakesTheLinesToThePointerAtOnce) {
    if (const std::string Other = OtherThanSessionScreen(); !Other.empty()) GTEST_SKIP() << Other;
    TMainForm& F = Start(Positions(2), 600, 400);
    F.FormShow(&F);
    Pump(150);  // the timer brings the lines to the pointer
    ASSERT_EQ(F.Lines()->CrossPos(), (TPoint{600, 400}));
    const struct {
        const char* Name;
        LPARAM Key;
        bool Paused;
        TPoint To;
    } Steps[] = {{"Ctrl+Shift+H", kH, false, {700, 300}},
                 {"Ctrl+Shift+B out of a pause", kB, true, {650, 350}},
                 {"Ctrl+Shift+V", kV, false, {500, 450}},
                 {"Ctrl+Shift+R", kR, false, {550, 420}}};
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        if (S.Paused) {
            HotKey(kP);
            ASSERT_TRUE(F.Paused());
        }
        SetCursorPos(S.To.X, S.To.Y);
        Repeat(S.Key);
        EXPECT_FALSE(F.Paused());
        EXPECT_EQ(F.Lines()->CrossPos(), S.To);
        EXPECT_EQ(F.Lines()->Horz()->Bounds(), (TBounds{0, S.To.Y, 1921, 1}));
        EXPECT_EQ(F.Lines()->Vert()->Bounds(), (TBounds{S.To.X, 0, 1, 1081}));
    }
}

TEST_F(HotKeysTest, ThePauseFreezesTheLinesAndTheReadoutShowsTheOffset) {
    TMainForm& F = Start(Positions(2), 600, 400);
    F.FormShow(&F);
    Pump(150);  // the timer brings the lines to the pointer
    ASSERT_EQ(F.Lines()->CrossPos(), (TPoint{600, 400}));
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Caption(), L"X , Y = 600 , 400");
    const TBounds Horz = F.Lines()->Horz()->Bounds();
    const TBounds Vert = F.Lines()->Vert()->Bounds();

    HotKey(kP);
    SetCursorPos(650, 380);
    Pump(150);
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{600, 400}));
    EXPECT_EQ(F.Lines()->Horz()->Bounds(), Horz);
    EXPECT_EQ(F.Lines()->Vert()->Bounds(), Vert);
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Caption(), L" X , Y = 50 , -20");
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Font().Color(), 128u);

    // Continuing moves the lines to the pointer at once, in the forced tick.
    HotKey(kP);
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{650, 380}));
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Caption(), L"X , Y = 650 , 380");
    EXPECT_EQ(F.Magnifier()->Controls().CoordPanel->Font().Color(), 0u);
}

TEST_F(HotKeysTest, EscTellsTheHostAndEndsTheProgram) {
    TMainForm& F = Start(Positions(1));
    F.FormShow(&F);
    HotKey(kEsc);
    EXPECT_EQ(F.HotKeyCommand(), 999);
    EXPECT_TRUE(forms::Application.Terminated());
    const std::vector<std::string> Texts = Host.WaitForTexts(1, 1000);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0], "TQCH_999");
    EXPECT_EQ(Host.Sizes()[0], 9u);
}

TEST_F(HotKeysTest, SetModeDoesNothingBeforeTheControllerIsReady) {
    // Made but not created: FormCreate has not made it ready.
    Form = std::make_unique<TMainForm>(Positions(2));
    TMainForm& F = *Form;
    F.Timer().SetEnabled(false);
    ASSERT_FALSE(F.UiReady());
    F.SetMode(1);
    EXPECT_EQ(F.Mode(), 0);
    EXPECT_TRUE(Host.WaitForTexts(1, 200).empty());
}

}  // namespace
}  // namespace tq::test
