// The settings dialog driven as a person would: a watcher thread reads the controls, clicks,
// picks, types and closes the dialog while the test's thread shows it modally.
#include "FormDriver.h"
#include "dialog/uConduit_Setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using formdriver::DialogDriver;
using formdriver::DialogWatcher;

namespace {

// Runs the settings dialog end to end and checks what it leaves behind. A test sets the form's
// fields, hands Show a script that has to close the dialog, and afterwards compares the modal
// result and the fields. OK is expected to carry the controls back into the fields, while any way
// of cancelling must leave them as they were set. Show also checks after each run that the window
// was found, closed and given up, which lets the loops prepare and show one form several times.
constexpr int32_t kSdig = static_cast<int32_t>(kMediaTypeSdig);
constexpr int32_t kMmcd = static_cast<int32_t>(kMediaTypeMmcd);

class SetupDialogInteraction : public testing::Test {
protected:
    // The fields as the settings handler sets them for a user with two slots.
    void Prepare(bool settingsExisted, bool enabled = true, int32_t mediaType = kSdig,
                 const std::string& directory = "/Palm/Launcher") {
        // Position 0 is the MMC slot and position 1 the SD slot; the scripts pass these positions
        // to Pick. The default saved type, sdig, therefore starts at 1, so picking 0 is a real
        // change.
        form.Slots = {TSlot{11, kMediaTypeMmcd, "MMC slot"}, TSlot{12, kMediaTypeSdig, "SD slot"}};
        form.CardMediaType = mediaType;
        form.CardDirectory = directory;
        form.ConduitEnabled = enabled;
        form.SettingsExisted = settingsExisted;
        // Comes last, because it copies the fields set above into the controls that the dialog
        // will show.
        form.FillControls();
    }

    // Shows the prepared form while the script works on it, and returns how it was closed. A
    // script that leaves the dialog open is reported as a failure.
    forms::ModalResult Show(std::function<void(DialogDriver&)> script) {
        // The watcher has to exist before ShowModal, which does not return until the dialog is
        // closed. Finish comes before the watcher is asked for its results.
        DialogWatcher watcher(std::move(script), kSetupDialogCaption);
        const forms::ModalResult result = form.ShowModal();
        watcher.Finish();
        EXPECT_TRUE(watcher.Found());
        EXPECT_FALSE(watcher.LeftOpen()) << "the script did not close the dialog";
        // The form must hold no window after the showing, so that the next ShowModal starts with a
        // new one.
        EXPECT_EQ(form.Handle(), nullptr);
        return result;
    }

    TfConduit_Setup form;
};

TEST_F(SetupDialogInteraction, FirstConfigurationShowsDefaultsAndMustBeConfirmed) {
    // Media type 0 stands for no saved choice, so the first slot, MMC, is offered, and confirming
    // without touching the list stores mmcd.
    Prepare(/*settingsExisted=*/false, true, /*mediaType=*/0);
    const auto result = Show([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.View(SetupControl::cbDestination).text, "/Palm/Launcher");
        EXPECT_TRUE(dialog.View(SetupControl::cbInstall).checked);
        for (SetupControl c : {SetupControl::lCard, SetupControl::cbCard,
                               SetupControl::lDestination, SetupControl::cbDestination}) {
            EXPECT_TRUE(dialog.View(c).enabled) << ControlId(c);
        }
        const auto card = dialog.View(SetupControl::cbCard);
        EXPECT_EQ(card.items, (std::vector<std::string>{"MMC slot", "SD slot"}));
        EXPECT_EQ(card.selection, 0);
        EXPECT_EQ(card.text, "MMC slot");
        EXPECT_FALSE(dialog.View(SetupControl::bCancel).enabled);
        EXPECT_FALSE(dialog.Click(SetupControl::bCancel));

        // Escape does nothing while Cancel is disabled.
        ASSERT_TRUE(dialog.PressKey(VK_ESCAPE));
        // A failing ASSERT returns from the script alone, not from the test; Show and the checks
        // after it still run.
        ASSERT_TRUE(dialog.IsOpen());
        // Enter presses OK, the default button.
        dialog.PressKey(VK_RETURN);
    });
    EXPECT_EQ(result, forms::ModalResult::OK);
    EXPECT_EQ(form.CardDirectory, "/Palm/Launcher");
    EXPECT_EQ(form.CardMediaType, kMmcd);
    EXPECT_TRUE(form.ConduitEnabled);
}

