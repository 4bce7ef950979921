// The conduit's data module: it owns the conduit component Palm, gives it the conduit's identity
// and handles its two events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "component/HostRecords.h"
#include "component/PalmComponent.h"
#include "desktop/memorycard.h"

class TdmConduit {
public:
    // Creates Palm with the conduit's settings and binds its events to the handlers below.
    // Raises ConduitError when a conduit component exists already.
    TdmConduit();
    TdmConduit(const TdmConduit&) = delete;
    TdmConduit& operator=(const TdmConduit&) = delete;

    TpfgPalmComponent Palm;

    // The sync handler: OnExecConduit, raised by OpenConduit.
    void PalmExecConduit(TpfgSyncProperties& props);
    // The settings handler: OnConfigConduit, raised by CfgConduit and ConfigureConduit.
    void PalmConfigConduit(TpfgCfgConduitInfo& Data);
    // The creation handler; the data module needs nothing more when it is made.
    void DataModuleCreate();

private:
    // Steps of the install run (InstallRun.cpp).
    // The user's conduit folder for the sync properties' path; it ends in "Slatefeed\".
    std::string SyncConduitFolder(const std::string& path);
    // The first mounted volume of this media type, as a list of no element or one.
    TVolumeRefs FindVolume(int32_t mediaType);
    // Copies every queued file to CardDirectory on VolumeRef; deletes the entries copied.
    void InstallQueue();
    // Copies one desktop file to the card; true when it was copied.
    bool InstallFile(const std::string& source);

    std::string ConduitFolder; // the user's conduit folder, set by each handler before use
    std::string CardDirectory; // the card directory of a run, from "Directory"
    uint16_t VolumeRef = 0;    // the card volume chosen for a run
};

// The one data module, owned by start-up, which makes it and frees it at unload; null outside
// that time.
extern std::unique_ptr<TdmConduit> dmConduit;
