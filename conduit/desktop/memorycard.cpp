#include "memorycard.h"

#include <algorithm>
#include <cstring>

#include "HotSyncPath.h"
#include "PalmLibraries.h"
#include "common/ConduitErrors.h"

// Defined in the order they are looked up.
EntryPoint<VFSFilePutFunction> VFSFilePut{"VFSFilePut"};
EntryPoint<VFSFileDeleteFunction> VFSFileDelete{"VFSFileDelete"};
EntryPoint<VFSDirCreateFunction> VFSDirCreate{"VFSDirCreate"};
EntryPoint<VFSVolumeEnumerateFunction> VFSVolumeEnumerate{"VFSVolumeEnumerate"};
EntryPoint<VFSVolumeInfoFunction> VFSVolumeInfo{"VFSVolumeInfo"};

namespace {

PalmLibrary vfsapi("VFSAPI.dll", {&VFSFilePut, &VFSFileDelete, &VFSDirCreate, &VFSVolumeEnumerate,
                                  &VFSVolumeInfo});

constexpr size_t kDisplayNameBuffer = 256;
constexpr uint32_t kDisplayNameRoom = 255;

} // namespace

void LoadVFSAPI() {
    {
        // VFSAPI.dll is found (with what it needs) through the HotSync folder as current folder.
        const CurrentFolderScope inHotSyncFolder(HotSyncPath());
        vfsapi.Load("");
    }
    if (!vfsapi.IsBound()) {
        ShowUnloadableLibrary(vfsapi.FileName());
        throw SilentAbort();
    }
}

void UnloadVFSAPI(bool processExiting) {
    vfsapi.Unload(processExiting);
}

TVolumeRefs GetVolumeRefs() {
    uint16_t count = 0;
    VFSVolumeEnumerate(&count, nullptr);
    TVolumeRefs refs(count, 0);
    if (count > 0) {
        // The second call gets its own count: the list keeps the length the first call gave,
        // whatever the library answers now.
        uint16_t room = count;
        VFSVolumeEnumerate(&room, refs.data());
    }
    return refs;
}

TSlots GetSlots(uint32_t userId) {
    uint32_t version = 0;
    UmSlotGetExpMgrVersion(userId, &version);
    if (version == 0) {
        return {};
    }

    uint16_t count = 0;
    UmSlotGetSlotCount(userId, &count);
    TSlots slots(count);
    // At least one element, so the library never gets a null array, even with no room.
    std::vector<uint32_t> refs(std::max<size_t>(count, 1), 0);
    uint16_t filled = count;
    UmSlotGetInfo(userId, refs.data(), &filled);
    filled = std::min(filled, count);

    for (uint16_t i = 0; i < filled; ++i) {
        TSlot& slot = slots[i];
        slot.SlotRef = refs[i];
        UmSlotGetMediaType(userId, refs[i], &slot.SlotMediaType);
        char name[kDisplayNameBuffer] = {};
        uint32_t size = kDisplayNameRoom;
        UmSlotGetDisplayName(userId, refs[i], name, &size);
        slot.DisplayName.assign(name, strnlen(name, sizeof name));
    }
    return slots;
}
