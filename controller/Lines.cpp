// The line windows and the 10 ms tracking timer. (Being built.)

#include "controller/MainForm.h"

namespace tq {

forms::TForm* TMainForm::CreateLineWindow(bool) { throw forms::EFormsError("CreateLineWindow: not built yet"); }
void TMainForm::RunningTimerTimer(void*) { throw forms::EFormsError("RunningTimerTimer: not built yet"); }

}  // namespace tq
