// A crosshair that a test ends by force (its end by the child process's handle, as after a failing
// test) leaves nothing behind for the next one: its global hotkey atoms are removed by name, and the
// next crosshair starts, registers and gives back its own as if it were the first.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2E.h"

namespace {

using e2e::TProcess;
using e2e::WaitUntil;
using tq::test::HotKeyAtomsHeld;

constexpr DWORD kEnd = 15000;  // bound for a crosshair to start or end

class ForcedEndE2E : public testing::Test {
protected:
    void SetUp() override {
        // A crosshair left over from an earlier test would take the first start as its end.
        ASSERT_EQ(FindWindowW(tq::kCrossHairClassW, nullptr), nullptr);
        if (const std::string Held = e2e::HotKeysHeldElsewhere(); !Held.empty()) GTEST_SKIP() << Held;
        ASSERT_EQ(HotKeyAtomsHeld(), 0) << "atoms of an earlier crosshair are still there";
    }
};

// Starts a crosshair and waits until it holds all six atoms.
void StartHoldingItsAtoms(TProcess& P) {
    ASSERT_TRUE(P.Started());
    ASSERT_NE(e2e::WaitForProcessWindow(P, tq::kCrossHairClassW, kEnd, true), nullptr);
    ASSERT_TRUE(WaitUntil(kEnd, [] { return HotKeyAtomsHeld() == 6; })) << HotKeyAtomsHeld() << " of 6 atoms";
}

TEST_F(ForcedEndE2E, ACrosshairEndedByForceLeavesNoAtoms) {
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 2 1 0 0 0");
    StartHoldingItsAtoms(P);
    P.End(0);  // by its handle, at once: the crosshair gives nothing back itself
    EXPECT_TRUE(P.Ended());
    EXPECT_EQ(HotKeyAtomsHeld(), 0) << "stale atoms after the end by force";

    // The next crosshair takes the atoms afresh, and its own end gives every one of them back.
    TProcess Next(L"TQCrossHair.exe", L"x 2 1 255 2 1 0 0 0");
    StartHoldingItsAtoms(Next);
    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    DWORD Code = 1234;
    ASSERT_TRUE(Next.WaitForExit(kEnd, &Code));
    EXPECT_EQ(Code, 0u);
    EXPECT_EQ(HotKeyAtomsHeld(), 0) << "the quit left atoms behind";
}

TEST_F(ForcedEndE2E, AQuitIsNotTidiedAfter) {
    // The atoms a crosshair fails to give back at its own end stay for the tests to see: only an end by
    // force removes them. A reference the test adds itself stands for one the crosshair kept.
    TProcess P(L"TQCrossHair.exe", L"x 2 1 255 2 1 0 0 0");
    StartHoldingItsAtoms(P);
    const ATOM Kept = GlobalAddAtomW(tq::test::kHotKeyAtomNames[3]);
    ASSERT_NE(Kept, 0);
    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    ASSERT_TRUE(P.WaitForExit(kEnd));
    P.End(0);
    EXPECT_EQ(GlobalFindAtomW(tq::test::kHotKeyAtomNames[3]), Kept);
    EXPECT_EQ(HotKeyAtomsHeld(), 1);
    GlobalDeleteAtom(Kept);
    EXPECT_EQ(HotKeyAtomsHeld(), 0);
}

}  // namespace
