// libFuzzer target: the command line as the program receives it (any bytes; the program hands the
// splitter UTF-8, a subset), split into positions, and the settings read from them with their integer
// syntax. Checks, besides the sanitizers:
//   - every word is non-empty and holds neither a double quote nor a NUL;
//   - the words, in order, are a subsequence of the input after the program's path;
//   - quoting every word and joining them gives the same words back;
//   - StrToIntDef agrees with an independent reference of the settings' integer syntax on every word and on
//     the whole input, and reads back every 32-bit value written in each of its forms.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/core/Settings.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "finding: %s (input of %zu bytes)\n", what, input.size());
    std::abort();
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDec(char c) { return c >= '0' && c <= '9'; }

// The integer syntax of a setting, written again independently and differently: no value, when the word is
// not an integer of the syntax.
std::optional<int32_t> ReferenceInteger(std::string_view t) {
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    t.remove_prefix(first);
    std::string_view hex;
    bool isHex = false;
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        hex = t.substr(2);
        isHex = true;
    } else if (t[0] == '$' || t[0] == 'x' || t[0] == 'X') {
        hex = t.substr(1);
        isHex = true;
    }
    if (isHex) {
        if (hex.empty()) return std::nullopt;
        for (char c : hex)
            if (!IsHex(c)) return std::nullopt;
        const size_t nonZero = hex.find_first_not_of('0');
        if (nonZero != std::string_view::npos && hex.size() - nonZero > 8) return std::nullopt;
        const unsigned long v = std::strtoul(
            std::string(hex.substr(nonZero == std::string_view::npos ? hex.size() : nonZero)).c_str(), nullptr, 16);
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    for (char c : t)
        if (!IsDec(c)) return std::nullopt;
    const size_t nonZero = t.find_first_not_of('0');
    if (nonZero == std::string_view::npos) return 0;
    const std::string_view digits = t.substr(nonZero);
    if (digits.size() > 10) return std::nullopt;
    long long v = std::strtoll(std::string(digits).c_str(), nullptr, 10);
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

void CheckInteger(std::string_view word, std::string_view input) {
    const std::optional<int32_t> expected = ReferenceInteger(word);
    // Two defaults that cannot both be the value: a word that is an integer gives the same value with
    // either, one that is not gives each default back.
    const int32_t a = tq::StrToIntDef(word, 0x5A5A5A5A);
    const int32_t b = tq::StrToIntDef(word, -0x5A5A5A5A);
    if (expected) {
        if (a != *expected || b != *expected) Fail("StrToIntDef differs from the reference on an integer", input);
    } else {
        if (a != 0x5A5A5A5A || b != -0x5A5A5A5A) Fail("StrToIntDef took a word that is not an integer", input);
    }
}

void CheckRoundTrip(int32_t value, std::string_view input) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    if (tq::StrToIntDef(text, value ^ 1) != value) Fail("decimal value not read back", input);
    const auto bits = static_cast<unsigned>(static_cast<uint32_t>(value));
    for (const char* format : {"$%X", "x%x", "X%08X", "0x%x", "0X%X", "  0x%08x"}) {
        std::snprintf(text, sizeof text, format, bits);
        if (tq::StrToIntDef(text, value ^ 1) != value) Fail("hexadecimal value not read back", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> words = tq::SplitCommandLine(input);
    // The words are a subsequence of the input: nothing is made up, nothing is reordered.
    size_t at = 0;
    for (const std::string& word : words) {
        if (word.empty()) Fail("empty word", input);
        if (word.find('"') != std::string::npos) Fail("word with a double quote", input);
        if (word.find('\0') != std::string::npos) Fail("word with a NUL", input);
        for (char c : word) {
            at = input.find(c, at);
            if (at == std::string_view::npos) Fail("word not taken from the input", input);
            ++at;
        }
        CheckInteger(word, input);
    }
    // Quoted again and joined, the words split into themselves.
    std::string joined = "program";
    for (const std::string& word : words) joined += " \"" + word + "\"";
    if (tq::SplitCommandLine(joined) != words) Fail("quoted words do not split back", input);

    // The settings as FormCreate and FormShow read them.
    const tq::TSettings settings = tq::ReadSettings(words);
    (void)settings;
    (void)tq::ForegroundWindowPosition(words);
    (void)tq::PauseKeyTextPosition(words);
    (void)tq::PanelSizeFromCode(tq::StrToIntDef(input, 1));

    CheckInteger(input, input);
    int32_t value = 0;
    std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    CheckRoundTrip(value, input);
    return 0;
}
