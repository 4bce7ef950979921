// The Palm desktop libraries the conduit binds when it loads, and the functions it calls in them
// (VFSAPI.dll's card entry points are in memorycard.h).
#pragma once

#include <windows.h>

#include "EntryPoint.h"
#include "PalmDesktopApi.h"

// userdata.dll: users and their folders (unregistration), expansion slots (memorycard).
extern TEntryPoint<TUmGetUserCount> UmGetUserCount;
extern TEntryPoint<TUmGetUserID> UmGetUserID;
extern TEntryPoint<TUmGetUserDirectory> UmGetUserDirectory;
extern TEntryPoint<TUmSlotGetExpMgrVersion> UmSlotGetExpMgrVersion;
extern TEntryPoint<TUmSlotGetSlotCount> UmSlotGetSlotCount;
extern TEntryPoint<TUmSlotGetInfo> UmSlotGetInfo;
extern TEntryPoint<TUmSlotGetMediaType> UmSlotGetMediaType;
extern TEntryPoint<TUmSlotGetDisplayName> UmSlotGetDisplayName;

// hslog20.dll: the HotSync log.
extern TEntryPoint<TLogAddEntry> LogAddEntry;

// sync20.dll: giving HotSync Manager time while a run shows progress.
extern TEntryPoint<TSyncYieldCycles> SyncYieldCycles;

// CONDMGR.DLL: Conduit Manager's registrations.
extern TEntryPoint<TCmInstallCreator> CmInstallCreator;
extern TEntryPoint<TCmSetCreatorText> CmSetCreatorName;
extern TEntryPoint<TCmSetCreatorText> CmSetCreatorTitle;
extern TEntryPoint<TCmSetCreatorText> CmSetCreatorDirectory;
extern TEntryPoint<TCmSetCreatorPriority> CmSetCreatorPriority;
extern TEntryPoint<TCmSetCreatorText> CmSetCreatorInfo;
extern TEntryPoint<TCmSetCreatorText> CmSetCreatorFile;
extern TEntryPoint<TCmSetCreatorText> CmSetCreatorRemote;
extern TEntryPoint<TCmGetCorePath> CmGetCorePath;
extern TEntryPoint<TCmGetCreatorDirectory> CmGetCreatorDirectory;
extern TEntryPoint<TCmRemoveConduitByCreatorID> CmRemoveConduitByCreatorID;

// hsapi.dll: telling HotSync Manager to reread its conduit list.
extern TEntryPoint<THsRefreshConduitInfo> HsRefreshConduitInfo;

// Binds the libraries in start-up order: userdata.dll, VFSAPI.dll, hslog20.dll, sync20.dll,
// instaide.dll, CONDMGR.DLL, hsapi.dll. Each one that cannot be loaded is named in an error box;
// userdata.dll may be missing, any other stops the binding with EAbort, leaving the later ones
// unbound. `conduitModule` is this library, whose folder is searched first for some of them.
void BindPalmLibraries(HMODULE conduitModule);

// Releases every bound library, last bound first. At process exit they are only forgotten.
void ReleasePalmLibraries(bool processExiting = false);
