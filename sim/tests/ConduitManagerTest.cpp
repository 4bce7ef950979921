// CONDMGR.DLL: registrations kept in the world, and the texts it hands back within the room.
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace palmsim;

namespace {

// Each test gets its own world, which is saved and activated before CONDMGR.DLL is loaded, so that
// the library finds it from its first call on. The calls go through the DLL, while the results are
// mostly read back through world_, which shows what was really stored.
class ConduitManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.corePath = "Desk\\Palm";
        world_.Save();
        world_.Activate();
        library_ = std::make_unique<SimLibrary>("CONDMGR.DLL");
        install_ = library_->Bind<desktop::CmInstallCreatorFn>("CmInstallCreator");
        setPriority_ = library_->Bind<desktop::CmSetCreatorPriorityFn>("CmSetCreatorPriority");
        getDirectory_ = library_->Bind<desktop::CmGetCreatorDirectoryFn>("CmGetCreatorDirectory");
        remove_ =
            library_->Bind<desktop::CmRemoveConduitByCreatorIDFn>("CmRemoveConduitByCreatorID");
    }

    // The text setters share one signature, so they are bound by name where they are used. A
    // misspelt name throws in Bind instead of giving a null pointer.
    desktop::CmSetCreatorTextFn Setter(const char* name) const {
        return library_->Bind<desktop::CmSetCreatorTextFn>(name);
    }

    World world_;
    // Declared after world_ and therefore destroyed before it: the DLL is unloaded while its world
    // still exists.
    std::unique_ptr<SimLibrary> library_;
    desktop::CmInstallCreatorFn install_ = nullptr;
    desktop::CmSetCreatorPriorityFn setPriority_ = nullptr;
    desktop::CmGetCreatorDirectoryFn getDirectory_ = nullptr;
    desktop::CmRemoveConduitByCreatorIDFn remove_ = nullptr;
};

TEST_F(ConduitManagerTest, RegistersEveryValueOfAnEntry) {
    // The setters need an existing entry and answer kNoEntry without one, so the test stops here
    // if the installation fails.
    ASSERT_EQ(install_("Zlfd", 1), 0);
    EXPECT_EQ(Setter("CmSetCreatorName")("Zlfd", "C:\\sf\\Slatefeed.dll"), 0);
    EXPECT_EQ(Setter("CmSetCreatorTitle")("Zlfd", "Slatefeed"), 0);
    EXPECT_EQ(Setter("CmSetCreatorDirectory")("Zlfd", "Slatefeed"), 0);
    EXPECT_EQ(setPriority_("Zlfd", 2), 0);
    EXPECT_EQ(Setter("CmSetCreatorInfo")("Zlfd", " Slatefeed Conduit "), 0);
    EXPECT_EQ(Setter("CmSetCreatorFile")("Zlfd", "f"), 0);
    EXPECT_EQ(Setter("CmSetCreatorRemote")("Zlfd", "r"), 0);

    const std::optional<Registration> entry = world_.FindRegistration("Zlfd");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, 1);
    EXPECT_EQ(entry->name, "C:\\sf\\Slatefeed.dll");
    EXPECT_EQ(entry->title, "Slatefeed");
    EXPECT_EQ(entry->directory, "Slatefeed");
    EXPECT_EQ(entry->priority, 2);
    EXPECT_EQ(entry->info, " Slatefeed Conduit "); // outer spaces survive the file
    EXPECT_EQ(entry->file, "f");
    EXPECT_EQ(entry->remote, "r");
}

TEST_F(ConduitManagerTest, RefusesDuplicatesUnknownAndMalformedCreators) {
    ASSERT_EQ(install_("Zlfd", 1), 0);
    EXPECT_EQ(install_("Zlfd", 1), cm::kEntryExists);
    EXPECT_EQ(install_("zlfd", 1), 0); // creator IDs are case-sensitive
    // A creator has exactly four characters; three are refused as malformed, while a null pointer
    // is a bad argument.
    EXPECT_EQ(install_("Zlf", 1), cm::kBadCreator);
    EXPECT_EQ(install_(nullptr, 1), cm::kBadArgument);
    EXPECT_EQ(Setter("CmSetCreatorTitle")("Abcd", "x"), cm::kNoEntry);
    EXPECT_EQ(setPriority_("Abcd", 2), cm::kNoEntry);
    EXPECT_EQ(Setter("CmSetCreatorTitle")("Zlfd", nullptr), cm::kBadArgument);

    char buffer[16];
    int32_t size = 15;
    EXPECT_EQ(getDirectory_("Abcd", buffer, &size), cm::kNoEntry);
    // The entry exists but no directory was ever set, which is told apart from a missing entry in
    // the line above.
    EXPECT_EQ(getDirectory_("Zlfd", buffer, &size), cm::kNoValue);
    // Only "Zlfd" and "zlfd" are left: neither the duplicate nor the malformed creators added
    // anything.
    ASSERT_EQ(world_.Registrations().size(), 2u);
}

TEST_F(ConduitManagerTest, RemoveAnswersHowManyEntriesWent) {
    // Written straight to the world, because CmInstallCreator refuses the second "Zlfd". The other
    // creator stands between the two, so removal has to go on past the first match.
    world_.WriteRegistrations({{.creator = "Zlfd"}, {.creator = "Abcd"}, {.creator = "Zlfd"}});
    EXPECT_EQ(remove_("Zlfd"), 2);
    // Nothing left to remove is a count of 0 and not an error code.
    EXPECT_EQ(remove_("Zlfd"), 0);
    ASSERT_EQ(world_.Registrations().size(), 1u);
    EXPECT_EQ(world_.Registrations()[0].creator, "Abcd");
}

TEST_F(ConduitManagerTest, TextAnswersHonourTheRoom) {
    ASSERT_EQ(install_("Zlfd", 1), 0);
    ASSERT_EQ(Setter("CmSetCreatorDirectory")("Zlfd", "Slatefeed"), 0);

    char buffer[12];
    // The filler shows which bytes a call touched.
    std::memset(buffer, 'x', sizeof buffer);
    int32_t size = 10; // "Slatefeed" and its zero fit exactly
    EXPECT_EQ(getDirectory_("Zlfd", buffer, &size), 0);
    EXPECT_STREQ(buffer, "Slatefeed");
    // The size goes in as the room including the zero and comes back as the length without it: 10
    // in, 9 out. Byte 10 is the first one outside the room and must keep its filler.
    EXPECT_EQ(size, 9);
    EXPECT_EQ(buffer[10], 'x');

    std::memset(buffer, 'x', sizeof buffer);
    size = 9;
    // Nine characters need ten bytes. The text is refused whole and not cut, so even the first
    // byte is untouched.
    EXPECT_EQ(getDirectory_("Zlfd", buffer, &size), cm::kBufferTooSmall);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(buffer[0], 'x');

    const auto corePath = library_->Bind<desktop::CmGetCorePathFn>("CmGetCorePath");
    char core[256];
    size = 255;
    EXPECT_EQ(corePath(core, &size), 0);
    EXPECT_EQ(std::string(core), world_.CoreFolder());
    EXPECT_EQ(std::string(core), world_.Path("Desk\\Palm"));
    EXPECT_EQ(size, int32_t(std::strlen(core)));
    // A room of zero counts as a bad argument and not as a buffer that is too small.
    size = 0;
    EXPECT_EQ(corePath(core, &size), cm::kBadArgument);
    EXPECT_EQ(corePath(core, nullptr), cm::kBadArgument);
}

} // namespace
