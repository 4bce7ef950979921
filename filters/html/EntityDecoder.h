// Turns the name collected after an ampersand into the one byte that the entity writes.
#pragma once

#include "ShortString.h"

#include <cstdint>
#include <optional>

namespace tagsift {

// Reads "[+|-]decimal" (within the signed 32-bit range) or "$hex" (up to eight significant
// digits, a 32-bit pattern). Anything else, the empty text included, is not a number.
std::optional<uint32_t> ParseEntityNumber(const uint8_t* text, uint8_t length) noexcept;

// The byte an entity writes: "#" and a number give the number's low eight bits; otherwise the
// name (without its "#") is looked up in the entity table; an unknown name gives a space.
uint8_t EntityValue(const uint8_t* name, uint8_t length) noexcept;

inline uint8_t EntityValue(const ShortString& name) noexcept {
    return EntityValue(name.bytes, name.length);
}

} // namespace tagsift
