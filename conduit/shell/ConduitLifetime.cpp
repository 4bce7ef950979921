#include "ConduitLifetime.h"

#include <memory>
#include <string>

#include "common/ConduitErrors.h"
#include "desktop/HotSyncPath.h"
#include "desktop/PalmLibraries.h"
#include "desktop/memorycard.h"
#include "dialog/uConduit_Setup.h"
#include "sync/uConduit.h"

std::unique_ptr<TfConduit_Setup> fConduit_Setup;
std::unique_ptr<TdmConduit> dmConduit;

namespace {

void Require(const PalmLibrary& library, bool loaded) {
    if (loaded) {
        return;
    }
    ShowUnloadableLibrary(library.FileName());
    throw SilentAbort();
}

// Binds the libraries in start-up order: userdata.dll, VFSAPI.dll, hslog20.dll, sync20.dll,
// instaide.dll, CONDMGR.DLL, hsapi.dll. Each one that cannot be loaded is named in an error box;
// userdata.dll may be missing, any other stops the binding with SilentAbort, leaving the later ones
// unbound. The conduit's own folder is searched first for some of them.
void BindPalmLibraries(HMODULE conduitModule) {
    const std::string ownFolder = ModuleFolder(conduitModule);
    if (!BindUserData(ownFolder)) {
        ShowUnloadableLibrary(userdataLibrary.FileName());
    }
    LoadVFSAPI();
    Require(hslog20Library, BindHotSyncLog());
    Require(sync20Library, BindSync20());
    Require(instaideLibrary, BindInstaide());
    Require(condmgrLibrary, BindConduitManager(ownFolder));
    Require(hsapiLibrary, BindHsApi(ownFolder));
}

// Releases every bound library, last bound first.
void ReleasePalmLibraries(bool processExiting) {
    for (PalmLibrary* library :
         {&hsapiLibrary, &condmgrLibrary, &instaideLibrary, &sync20Library, &hslog20Library}) {
        library->Unload(processExiting);
    }
    UnloadVFSAPI(processExiting);
    userdataLibrary.Unload(processExiting);
}

} // namespace

bool StartUpConduit(HMODULE conduitModule) {
    try {
        BindPalmLibraries(conduitModule);
        fConduit_Setup = std::make_unique<TfConduit_Setup>();
        dmConduit = std::make_unique<TdmConduit>();
        return true;
    } catch (...) {
        ShutDownConduit(false);
        return false;
    }
}

void ShutDownConduit(bool processExiting) {
    if (processExiting) {
        // Deliberately left to the system: see the header.
        (void)dmConduit.release();
        (void)fConduit_Setup.release();
    } else {
        dmConduit.reset();
        fConduit_Setup.reset();
    }
    ReleasePalmLibraries(processExiting);
    ForgetHotSyncPath();
}
