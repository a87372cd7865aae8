// The in-process tests run real windows and timers of the form layer under Wine.
#include <gtest/gtest.h>

#include "forms/Forms.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Failures inside window procedures and timers are discarded, as in the program.
    forms::Application.OnException = [](void*, std::exception_ptr) {};
    forms::Application.SetTitle(L"Vevide Daredevor");
    forms::Application.Initialize();
    return RUN_ALL_TESTS();
}
