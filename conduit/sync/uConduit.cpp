#include "uConduit.h"

#include <cstring>
#include <windows.h>

#include "common/ConduitErrors.h"
#include "desktop/memorycard.h"
#include "dialog/uConduit_Setup.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsNames.h"

TdmConduit::TdmConduit() {
    Palm.ConduitName = "Slatefeed";
    Palm.SetConduitVersion("0.3");
    Palm.SetPriority(2);
    Palm.Directory = kConduitFolderName;
    Palm.Information = "Slatefeed Conduit";
    Palm.SetCreatorID("Zlfd");
    Palm.OnConfigConduit = [this](TpfgCfgConduitInfo& Data) { PalmConfigConduit(Data); };
    Palm.OnExecConduit = [this](TpfgSyncProperties& props) { PalmExecConduit(props); };
    DataModuleCreate();
}

void TdmConduit::DataModuleCreate() {}

// The settings handler: loads the user's settings and slots into the dialog, shows it, and only
// on OK writes the settings back and answers the action for this user. Any failure (userdata.dll
// not bound, a write refused) leaves the handler as an exception, before Data is touched.
void TdmConduit::PalmConfigConduit(TpfgCfgConduitInfo& Data) {
    if (fConduit_Setup == nullptr) {
        throw ConduitError("the settings dialog does not exist");
    }
    TfConduit_Setup& dialog = *fConduit_Setup;

    ConduitFolder =
        std::string(Data.Path, strnlen(Data.Path, sizeof Data.Path)) + '\\' + kConduitFolderName;
    // One level only; when it cannot be made, the first write on OK fails and says so.
    CreateDirectoryA(ConduitFolder.c_str(), nullptr);

    SettingsFile settings(ConduitFolder + '\\' + kSettingsFileName);
    dialog.Slots = GetSlots(Data.UserId);
    dialog.CardDirectory = settings.ReadString(kSetupSection, kDirectoryKey, kDefaultCardDirectory);
    dialog.CardMediaType = settings.ReadInteger(kSetupSection, kMediaTypeKey, 0);
    dialog.ConduitEnabled = settings.ReadBool(kSetupSection, kConduitEnabledKey, true);
    // Nothing is written before this point, so this tells whether an earlier OK made the file.
    dialog.SettingsExisted = SettingsFile::FileExists(settings.FileName());

    dialog.FillControls();
    if (dialog.ShowModal() != forms::ModalResult::OK) {
        return;
    }

    settings.WriteString(kSetupSection, kDirectoryKey, dialog.CardDirectory);
    settings.WriteInteger(kSetupSection, kMediaTypeKey, dialog.CardMediaType);
    settings.WriteBool(kSetupSection, kConduitEnabledKey, dialog.ConduitEnabled);
    settings.UpdateFile();
    Data.ActionScope = kScopeFromNowOn;
    Data.NewAction = dialog.ConduitEnabled ? kActionDesktopOverwritesHandheld : kActionDoNothing;
}
