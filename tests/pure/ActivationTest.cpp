// When the tick's refresh takes a change of the foreground window for another program becoming active.

#include <gtest/gtest.h>

#include "controller/core/Activation.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationAnotherProgramBecameActive,
    ::testing::Values(ActivationCase{"another window of another program", 0x100, 0x200, false, true},
                      ActivationCase{"the first look finds one", 0, 0x200, false, true},
                      ActivationCase{"the same window again", 0x200, 0x200, false, false},
                      ActivationCase{"no foreground window (another desktop)", 0x200, 0, false, false},
                      ActivationCase{"back from none to the same window", 0, 0x100, false, true},
                      ActivationCase{"one of ours", 0x100, 0x300, true, false}),
    test::CaseName());

}  // namespace
}  // namespace tq
