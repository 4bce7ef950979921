// userdata.dll against a world with two users: what it answers and how it honours the room.
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace palmsim;

namespace {

// The two users have different slots and folders, so an answer taken from the wrong user shows.
// The world is saved and activated before userdata.dll is loaded, and each test binds the
// functions it needs.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.users = {{"John Smith", 1001, "SmithJ"}, {"Ann Lee", 1002, "LeeA", 0}};
        world_.slots = {{1001, 7, FourCC("sdig"), "SD slot"},
                        {1001, 9, FourCC("mmcd"), ""},
                        {1002, 1, FourCC("sdig"), "Other"}};
        world_.Save();
        world_.Activate();
        library_ = std::make_unique<SimLibrary>("userdata.dll");
    }

    World world_;
    // Comes after world_ so that the DLL is unloaded before the world is destroyed.
    std::unique_ptr<SimLibrary> library_;
};

TEST_F(UserDataTest, ListsUsersWithTheirIdsAndFolders) {
    EXPECT_EQ(library_->Bind<desktop::UmGetUserCountFn>("UmGetUserCount")(), 2);

    const auto getId = library_->Bind<desktop::UmGetUserIDFn>("UmGetUserID");
    uint32_t id = 0;
    // The index counts from zero: 1 is the second user, and 2 is already past the end.
    EXPECT_EQ(getId(1, &id), 0);
    EXPECT_EQ(id, 1002u);
    EXPECT_EQ(getId(2, &id), um::kBadIndex);
    EXPECT_EQ(getId(0, nullptr), um::kBadArgument);

    const auto getDirectory = library_->Bind<desktop::UmGetUserDirectoryFn>("UmGetUserDirectory");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    int16_t size = 7; // "SmithJ" and its zero fit exactly
    EXPECT_EQ(getDirectory(1001, buffer, &size), 0);
    EXPECT_STREQ(buffer, "SmithJ");
    EXPECT_EQ(size, 6);
    // The room was 7 bytes, 0 to 6, so the last byte of the buffer must keep its filler.
    EXPECT_EQ(buffer[7], 'x');

    std::memset(buffer, 'x', sizeof buffer);
    size = 6; // one byte short: nothing is written
    EXPECT_EQ(getDirectory(1001, buffer, &size), um::kBufferTooSmall);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(getDirectory(4711, buffer, &size), um::kNoUser);
}

// The HotSync name follows the same rules of room as the folder.
TEST_F(UserDataTest, AnswersEachUsersName) {
    const auto getName = library_->Bind<desktop::UmGetUserNameFn>("UmGetUserName");
    char buffer[16];
    int16_t size = 255;
    EXPECT_EQ(getName(1002, buffer, &size), 0);
    EXPECT_STREQ(buffer, "Ann Lee");
    EXPECT_EQ(size, 7);
    // "Ann Lee" has seven characters and needs eight bytes, so nothing at all is written.
    size = 7; // no room for the zero
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(getName(1002, buffer, &size), um::kBufferTooSmall);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(getName(4711, buffer, &size), um::kNoUser);
    EXPECT_EQ(getName(1001, nullptr, &size), um::kBadArgument);
}

TEST_F(UserDataTest, ReportsEachUsersSlots) {
    const auto version =
        library_->Bind<desktop::UmSlotGetExpMgrVersionFn>("UmSlotGetExpMgrVersion");
    // Starts at a value neither user answers, so the 0 for the second user proves that the
    // function wrote it.
    uint32_t v = 99;
    EXPECT_EQ(version(1002, &v), 0);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(version(1001, &v), 0);
    EXPECT_EQ(v, 1u);

    uint16_t count = 0;
    EXPECT_EQ(library_->Bind<desktop::UmSlotGetSlotCountFn>("UmSlotGetSlotCount")(1001, &count), 0);
    // The world has three slots, but the one belonging to user 1002 is not counted.
    EXPECT_EQ(count, 2);

    const auto info = library_->Bind<desktop::UmSlotGetInfoFn>("UmSlotGetInfo");
    // The third element is a marker outside the room of two.
    uint32_t refs[3] = {0, 0, 0xEEEE};
    count = 2;
    EXPECT_EQ(info(1001, refs, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(refs[0], 7u);
    EXPECT_EQ(refs[1], 9u);
    EXPECT_EQ(refs[2], 0xEEEEu);

    uint32_t oneRef[2] = {0, 0xEEEE};
    count = 1;
    // A list is treated differently from a text: it is filled as far as the room goes and still
    // answers kBufferTooSmall. With two slots and room for one, reference 7 is delivered and the
    // marker behind it survives.
    EXPECT_EQ(info(1001, oneRef, &count), um::kBufferTooSmall);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(oneRef[0], 7u);
    EXPECT_EQ(oneRef[1], 0xEEEEu);

    uint32_t type = 0;
    const auto mediaType = library_->Bind<desktop::UmSlotGetMediaTypeFn>("UmSlotGetMediaType");
    EXPECT_EQ(mediaType(1001, 9, &type), 0);
    EXPECT_EQ(type, FourCC("mmcd"));
    // Slots are looked up within the given user, so a reference that is valid for someone else
    // answers kNoSlot.
    EXPECT_EQ(mediaType(1001, 1, &type), um::kNoSlot); // slot 1 belongs to the other user

    const auto name = library_->Bind<desktop::UmSlotGetDisplayNameFn>("UmSlotGetDisplayName");
    char buffer[256] = {};
    // The size is 32 bits wide here and 16 bits for the user texts, but it follows the same rule:
    // room on entry, length without the zero on return.
    uint32_t size = 255;
    EXPECT_EQ(name(1001, 7, buffer, &size), 0);
    EXPECT_STREQ(buffer, "SD slot");
    EXPECT_EQ(size, 7u);
}

} // namespace
