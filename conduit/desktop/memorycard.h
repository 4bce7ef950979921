// Access to the expansion cards of a HotSync user's handheld: the card volumes mounted during a
// HotSync and the expansion slots of a user, plus the card file operations of VFSAPI.dll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PalmDesktopApi.h"
#include "PalmLibrary.h"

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

// The VFS Manager's answer for a file or directory that exists already (vfsErrFileAlreadyExists),
// as VFSDirCreate gives it for a card directory that is there.
constexpr int32_t kVfsFileAlreadyExists = 0x2A06;

// What VFSVolumeInfo fills: 28 bytes owned by VFSAPI.dll, of which the conduit reads only the
// media type.
struct VolumeInfo {
    uint8_t leading[20];
    uint32_t mediaType;
    uint8_t trailing[4];
};
static_assert(sizeof(VolumeInfo) == 28);
static_assert(offsetof(VolumeInfo, mediaType) == 20);

// The card entry points of VFSAPI.dll, bound by LoadVFSAPI. Calling one that VFSAPI.dll does not
// export is an error of the operation that calls it.
extern EntryPoint<VFSFilePutFunction> VFSFilePut;
extern EntryPoint<VFSFileDeleteFunction> VFSFileDelete;
extern EntryPoint<VFSDirCreateFunction> VFSDirCreate;
extern EntryPoint<VFSVolumeEnumerateFunction> VFSVolumeEnumerate;
extern EntryPoint<VFSVolumeInfoFunction> VFSVolumeInfo;

// Loads VFSAPI.dll by its bare name while the HotSync folder is the current folder, and binds its
// entry points. When it cannot be loaded, tells the user in an error box and raises SilentAbort.
void LoadVFSAPI();

// Releases VFSAPI.dll at unload (or, at process exit, forgets it).
void UnloadVFSAPI(bool processExiting);

// The mounted card volumes, in the order VFSAPI.dll reports them.
TVolumeRefs GetVolumeRefs();

// The expansion slots of a HotSync user, in the order userdata.dll reports them.
TSlots GetSlots(uint32_t userId);
