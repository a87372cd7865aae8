#pragma once
// The one idiom of the test tables: a struct of a case's inputs and literal expectations whose first
// field is `const char* Name`, an array of rows, a TEST_P over the struct, and
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::ValuesIn(kRows), CaseName());
// (or ::testing::Values(...rows...)), so that each row runs, and fails, under its own name.

#include <gtest/gtest.h>

#include <string>

namespace tq::test {

// A row's name as a test name: its Name with every character other than a letter or a digit made
// '_' ("bottom, 40 high" runs as bottom__40_high); rows without a Name are numbered.
struct CaseName {
    template <class TParam>
    std::string operator()(const ::testing::TestParamInfo<TParam>& Info) const {
        if constexpr (requires { Info.param.Name; }) {
            std::string Name = Info.param.Name;
            for (char& C : Name) {
                const bool Plain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
                if (!Plain) C = '_';
            }
            return Name;
        } else {
            return std::to_string(Info.index);
        }
    }
};

}  // namespace tq::test
