#include "uConduit.h"

TdmConduit* dmConduit = nullptr;

TdmConduit::TdmConduit() {
    Palm.ConduitName = "Slatefeed";
    Palm.SetConduitVersion("0.3");
    Palm.SetPriority(2);
    Palm.Directory = "Slatefeed";
    Palm.Information = "Slatefeed Conduit";
    Palm.SetCreatorID("Zlfd");
    Palm.OnConfigConduit = [this](TpfgCfgConduitInfo& Data) { PalmConfigConduit(Data); };
    Palm.OnExecConduit = [this](TpfgSyncProperties& props) { PalmExecConduit(props); };
    DataModuleCreate();
}

void TdmConduit::DataModuleCreate() {}

// The install run is not built yet: a run ends at once, as with nothing queued.
void TdmConduit::PalmExecConduit(TpfgSyncProperties& /*props*/) {}

// The settings dialog is not built yet: a configuration ends as if the user had cancelled.
void TdmConduit::PalmConfigConduit(TpfgCfgConduitInfo& /*Data*/) {}
