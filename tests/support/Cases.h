#pragma once
// The one idiom of the test tables: a struct of a case's inputs and literal expectations whose first
// field is `const char* Name`, a TEST_P over it, and
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::Values(...rows...), CaseName());
// so that each row runs, and fails, under its own name.

#include <gtest/gtest.h>

#include <string>

namespace tq::test {

struct CaseName {
    template <class TParam>
    std::string operator()(const ::testing::TestParamInfo<TParam>& Info) const {
        return Info.param.Name;
    }
};

}  // namespace tq::test
