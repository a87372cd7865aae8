/*
 * Extracts the text from a WM_COPYDATA record and sorts it into one of the two known commands or
 * Other.
 */
#include "controller/core/HostText.h"

#include <cstring>

namespace tq {

std::string ReadCopyDataText(const void* Data, uint32_t Size) {
    if (Data == nullptr || Size == 0) return {};
    const auto* bytes = static_cast<const char*>(Data);
    const void* nul = std::memchr(bytes, '\0', Size);
    // Without a NUL, all Size bytes form the text.
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : Size;
    return std::string(bytes, length);
}

TIncomingText ClassifyIncomingText(std::string_view Text) {
    // Only a whole-string match counts; a longer text beginning with a known one is Other.
    if (Text == kQuitNowText) return TIncomingText::QuitNow;
    if (Text == kPauseContinueText) return TIncomingText::PauseContinue;
    return TIncomingText::Other;
}

}  // namespace tq
