/*
 * Moves the conduit's settings between the dialog's public fields and its controls. FillControls
 * loads the controls from the fields, and a click on OK stores them back before the dialog closes,
 * so cancelling leaves the fields as they were. The install check box decides throughout whether
 * the card and directory controls are enabled.
 */
#include "uConduit_Setup.h"

namespace {

constexpr const char* kLogoResource = "SLATEFEED_LOGO"; // Logo.rc

} // namespace

TfConduit_Setup::TfConduit_Setup()
    : Form(kSetupDialogCaption, 423, 168),
      IAbout(*this, ControlId(SetupControl::IAbout), {9, 5, 105, 150}, kLogoResource),
      lCard(*this, ControlId(SetupControl::lCard), {136, 67, 71, 13}, "Extension card"),
      lDestination(*this, ControlId(SetupControl::lDestination), {136, 115, 108, 13},
                   "Install to this directory"),
      lTitle(*this, ControlId(SetupControl::lTitle), {11, 10, 297, 13},
             "HotSync Action for Slatefeed", {.transparent = true, .growToText = false}),
      bLine(*this, ControlId(SetupControl::bLine), {8, 25, 313, 2}),
      bCancel(*this, ControlId(SetupControl::bCancel), {329, 32, 87, 22}, "Cancel"),
      bOK(*this, ControlId(SetupControl::bOK), {329, 8, 87, 22}, "OK"),
      cbInstall(*this, ControlId(SetupControl::cbInstall), {136, 39, 181, 17}, "Install to card"),
      cbCard(*this, ControlId(SetupControl::cbCard), {136, 83, 187, 21},
             forms::ComboStyle::DropDownList),
      cbDestination(*this, ControlId(SetupControl::cbDestination), {136, 131, 187, 21},
                    forms::ComboStyle::DropDown) {
    bOK.SetTabOrder(0);
    bCancel.SetTabOrder(1);
    cbInstall.SetTabOrder(2);
    cbCard.SetTabOrder(3);
    cbDestination.SetTabOrder(4);
    // The CheckBox constructor turned the Tab stop on; without it the Tab key skips this box,
    // though it keeps its place in the window order.
    cbInstall.SetTabStop(false);

    SetDefaultButton(&bOK);
    SetCancelButton(&bCancel);
    // Cancel needs no handler, as Click hands this result to the form. OK has no result of its
    // own, because its handler must store the settings first.
    bCancel.result = forms::ModalResult::Cancel;
    bOK.onClick = [this](forms::Control& sender) { bOKClick(sender); };
    cbInstall.onClick = [this](forms::Control& sender) { cbInstallClick(sender); };

    for (const char* suggestion : {"/Palm/Programs/Plucker", "/Palm/Launcher", "/Palm/eBooks"}) {
        cbDestination.AddItem(suggestion);
    }
}

void TfConduit_Setup::FillControls() {
    // Clearing first lets a repeated call start afresh and also drops the old choice.
    cbCard.ClearItems();
    for (size_t i = 0; i < Slots.size(); ++i) {
        cbCard.AddItem(Slots[i].DisplayName);
        // Several matches: the last one stays selected.
        if (Slots[i].SlotMediaType == static_cast<uint32_t>(CardMediaType)) {
            cbCard.SetItemIndex(static_cast<int>(i));
        }
    }
    // No media type chosen yet: offer the first slot.
    if (CardMediaType == 0) {
        // With no slots, SetItemIndex turns this 0 into -1, so nothing is chosen.
        cbCard.SetItemIndex(0);
    }
    cbDestination.SetText(CardDirectory);
    cbInstall.SetChecked(ConduitEnabled);
    // Without a settings file there is nothing to keep: the dialog must be confirmed (or closed).
    bCancel.SetEnabled(SettingsExisted);
    // SetChecked does not run onClick, so the dependent controls are updated here.
    UpdateEnabling();
}

void TfConduit_Setup::UpdateEnabling() {
    const bool installing = cbInstall.Checked();
    lCard.SetEnabled(installing);
    cbCard.SetEnabled(installing);
    lDestination.SetEnabled(installing);
    cbDestination.SetEnabled(installing);
}

void TfConduit_Setup::bOKClick(forms::Control& /*Sender*/) {
    CardDirectory = cbDestination.Text();
    // With no slot listed, or none chosen, the media type read from the settings stays.
    const int chosen = cbCard.ItemIndex();
    // The sign is tested before the cast, since -1 as size_t would be a huge position.
    if (!Slots.empty() && chosen >= 0 && static_cast<size_t>(chosen) < Slots.size()) {
        CardMediaType = static_cast<int32_t>(Slots[static_cast<size_t>(chosen)].SlotMediaType);
    }
    ConduitEnabled = cbInstall.Checked();
    SetModalResult(forms::ModalResult::OK);
}

void TfConduit_Setup::cbInstallClick(forms::Control& /*Sender*/) {
    // Windows has already toggled the box, so Checked gives the new state.
    UpdateEnabling();
}
