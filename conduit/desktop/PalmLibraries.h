// The Palm desktop libraries the conduit binds when it loads, and the functions it calls in them
// (VFSAPI.dll's card entry points are in memorycard.h).
#pragma once

#include <string>

#include "PalmDesktopApi.h"
#include "PalmLibrary.h"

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

// The libraries themselves, for whoever releases them.
extern TPalmLibrary userdataLibrary;
extern TPalmLibrary hslog20Library;
extern TPalmLibrary sync20Library;
extern TPalmLibrary instaideLibrary;
extern TPalmLibrary condmgrLibrary;
extern TPalmLibrary hsapiLibrary;

// Each binds one library where the Palm desktop keeps it and answers whether it was loaded; none
// tells the user. `ownFolder` is the folder of the module that binds it, with a trailing
// backslash, searched before the HotSync folder.
bool BindUserData(const std::string& ownFolder);       // own folder, else the HotSync folder
bool BindHotSyncLog();                                 // the HotSync folder
bool BindSync20();                                     // bare name, from the HotSync folder
bool BindInstaide();                                   // the HotSync folder
bool BindConduitManager(const std::string& ownFolder); // own folder, else the HotSync folder
bool BindHsApi(const std::string& ownFolder);          // own folder, else the HotSync folder
