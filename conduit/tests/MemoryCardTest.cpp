// The volume and slot lists against the simulated VFSAPI.dll and userdata.dll, bound as start-up
// binds them.
#include <gtest/gtest.h>

#include <windows.h>

#include "SimulatedDesktop.h"
#include "common/ConduitErrors.h"
#include "desktop/memorycard.h"
#include "shell/ConduitLifetime.h"

namespace {

// Tests shape the simulated world first and call Start afterwards, because Start is what saves the
// world and binds the libraries to it.
class MemoryCard : public SimulatedDesktopTest {
protected:
    // Saves the world as the test shaped it, then binds the libraries.
    void Start() {
        SaveWorld();
        world.ClearJournal();
        // A failed ASSERT here leaves only Start, not the test that called it, so the test body
        // still runs on.
        ASSERT_TRUE(StartUpConduit(GetModuleHandleA(nullptr)));
        // Start-up's own library calls are dropped here, which lets the tests compare the whole
        // journal with what the lists call.
        world.ClearJournal();
    }
    void TearDown() override {
        // Some tests have already shut the conduit down by the time they get here, so this call
        // must bear being repeated.
        ShutDownConduit(false);
        SimulatedDesktopTest::TearDown();
    }

    // Gives one inner list for each journalled call, in order, so comparing the whole result also
    // checks how many calls were made.
    std::vector<std::vector<std::string>> ArgsOf(const char* function) const {
        std::vector<std::vector<std::string>> args;
        for (const auto& call : world.Calls(function)) {
            args.push_back(call.args);
        }
        return args;
    }

    void AddVolumes(std::initializer_list<uint16_t> refs) {
        for (uint16_t ref : refs) {
            world.volumes.push_back({.ref = ref, .mediaType = palmsim::FourCC("sdig")});
        }
    }

    // Passing version 0 stands for a user without an expansion manager, although the three slots
    // are still there. The second name has 254 characters, the longest that fits a 255-byte buffer
    // with its closing null; the third is empty.
    void AddUserWithSlots(uint32_t version) {
        world.users.push_back(
            {.name = "John Smith", .id = 1001, .directory = "SmithJ", .expMgrVersion = version});
        world.slots.push_back({.userId = 1001,
                               .ref = 11,
                               .mediaType = palmsim::FourCC("mmcd"),
                               .displayName = "MMC slot"});
        world.slots.push_back({.userId = 1001,
                               .ref = 12,
                               .mediaType = palmsim::FourCC("sdig"),
                               .displayName = std::string(254, 'n')});
        world.slots.push_back(
            {.userId = 1001, .ref = 13, .mediaType = palmsim::FourCC("sdig"), .displayName = ""});
    }
};

TEST_F(MemoryCard, NoCardAsksOnce) {
    Start();
    EXPECT_TRUE(GetVolumeRefs().empty());
    // The first call passes no buffer and only asks for the count. An answer of 0 ends the matter,
    // so no second call follows.
    EXPECT_EQ(ArgsOf("VFSVolumeEnumerate"),
              (std::vector<std::vector<std::string>>{{"&0", "null"}}));
}

TEST_F(MemoryCard, VolumesInTheLibrarysOrder) {
    AddVolumes({7, 3, 12});
    Start();
    EXPECT_EQ(GetVolumeRefs(), (TVolumeRefs{7, 3, 12}));
    // The count of 3 from the first call becomes the room offered to the second, which fills in
    // the references.
    EXPECT_EQ(ArgsOf("VFSVolumeEnumerate"),
              (std::vector<std::vector<std::string>>{{"&0", "null"}, {"&3", "&"}}));
}

// The list keeps the length the first call gave; a second count, bigger or smaller, is not
// trusted beyond the room that was offered.
TEST_F(MemoryCard, VolumeCountsAreNotTrustedBeyondTheRoom) {
    struct Case {
        const char* what;
        uint32_t call;
        uint32_t count;
        TVolumeRefs expected;
    };
    // The fault's call number picks which of the two calls lies. Claiming 9 on the second leaves
    // the list at 3; claiming 2 on the first cuts it to 7 and 3; claiming 5 on the first makes
    // five places, of which the library fills three and the last two stay 0.
    const Case cases[] = {
        {"second call claims more", 2, 9, {7, 3, 12}},
        {"first call claims fewer", 1, 2, {7, 3}},
        {"first call claims more", 1, 5, {7, 3, 12, 0, 0}},
    };
    // Added once, outside the loop, since the world outlives each case and would otherwise gather
    // duplicates.
    AddVolumes({7, 3, 12});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.faults = {{.function = "VFSVolumeEnumerate", .count = c.count, .call = c.call}};
        Start();
        EXPECT_EQ(GetVolumeRefs(), c.expected);
        // Unbinds so that the next case's Start binds again with its own fault saved.
        ShutDownConduit(false);
    }
}

