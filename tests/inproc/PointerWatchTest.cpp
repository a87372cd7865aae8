// The pointer's move notifications on the real controller in this process: a move the system tells of
// places the lines at once, without a tick; a burst within one frame makes one refresh; the timer rests
// while nothing moves and comes back on a move, and never rests with a key held or without a source.
// A follow brings the tracking timer's next refresh forward, so the timer runs here; where a test must
// show that no tick did what it sees, it hands the controller the notification's messages alone.

#include <cstdint>
#include <cstdio>
#include <string>

#include "controller/FrameClock.h"
#include "controller/PointerWatch.h"
#include "controller/core/Pace.h"
#include "forms/Controls.h"
#include "tests/e2e/E2E.h"
#include "tests/inproc/ControllerFixture.h"
#include "tests/support/Cases.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"

namespace tq::test {
namespace {

// A window of the test under the pointer's path, shown and made the foreground window: a user's pointer
// is always over some window, and the system reports raw mouse input only while one is active.
class TTargetWindow {
public:
    explicit TTargetWindow(const TBounds& B) {
        FWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, B.Left, B.Top, B.Width, B.Height, nullptr,
                               nullptr, nullptr, nullptr);
        if (FWnd != nullptr) SetForegroundWindow(FWnd);
    }
    ~TTargetWindow() {
        if (FWnd != nullptr) DestroyWindow(FWnd);
    }
    TTargetWindow(const TTargetWindow&) = delete;
    TTargetWindow& operator=(const TTargetWindow&) = delete;
    HWND Handle() const { return FWnd; }

private:
    HWND FWnd = nullptr;
};

class PointerWatchTest : public ControllerTest {
protected:
    // The controller shown in Mode with its lines on the pointer at (X, Y), and the probe of a plain
    // copy decided (with the capture the version calls for), so that only the pointer keeps the timer
    // from resting.
    TMainForm& Tracking(int X, int Y, int Mode = 2) {
        TMainForm& F = Start(Positions(Mode), X, Y);
        F.UsePlainCopy(TPlainCopy::MissesLayered);
        F.FormShow(&F);
        F.Tick(true);
        Settle();
        return F;
    }

    // Lets what the test did so far arrive (the notifications of a pointer set, windows shown).
    static void Settle() { Pump(100); }

    // A move notification as the system sends it (WM_INPUT to the controller's window), and the
    // message it posts, alone: no tick of the timer runs meanwhile.
    void Notify() {
        SendMessageW(Form->Handle(), WM_INPUT, RIM_INPUT, 0);
        DispatchNotifications();
    }

    // The notifications waiting in the queue (WM_INPUT) and the messages they posted, and nothing else.
    static void DispatchNotifications() {
        MSG M;
        for (const UINT Kind : {UINT{WM_INPUT}, kPointerMovedMessage})
            while (PeekMessageW(&M, nullptr, Kind, Kind, PM_REMOVE)) DispatchMessageW(&M);
    }

    // Runs the loop until the timer rests (bounded); whether it did.
    bool PumpUntilResting() {
        return WaitUntil(5000, [&] {
            forms::Application.ProcessMessages();
            return Form->Resting();
        });
    }

