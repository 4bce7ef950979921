// The settings dialog's logic on the controls' state, without showing a window: fields into the
// controls, the enabling rule and OK.
#include "dialog/uConduit_Setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the settings form through its public fields and control objects alone. Each test sets
// fields, calls FillControls to carry them into the controls, then reads the controls or calls a
// click handler directly, as no window delivers clicks. One parameterised suite goes from a saved
// media type to a list position, the other from a list position back to a media type on OK. Each
// test builds its own form, so no state passes between cases.
constexpr int32_t kSdig = static_cast<int32_t>(kMediaTypeSdig);
constexpr int32_t kMmcd = static_cast<int32_t>(kMediaTypeMmcd);
constexpr uint32_t kMemoryStick = 0x6D737469; // "msti", a code the conduit does not name

// Slots are numbered from 1 in the order of the types: {mmcd, sdig} gives reference 1 "Slot 1" and
// reference 2 "Slot 2". The names differ even where types repeat, so a wrong order or a doubled
// entry shows when names are compared.
TSlots MakeSlots(const std::vector<uint32_t>& mediaTypes) {
    TSlots slots;
    for (size_t i = 0; i < mediaTypes.size(); ++i) {
        slots.push_back(
            TSlot{static_cast<uint32_t>(i + 1), mediaTypes[i], "Slot " + std::to_string(i + 1)});
    }
    return slots;
}

struct SelectionCase {
    const char* name;
    std::vector<uint32_t> slots;
    int32_t savedMediaType;
    // The expected position in cbCard, counted from 0; -1 means nothing is selected.
    int selected;
};

class CardSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(CardSelection, FollowsTheSavedMediaType) {
    const SelectionCase& c = GetParam();
    TfConduit_Setup form;
    form.Slots = MakeSlots(c.slots);
    form.CardMediaType = c.savedMediaType;
    form.FillControls();
    EXPECT_EQ(form.cbCard.ItemIndex(), c.selected);
    // The list must match the slots entry for entry, because a position in cbCard stands for the
    // slot at the same position.
    std::vector<std::string> names;
    for (const TSlot& slot : form.Slots) {
        names.push_back(slot.DisplayName);
    }
    EXPECT_EQ(form.cbCard.Items(), names);
}

