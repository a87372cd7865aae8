#pragma once
// The short texts that the crosshair exchanges with the host and with another copy of itself by
// WM_COPYDATA: single-byte ASCII, recognised only when equal to a known text exactly.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Protocol.h"

namespace tq {

// The texts and the window classes themselves are the protocol's: base/Protocol.h.

// The text of a received record: up to its first NUL and never beyond Size bytes; no data gives "".
std::string ReadCopyDataText(const void* Data, uint32_t Size);

enum class TIncomingText { Other, QuitNow, PauseContinue };
TIncomingText ClassifyIncomingText(std::string_view Text);

}  // namespace tq
