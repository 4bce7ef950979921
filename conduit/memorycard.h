// Access to the expansion cards of a HotSync user's handheld: the card volumes mounted during a
// HotSync and the expansion slots of a user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Card volume references, as VFSAPI.dll hands them out.
using TVolumeRefs = std::vector<uint16_t>;

// One expansion slot of a HotSync user.
struct TSlot {
    uint32_t SlotRef = 0;       // the slot reference as userdata.dll reports it
    uint32_t SlotMediaType = 0; // four characters packed into 32 bits, first in the high byte
    std::string DisplayName;    // the slot's name for display
};
using TSlots = std::vector<TSlot>;

// Media-type codes the conduit names.
constexpr uint32_t kMediaTypeSdig = 0x73646967; // "sdig"
constexpr uint32_t kMediaTypeMmcd = 0x6D6D6364; // "mmcd"
