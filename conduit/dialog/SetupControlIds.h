// The caption and control IDs of the conduit's settings dialog, for the dialog and for whatever
// looks for it from outside (tests, accessibility tools).
#pragma once

// Each control's ID, named as the control. OK and Cancel carry the standard IDs 1 and 2.
enum class SetupControl : int {
    bOK = 1,
    bCancel = 2,
    IAbout = 1000,
    lCard,
    lDestination,
    lTitle,
    bLine,
    cbInstall,
    cbCard,
    cbDestination,
};

constexpr int ControlId(SetupControl control) {
    return static_cast<int>(control);
}

inline constexpr const char* kSetupDialogCaption = "Slatefeed Conduit";
