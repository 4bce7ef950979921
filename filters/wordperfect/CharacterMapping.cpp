#include "CharacterMapping.h"

namespace docsift {

std::optional<uint8_t> MapExtendedChar(uint8_t number, uint8_t set) {
    switch (set) {
    case 0:
        return number;
    case 1:
        // The table stops at 254; number 255 is unassigned like the table's other gaps.
        return number < Set1Table.size() ? Set1Table[number] : kSpace;
    case 4:
        return Set4Map(number);
    case 8:
        return number < Set8Table.size() ? Set8Table[number] : kSpace;
    case 10:
        return CyrillicRule(number);
    default:
        return std::nullopt;
    }
}

} // namespace docsift