    std::wstring Readout() const { return Form->Magnifier()->Controls().CoordPanel->Caption(); }
};

// ---- A notified move --------------------------------------------------------------------------------

struct NotifiedMoveCase {
    const char* Name;
    int Mode;
    bool Paused;
    TPoint Cross;  // where the lines cross afterwards
    const wchar_t* Readout;
};

class PointerWatchNotifiedMove : public PointerWatchTest, public ::testing::WithParamInterface<NotifiedMoveCase> {};

// Only the notification's messages are handled: nothing else can have moved anything.
TEST_P(PointerWatchNotifiedMove, RefreshesAsATickDoesWithoutATick) {
    const NotifiedMoveCase& C = GetParam();
    TMainForm& F = Tracking(300, 300, C.Mode);
    if (C.Paused) F.TogglePause();
    const uint64_t Refreshes = F.Lines()->Refreshes();
    const int Count = F.Lines()->TickCount();

    SetCursorPos(640, 420);
    Notify();
    EXPECT_EQ(F.Lines()->CrossPos(), C.Cross);
    EXPECT_EQ(WindowBounds(F.Lines()->HorzHandle()).Top, C.Cross.Y);
    EXPECT_EQ(WindowBounds(F.Lines()->VertHandle()).Left, C.Cross.X);
    EXPECT_EQ(Readout(), C.Readout);
    EXPECT_EQ(F.Lines()->Refreshes(), Refreshes + 1);
    EXPECT_EQ(F.Lines()->TickCount(), Count) << "a follow is no tick";
    EXPECT_EQ(F.Lines()->LastCursor(), (TPoint{640, 420}));

    // Told again with the pointer where it is: nothing to do.
    Notify();
    EXPECT_EQ(F.Lines()->Refreshes(), Refreshes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerWatchNotifiedMove,
    ::testing::Values(NotifiedMoveCase{"both lines", 2, false, {640, 420}, L"X , Y = 640 , 420"},
                      NotifiedMoveCase{"paused: the offset", 2, true, {300, 300}, L" X , Y = 340 , 120"},
                      NotifiedMoveCase{"reading mode", 3, false, {640, 420}, L"X , Y = 640 , 420"}),
    CaseName());

// A real move of the mouse over a window of the test: the system's own notification places the lines.
TEST_F(PointerWatchTest, ARealMoveOfTheMouseIsToldAndPlacesTheLines) {
    TMainForm& F = Tracking(300, 300);
    ASSERT_TRUE(F.PointerWatch().Sources().RawInput) << "raw mouse input was refused";
    TTargetWindow Target(TBounds{400, 250, 700, 500});
    Settle();
    const uint64_t Notes = F.PointerWatch().Notes();
    const TPoint To = MoveMouseTo(800, 520);
    ASSERT_EQ(To, (TPoint{800, 520})) << "the mouse did not get there";
    // The system's WM_INPUT and what it leads to, and nothing else: no tick.
    const bool Placed = WaitUntil(2000, [&] {
        DispatchNotifications();
        return F.Lines()->CrossPos() == To;
    });
    EXPECT_TRUE(Placed) << "no notification placed the lines; noted " << F.PointerWatch().Notes() - Notes;
    EXPECT_GT(F.PointerWatch().Notes(), Notes);
    EXPECT_EQ(WindowBounds(F.Lines()->HorzHandle()).Top, 520);
    EXPECT_EQ(WindowBounds(F.Lines()->VertHandle()).Left, 800);
}

// ---- Coalescing -------------------------------------------------------------------------------------

int64_t StandingClock() { return 5000000; }

// With the clock standing still, every move after the first falls in the frame of the first one's
// refresh: they make one refresh together, at the frame's end, with the pointer as it is then. The
// frame's end comes on each clock the wake may ride on: the precise one, a plain waitable timer (before
// Windows 10 1803), a window timer (no waitable timer at all).
struct BurstCase {
    const char* Name;
    forms::TWakeClock Clock;
};

class PointerWatchBurst : public PointerWatchTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(PointerWatchBurst, ABurstWithinOneFrameMakesOneRefreshAtItsEnd) {
    TMainForm& F = Tracking(300, 300);
    F.WakeFrameEndsBy(GetParam().Clock);
    ASSERT_EQ(F.FrameEndWake().Clock(), GetParam().Clock) << "the system offers no such clock";
    F.TimeFramesBy(&StandingClock);
    SetCursorPos(310, 300);
    Notify();  // the first move after a quiet frame: at once
    ASSERT_EQ(F.Lines()->CrossPos(), (TPoint{310, 300}));
    const uint64_t First = F.Lines()->Refreshes();

    for (int I = 1; I <= 20; ++I) {
        SetCursorPos(310 + I, 300 + I);
        Notify();
    }
    EXPECT_EQ(F.Lines()->Refreshes(), First) << "a move within the frame refreshed at once";
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{310, 300}));
    EXPECT_TRUE(F.FrameEndWake().Armed());
    EXPECT_EQ(F.Pace().WakeAtUs(), 5000000 + 16667);  // a frame of the session's 60 Hz
    // No tick from now on (the tenth still tick would refresh too): only the frame's end.
    F.Timer().SetEnabled(false);

