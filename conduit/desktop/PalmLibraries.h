// The Palm desktop libraries the conduit binds when it loads, and the functions it calls in them
// (VFSAPI.dll's card entry points are in memorycard.h).
#pragma once

#include <string>

#include "PalmDesktopApi.h"
#include "PalmLibrary.h"

// userdata.dll: users and their folders (unregistration), expansion slots (memorycard); the
// users' names for programs that list them (the conduit does not call it).
extern EntryPoint<UmGetUserCountFunction> UmGetUserCount;
extern EntryPoint<UmGetUserIDFunction> UmGetUserID;
extern EntryPoint<UmGetUserNameFunction> UmGetUserName;
extern EntryPoint<UmGetUserDirectoryFunction> UmGetUserDirectory;
extern EntryPoint<UmSlotGetExpMgrVersionFunction> UmSlotGetExpMgrVersion;
extern EntryPoint<UmSlotGetSlotCountFunction> UmSlotGetSlotCount;
extern EntryPoint<UmSlotGetInfoFunction> UmSlotGetInfo;
extern EntryPoint<UmSlotGetMediaTypeFunction> UmSlotGetMediaType;
extern EntryPoint<UmSlotGetDisplayNameFunction> UmSlotGetDisplayName;

// hslog20.dll: the HotSync log.
extern EntryPoint<LogAddEntryFunction> LogAddEntry;

// sync20.dll: giving HotSync Manager time while a run shows progress.
extern EntryPoint<SyncYieldCyclesFunction> SyncYieldCycles;

// CONDMGR.DLL: Conduit Manager's registrations.
extern EntryPoint<CmInstallCreatorFunction> CmInstallCreator;
extern EntryPoint<CmSetCreatorTextFunction> CmSetCreatorName;
extern EntryPoint<CmSetCreatorTextFunction> CmSetCreatorTitle;
extern EntryPoint<CmSetCreatorTextFunction> CmSetCreatorDirectory;
extern EntryPoint<CmSetCreatorPriorityFunction> CmSetCreatorPriority;
extern EntryPoint<CmSetCreatorTextFunction> CmSetCreatorInfo;
extern EntryPoint<CmSetCreatorTextFunction> CmSetCreatorFile;
extern EntryPoint<CmSetCreatorTextFunction> CmSetCreatorRemote;
extern EntryPoint<CmGetCorePathFunction> CmGetCorePath;
extern EntryPoint<CmGetCreatorDirectoryFunction> CmGetCreatorDirectory;
extern EntryPoint<CmRemoveConduitByCreatorIDFunction> CmRemoveConduitByCreatorID;

// hsapi.dll: telling HotSync Manager to reread its conduit list.
extern EntryPoint<HsRefreshConduitInfoFunction> HsRefreshConduitInfo;

// The libraries themselves, for whoever releases them.
extern PalmLibrary userdataLibrary;
extern PalmLibrary hslog20Library;
extern PalmLibrary sync20Library;
extern PalmLibrary instaideLibrary;
extern PalmLibrary condmgrLibrary;
extern PalmLibrary hsapiLibrary;

// Each binds one library where the Palm desktop keeps it and answers whether it was loaded; none
// tells the user. `ownFolder` is the folder of the module that binds it, with a trailing
// backslash, searched before the HotSync folder.
bool BindUserData(const std::string& ownFolder);       // own folder, else the HotSync folder
bool BindHotSyncLog();                                 // the HotSync folder
bool BindSync20();                                     // bare name, from the HotSync folder
bool BindInstaide();                                   // the HotSync folder
bool BindConduitManager(const std::string& ownFolder); // own folder, else the HotSync folder
bool BindHsApi(const std::string& ownFolder);          // own folder, else the HotSync folder
