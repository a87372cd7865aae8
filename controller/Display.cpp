// Monitors, DPI scaling, the pointer and the optional display functions. (Being built.)

#include "controller/MainForm.h"

namespace tq {

bool PointInRect(int, int, const TRect&) { throw forms::EFormsError("PointInRect: not built yet"); }
int MonitorIndexAt(int, int) { throw forms::EFormsError("MonitorIndexAt: not built yet"); }
void MonitorRectAt(int, int, TRect&) { throw forms::EFormsError("MonitorRectAt: not built yet"); }
bool IsNt6OrLater() { throw forms::EFormsError("IsNt6OrLater: not built yet"); }

int TMainForm::Scaled(int) { throw forms::EFormsError("Scaled: not built yet"); }
void TMainForm::GetCursorPoint(TPoint&) { throw forms::EFormsError("GetCursorPoint: not built yet"); }
void TMainForm::LoadDisplayApis() { throw forms::EFormsError("LoadDisplayApis: not built yet"); }

}  // namespace tq
