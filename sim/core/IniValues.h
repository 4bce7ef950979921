// Reading and writing the numbers and media types of the sim's INI files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palmsim {

// Decimal with an optional minus sign, or hexadecimal after "0x"/"0X"; nothing else around it.
std::optional<int64_t> ParseInteger(std::string_view text);

// Four characters that are not all digits are a code, first character in the high byte; anything
// else must be a number that fits 32 bits.
std::optional<uint32_t> ParseMediaType(std::string_view text);

// The four characters when they are printable and not all digits, else the decimal number.
std::string FormatMediaType(uint32_t mediaType);

} // namespace palmsim
