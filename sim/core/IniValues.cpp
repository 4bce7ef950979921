/*
 * Turns number and media type texts into integers, and media types back into text. ParseMediaType
 * hands whatever is not a four-character code to ParseInteger and then narrows the result to 32
 * bits. FormatMediaType picks the spelling that ParseMediaType reads back as the same value.
 */
#include "IniValues.h"

namespace palmsim {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<int64_t> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" has no digit after its prefix, so it stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 16) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : text) {
        const int digit = base == 16 ? HexDigit(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return negative ? -value : value;
}

std::optional<uint32_t> ParseMediaType(std::string_view text) {
    const bool allDigits =
        text.find_first_not_of("0123456789") == std::string_view::npos && !text.empty();
    // This test comes before any number parsing, so "0x1F" and "-123" are codes, while "1234" is
    // the number 1234.
    if (text.size() == 4 && !allDigits) {
        uint32_t code = 0;
        for (char c : text) {
            code = code << 8 | uint8_t(c);
        }
        return code;
    }
    const std::optional<int64_t> number = ParseInteger(text);
    if (!number || *number < INT32_MIN || *number > int64_t(UINT32_MAX)) {
        return std::nullopt;
    }
    // -1 passes the range check and becomes 0xFFFFFFFF.
    return uint32_t(*number);
}

std::string FormatMediaType(uint32_t mediaType) {
    std::string code;
    bool allDigits = true;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((mediaType >> shift) & 0xFF);
        if (uint8_t(c) < 0x21 || uint8_t(c) > 0x7E || c == '"') {
            return std::to_string(mediaType);
        }
        allDigits = allDigits && IsDigit(c);
        code += c;
    }
    // 0x31323334 would print as "1234" and read back as the number 1234, so it is written as
    // 825373492.
    return allDigits ? std::to_string(mediaType) : code;
}

} // namespace palmsim
