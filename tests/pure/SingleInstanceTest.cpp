// The single-instance rule: which outcomes of the mutex's creation mean that another copy runs.

#include <gtest/gtest.h>

#include "controller/core/SingleInstance.h"
#include "tests/support/Cases.h"

namespace tq {
namespace {

// One row of the rule: Created and LastError are the two inputs handed to InstanceRoleOf, and
// Expected is the role it must give.
struct InstanceCase {
    const char* Name;
    bool Created;
    uint32_t LastError;
    TInstanceRole Expected;
};

class SingleInstanceRole : public ::testing::TestWithParam<InstanceCase> {};

// Across the rows, Second comes only for the error 183, with or without Created, and for 5 without
// Created. The code 5 with Created, and every other code, gives First.
TEST_P(SingleInstanceRole, Holds) {
    const InstanceCase& C = GetParam();
    EXPECT_EQ(InstanceRoleOf(C.Created, C.LastError), C.Expected);
}

// Each row runs as its own test, named from its Name by CaseName.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceRole,
    ::testing::Values(InstanceCase{"created anew", true, 0, TInstanceRole::First},
                      InstanceCase{"opened, held by a copy of the same rights", true, 183, TInstanceRole::Second},
                      InstanceCase{"refused, held by an elevated copy or another user", false, 5,
                                   TInstanceRole::Second},
                      InstanceCase{"refused with already-exists", false, 183, TInstanceRole::Second},
                      InstanceCase{"a handle and a stale access-denied", true, 5, TInstanceRole::First},
                      InstanceCase{"the name taken by another kind of object", false, 6, TInstanceRole::First},
                      InstanceCase{"out of resources", false, 1450, TInstanceRole::First},
                      InstanceCase{"failed without an error", false, 0, TInstanceRole::First}),
    test::CaseName());

}  // namespace
}  // namespace tq
