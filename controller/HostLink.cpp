// The short texts carried by WM_COPYDATA: out to the host window and to a running copy, and in from
// any process.

#include <vector>

#include "controller/MainForm.h"
#include "controller/core/HostText.h"

namespace tq {

using forms::Application;

void SendTextToWindowClass(const wchar_t* ClassName, std::string_view Text) {
    // A NUL-terminated copy of the text for this one send; freed on every path.
    std::vector<char> copy(Text.begin(), Text.end());
    copy.push_back('\0');
    COPYDATASTRUCT record{};
    record.dwData = 0;
    record.cbData = static_cast<DWORD>(copy.size());
    record.lpData = copy.data();
    HWND target = FindWindowW(ClassName, nullptr);
    if (target == nullptr) return;
    // Texts sent to us while we wait are still handled (SMTO_NORMAL); a receiver that does not answer
    // is given up after a bounded wait instead of hanging this program.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        kSendTimeoutMs, &result);
}

void NotifyHost(std::string_view Text) { SendTextToWindowClass(kHostClassW, Text); }

void NotifyRunningInstance(std::string_view Text) { SendTextToWindowClass(kCrossHairClassW, Text); }

void TMainForm::WMCopyData(const COPYDATASTRUCT* Data) {
    IgnoreFailure([&] {
        // Never read beyond cbData bytes; only an exact known text has an effect.
        const std::string text = Data != nullptr ? ReadCopyDataText(Data->lpData, Data->cbData) : std::string();
        switch (ClassifyIncomingText(text)) {
            case TIncomingText::QuitNow:
                Application.Terminate();
                break;
            case TIncomingText::PauseContinue:
                TogglePause();
                break;
            case TIncomingText::Other:
                break;
        }
    });
}

}  // namespace tq
