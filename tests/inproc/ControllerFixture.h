#pragma once
// A real controller in the test process: made with FormCreate as the program makes it, on the test
// session's screen, and freed when the test ends (which unregisters its hotkeys).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/MainForm.h"
#include "forms/Forms.h"
#include "tests/support/Pump.h"
#include "tests/support/Screen.h"

namespace tq::test {

// The command-line words for a line mode and a size code (position 3), everything else default;
// Extra words follow position 9 (positions 10 and 11).
inline std::vector<std::string> Positions(int Mode, int SizeCode = 1, std::vector<std::string> Extra = {}) {
    std::vector<std::string> P{"x", "2", std::to_string(SizeCode), "255", std::to_string(Mode), "1", "1", "0", "0"};
    P.insert(P.end(), Extra.begin(), Extra.end());
    return P;
}

class ControllerTest : public testing::Test {
protected:
    void TearDown() override {
        Form.reset();
        forms::Application.ResetTerminated();
    }

    // Puts the pointer at (X, Y) and makes the controller, as the program does at start.
    TMainForm& Start(const std::vector<std::string>& Words, int X = 100, int Y = 100) {
        SetCursorPos(X, Y);
        Form = TMainForm::Create(Words);
        return *Form;
    }

    std::unique_ptr<TMainForm> Form;
};

}  // namespace tq::test