    EXPECT_TRUE(WaitUntil(2000, [&] {
        forms::Application.ProcessMessages();
        return !F.FrameEndWake().Armed();
    }));
    Settle();
    EXPECT_EQ(F.Lines()->Refreshes(), First + 1);
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{330, 320}));
    EXPECT_EQ(Readout(), L"X , Y = 330 , 320");
    EXPECT_FALSE(F.Pace().WakeAtUs().has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerWatchBurst,
                         ::testing::Values(BurstCase{"the precise wake", forms::TWakeClock::HighResolution},
                                           BurstCase{"a plain waitable timer", forms::TWakeClock::Waitable},
                                           BurstCase{"a window timer", forms::TWakeClock::WindowTimer}),
                         CaseName());

// While moves flow, their stream is the clock: the first move told at or after the frame's end
// refreshes at once, and the wake set for it is taken back; a move before it is left to the wake.
int64_t StreamClockNow = 0;
int64_t StreamClock() { return StreamClockNow; }

TEST_F(PointerWatchTest, AMoveToldAtTheFramesEndRefreshesAtOnce) {
    TMainForm& F = Tracking(300, 300);
    F.TimeFramesBy(&StreamClock);
    StreamClockNow = 7000000;
    SetCursorPos(310, 300);
    Notify();
    ASSERT_EQ(F.Lines()->CrossPos(), (TPoint{310, 300}));
    const int First = F.Lines()->Refreshes();

    StreamClockNow += 4000;
    SetCursorPos(320, 300);
    Notify();
    EXPECT_EQ(F.Lines()->Refreshes(), First) << "a move within the frame refreshed at once";
    ASSERT_EQ(F.Pace().WakeAtUs(), 7000000 + 16667);
    StreamClockNow = 7000000 + 16000;  // still before the frame's end: left to the wake
    SetCursorPos(330, 300);
    Notify();
    EXPECT_EQ(F.Lines()->Refreshes(), First);

    StreamClockNow = 7000000 + 16667;  // the frame's end: the move refreshes, the wake is taken back
    SetCursorPos(340, 300);
    Notify();
    EXPECT_EQ(F.Lines()->Refreshes(), First + 1);
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{340, 300}));
    EXPECT_FALSE(F.Pace().WakeAtUs().has_value());
    EXPECT_FALSE(F.FrameEndWake().Armed());
    F.Timer().SetEnabled(false);  // no tick from now on: a still tick's refresh would count
    Pump(60);                     // a wake that came anyway runs nothing
    EXPECT_EQ(F.Lines()->Refreshes(), First + 1);
}

// A mouse reporting a thousand times a second for half a second (or as often as this machine lets the
// test move the pointer), the pointer moving each time: the
// follows stand at least a frame apart (their time is the program's own clock), however many
// notifications come, and the ticks that find the pointer moved leave it to them. Prints the rate.
TEST_F(PointerWatchTest, AThousandNotificationsASecondMakeAtMostOneRefreshAFrame) {
    TMainForm& F = Tracking(300, 300);
    const TFrameFacts Facts = F.FrameClock().FactsAt(TPoint{300, 300});
    const int64_t Period = Facts.Phase ? Facts.Phase->PeriodUs : Facts.FramePeriodUs;
    const uint64_t Refreshes = F.Lines()->Refreshes();
    const uint64_t Notes = F.PointerWatch().Notes();
    const int64_t Begin = F.FrameClock().NowUs();
    for (int I = 0; I < 500; ++I) {
        // One report a millisecond, the messages handled in between.
        while (F.FrameClock().NowUs() - Begin < I * 1000) forms::Application.ProcessMessages();
        SetCursorPos(300 + I % 400, 300 + I % 7);
        Notify();
        forms::Application.ProcessMessages();
    }
    EXPECT_TRUE(WaitUntil(2000, [&] {
        forms::Application.ProcessMessages();
        return !F.FrameEndWake().Armed();
    }));
    const int64_t Elapsed = F.FrameClock().NowUs() - Begin;
    const auto Made = static_cast<int64_t>(F.Lines()->Refreshes() - Refreshes);
    const auto Told = static_cast<int64_t>(F.PointerWatch().Notes() - Notes);
    std::printf("%lld notifications in %lld us made %lld refreshes (%.0f a second; a frame of %lld us)\n",
                static_cast<long long>(Told), static_cast<long long>(Elapsed), static_cast<long long>(Made),
                static_cast<double>(Made) * 1e6 / static_cast<double>(Elapsed), static_cast<long long>(Period));
    EXPECT_GT(Made, 0);
    // One a frame, and at most the tenth still tick's besides.
    EXPECT_LE(Made, Elapsed / Period + Elapsed / (int64_t{kQuietTicksBeforeRest} * kTickMs * 1000) + 2);
}

