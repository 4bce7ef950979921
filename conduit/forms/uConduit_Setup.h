// The conduit's settings dialog: installing on or off, the expansion card, the card directory.
#pragma once

#include "../memorycard.h"
#include "button_controls.h"
#include "combo_box.h"
#include "form.h"
#include "setup_control_ids.h"
#include "static_controls.h"

#include <cstdint>
#include <string>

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
    std::string CardDirectory = "/Palm/Launcher"; // "Directory"
    TSlots Slots;                                 // position i of cbCard's list is Slots[i]
    int32_t CardMediaType = 0;                    // "MediaType"
    bool ConduitEnabled = true;                   // "Conduit_Enabled"
    bool SettingsExisted = false;                 // whether the settings file existed

    // Puts the fields into the controls.
    void FillControls();
    // The card and directory controls are enabled exactly while "Install to card" is checked.
    void UpdateEnabling();
    // Takes the controls into the fields and closes the dialog with OK.
    void bOKClick(forms::Control& Sender);
    void cbInstallClick(forms::Control& Sender);
};

// The one settings dialog of the library, created at start-up and freed at unload.
inline TfConduit_Setup* fConduit_Setup = nullptr;
