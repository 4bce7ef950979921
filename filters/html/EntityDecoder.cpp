#include "EntityDecoder.h"

#include "HtmlTables.h"

namespace tagsift {

namespace {

int HexDigit(uint8_t b) noexcept {
    if (b >= '0' && b <= '9') {
        return b - '0';
    }
    if (b >= 'a' && b <= 'f') {
        return b - 'a' + 10;
    }
    if (b >= 'A' && b <= 'F') {
        return b - 'A' + 10;
    }
    return -1;
}

std::optional<uint32_t> ParseHex(const uint8_t* digits, uint8_t count) noexcept {
    if (count == 0) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const int digit = HexDigit(digits[i]);
        // A ninth significant digit would shift bits out of the 32-bit pattern.
        if (digit < 0 || (value >> 28) != 0) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

std::optional<uint32_t> ParseDecimal(const uint8_t* text, uint8_t length) noexcept {
    bool negative = false;
    uint8_t i = 0;
    if (length > 0 && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == length) {
        return std::nullopt;
    }
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(negative ? -magnitude : magnitude);
}

// The rows are tested on their length and first byte before the rest is compared, in a loop
// here: most names are a few bytes long, and a call to memcmp for each row of the same length
// cost more than the comparison.
const EntityRow* FindEntity(const uint8_t* name, uint8_t length) noexcept {
    for (const EntityRow& row : EntityTable) {
        if (row.length != length || row.name[0] != name[0]) {
            continue;
        }
        uint8_t i = 1;
        while (i < length && row.name[i] == name[i]) {
            ++i;
        }
        if (i == length) {
            return &row;
        }
    }
    return nullptr;
}

// Inlined into EntityValue, whose most frequent names are short numbers.
[[gnu::always_inline]] inline std::optional<uint32_t> ParseNumber(const uint8_t* text,
                                                                  uint8_t length) noexcept {
    if (length > 0 && text[0] == '$') {
        return ParseHex(text + 1, static_cast<uint8_t>(length - 1));
    }
    return ParseDecimal(text, length);
}

} // namespace

std::optional<uint32_t> ParseEntityNumber(const uint8_t* text, uint8_t length) noexcept {
    return ParseNumber(text, length);
}

uint8_t EntityValue(const uint8_t* name, uint8_t length) noexcept {
    const uint8_t* text = name;
    if (length > 0 && text[0] == '#') {
        ++text;
        --length;
        if (const auto number = ParseNumber(text, length)) {
            return static_cast<uint8_t>(*number & 0xFF);
        }
    }
    if (const EntityRow* row = FindEntity(text, length)) {
        return row->value;
    }
    return ' ';
}

} // namespace tagsift