// The compositor's phase costs a question to it (under Wine, a read of the display settings): asked at
// the first move and once a second after, the blanks in between counted on from its answer.
int64_t ClockNow = 0;
int64_t SteppedClock() { return ClockNow; }
int TimingAsked = 0;
HRESULT WINAPI CountedTiming(HWND, DWM_TIMING_INFO* Info) {
    ++TimingAsked;
    LARGE_INTEGER Frequency{};
    QueryPerformanceFrequency(&Frequency);
    // Blanks at 0 + k * 10 ms of the stepped clock, in the counter's ticks.
    Info->qpcVBlank = 0;
    Info->qpcRefreshPeriod = static_cast<ULONGLONG>(Frequency.QuadPart / 100);
    return S_OK;
}

TEST(FrameClockTest, TheCompositorIsAskedOnceASecond) {
    TFrameClock Clock;
    Clock.UseClock(&SteppedClock);
    Clock.UseTiming(&CountedTiming);
    TimingAsked = 0;
    ClockNow = 5000000;
    for (int I = 0; I < 200; ++I, ClockNow += 4000) {  // 200 moves in 0.8 s
        const TFrameFacts Facts = Clock.FactsAt(TPoint{10, 10});
        ASSERT_TRUE(Facts.Phase.has_value());
        EXPECT_EQ(Facts.Phase->PeriodUs, 10000);
        // The frame's end, counted on from the one answer.
        EXPECT_EQ(FrameEndAfter(ClockNow, Facts), (ClockNow + kComposeLeadUs) / 10000 * 10000 + 10000 - kComposeLeadUs);
    }
    EXPECT_EQ(TimingAsked, 1);
    ClockNow = 5000000 + kPhaseReadEveryUs;
    Clock.FactsAt(TPoint{10, 10});
    EXPECT_EQ(TimingAsked, 2) << "asked again after a second";
    ClockNow = 1000;  // a clock gone back: asked again
    Clock.FactsAt(TPoint{10, 10});
    EXPECT_EQ(TimingAsked, 3);
}

// ---- Rest -------------------------------------------------------------------------------------------

BOOL WINAPI AcceptRawInput(PCRAWINPUTDEVICE, UINT, UINT) { return TRUE; }
BOOL WINAPI RefuseRawInput(PCRAWINPUTDEVICE, UINT, UINT) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
HWINEVENTHOOK WINAPI AcceptHook(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) {
    return reinterpret_cast<HWINEVENTHOOK>(static_cast<uintptr_t>(0x5EED));
}
HWINEVENTHOOK WINAPI RefuseHook(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) { return nullptr; }
BOOL WINAPI Unhook(HWINEVENTHOOK) { return TRUE; }

struct SourcesCase {
    const char* Name;
    TPointerSourceEntries Entries;
    bool RawInput;
    bool CursorEvent;
};

class PointerWatchSources : public PointerWatchTest, public ::testing::WithParamInterface<SourcesCase> {};

