// The Palm desktop functions as function-pointer types, for binding them with GetProcAddress.
// Calling conventions and signatures are those the conduit relies on; the simulated libraries
// are declared with the same types so that both sides cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// On 32-bit Windows a __stdcall function pops its own arguments and a __cdecl function leaves that
// to its caller, so a pointer type with the wrong convention leaves the stack pointer off after
// the call. The VFSAPI.dll types use the second convention and the types of the other libraries
// use the first. On other platforms both macros are empty, so the header still compiles there.
#define PALMSIM_STDCALL __stdcall
// A __cdecl caller removes the arguments itself; a new VFS function type needs this macro, not the
// one above.
#define PALMSIM_CDECL __cdecl
#else
#define PALMSIM_STDCALL
#define PALMSIM_CDECL
#endif

namespace palmsim::desktop {

// hslog20.dll; flag: -1 true, 0 false.
using LogAddEntryFn = int32_t(PALMSIM_STDCALL*)(const char* text, int32_t activity, int32_t flag);
// sync20.dll
using SyncYieldCyclesFn = int32_t(PALMSIM_STDCALL*)(uint16_t maxMilliseconds);
// hsapi.dll
using HsRefreshConduitInfoFn = int32_t(PALMSIM_STDCALL*)();

// CONDMGR.DLL
using CmInstallCreatorFn = int32_t(PALMSIM_STDCALL*)(const char* creator, int32_t type);
using CmSetCreatorTextFn = int32_t(PALMSIM_STDCALL*)(const char* creator, const char* value);
using CmSetCreatorPriorityFn = int32_t(PALMSIM_STDCALL*)(const char* creator, int32_t priority);
using CmGetCorePathFn = int32_t(PALMSIM_STDCALL*)(char* buffer, int32_t* size);
using CmGetCreatorDirectoryFn = int32_t(PALMSIM_STDCALL*)(const char* creator, char* buffer,
                                                          int32_t* size);
using CmRemoveConduitByCreatorIDFn = int32_t(PALMSIM_STDCALL*)(const char* creator);

// userdata.dll
using UmGetUserCountFn = int32_t(PALMSIM_STDCALL*)();
using UmGetUserIDFn = int32_t(PALMSIM_STDCALL*)(uint16_t index, uint32_t* userId);
using UmGetUserNameFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, char* buffer, int16_t* size);
using UmGetUserDirectoryFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, char* buffer,
                                                       int16_t* size);
using UmSlotGetExpMgrVersionFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, uint32_t* version);
using UmSlotGetSlotCountFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, uint16_t* count);
using UmSlotGetInfoFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, uint32_t* slotRefs,
                                                  uint16_t* count);
using UmSlotGetMediaTypeFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, uint32_t slotRef,
                                                       uint32_t* mediaType);
using UmSlotGetDisplayNameFn = int32_t(PALMSIM_STDCALL*)(uint32_t userId, uint32_t slotRef,
                                                         char* buffer, uint32_t* size);

// VFSAPI.dll
using VFSVolumeEnumerateFn = int32_t(PALMSIM_CDECL*)(uint16_t* count, uint16_t* volumeRefs);
using VFSVolumeInfoFn = int32_t(PALMSIM_CDECL*)(uint16_t volumeRef, void* info);
using VFSDirCreateFn = int32_t(PALMSIM_CDECL*)(uint16_t volumeRef, const char* cardPath);
using VFSFileDeleteFn = int32_t(PALMSIM_CDECL*)(uint16_t volumeRef, const char* cardPath);
using VFSFilePutFn = int32_t(PALMSIM_CDECL*)(uint16_t volumeRef, const char* cardPath,
                                             const char* desktopPath);

// The 28-byte record VFSVolumeInfo fills; callers need only mediaType.
struct VolumeInfo {
    // The four 32-bit fields up to mountClass fill bytes 0 to 15.
    uint32_t attributes;
    uint32_t fsType;
    uint32_t fsCreator;
    uint32_t mountClass;
    // The two 16-bit fields share one 32-bit word, at offsets 16 and 18, so mediaType lands on 20
    // without padding.
    uint16_t slotLibRefNum;
    uint16_t slotRefNum;
    uint32_t mediaType;
    uint32_t reserved;
};
// VFSVolumeInfo takes the record as void*, so the compiler cannot check what a caller passes. The
// size is pinned here instead: 4 * 4 + 2 * 2 + 2 * 4 = 28 bytes.
static_assert(sizeof(VolumeInfo) == 28);
// The size alone would not notice two fields of equal width changing places; the offsets do.
static_assert(offsetof(VolumeInfo, slotRefNum) == 18);
static_assert(offsetof(VolumeInfo, mediaType) == 20);

} // namespace palmsim::desktop