TEST_F(MemoryCard, SlotsWithTheirTypesAndNames) {
    AddUserWithSlots(1);
    Start();
    const TSlots slots = GetSlots(1001);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].SlotRef, 11u);
    EXPECT_EQ(slots[0].SlotMediaType, kMediaTypeMmcd);
    EXPECT_EQ(slots[0].DisplayName, "MMC slot");
    EXPECT_EQ(slots[1].SlotRef, 12u);
    EXPECT_EQ(slots[1].SlotMediaType, kMediaTypeSdig);
    EXPECT_EQ(slots[1].DisplayName, std::string(254, 'n'));
    EXPECT_EQ(slots[2].SlotRef, 13u);
    EXPECT_EQ(slots[2].DisplayName, "");
    // Version, count and slot information are asked once for the user; media type and name are
    // then asked slot by slot.
    EXPECT_EQ(world.CallNames(),
              (std::vector<std::string>{
                  "UmSlotGetExpMgrVersion", "UmSlotGetSlotCount", "UmSlotGetInfo",
                  "UmSlotGetMediaType", "UmSlotGetDisplayName", "UmSlotGetMediaType",
                  "UmSlotGetDisplayName", "UmSlotGetMediaType", "UmSlotGetDisplayName"}));
    EXPECT_EQ(ArgsOf("UmSlotGetInfo")[0], (std::vector<std::string>{"1001", "&", "&3"}));
    // The size passed is 255, so the 254-character name of the second slot comes back uncut.
    EXPECT_EQ(ArgsOf("UmSlotGetDisplayName")[0],
              (std::vector<std::string>{"1001", "11", "&", "&255"}));
}

TEST_F(MemoryCard, NoExpansionManagerMeansNoSlots) {
    AddUserWithSlots(0);
    Start();
    EXPECT_TRUE(GetSlots(1001).empty());
    // Version 0 ends the work after one call; the slot count is not even asked.
    EXPECT_EQ(world.CallNames(), std::vector<std::string>{"UmSlotGetExpMgrVersion"});
}

TEST_F(MemoryCard, SlotInfoCountsAreNotTrustedBeyondTheRoom) {
    AddUserWithSlots(1);
    // The slot count says 3 but the information call reports 1, so the list keeps three places and
    // only the first is filled and looked up further.
    world.faults = {{.function = "UmSlotGetInfo", .count = 1}};
    Start();
    TSlots slots = GetSlots(1001);
    ASSERT_EQ(slots.size(), 3u); // the slot count's length
    EXPECT_EQ(slots[0].SlotRef, 11u);
    for (size_t i : {1, 2}) {
        EXPECT_EQ(slots[i].SlotRef, 0u);
        EXPECT_EQ(slots[i].SlotMediaType, 0u);
        EXPECT_EQ(slots[i].DisplayName, "");
    }
    EXPECT_EQ(world.Calls("UmSlotGetMediaType").size(), 1u);
    ShutDownConduit(false);

    // A claim of 200 is held to the three places offered, so three media types are asked and no
    // more.
    world.faults = {{.function = "UmSlotGetInfo", .count = 200}};
    Start();
    slots = GetSlots(1001);
    EXPECT_EQ(slots.size(), 3u);
    EXPECT_EQ(world.Calls("UmSlotGetMediaType").size(), 3u);
    ShutDownConduit(false);

    // A slot count that claims more than the user has: the rest stay empty.
    world.faults = {{.function = "UmSlotGetSlotCount", .count = 5}};
    Start();
    slots = GetSlots(1001);
    ASSERT_EQ(slots.size(), 5u);
    // Three real slots fill places 0 to 2; the two further places stay at zero.
    EXPECT_EQ(slots[2].SlotRef, 13u);
    EXPECT_EQ(slots[4].SlotRef, 0u);
}

TEST_F(MemoryCard, FailedSlotCallsLeaveTheirOutputsAsTheyWere) {
    AddUserWithSlots(1);
    // The first fault hits only the call for slot 12, while the second has no match and hits the
    // name call of each slot. A failed call neither throws nor drops the slot: its field keeps the
    // empty value.
    world.faults = {{.function = "UmSlotGetMediaType", .code = -504, .match = "12"},
                    {.function = "UmSlotGetDisplayName", .code = -510}};
    Start();
    const TSlots slots = GetSlots(1001);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].SlotMediaType, kMediaTypeMmcd);
    EXPECT_EQ(slots[1].SlotMediaType, 0u);
    EXPECT_EQ(slots[1].DisplayName, "");
}

TEST_F(MemoryCard, UnboundLibrariesMakeTheListsFail) {
    AddUserWithSlots(1);
    Start();
    ShutDownConduit(false);
    // With the libraries unbound both lists throw instead of answering an empty list, which would
    // look like a user without slots or a desktop without cards. The journal stays empty because
    // no library call is reached.
    EXPECT_THROW(GetSlots(1001), ConduitError);
    EXPECT_THROW(GetVolumeRefs(), ConduitError);
    EXPECT_TRUE(world.CallNames().empty());
}

} // namespace
