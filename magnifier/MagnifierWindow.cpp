// The magnifier window: its window tree, size and place. (Being built.)

#include "controller/MainForm.h"

namespace tq {

void GetTaskbarRect(TRect&) { throw forms::EFormsError("GetTaskbarRect: not built yet"); }
void GetMinScreenSize(TPoint&) { throw forms::EFormsError("GetMinScreenSize: not built yet"); }

void TMainForm::CreateMagnifier() { throw forms::EFormsError("CreateMagnifier: not built yet"); }
void TMainForm::CreateZoomBox() { throw forms::EFormsError("CreateZoomBox: not built yet"); }
int TMainForm::GetTaskbarHeight() { throw forms::EFormsError("GetTaskbarHeight: not built yet"); }
void TMainForm::SizeMagnifier(int, int) { throw forms::EFormsError("SizeMagnifier: not built yet"); }
void TMainForm::PlaceMagnifier(bool) { throw forms::EFormsError("PlaceMagnifier: not built yet"); }

}  // namespace tq