// The timer rests after a round of still ticks only where a source tells of moves; otherwise it ticks
// fast for good, and tracks as it always did.
TEST_P(PointerWatchSources, TheTimerRestsOnlyWithASource) {
    const SourcesCase& C = GetParam();
    TMainForm& F = Tracking(300, 300);
    F.WatchPointerThrough(C.Entries);
    EXPECT_EQ(F.PointerWatch().Sources().RawInput, C.RawInput);
    EXPECT_EQ(F.PointerWatch().Sources().CursorEvent, C.CursorEvent);
    const bool Rests = C.RawInput || C.CursorEvent;
    EXPECT_EQ(F.Timer().Interval(), kTickMs);
    if (Rests) {
        EXPECT_TRUE(PumpUntilResting());
        EXPECT_EQ(F.Timer().Interval(), kRestingTickMs);
    } else {
        // Far more than a round of still ticks.
        const uint64_t Before = F.Lines()->Refreshes();
        Pump(600);
        EXPECT_GE(F.Lines()->Refreshes(), Before + 1) << "no round of still ticks ran";
        EXPECT_FALSE(F.Resting());
        EXPECT_EQ(F.Timer().Interval(), kTickMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerWatchSources,
    ::testing::Values(
        SourcesCase{"none offered", {}, false, false},
        SourcesCase{"both refused", {&RefuseRawInput, &RefuseHook, &Unhook}, false, false},
        SourcesCase{"raw input alone", {&AcceptRawInput, &RefuseHook, &Unhook}, true, false},
        SourcesCase{"the cursor's event alone", {&RefuseRawInput, &AcceptHook, &Unhook}, false, true},
        SourcesCase{"a hook without its release is not taken", {nullptr, &AcceptHook, nullptr}, false, false}),
    CaseName());

// Resting, a notified move brings the fast tick back and places the lines at once; a resting tick
// refreshes as the tenth still tick does; a move that no source told of, found by a resting tick, wakes
// the timer too.
TEST_F(PointerWatchTest, TheRestEndsAtAMoveAndComesBackAfterARoundOfStillTicks) {
    TMainForm& F = Tracking(300, 300);
    ASSERT_TRUE(F.PointerWatch().Watching());
    ASSERT_TRUE(PumpUntilResting());
    EXPECT_EQ(F.Timer().Interval(), kRestingTickMs);

    // Each resting tick refreshes, and leaves the count where the tenth tick does.
    const uint64_t Refreshes = F.Lines()->Refreshes();
    for (int I = 0; I < 3; ++I) F.RunningTimerTimer(&F.Timer());
    EXPECT_EQ(F.Lines()->Refreshes(), Refreshes + 3);
    EXPECT_EQ(F.Lines()->TickCount(), 0);
    EXPECT_TRUE(F.Resting());

    SetCursorPos(500, 350);
    Notify();
    EXPECT_FALSE(F.Resting());
    EXPECT_EQ(F.Timer().Interval(), kTickMs);
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{500, 350}));

    // Still again: a round of fast ticks, then the timer rests.
    EXPECT_TRUE(PumpUntilResting());

    // A move no notification reached us for (its message still waits in the queue): the resting tick
    // follows it and wakes the timer.
    SetCursorPos(520, 360);
    F.RunningTimerTimer(&F.Timer());
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{520, 360}));
    EXPECT_FALSE(F.Resting());
    EXPECT_EQ(F.Timer().Interval(), kTickMs);
    EXPECT_FALSE(F.Pace().FindsUntoldMoves(F.FrameClock().NowUs())) << "one untold move is no pattern";
}

