#include "PalmLibraries.h"

#include "HotSyncPath.h"

TEntryPoint<TUmGetUserCount> UmGetUserCount{"UmGetUserCount"};
TEntryPoint<TUmGetUserID> UmGetUserID{"UmGetUserID"};
TEntryPoint<TUmGetUserDirectory> UmGetUserDirectory{"UmGetUserDirectory"};
TEntryPoint<TUmSlotGetExpMgrVersion> UmSlotGetExpMgrVersion{"UmSlotGetExpMgrVersion"};
TEntryPoint<TUmSlotGetSlotCount> UmSlotGetSlotCount{"UmSlotGetSlotCount"};
TEntryPoint<TUmSlotGetInfo> UmSlotGetInfo{"UmSlotGetInfo"};
TEntryPoint<TUmSlotGetMediaType> UmSlotGetMediaType{"UmSlotGetMediaType"};
TEntryPoint<TUmSlotGetDisplayName> UmSlotGetDisplayName{"UmSlotGetDisplayName"};

TEntryPoint<TLogAddEntry> LogAddEntry{"LogAddEntry"};

TEntryPoint<TSyncYieldCycles> SyncYieldCycles{"SyncYieldCycles"};

TEntryPoint<TCmInstallCreator> CmInstallCreator{"CmInstallCreator"};
TEntryPoint<TCmSetCreatorText> CmSetCreatorName{"CmSetCreatorName"};
TEntryPoint<TCmSetCreatorText> CmSetCreatorTitle{"CmSetCreatorTitle"};
TEntryPoint<TCmSetCreatorText> CmSetCreatorDirectory{"CmSetCreatorDirectory"};
TEntryPoint<TCmSetCreatorPriority> CmSetCreatorPriority{"CmSetCreatorPriority"};
TEntryPoint<TCmSetCreatorText> CmSetCreatorInfo{"CmSetCreatorInfo"};
TEntryPoint<TCmSetCreatorText> CmSetCreatorFile{"CmSetCreatorFile"};
TEntryPoint<TCmSetCreatorText> CmSetCreatorRemote{"CmSetCreatorRemote"};
TEntryPoint<TCmGetCorePath> CmGetCorePath{"CmGetCorePath"};
TEntryPoint<TCmGetCreatorDirectory> CmGetCreatorDirectory{"CmGetCreatorDirectory"};
TEntryPoint<TCmRemoveConduitByCreatorID> CmRemoveConduitByCreatorID{"CmRemoveConduitByCreatorID"};

TEntryPoint<THsRefreshConduitInfo> HsRefreshConduitInfo{"HsRefreshConduitInfo"};

TPalmLibrary userdataLibrary("userdata.dll",
                             {&UmGetUserCount, &UmGetUserID, &UmGetUserDirectory,
                              &UmSlotGetExpMgrVersion, &UmSlotGetSlotCount, &UmSlotGetInfo,
                              &UmSlotGetMediaType, &UmSlotGetDisplayName});
TPalmLibrary hslog20Library("hslog20.dll", {&LogAddEntry});
TPalmLibrary sync20Library("sync20.dll", {&SyncYieldCycles});
TPalmLibrary instaideLibrary("instaide.dll", {});
TPalmLibrary condmgrLibrary("CONDMGR.DLL",
                            {&CmInstallCreator, &CmSetCreatorName, &CmSetCreatorTitle,
                             &CmSetCreatorDirectory, &CmSetCreatorPriority, &CmSetCreatorInfo,
                             &CmSetCreatorFile, &CmSetCreatorRemote, &CmGetCorePath,
                             &CmGetCreatorDirectory, &CmRemoveConduitByCreatorID});
TPalmLibrary hsapiLibrary("hsapi.dll", {&HsRefreshConduitInfo});

namespace {

bool LoadFromEither(TPalmLibrary& library, const std::string& first, const std::string& second) {
    return library.Load(first) || library.Load(second);
}

} // namespace

bool BindUserData(const std::string& ownFolder) {
    return LoadFromEither(userdataLibrary, ownFolder, HotSyncPath());
}

bool BindHotSyncLog() {
    return hslog20Library.Load(HotSyncPath());
}

bool BindSync20() {
    const TCurrentFolderScope inHotSyncFolder(HotSyncPath());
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
