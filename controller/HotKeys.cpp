// The global hotkeys and the mode, pause and close commands. (Being built.)

#include "controller/MainForm.h"

namespace tq {

int HotKeyIds[6] = {};

bool RegisterOneHotKey(HWND, int&, const wchar_t*, UINT, UINT) {
    throw forms::EFormsError("RegisterOneHotKey: not built yet");
}
void UnregisterOneHotKey(HWND, int&) {}

// Until the hotkeys are built, registering only makes the controller's window, as the real one does.
void TMainForm::RegisterHotKeys() { Handle(); }
void TMainForm::UnregisterHotKeys() {}
void TMainForm::WMHotKey(WPARAM, LPARAM) {}
void TMainForm::SetMode(int) { throw forms::EFormsError("SetMode: not built yet"); }
void TMainForm::TogglePause() { throw forms::EFormsError("TogglePause: not built yet"); }

}  // namespace tq