// Ticks that keep finding moves no source told of (a pen, touch, a program that sets the pointer): the
// sources miss moves, and the timer keeps its fast tick for a while, so that such a pointer is followed
// at the tick's rate and not the rest's.
TEST_F(PointerWatchTest, TicksThatKeepFindingUntoldMovesHoldTheRestOff) {
    TMainForm& F = Tracking(300, 300);
    ASSERT_TRUE(PumpUntilResting());
    for (int I = 1; I <= 3; ++I) {
        SetCursorPos(300 + 20 * I, 300);
        F.RunningTimerTimer(&F.Timer());  // no notification handled: the tick finds the move
        Pump(20);                         // a frame apart: each is followed at once
    }
    EXPECT_EQ(F.Lines()->CrossPos(), (TPoint{360, 300}));
    EXPECT_TRUE(F.Pace().FindsUntoldMoves(F.FrameClock().NowUs()));
    // Far more than a round of still ticks: the timer stays awake while the hold lasts.
    for (int I = 0; I < 3 * kQuietTicksBeforeRest; ++I) F.RunningTimerTimer(&F.Timer());
    EXPECT_FALSE(F.Resting());
    EXPECT_EQ(F.Timer().Interval(), kTickMs);
    // The hold ends: the timer rests again.
    EXPECT_TRUE(PumpUntilResting());
}

// Reports that are no move (a button, a wheel, a pointer set where it stands; under Wine, changes of
// the windows under the pointer): resting, they leave the rest alone; awake, just after a follow, they
// start no refresh at the frame's end.
TEST_F(PointerWatchTest, AReportOfNoMoveNeitherWakesTheTimerNorTakesTheFrame) {
    TMainForm& F = Tracking(300, 300);
    ASSERT_TRUE(PumpUntilResting());
    const uint64_t Refreshes = F.Lines()->Refreshes();
    for (int I = 0; I < 5; ++I) Notify();
    EXPECT_TRUE(F.Resting());
    EXPECT_EQ(F.Timer().Interval(), kRestingTickMs);
    EXPECT_FALSE(F.FrameEndWake().Armed());
    EXPECT_EQ(F.Lines()->Refreshes(), Refreshes);

    F.TimeFramesBy(&StandingClock);
    SetCursorPos(340, 310);
    Notify();
    ASSERT_EQ(F.Lines()->CrossPos(), (TPoint{340, 310}));
    EXPECT_FALSE(F.Resting());
    // Within the frame of that follow, the pointer where it was followed to.
    for (int I = 0; I < 5; ++I) Notify();
    EXPECT_FALSE(F.FrameEndWake().Armed()) << "a report of no move took the frame's refresh";
    EXPECT_EQ(F.Lines()->Refreshes(), Refreshes + 1);
}

// A hotkey's key held down: the ticks look for its release, so the timer does not rest until then.
TEST_F(PointerWatchTest, TheTimerNeverRestsWithAKeyHeld) {
    if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
    TMainForm& F = Tracking(300, 300);
    ASSERT_TRUE(PumpUntilResting());

    HoldDown(MOD_CONTROL | MOD_SHIFT, 'V', 3);
    const bool Pressed = WaitUntil(2000, [&] {
        forms::Application.ProcessMessages();
        return F.Mode() == 1;
    });
    ASSERT_TRUE(Pressed) << "the hotkey never came";
    EXPECT_FALSE(F.Resting()) << "a hotkey brings the fast tick back";
    // Far more than a round of still ticks with the key down.
    for (int I = 0; I < 3 * kQuietTicksBeforeRest; ++I) F.RunningTimerTimer(&F.Timer());
    Pump(300);
    EXPECT_TRUE(F.HotKeys().AnyHeld());
    EXPECT_FALSE(F.Resting());
    EXPECT_EQ(F.Timer().Interval(), kTickMs);

    ReleaseHeld(MOD_CONTROL | MOD_SHIFT, 'V');
    EXPECT_TRUE(PumpUntilResting());
    EXPECT_FALSE(F.HotKeys().AnyHeld());
}

// The end gives the sources back: a new controller registers them again.
TEST_F(PointerWatchTest, TheEndGivesTheSourcesBack) {
    Tracking(300, 300);
    ASSERT_TRUE(Form->PointerWatch().Watching());
    Form.reset();
    UINT Count = 0;
    GetRegisteredRawInputDevices(nullptr, &Count, sizeof(RAWINPUTDEVICE));
    EXPECT_EQ(Count, 0u) << "raw input is still registered";
}

}  // namespace
}  // namespace tq::test
