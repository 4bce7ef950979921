/*
 * Defines the entry points for the Palm desktop functions, groups them by the library that exports
 * them, and gives each library its own function to bind it. A caller runs the Bind functions,
 * after which code elsewhere calls through the entry points. The libraries differ in where they
 * are searched: some in the caller's own folder first, the others only by way of the HotSync
 * folder. That folder comes from HotSyncPath, which reads the registry once and keeps the answer.
 */
#include "PalmLibraries.h"

#include "HotSyncPath.h"

// The text is the exported name that GetProcAddress looks for, and it must match in spelling and
// case.
EntryPoint<UmGetUserCountFunction> UmGetUserCount{"UmGetUserCount"};
EntryPoint<UmGetUserIDFunction> UmGetUserID{"UmGetUserID"};
EntryPoint<UmGetUserNameFunction> UmGetUserName{"UmGetUserName"};
EntryPoint<UmGetUserDirectoryFunction> UmGetUserDirectory{"UmGetUserDirectory"};
EntryPoint<UmSlotGetExpMgrVersionFunction> UmSlotGetExpMgrVersion{"UmSlotGetExpMgrVersion"};
EntryPoint<UmSlotGetSlotCountFunction> UmSlotGetSlotCount{"UmSlotGetSlotCount"};
EntryPoint<UmSlotGetInfoFunction> UmSlotGetInfo{"UmSlotGetInfo"};
EntryPoint<UmSlotGetMediaTypeFunction> UmSlotGetMediaType{"UmSlotGetMediaType"};
EntryPoint<UmSlotGetDisplayNameFunction> UmSlotGetDisplayName{"UmSlotGetDisplayName"};

EntryPoint<LogAddEntryFunction> LogAddEntry{"LogAddEntry"};

EntryPoint<SyncYieldCyclesFunction> SyncYieldCycles{"SyncYieldCycles"};

EntryPoint<CmInstallCreatorFunction> CmInstallCreator{"CmInstallCreator"};
// The text setters share one signature, so the compiler cannot notice two swapped names; only the
// string decides which function is reached.
EntryPoint<CmSetCreatorTextFunction> CmSetCreatorName{"CmSetCreatorName"};
EntryPoint<CmSetCreatorTextFunction> CmSetCreatorTitle{"CmSetCreatorTitle"};
EntryPoint<CmSetCreatorTextFunction> CmSetCreatorDirectory{"CmSetCreatorDirectory"};
EntryPoint<CmSetCreatorPriorityFunction> CmSetCreatorPriority{"CmSetCreatorPriority"};
EntryPoint<CmSetCreatorTextFunction> CmSetCreatorInfo{"CmSetCreatorInfo"};
EntryPoint<CmSetCreatorTextFunction> CmSetCreatorFile{"CmSetCreatorFile"};
EntryPoint<CmSetCreatorTextFunction> CmSetCreatorRemote{"CmSetCreatorRemote"};
EntryPoint<CmGetCorePathFunction> CmGetCorePath{"CmGetCorePath"};
EntryPoint<CmGetCreatorDirectoryFunction> CmGetCreatorDirectory{"CmGetCreatorDirectory"};
EntryPoint<CmRemoveConduitByCreatorIDFunction> CmRemoveConduitByCreatorID{
    "CmRemoveConduitByCreatorID"};

EntryPoint<HsRefreshConduitInfoFunction> HsRefreshConduitInfo{"HsRefreshConduitInfo"};

// The libraries stand below the entry points whose addresses they take. Objects in one source file
// are destroyed in reverse order of definition, so the entry points outlive the libraries. A new
// entry point must also be added to its library's list here, or this library has no address
// through which to fill it.
PalmLibrary userdataLibrary("userdata.dll",
                            {&UmGetUserCount, &UmGetUserID, &UmGetUserName, &UmGetUserDirectory,
                             &UmSlotGetExpMgrVersion, &UmSlotGetSlotCount, &UmSlotGetInfo,
                             &UmSlotGetMediaType, &UmSlotGetDisplayName});
PalmLibrary hslog20Library("hslog20.dll", {&LogAddEntry});
PalmLibrary sync20Library("sync20.dll", {&SyncYieldCycles});
// The empty list means that this library is loaded without any function being looked up in it.
PalmLibrary instaideLibrary("instaide.dll", {});
PalmLibrary condmgrLibrary("CONDMGR.DLL",
                           {&CmInstallCreator, &CmSetCreatorName, &CmSetCreatorTitle,
                            &CmSetCreatorDirectory, &CmSetCreatorPriority, &CmSetCreatorInfo,
                            &CmSetCreatorFile, &CmSetCreatorRemote, &CmGetCorePath,
                            &CmGetCreatorDirectory, &CmRemoveConduitByCreatorID});
PalmLibrary hsapiLibrary("hsapi.dll", {&HsRefreshConduitInfo});

namespace {

// The second folder is tried only when the first load answers false, so a copy in the first folder
// wins.
bool LoadFromEither(PalmLibrary& library, const std::string& first, const std::string& second) {
    return library.Load(first) || library.Load(second);
}

} // namespace

bool BindUserData(const std::string& ownFolder) {
    // HotSyncPath is evaluated before the call, so the registry is read even when the own folder
    // has the library. Without a recorded path the second folder is empty, the same argument
    // BindSync20 passes on purpose.
    return LoadFromEither(userdataLibrary, ownFolder, HotSyncPath());
}

bool BindHotSyncLog() {
    return hslog20Library.Load(HotSyncPath());
}

bool BindSync20() {
    // The scope object needs its name: an unnamed temporary would be gone before the load. As a
    // local it is destroyed only after the return expression has been evaluated.
    const CurrentFolderScope inHotSyncFolder(HotSyncPath());
    return sync20Library.Load("");
}

bool BindInstaide() {
    return instaideLibrary.Load(HotSyncPath());
}

bool BindConduitManager(const std::string& ownFolder) {
    return LoadFromEither(condmgrLibrary, ownFolder, HotSyncPath());
}

bool BindHsApi(const std::string& ownFolder) {
    return LoadFromEither(hsapiLibrary, ownFolder, HotSyncPath());
}
