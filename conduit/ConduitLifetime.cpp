/*
 * Builds and tears down the conduit's setup dialog and data module around the Palm libraries. The
 * two unique_ptrs own the objects, while the globals fConduit_Setup and dmConduit only borrow
 * them. Libraries are bound before either object exists and released after both are gone.
 */
#include "ConduitLifetime.h"

#include <memory>

#include "HotSyncPath.h"
#include "PalmLibraries.h"
#include "forms/uConduit_Setup.h"
#include "uConduit.h"

namespace {

std::unique_ptr<TfConduit_Setup> setupDialog;
std::unique_ptr<TdmConduit> dataModule;

} // namespace

bool StartUpConduit(HMODULE conduitModule) {
    try {
        BindPalmLibraries(conduitModule);
        setupDialog = std::make_unique<TfConduit_Setup>();
        fConduit_Setup = setupDialog.get();
        dataModule = std::make_unique<TdmConduit>();
        dmConduit = dataModule.get();
        return true;
    } catch (...) {
        // Startup may have stopped at any step; resetting a unique_ptr that is still empty does
        // nothing.
        ShutDownConduit(false);
        return false;
    }
}

void ShutDownConduit(bool processExiting) {
    dmConduit = nullptr;
    fConduit_Setup = nullptr;
    if (processExiting) {
        // Deliberately left to the system: see the header.
        (void)dataModule.release();
        (void)setupDialog.release();
    } else {
        dataModule.reset();
        setupDialog.reset();
    }
    ReleasePalmLibraries(processExiting);
    ForgetHotSyncPath();
}
