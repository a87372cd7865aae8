// libFuzzer target: the reader of a received WM_COPYDATA record (WMCopyData, and the host stand-in), with
// any bytes and any cbData. The input's first 4 bytes (little-endian, missing ones 0) are the record's
// cbData, the rest its data. The platform guarantees that cbData bytes stand at lpData, so the data is
// handed over in a heap block of exactly the cbData taken (cbData modulo the data's length + 1, which is
// cbData itself whenever it fits): AddressSanitizer stops any read beyond the record. A record without
// data is read with the raw cbData. Checks, besides the sanitizers:
//   - the text is the data up to its first NUL, never longer than cbData, and holds no NUL;
//   - only the exact texts "TQQuitNow" and "TQPauCont" are recognised.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "controller/core/HostText.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t declared = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) declared |= static_cast<uint32_t>(data[i]) << (8 * i);
    const uint8_t* payload = size > 4 ? data + 4 : data + size;
    const size_t payloadSize = size > 4 ? size - 4 : 0;

    const uint32_t cbData = static_cast<uint32_t>(declared % (static_cast<uint64_t>(payloadSize) + 1));
    const std::unique_ptr<char[]> record(new char[cbData]);
    if (cbData > 0) std::memcpy(record.get(), payload, cbData);

    const std::string text = tq::ReadCopyDataText(record.get(), cbData);
    if (text.size() > cbData) Fail("text longer than cbData");
    if (text.find('\0') != std::string::npos) Fail("text with a NUL");
    if (std::memcmp(text.data(), record.get(), text.size()) != 0) Fail("text not taken from the record");
    if (text.size() < cbData && record[text.size()] != '\0') Fail("text ends before the record without a NUL");

    const tq::TIncomingText kind = tq::ClassifyIncomingText(text);
    const tq::TIncomingText expected = text == "TQQuitNow"   ? tq::TIncomingText::QuitNow
                                       : text == "TQPauCont" ? tq::TIncomingText::PauseContinue
                                                             : tq::TIncomingText::Other;
    if (kind != expected) Fail("text classified wrongly");

    if (!tq::ReadCopyDataText(nullptr, declared).empty()) Fail("a record without data gave a text");
    return 0;
}