TEST_F(SetupDialogInteraction, CloseBoxCancelsAlsoWhileCancelIsDisabled) {
    for (bool settingsExisted : {false, true}) {
        Prepare(settingsExisted);
        const auto result = Show([](DialogDriver& dialog) {
            // The typed text gives cancelling something to discard. Without it, the directory
            // check below would pass even if closing stored the controls.
            dialog.Type(SetupControl::cbDestination, "/changed");
            dialog.PressCloseBox();
        });
        EXPECT_EQ(result, forms::ModalResult::Cancel) << settingsExisted;
        EXPECT_EQ(form.CardDirectory, "/Palm/Launcher");
    }
}

TEST_F(SetupDialogInteraction, CancelButtonAndEscapeCancelWithoutTouchingTheFields) {
    // Each entry ends the dialog in its own way, after the loop below has made the same changes.
    const std::function<void(DialogDriver&)> ways[] = {
        [](DialogDriver& dialog) { EXPECT_TRUE(dialog.Click(SetupControl::bCancel)); },
        [](DialogDriver& dialog) { dialog.PressKey(VK_ESCAPE); },
        // Enter on the focused Cancel button presses it, not OK. The click left the focus on the
        // check box; Tab passes the disabled card and directory controls.
        [](DialogDriver& dialog) {
            // Focus moves on the dialog's thread, so the script waits for each move before it
            // sends the next key. Otherwise Enter could reach the wrong button.
            ASSERT_TRUE(dialog.WaitForFocus(SetupControl::cbInstall));
            dialog.PressKey(VK_TAB);
            ASSERT_TRUE(dialog.WaitForFocus(SetupControl::bOK));
            dialog.PressKey(VK_TAB);
            ASSERT_TRUE(dialog.WaitForFocus(SetupControl::bCancel));
            dialog.PressKey(VK_RETURN);
        },
    };
    for (const auto& way : ways) {
        Prepare(/*settingsExisted=*/true, true, kSdig, "/Palm/eBooks");
        const auto result = Show([&](DialogDriver& dialog) {
            // Both changes differ from the prepared values: the card goes from SD to MMC and the
            // check box goes off. Pick has to come first, since clicking the check box disables
            // the list and a pick would then be refused.
            EXPECT_TRUE(dialog.Pick(SetupControl::cbCard, 0));
            EXPECT_TRUE(dialog.Click(SetupControl::cbInstall));
            way(dialog);
        });
        EXPECT_EQ(result, forms::ModalResult::Cancel);
        EXPECT_EQ(form.CardMediaType, kSdig);
        EXPECT_EQ(form.CardDirectory, "/Palm/eBooks");
        EXPECT_TRUE(form.ConduitEnabled);
    }
}

TEST_F(SetupDialogInteraction, CheckBoxSwitchesTheCardAndDirectoryControls) {
    Prepare(/*settingsExisted=*/true);
    const auto result = Show([](DialogDriver& dialog) {
        const SetupControl followers[] = {SetupControl::lCard, SetupControl::cbCard,
                                          SetupControl::lDestination, SetupControl::cbDestination};
        ASSERT_TRUE(dialog.Click(SetupControl::cbInstall));
        EXPECT_FALSE(dialog.View(SetupControl::cbInstall).checked);
        for (SetupControl c : followers) {
            EXPECT_FALSE(dialog.View(c).enabled) << ControlId(c);
        }
        // A disabled list refuses the pick, so the selection is still the SD slot at this point.
        EXPECT_FALSE(dialog.Pick(SetupControl::cbCard, 0));
        ASSERT_TRUE(dialog.Click(SetupControl::cbInstall));
        for (SetupControl c : followers) {
            EXPECT_TRUE(dialog.View(c).enabled) << ControlId(c);
        }
        // Off again, with a card and directory chosen before: OK still takes them.
        EXPECT_TRUE(dialog.Pick(SetupControl::cbCard, 0));
        EXPECT_TRUE(dialog.Type(SetupControl::cbDestination, "/Palm/Programs"));
        ASSERT_TRUE(dialog.Click(SetupControl::cbInstall));
        EXPECT_EQ(dialog.View(SetupControl::cbDestination).text, "/Palm/Programs");
        EXPECT_TRUE(dialog.Click(SetupControl::bOK));
    });
    EXPECT_EQ(result, forms::ModalResult::OK);
    EXPECT_FALSE(form.ConduitEnabled);
    // The pick of position 0 was made while the list was enabled, and it outlasts switching the
    // check box off.
    EXPECT_EQ(form.CardMediaType, kMmcd);
    EXPECT_EQ(form.CardDirectory, "/Palm/Programs");
}