// With types mmcd, sdig, sdig and sdig saved, both 1 and 2 match and the later one, 2, is
// expected. A saved 0 counts as no choice yet and takes position 0, or -1 when there are no slots.
// 0xE0000001 is stored as -536870911 and must still find its slot. The case names become part of
// the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardSelection,
    testing::Values(
        SelectionCase{
            "LastOfSeveralMatches", {kMediaTypeMmcd, kMediaTypeSdig, kMediaTypeSdig}, kSdig, 2},
        SelectionCase{"SingleMatch", {kMediaTypeSdig, kMediaTypeMmcd}, kMmcd, 1},
        SelectionCase{"NoneChosenYetTakesTheFirst", {kMediaTypeMmcd, kMediaTypeSdig}, 0, 0},
        SelectionCase{"NoSlotReportsTheSavedType",
                      {kMediaTypeMmcd, kMediaTypeSdig},
                      static_cast<int32_t>(kMemoryStick),
                      -1},
        SelectionCase{"NoSlots", {}, 0, -1}, SelectionCase{"NoSlotsButASavedType", {}, kSdig, -1},
        // A media type above 0x7FFFFFFF is saved as a negative number and still matches.
        SelectionCase{"NegativeSavedValue",
                      {kMediaTypeSdig, 0xE0000001u},
                      static_cast<int32_t>(0xE0000001u),
                      1}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(SetupDialogFill, PutsDirectoryCheckAndCancelIntoTheControls) {
    TfConduit_Setup form;
    form.CardDirectory = "/Palm/eBooks/new";
    form.ConduitEnabled = false;
    form.SettingsExisted = true;
    form.FillControls();
    EXPECT_EQ(form.cbDestination.Text(), "/Palm/eBooks/new");
    EXPECT_EQ(form.cbDestination.Items().size(), 3u); // the suggestions stay
    EXPECT_FALSE(form.cbInstall.Checked());
    EXPECT_TRUE(form.bCancel.Enabled());

    // The same form is filled again with the opposite values, so a FillControls that only ever set
    // a state and never cleared it would fail here.
    form.CardDirectory = "/Palm/Launcher";
    form.ConduitEnabled = true;
    form.SettingsExisted = false;
    form.FillControls();
    EXPECT_EQ(form.cbDestination.Text(), "/Palm/Launcher");
    EXPECT_TRUE(form.cbInstall.Checked());
    EXPECT_FALSE(form.bCancel.Enabled());
}

TEST(SetupDialogFill, FillingAgainListsEachSlotOnce) {
    TfConduit_Setup form;
    form.Slots = MakeSlots({kMediaTypeSdig, kMediaTypeMmcd});
    form.FillControls();
    form.FillControls();
    EXPECT_EQ(form.cbCard.Items().size(), 2u);
    // Emptying the slots must also drop the earlier selection, since an old position would point
    // past the end of the list.
    form.Slots.clear();
    form.FillControls();
    EXPECT_TRUE(form.cbCard.Items().empty());
    EXPECT_EQ(form.cbCard.ItemIndex(), -1);
}

TEST(SetupDialogEnabling, CardAndDirectoryControlsFollowTheCheckBox) {
    TfConduit_Setup form;
    form.SettingsExisted = true;
    // The second true follows a false, so the rule has to enable the controls again and not just
    // disable them.
    for (bool enabled : {true, false, true}) {
        form.ConduitEnabled = enabled;
        form.FillControls();
        for (const forms::Control* control : std::initializer_list<const forms::Control*>{
                 &form.lCard, &form.cbCard, &form.lDestination, &form.cbDestination}) {
            EXPECT_EQ(control->Enabled(), enabled) << control->Id();
        }
        // Nothing else follows the check box.
        EXPECT_TRUE(form.bOK.Enabled());
        EXPECT_TRUE(form.bCancel.Enabled());
        EXPECT_TRUE(form.cbInstall.Enabled());
        EXPECT_TRUE(form.lTitle.Enabled());
    }
}

TEST(SetupDialogEnabling, ClickHandlerRunsTheRule) {
    TfConduit_Setup form;
    form.FillControls();
    form.cbInstall.SetChecked(false);
    // Run by hand after the box is changed, so that the enabling rule sees the new state.
    form.cbInstallClick(form.cbInstall);
    EXPECT_FALSE(form.cbCard.Enabled());
    EXPECT_FALSE(form.cbDestination.Enabled());
    // The values stay while disabled.
    EXPECT_EQ(form.cbDestination.Text(), "/Palm/Launcher");
}

struct OkCase {
    const char* name;
    std::vector<uint32_t> slots;
    int32_t savedMediaType;
    int chosen; // position picked in cbCard before OK; -1 picks none
    int32_t mediaTypeAfterOk;
};

class SetupDialogOk : public testing::TestWithParam<OkCase> {};

TEST_P(SetupDialogOk, TakesTheChosenSlotsMediaType) {
    const OkCase& c = GetParam();
    TfConduit_Setup form;
    form.Slots = MakeSlots(c.slots);
    form.CardMediaType = c.savedMediaType;
    form.FillControls();
    // Must follow FillControls, which makes a selection of its own. In "PickedSlot" the saved sdig
    // selects 0, the pick moves it to 1, and OK takes mmcd from the second slot.
    form.cbCard.SetItemIndex(c.chosen);
    form.bOKClick(form.bOK);
    EXPECT_EQ(form.CardMediaType, c.mediaTypeAfterOk);
    EXPECT_EQ(form.GetModalResult(), forms::ModalResult::OK);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDialogOk,
    testing::Values(OkCase{"PickedSlot", {kMediaTypeSdig, kMediaTypeMmcd}, kSdig, 1, kMmcd},
                    OkCase{"FirstSlotOfferedForNoSavedType", {kMediaTypeMmcd}, 0, 0, kMmcd},
                    OkCase{"EmptyListKeepsTheSavedType", {}, kSdig, -1, kSdig},
                    OkCase{"NoneChosenKeepsTheSavedType",
                           {kMediaTypeMmcd},
                           static_cast<int32_t>(kMemoryStick),
                           -1,
                           static_cast<int32_t>(kMemoryStick)}),
    [](const testing::TestParamInfo<OkCase>& info) { return info.param.name; });

// OK reads the disabled controls as well, and the directory text comes back unchanged although it
// is no card path.
TEST(SetupDialogOk, TakesDirectoryAndCheckBoxAlsoWhenInstallingIsOff) {
    TfConduit_Setup form;
    form.Slots = MakeSlots({kMediaTypeSdig, kMediaTypeMmcd});
    form.FillControls();
    form.cbDestination.SetText("not a card path");
    form.cbCard.SetItemIndex(1);
    form.cbInstall.SetChecked(false);
    form.cbInstallClick(form.cbInstall);
    form.bOKClick(form.bOK);
    EXPECT_EQ(form.CardDirectory, "not a card path");
    EXPECT_EQ(form.CardMediaType, kMmcd);
    EXPECT_FALSE(form.ConduitEnabled);
}

} // namespace
