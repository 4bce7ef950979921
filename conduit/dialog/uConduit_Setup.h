// The conduit's settings dialog: installing on or off, the expansion card, the card directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SetupControlIds.h"
#include "desktop/memorycard.h"
#include "forms/ButtonControls.h"
#include "forms/ComboBox.h"
#include "forms/Form.h"
#include "forms/StaticControls.h"
#include "settings/SettingsNames.h"

// The settings handler sets the fields, calls FillControls and ShowModal, and on OK reads the
// fields back. Constructing the dialog creates no window; every ShowModal creates the window from
// the controls' state and destroys it before returning.
class TfConduit_Setup : public forms::Form {
public:
    TfConduit_Setup();

    // Controls, in form order.
    forms::Picture IAbout;
    forms::Label lCard;
    forms::Label lDestination;
    forms::Label lTitle;
    forms::Bevel bLine;
    forms::PushButton bCancel;
    forms::PushButton bOK;
    forms::CheckBox cbInstall;
    forms::ComboBox cbCard;
    forms::ComboBox cbDestination;

    // The settings shown and, after OK, chosen.
    std::string CardDirectory = kDefaultCardDirectory; // "Directory"
    TSlots Slots;                                      // position i of cbCard's list is Slots[i]
    int32_t CardMediaType = 0;                         // "MediaType"
    bool ConduitEnabled = true;                        // "Conduit_Enabled"
    bool SettingsExisted = false;                      // whether the settings file existed

    // Puts the fields into the controls.
    void FillControls();
    // The card and directory controls are enabled exactly while "Install to card" is checked.
    void UpdateEnabling();
    // Takes the controls into the fields and closes the dialog with OK.
    void bOKClick(forms::Control& Sender);
    void cbInstallClick(forms::Control& Sender);
};

// The one settings dialog of the library, owned by start-up, which makes it and frees it at
// unload; null outside that time.
extern std::unique_ptr<TfConduit_Setup> fConduit_Setup;