TEST_F(SetupDialogInteraction, DirectoryIsTakenExactlyAsTypedOrPicked) {
    struct Entry {
        std::function<void(DialogDriver&)> enter;
        std::string directory;
    };
    // The picks count from 0 in the list of suggestions: 2 is "/Palm/eBooks" and 0 is
    // "/Palm/Programs/Plucker". The empty text and the Windows path show that OK neither fills in
    // a default nor rejects what was entered.
    const Entry entries[] = {
        {[](DialogDriver& d) { EXPECT_TRUE(d.Type(SetupControl::cbDestination, "")); }, ""},
        {[](DialogDriver& d) { EXPECT_TRUE(d.Type(SetupControl::cbDestination, "C:\\x y")); },
         "C:\\x y"},
        {[](DialogDriver& d) { EXPECT_TRUE(d.Pick(SetupControl::cbDestination, 2)); },
         "/Palm/eBooks"},
        // Picked, then typed over: the typed text counts.
        {[](DialogDriver& d) {
             EXPECT_TRUE(d.Pick(SetupControl::cbDestination, 0));
             EXPECT_TRUE(d.Type(SetupControl::cbDestination, "/Palm/Programs/Plucker2"));
         },
         "/Palm/Programs/Plucker2"},
    };
    for (const Entry& entry : entries) {
        // Existing settings enable Cancel, which makes it a Tab stop. The three Tabs below rely on
        // that: from OK to Cancel, to the card list, to the directory field.
        Prepare(/*settingsExisted=*/true);
        const auto result = Show([&](DialogDriver& dialog) {
            entry.enter(dialog);
            // Enter in the edit field presses the default button.
            dialog.PressKey(VK_TAB);
            dialog.PressKey(VK_TAB);
            dialog.PressKey(VK_TAB);
            // Checked before Enter is sent, because on Cancel the same key would cancel the
            // dialog.
            ASSERT_TRUE(dialog.WaitForFocus(SetupControl::cbDestination));
            dialog.PressKey(VK_RETURN);
        });
        EXPECT_EQ(result, forms::ModalResult::OK);
        EXPECT_EQ(form.CardDirectory, entry.directory);
    }
}

TEST_F(SetupDialogInteraction, SavedTypeNoSlotReportsSelectsNothingAndIsKept) {
    const auto memoryStick = static_cast<int32_t>(0x6D737469);
    // This code matches neither prepared slot, so nothing may be selected, and OK must not replace
    // the saved value with the type of some slot.
    Prepare(/*settingsExisted=*/true, true, memoryStick);
    const auto result = Show([](DialogDriver& dialog) {
        const auto card = dialog.View(SetupControl::cbCard);
        EXPECT_EQ(card.selection, -1);
        EXPECT_EQ(card.text, "");
        dialog.Click(SetupControl::bOK);
    });
    EXPECT_EQ(result, forms::ModalResult::OK);
    EXPECT_EQ(form.CardMediaType, memoryStick);
}

TEST_F(SetupDialogInteraction, EachShowingIsFreshAndListsEachSlotOnce) {
    Prepare(/*settingsExisted=*/true, true, kMmcd);
    // Written by the first script and compared in the second, to show that the second showing has
    // a window of its own.
    HWND first = nullptr;
    Show([&](DialogDriver& dialog) {
        first = dialog.Window();
        dialog.Pick(SetupControl::cbCard, 1);
        dialog.Click(SetupControl::bOK);
    });
    // The pick of position 1 changed the saved type from mmcd to sdig.
    EXPECT_EQ(form.CardMediaType, kSdig);

    // The stored type is passed on, so the second showing should open with position 1 selected.
    // The list has been filled twice by then and must still hold two entries.
    Prepare(/*settingsExisted=*/true, false, form.CardMediaType, "/second");
    Show([&](DialogDriver& dialog) {
        EXPECT_FALSE(IsWindow(first));
        const auto card = dialog.View(SetupControl::cbCard);
        EXPECT_EQ(card.items, (std::vector<std::string>{"MMC slot", "SD slot"}));
        EXPECT_EQ(card.selection, 1);
        EXPECT_EQ(dialog.View(SetupControl::cbDestination).text, "/second");
        EXPECT_FALSE(dialog.View(SetupControl::cbInstall).checked);
        EXPECT_FALSE(dialog.View(SetupControl::cbCard).enabled);
        dialog.PressCloseBox();
    });
}

TEST_F(SetupDialogInteraction, EmptySlotListOffersNoCardAndKeepsTheSavedType) {
    // The fields are set by hand here, because Prepare would put its two slots in.
    form.Slots.clear();
    form.CardMediaType = kSdig;
    form.SettingsExisted = true;
    form.FillControls();
    const auto result = Show([](DialogDriver& dialog) {
        const auto card = dialog.View(SetupControl::cbCard);
        EXPECT_TRUE(card.items.empty());
        EXPECT_EQ(card.selection, -1);
        dialog.Click(SetupControl::bOK);
    });
    EXPECT_EQ(result, forms::ModalResult::OK);
    EXPECT_EQ(form.CardMediaType, kSdig);
}

} // namespace
