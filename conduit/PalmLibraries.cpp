/*
 * Defines the callable Palm desktop functions, groups them by the DLL that exports them, and loads
 * and releases those DLLs in a fixed order. Binding starts with userdata.dll, then VFSAPI, then
 * the rest; release runs backwards. Only userdata.dll may fail to load here without ending the
 * bind: a failure of any other library in the table below shows a message and throws EAbort, which
 * StartUpConduit catches to undo what was done.
 */
#include "PalmLibraries.h"

#include "ConduitErrors.h"
#include "HotSyncPath.h"
#include "PalmLibrary.h"
#include "memorycard.h"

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
// The setters that share TCmSetCreatorText differ only in the exported name, so each name string
// must match its variable.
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

namespace {

// Each library lists the entry points it looks up. They are defined above it in this same file, so
// they are constructed before the library that points at them and destroyed after it. A new
// function needs both a definition and a place in its library's list.
TPalmLibrary userdata("userdata.dll", {&UmGetUserCount, &UmGetUserID, &UmGetUserDirectory,
                                       &UmSlotGetExpMgrVersion, &UmSlotGetSlotCount, &UmSlotGetInfo,
                                       &UmSlotGetMediaType, &UmSlotGetDisplayName});
TPalmLibrary hslog20("hslog20.dll", {&LogAddEntry});
TPalmLibrary sync20("sync20.dll", {&SyncYieldCycles});
// No function is looked up here, yet the library still has to load for startup to succeed.
TPalmLibrary instaide("instaide.dll", {});
TPalmLibrary condmgr("CONDMGR.DLL",
                     {&CmInstallCreator, &CmSetCreatorName, &CmSetCreatorTitle,
                      &CmSetCreatorDirectory, &CmSetCreatorPriority, &CmSetCreatorInfo,
                      &CmSetCreatorFile, &CmSetCreatorRemote, &CmGetCorePath,
                      &CmGetCreatorDirectory, &CmRemoveConduitByCreatorID});
TPalmLibrary hsapi("hsapi.dll", {&HsRefreshConduitInfo});

// Release order: the reverse of binding. VFSAPI.dll sits between userdata.dll and hslog20.dll.
TPalmLibrary* const boundAfterVFSAPI[] = {&hsapi, &condmgr, &instaide, &sync20, &hslog20};

// Takes the outcome as a flag because the libraries are loaded in different ways. The message
// comes first, since the exception itself carries no file name.
void Require(TPalmLibrary& library, bool loaded) {
    if (loaded)
        return;
    ShowUnloadableLibrary(library.FileName());
    throw EAbort();
}

// The second folder is tried only when the first one fails, so a copy beside the conduit wins over
// HotSync's.
bool LoadFromEither(TPalmLibrary& library, const std::string& first, const std::string& second) {
    return library.Load(first) || library.Load(second);
}

} // namespace

void BindPalmLibraries(HMODULE conduitModule) {
    const std::string ownFolder = ModuleFolder(conduitModule);
    const std::string& hotSyncFolder = HotSyncPath();

    // A failure is shown but startup goes on; calling an entry point that is not bound then throws
    // EConduitError.
    if (!LoadFromEither(userdata, ownFolder, hotSyncFolder))
        ShowUnloadableLibrary(userdata.FileName());

    LoadVFSAPI();

    Require(hslog20, hslog20.Load(hotSyncFolder));

    bool loaded = false;
    {
        // The inner block ends the folder scope before Require can show its message or throw,
        // which is why the result is carried out in a variable.
        const TCurrentFolderScope inHotSyncFolder(hotSyncFolder);
        loaded = sync20.Load("");
    }
    Require(sync20, loaded);

    Require(instaide, instaide.Load(hotSyncFolder));
    Require(condmgr, LoadFromEither(condmgr, ownFolder, hotSyncFolder));
    Require(hsapi, LoadFromEither(hsapi, ownFolder, hotSyncFolder));
}

// Also runs after a bind that stopped halfway, so it can meet libraries that were never loaded.
void ReleasePalmLibraries(bool processExiting) {
    for (TPalmLibrary* library : boundAfterVFSAPI) {
        if (processExiting)
            library->Abandon();
        else
            library->Release();
    }
    // This place mirrors the bind order: after the five libraries bound later, and before
    // userdata.dll, which was bound first.
    UnloadVFSAPI(processExiting);
    if (processExiting)
        userdata.Abandon();
    else
        userdata.Release();
}
