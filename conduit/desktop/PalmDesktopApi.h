// Signatures of the Palm desktop functions the conduit binds by name at start-up. Nothing here is
// linked: every function is looked up with GetProcAddress in the library that exports it.
#pragma once

#include <cstdint>

// hslog20.dll
using LogAddEntryFunction = int32_t(__stdcall*)(const char* text, int32_t activity,
                                                int32_t timestamp);

// sync20.dll
using SyncYieldCyclesFunction = int32_t(__stdcall*)(uint16_t maxMilliseconds);

// hsapi.dll
using HsRefreshConduitInfoFunction = int32_t(__stdcall*)();

// CONDMGR.DLL
using CmInstallCreatorFunction = int32_t(__stdcall*)(const char* creator, int32_t type);
using CmSetCreatorTextFunction = int32_t(__stdcall*)(const char* creator, const char* value);
using CmSetCreatorPriorityFunction = int32_t(__stdcall*)(const char* creator, int32_t priority);
using CmGetCorePathFunction = int32_t(__stdcall*)(char* buffer, int32_t* size);
using CmGetCreatorDirectoryFunction = int32_t(__stdcall*)(const char* creator, char* buffer,
                                                          int32_t* size);
using CmRemoveConduitByCreatorIDFunction = int32_t(__stdcall*)(const char* creator);

// userdata.dll
using UmGetUserCountFunction = int32_t(__stdcall*)();
using UmGetUserIDFunction = int32_t(__stdcall*)(uint16_t index, uint32_t* userId);
using UmGetUserNameFunction = int32_t(__stdcall*)(uint32_t userId, char* buffer, int16_t* size);
using UmGetUserDirectoryFunction = int32_t(__stdcall*)(uint32_t userId, char* buffer,
                                                       int16_t* size);
using UmSlotGetExpMgrVersionFunction = int32_t(__stdcall*)(uint32_t userId, uint32_t* version);
using UmSlotGetSlotCountFunction = int32_t(__stdcall*)(uint32_t userId, uint16_t* count);
using UmSlotGetInfoFunction = int32_t(__stdcall*)(uint32_t userId, uint32_t* slotRefs,
                                                  uint16_t* count);
using UmSlotGetMediaTypeFunction = int32_t(__stdcall*)(uint32_t userId, uint32_t slotRef,
                                                       uint32_t* mediaType);
using UmSlotGetDisplayNameFunction = int32_t(__stdcall*)(uint32_t userId, uint32_t slotRef,
                                                         char* buffer, uint32_t* size);

// VFSAPI.dll (cdecl: the caller removes the arguments)
using VFSVolumeEnumerateFunction = int32_t(__cdecl*)(uint16_t* count, uint16_t* volumeRefs);
using VFSVolumeInfoFunction = int32_t(__cdecl*)(uint16_t volumeRef, void* info);
using VFSDirCreateFunction = int32_t(__cdecl*)(uint16_t volumeRef, const char* cardPath);
using VFSFileDeleteFunction = int32_t(__cdecl*)(uint16_t volumeRef, const char* cardPath);
using VFSFilePutFunction = int32_t(__cdecl*)(uint16_t volumeRef, const char* cardPath,
                                             const char* desktopPath);
