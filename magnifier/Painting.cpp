// The zoom box picture. (Being built.)

#include "controller/MainForm.h"

namespace tq {

int GetWindowsVersionClass() { throw forms::EFormsError("GetWindowsVersionClass: not built yet"); }

void TMainForm::CreateCaptureBitmaps() { throw forms::EFormsError("CreateCaptureBitmaps: not built yet"); }
void TMainForm::FreeCaptureBitmaps() {}
void TMainForm::ZoomBoxPaint(void*) { throw forms::EFormsError("ZoomBoxPaint: not built yet"); }
void TMainForm::DrawCursor(forms::TCanvas&, bool, int, int, int, int) {
    throw forms::EFormsError("DrawCursor: not built yet");
}

}  // namespace tq
