/*
 * Turns the command line into settings. SplitCommandLine breaks the line into words, dropping the
 * program's path. StrToIntDef reads each word as a decimal or hex number, or falls back to a
 * default. ReadSettings, ForegroundWindowPosition and PauseKeyTextPosition then read words by
 * their position.
 */
#include "controller/core/Settings.h"

namespace tq {

namespace {

// Every byte from 1 to 32 separates words. A zero byte is not a separator: the loops stop on it as
// the end of the line.
bool IsSeparator(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

// Reads one word starting at i; returns the index after it.
size_t ReadWord(std::string_view s, size_t i, std::string& word) {
    word.clear();
    for (;;) {
        while (i < s.size() && s[i] != '\0' && IsSeparator(s[i])) ++i;
        // A pair of quotes standing alone is skipped with the separators around it. An empty word
        // would otherwise end SplitCommandLine's list.
        if (i + 1 < s.size() && s[i] == '"' && s[i + 1] == '"') {
            i += 2;
        } else {
            break;
        }
    }
    while (i < s.size() && s[i] != '\0' && !IsSeparator(s[i])) {
        // Quotes group text and are dropped, so separators inside them stay in the word: a"b c"d
        // gives "ab cd". A quote left unclosed runs to the end of the line.
        if (s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '\0' && s[i] != '"') word += s[i++];
            if (i < s.size() && s[i] == '"') ++i;
        } else {
            word += s[i++];
        }
    }
    return i;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view CommandLine) {
    std::vector<std::string> words;
    std::string word;
    size_t i = ReadWord(CommandLine, 0, word);  // the program's own path
    for (;;) {
        i = ReadWord(CommandLine, i, word);
        // An empty word means the end of the line or a zero byte, so the list ends at the first
        // one.
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

int32_t StrToIntDef(std::string_view Text, int32_t Default) {
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ') ++i;
    std::string_view s = Text.substr(i);
    if (s.empty()) return Default;

    size_t hexStart = 0;
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') {
        hexStart = 1;
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        hexStart = 2;
    }
    if (hexStart > 0) {
        std::string_view digits = s.substr(hexStart);
        if (digits.empty()) return Default;
        uint32_t value = 0;
        int significant = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return Default;
            // Leading zeros do not count toward the eight digits. Eight digits fill 32 bits, so
            // "$FFFFFFFF" gives -1.
            if (significant > 0 || d != 0) ++significant;
            if (significant > 8) return Default;
            value = (value << 4) | static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(value);
    }

    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return Default;
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return Default;
        value = value * 10 + (c - '0');
        // One past INT32_MAX is let through so that "-2147483648" parses. Without a minus sign,
        // the range check below turns it into Default.
        if (value > int64_t{INT32_MAX} + 1) return Default;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return Default;
    return static_cast<int32_t>(value);
}

int32_t PanelSizeFromCode(int32_t Code) {
    switch (Code) {
        case 2:
            return 320;
        case 3:
            return 400;
        case 4:
            return 480;
        default:
            return 240;
    }
}

TSettings ReadSettings(const std::vector<std::string>& Positions) {
    TSettings s;
    if (Positions.size() < 9) return s;
    // Positions count from 1, so position 1 is never read here.
    auto at = [&](int position) -> const std::string& { return Positions[static_cast<size_t>(position - 1)]; };
    s.Zoom = StrToIntDef(at(2), 2);
    s.PanelSize = PanelSizeFromCode(StrToIntDef(at(3), 1));
    s.LineColor = static_cast<TColor>(StrToIntDef(at(4), 255));
    s.Mode = StrToIntDef(at(5), 2);
    s.LineWidth = StrToIntDef(at(6), 1);
    s.ShowCursor = StrToIntDef(at(7), 1) != 0;
    s.ZoomCursor = StrToIntDef(at(8), 0) != 0;
    s.Smooth = StrToIntDef(at(9), 0) != 0;
    return s;
}

std::optional<int32_t> ForegroundWindowPosition(const std::vector<std::string>& Positions) {
    if (Positions.size() < 10) return std::nullopt;
    // Index 9 is position 10.
    return StrToIntDef(Positions[9], 0);
}

std::optional<std::string> PauseKeyTextPosition(const std::vector<std::string>& Positions) {
    if (Positions.size() < 11) return std::nullopt;
    return Positions[10];
}

}  // namespace tq
