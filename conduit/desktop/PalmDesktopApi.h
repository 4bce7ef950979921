// Signatures of the Palm desktop functions the conduit binds by name at start-up. Nothing here is
// linked: every function is looked up with GetProcAddress in the library that exports it.
#pragma once

#include <cstdint>

// hslog20.dll
using TLogAddEntry = int32_t(__stdcall*)(const char* text, int32_t activity, int32_t timestamp);

// sync20.dll
using TSyncYieldCycles = int32_t(__stdcall*)(uint16_t maxMilliseconds);

// hsapi.dll
using THsRefreshConduitInfo = int32_t(__stdcall*)();

// CONDMGR.DLL
using TCmInstallCreator = int32_t(__stdcall*)(const char* creator, int32_t type);
using TCmSetCreatorText = int32_t(__stdcall*)(const char* creator, const char* value);
using TCmSetCreatorPriority = int32_t(__stdcall*)(const char* creator, int32_t priority);
using TCmGetCorePath = int32_t(__stdcall*)(char* buffer, int32_t* size);
using TCmGetCreatorDirectory = int32_t(__stdcall*)(const char* creator, char* buffer,
                                                   int32_t* size);
using TCmRemoveConduitByCreatorID = int32_t(__stdcall*)(const char* creator);

// userdata.dll
using TUmGetUserCount = int32_t(__stdcall*)();
using TUmGetUserID = int32_t(__stdcall*)(uint16_t index, uint32_t* userId);
using TUmGetUserDirectory = int32_t(__stdcall*)(uint32_t userId, char* buffer, int16_t* size);
using TUmSlotGetExpMgrVersion = int32_t(__stdcall*)(uint32_t userId, uint32_t* version);
using TUmSlotGetSlotCount = int32_t(__stdcall*)(uint32_t userId, uint16_t* count);
using TUmSlotGetInfo = int32_t(__stdcall*)(uint32_t userId, uint32_t* slotRefs, uint16_t* count);
using TUmSlotGetMediaType = int32_t(__stdcall*)(uint32_t userId, uint32_t slotRef,
                                                uint32_t* mediaType);
using TUmSlotGetDisplayName = int32_t(__stdcall*)(uint32_t userId, uint32_t slotRef, char* buffer,
                                                  uint32_t* size);

// VFSAPI.dll (cdecl: the caller removes the arguments)
using TVFSVolumeEnumerate = int32_t(__cdecl*)(uint16_t* count, uint16_t* volumeRefs);
using TVFSVolumeInfo = int32_t(__cdecl*)(uint16_t volumeRef, void* info);
using TVFSDirCreate = int32_t(__cdecl*)(uint16_t volumeRef, const char* cardPath);
using TVFSFileDelete = int32_t(__cdecl*)(uint16_t volumeRef, const char* cardPath);
using TVFSFilePut = int32_t(__cdecl*)(uint16_t volumeRef, const char* cardPath,
                                      const char* desktopPath);
