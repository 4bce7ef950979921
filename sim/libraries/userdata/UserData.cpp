// userdata.dll: the HotSync users of the world and the expansion slots of their handhelds.
#include "LibraryEntry.h"
#include "SimulatedCall.h"
#include "TextOutput.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <windows.h>

#include <algorithm>
#include <type_traits>

using namespace palmsim;

namespace {

// Answers questions about users and their expansion slots from the world description, without
// changing it. Users and slots are two flat lists joined by the user ID. Each function hands its
// arguments to a SimulatedCall, and its body under Run checks the pointers, then the user, then
// the slot, so the code names the first thing that was wrong. Results go out through the caller's
// pointers and are recorded as outputs as well. The two library codes are the same because nothing
// here writes a file of its own.
constexpr LibraryCodes kCodes{um::kWorldInvalid, um::kWorldInvalid};

// Keeps the order of the world description. The pointers refer into that description, so they must
// not outlive the world passed in. An unknown user gives an empty list just like a user without
// slots, which is why callers check FindUser first.
std::vector<const Slot*> SlotsOf(const WorldContext& world, uint32_t userId) {
    std::vector<const Slot*> slots;
    for (const Slot& slot : world.description.slots) {
        if (slot.userId == userId) {
            slots.push_back(&slot);
        }
    }
    return slots;
}

// Looks only among this user's slots, so two users may each have a slot with reference 1 without
// being confused.
const Slot* FindSlot(const WorldContext& world, uint32_t userId, uint32_t slotRef) {
    for (const Slot* slot : SlotsOf(world, userId)) {
        if (slot->ref == slotRef) {
            return slot;
        }
    }
    return nullptr;
}

// The two text answers of a user: its HotSync name and its folder.
int32_t UserText(const char* function, uint32_t userId, char* buffer, int16_t* size,
                 std::string User::*field) {
    SimulatedCall call(function, kCodes);
    call.Number(userId).Out(buffer).InOut(size, size ? *size : 0);
    return call.Run([&](const WorldContext& world) {
        // The size is signed, so this turns away negative rooms as well as 0.
        if (buffer == nullptr || size == nullptr || *size < 1) {
            return um::kBadArgument;
        }
        const User* user = world.FindUser(userId);
        if (user == nullptr) {
            return um::kNoUser;
        }
        // The member pointer selects the name or the folder; everything else is the same for both
        // functions.
        const std::string& text = user->*field;
        // Returns before *size is assigned, so the length that was needed is not reported.
        if (!WriteText(text, buffer, *size)) {
            return um::kBufferTooSmall;
        }
        *size = int16_t(text.size());
        call.OutputText("text", text);
        call.OutputNumber("size", *size);
        return 0;
    });
}

} // namespace

