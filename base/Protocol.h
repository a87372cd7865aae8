#pragma once
// What other processes see of the crosshair: the window classes by which the host and the crosshair
// find each other, the texts they exchange by WM_COPYDATA, the single-instance mutex and the bound
// on a send. The one home of these names for the program, the host stand-in and the tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// The host's window, to which the crosshair reports its mode changes and its close by Esc.
inline constexpr char kHostWindowClass[] = "TarnquillScreenCapturePanel";
inline constexpr wchar_t kHostClassW[] = L"TarnquillScreenCapturePanel";
// The crosshair's controller window, by which other processes (and a second copy) find it.
inline constexpr char kCrossHairWindowClass[] = "TarnquillScreenCrossHairPanel";
inline constexpr wchar_t kCrossHairClassW[] = L"TarnquillScreenCrossHairPanel";

// The named mutex of the single-instance rule.
inline constexpr wchar_t kMutexName[] = L"TQCrossHair";

// In, from any process: quit (the host hears nothing), and pause or continue.
inline constexpr std::string_view kQuitNowText = "TQQuitNow";
inline constexpr std::string_view kPauseContinueText = "TQPauCont";

// Out, to the host: "TQCH_" and the new line mode in decimal, and the close by Esc.
inline std::string ModeHostText(int32_t Mode) { return "TQCH_" + std::to_string(Mode); }
inline constexpr const char* kCloseHostText = "TQCH_999";

// How long a text send waits for a receiver that does not answer before giving up, in milliseconds.
inline constexpr uint32_t kSendTimeoutMs = 5000;

}  // namespace tq
