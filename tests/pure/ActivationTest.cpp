// When the tick's refresh takes a change of the foreground window for another program becoming active,
// and who an activation of ours is passed on to.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "controller/core/Activation.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

// Each case passes the foreground window at the last look (Before), the one found now (Now) and
// whether Now belongs to this program; 0 stands for no foreground window at all.
struct ActivationCase {
    const char* Name;
    uint64_t Before;
    uint64_t Now;
    bool NowIsOurs;
    bool Expected;
};

class ActivationAnotherProgramBecameActive : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationAnotherProgramBecameActive, Holds) {
    const ActivationCase& C = GetParam();
    EXPECT_EQ(AnotherProgramBecameActive(C.Before, C.Now, C.NowIsOurs), C.Expected);
}

// Across these cases the answer is true only when Now is nonzero, differs from Before and is not
// ours. A first look going from 0 to 0x200 counts. Losing the foreground (0x200 to 0), seeing the
// same window again, or finding our own 0x300 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationAnotherProgramBecameActive,
    ::testing::Values(ActivationCase{"another window of another program", 0x100, 0x200, false, true},
                      ActivationCase{"the first look finds one", 0, 0x200, false, true},
                      ActivationCase{"the same window again", 0x200, 0x200, false, false},
                      ActivationCase{"no foreground window (another desktop)", 0x200, 0, false, false},
                      ActivationCase{"back from none to the same window", 0, 0x100, false, true},
                      ActivationCase{"one of ours", 0x100, 0x300, true, false}),
    test::CaseName());

// Windows as the hand-over sees them: another program's window that shows and takes input, and the
// same with one fact otherwise.
TWindowFacts Plain(uint64_t W) { return TWindowFacts{.Window = W, .Visible = true, .Enabled = true, .HasArea = true}; }
// Starts from Plain and sets one bool fact through the member pointer. With(0x10,
// &TWindowFacts::Enabled, false) is thus a shown window that takes no input, and Value's default
// of true lets With(W, &TWindowFacts::Cloaked) turn a fact on.
TWindowFacts With(uint64_t W, bool TWindowFacts::*Fact, bool Value = true) {
    TWindowFacts F = Plain(W);
    F.*Fact = Value;
    return F;
}
// Marks the window as one of this program's, a fact both ActivationHeir and the z-order scan pass
// over.
TWindowFacts Ours(uint64_t W) { return With(W, &TWindowFacts::Ours); }

// Worked is the window the user last worked in, empty once it is gone. ZOrder lists windows from
// the top down. Expected is the heir's handle, or 0 when no window qualifies.
struct HeirCase {
    const char* Name;
    std::optional<TWindowFacts> Worked;
    std::vector<TWindowFacts> ZOrder;
    uint64_t Expected;
};

class ActivationHeirOf : public ::testing::TestWithParam<HeirCase> {};

TEST_P(ActivationHeirOf, Holds) {
    const HeirCase& C = GetParam();
    EXPECT_EQ(ActivationHeir(C.Worked, C.ZOrder), C.Expected);
}

// By these cases the worked-in window keeps the activation while it is visible, enabled, has area,
// and is neither minimized, cloaked nor ours. It keeps it even as a tool or WS_EX_NOACTIVATE
// window, or when it is absent from ZOrder. Otherwise the first ZOrder entry free of all those
// faults, and neither tool nor no-activate, wins: 0x11 above the disabled 0x10. With none left,
// the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationHeirOf,
    ::testing::Values(
        // The window the user worked in, where the user can go on there.
        HeirCase{"the window worked in, below another", Plain(0x10), {Ours(0x30), Plain(0x20), Plain(0x10)}, 0x10},
        HeirCase{"the window worked in, not in the z-order looked at", Plain(0x10), {Plain(0x20)}, 0x10},
        HeirCase{"the window worked in, a tool window that had the foreground",
                 With(0x10, &TWindowFacts::ToolOnly),
                 {Plain(0x20)},
                 0x10},
        HeirCase{"the window worked in, WS_EX_NOACTIVATE but had the foreground",
                 With(0x10, &TWindowFacts::NoActivate),
                 {Plain(0x20)},
                 0x10},
        // Where the user cannot, the first window from the top that takes activation.
        HeirCase{"the window worked in is gone", std::nullopt, {Ours(0x30), Plain(0x20), Plain(0x21)}, 0x20},
        HeirCase{"the window worked in was minimized",
                 With(0x10, &TWindowFacts::Minimized),
                 {Ours(0x30), Plain(0x20)},
                 0x20},
        HeirCase{"the window worked in is disabled behind its dialog",
                 With(0x10, &TWindowFacts::Enabled, false),
                 {Ours(0x30), Plain(0x11), With(0x10, &TWindowFacts::Enabled, false)},
                 0x11},
        HeirCase{"the window worked in was hidden", With(0x10, &TWindowFacts::Visible, false), {Plain(0x20)}, 0x20},
        HeirCase{"the window worked in is cloaked", With(0x10, &TWindowFacts::Cloaked), {Plain(0x20)}, 0x20},
        HeirCase{"the window worked in has no area", With(0x10, &TWindowFacts::HasArea, false), {Plain(0x20)}, 0x20},
        HeirCase{"the window worked in is ours", Ours(0x10), {Ours(0x10), Plain(0x20)}, 0x20},
        HeirCase{"our windows are passed over", std::nullopt, {Ours(0x30), Ours(0x31), Ours(0x32), Plain(0x20)}, 0x20},
        HeirCase{"a hidden window is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::Visible, false), Plain(0x21)},
                 0x21},
        HeirCase{"a disabled window is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::Enabled, false), Plain(0x21)},
                 0x21},
        HeirCase{"a minimized window is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::Minimized), Plain(0x21)},
                 0x21},
        HeirCase{"a window without area is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::HasArea, false), Plain(0x21)},
                 0x21},
        HeirCase{"a cloaked window is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::Cloaked), Plain(0x21)},
                 0x21},
        HeirCase{"a WS_EX_NOACTIVATE window is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::NoActivate), Plain(0x21)},
                 0x21},
        HeirCase{"a tool window is passed over",
                 std::nullopt,
                 {With(0x20, &TWindowFacts::ToolOnly), Plain(0x21)},
                 0x21},
        HeirCase{"no window can take it",
                 std::nullopt,
                 {Ours(0x30), With(0x20, &TWindowFacts::NoActivate), With(0x21, &TWindowFacts::Visible, false)},
                 0},
        HeirCase{"no window at all", std::nullopt, {}, 0}),
    test::CaseName());

}  // namespace
}  // namespace tq
