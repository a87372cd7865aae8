/*
 * Checks two functions that read text sent from another process. ReadCopyDataText turns a pointer
 * and a byte count into a string. The string ends at the size or at the first NUL, whichever comes
 * first. It is empty for null data or a zero size. ClassifyIncomingText maps only the exact texts
 * "TQQuitNow" and "TQPauCont" to their values. Every other text, including case changes, spaces
 * and line ends, is Other.
 */
#include "controller/core/HostText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tq {
namespace {

TEST(HostText, ReadsWithinTheRecordOnly) {
    const char quit[] = "TQQuitNow";  // with its NUL
    // Has no terminator, so the cases of size 9 and 10 show that the size alone bounds the read.
    const char noNul[] = {'T', 'Q', 'P', 'a', 'u', 'C', 'o', 'n', 't', 'X'};
    // sizeof counts 11 bytes with the final NUL, yet the read stops at the embedded NUL after
    // three characters.
    const char early[] = "TQQ\0uitNow";
    const struct {
        const char* name;
        const void* data;
        uint32_t size;
        std::string expected;
    } cases[] = {
        {"with_nul", quit, sizeof quit, "TQQuitNow"},
        {"size_without_nul", quit, 9, "TQQuitNow"},
        {"size_shorter_than_text", quit, 4, "TQQu"},
        {"no_nul_takes_size_bytes", noNul, 9, "TQPauCont"},
        {"no_nul_whole_buffer", noNul, sizeof noNul, "TQPauContX"},
        {"stops_at_first_nul", early, sizeof early, "TQQ"},
        {"null_data", nullptr, 10, ""},
        {"zero_size", quit, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadCopyDataText(c.data, c.size), c.expected) << c.name;
}

TEST(HostText, OnlyExactTextsAreRecognised) {
    const struct {
        const char* text;
        TIncomingText expected;
    } cases[] = {
        {"TQQuitNow", TIncomingText::QuitNow},
        {"TQPauCont", TIncomingText::PauseContinue},
        {"tqquitnow", TIncomingText::Other},
        {"TQQUITNOW", TIncomingText::Other},
        {"TQQuitNow ", TIncomingText::Other},
        {"TQQuitNow\r\n", TIncomingText::Other},
        {"TQPauCont\n", TIncomingText::Other},
        {" TQPauCont", TIncomingText::Other},
        {"", TIncomingText::Other},
        {"TQCH_1", TIncomingText::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyIncomingText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tq
