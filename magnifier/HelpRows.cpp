// The help rows: which hotkey does what. (Being built.)

#include "controller/MainForm.h"

namespace tq {

void TMainForm::CreateHelpRows() { throw forms::EFormsError("CreateHelpRows: not built yet"); }
void TMainForm::UpdateHelpRows() { throw forms::EFormsError("UpdateHelpRows: not built yet"); }

}  // namespace tq