extern "C" {

// The count is the result itself, so a world without users answers 0, which here does not stand
// for an error or a special case.
int32_t __stdcall UmGetUserCount() {
    SimulatedCall call("UmGetUserCount", kCodes);
    return call.Run(
        [&](const WorldContext& world) { return int32_t(world.description.users.size()); });
}

int32_t __stdcall UmGetUserID(uint16_t index, uint32_t* userId) {
    SimulatedCall call("UmGetUserID", kCodes);
    call.Number(index).Out(userId);
    return call.Run([&](const WorldContext& world) {
        if (userId == nullptr) {
            return um::kBadArgument;
        }
        // Indexes start at 0: with two users 0 and 1 are valid, and 2 answers kBadIndex.
        if (index >= world.description.users.size()) {
            return um::kBadIndex;
        }
        *userId = world.description.users[index].id;
        call.OutputNumber("userId", *userId);
        return 0;
    });
}

int32_t __stdcall UmGetUserName(uint32_t userId, char* buffer, int16_t* size) {
    return UserText("UmGetUserName", userId, buffer, size, &User::name);
}

int32_t __stdcall UmGetUserDirectory(uint32_t userId, char* buffer, int16_t* size) {
    return UserText("UmGetUserDirectory", userId, buffer, size, &User::directory);
}

// A version of 0 is a valid answer, meaning the handheld has no expansion manager; the call still
// succeeds.
int32_t __stdcall UmSlotGetExpMgrVersion(uint32_t userId, uint32_t* version) {
    SimulatedCall call("UmSlotGetExpMgrVersion", kCodes);
    call.Number(userId).Out(version);
    return call.Run([&](const WorldContext& world) {
        if (version == nullptr) {
            return um::kBadArgument;
        }
        const User* user = world.FindUser(userId);
        if (user == nullptr) {
            return um::kNoUser;
        }
        *version = user->expMgrVersion;
        call.OutputNumber("version", *version);
        return 0;
    });
}

int32_t __stdcall UmSlotGetSlotCount(uint32_t userId, uint16_t* count) {
    SimulatedCall call("UmSlotGetSlotCount", kCodes);
    call.Number(userId).Out(count);
    return call.Run([&](const WorldContext& world) {
        if (count == nullptr) {
            return um::kBadArgument;
        }
        // Separates an unknown user, which is an error, from a known user without slots, who gets
        // a count of 0 and success.
        if (world.FindUser(userId) == nullptr) {
            return um::kNoUser;
        }
        *count = uint16_t(call.CountOverride().value_or(SlotsOf(world, userId).size()));
        // Records the count the caller was really given. With two slots and an injected count of
        // 5, that is 5.
        call.OutputNumber("count", *count);
        return 0;
    });
}

// Serves two uses: with a null slotRefs it only reports how many slots there are, and with an
// array it reads *count as the room and fills in the references.
int32_t __stdcall UmSlotGetInfo(uint32_t userId, uint32_t* slotRefs, uint16_t* count) {
    SimulatedCall call("UmSlotGetInfo", kCodes);
    call.Number(userId).Out(slotRefs).InOut(count, count ? *count : 0);
    return call.Run([&](const WorldContext& world) {
        // Only count is required, since a null slotRefs is the valid way to ask for the number.
        if (count == nullptr) {
            return um::kBadArgument;
        }
        if (world.FindUser(userId) == nullptr) {
            return um::kNoUser;
        }
        const std::vector<const Slot*> slots = SlotsOf(world, userId);
        int32_t result = 0;
        // 64-bit elements hold every 32-bit reference without turning large ones negative.
        std::vector<int64_t> written;
        if (slotRefs == nullptr) {
            *count = uint16_t(slots.size());
        } else {
            // Writes as many references as there is room for. With room for 1 and two slots, the
            // caller gets the first reference, a count of 1 and kBufferTooSmall. The template
            // argument is needed because the two operands differ in type.
            const size_t fits = std::min<size_t>(*count, slots.size());
            for (size_t i = 0; i < fits; ++i) {
                slotRefs[i] = slots[i]->ref;
                written.push_back(slots[i]->ref);
            }
            *count = uint16_t(fits);
            result = fits < slots.size() ? um::kBufferTooSmall : 0;
        }
        // An injected count replaces only the number, after the references are written, and leaves
        // the result alone. With one slot and a count of 3 the caller is told 3, but only the
        // first element was filled.
        if (std::optional<uint32_t> lie = call.CountOverride()) {
            *count = uint16_t(*lie);
        }
        call.OutputNumber("count", *count);
        // Lists the references actually written, which can be fewer than the count recorded above.
        if (slotRefs != nullptr) {
            call.OutputList("refs", written);
        }
        return result;
    });
}

int32_t __stdcall UmSlotGetMediaType(uint32_t userId, uint32_t slotRef, uint32_t* mediaType) {
    SimulatedCall call("UmSlotGetMediaType", kCodes);
    call.Number(userId).Number(slotRef).Out(mediaType);
    return call.Run([&](const WorldContext& world) {
        if (mediaType == nullptr) {
            return um::kBadArgument;
        }
        // Checked before the slot, so an unknown user answers kNoUser and not kNoSlot.
        if (world.FindUser(userId) == nullptr) {
            return um::kNoUser;
        }
        const Slot* slot = FindSlot(world, userId, slotRef);
        if (slot == nullptr) {
            return um::kNoSlot;
        }
        *mediaType = slot->mediaType;
        call.OutputNumber("mediaType", *mediaType);
        return 0;
    });
}

// Works like UserText, but the size is an unsigned 32-bit value and the text belongs to a slot, so
// that helper does not fit.
int32_t __stdcall UmSlotGetDisplayName(uint32_t userId, uint32_t slotRef, char* buffer,
                                       uint32_t* size) {
    SimulatedCall call("UmSlotGetDisplayName", kCodes);
    call.Number(userId).Number(slotRef).Out(buffer).InOut(size, size ? *size : 0);
    return call.Run([&](const WorldContext& world) {
        // The size is unsigned here, so the last test turns away only 0.
        if (buffer == nullptr || size == nullptr || *size < 1) {
            return um::kBadArgument;
        }
        if (world.FindUser(userId) == nullptr) {
            return um::kNoUser;
        }
        const Slot* slot = FindSlot(world, userId, slotRef);
        if (slot == nullptr) {
            return um::kNoSlot;
        }
        if (!WriteText(slot->displayName, buffer, *size)) {
            return um::kBufferTooSmall;
        }
        *size = uint32_t(slot->displayName.size());
        call.OutputText("text", slot->displayName);
        call.OutputNumber("size", *size);
        return 0;
    });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return SimDllMain(instance, reason, "userdata.dll");
}

} // extern "C"

// The build fails if a function and the type used to bind it differ. The size parameters are the
// easiest to mix up: int16_t for user texts, uint32_t for the slot name.
static_assert(std::is_same_v<decltype(&UmGetUserCount), desktop::UmGetUserCountFn>);
static_assert(std::is_same_v<decltype(&UmGetUserID), desktop::UmGetUserIDFn>);
static_assert(std::is_same_v<decltype(&UmGetUserDirectory), desktop::UmGetUserDirectoryFn>);
static_assert(std::is_same_v<decltype(&UmSlotGetExpMgrVersion), desktop::UmSlotGetExpMgrVersionFn>);
static_assert(std::is_same_v<decltype(&UmSlotGetSlotCount), desktop::UmSlotGetSlotCountFn>);
static_assert(std::is_same_v<decltype(&UmSlotGetInfo), desktop::UmSlotGetInfoFn>);
static_assert(std::is_same_v<decltype(&UmSlotGetMediaType), desktop::UmSlotGetMediaTypeFn>);
static_assert(std::is_same_v<decltype(&UmSlotGetDisplayName), desktop::UmSlotGetDisplayNameFn>);
