// CONDMGR.DLL: registrations kept in the world, and the texts it hands back within the room.
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace palmsim;

namespace {

class ConduitManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.corePath = "Desk\\Palm";
        world.Save();
        world.Activate();
        library = std::make_unique<SimLibrary>("CONDMGR.DLL");
        install = library->Bind<desktop::CmInstallCreatorFn>("CmInstallCreator");
        setPriority = library->Bind<desktop::CmSetCreatorPriorityFn>("CmSetCreatorPriority");
        getDirectory = library->Bind<desktop::CmGetCreatorDirectoryFn>("CmGetCreatorDirectory");
        remove = library->Bind<desktop::CmRemoveConduitByCreatorIDFn>("CmRemoveConduitByCreatorID");
    }

    desktop::CmSetCreatorTextFn Setter(const char* name) const {
        return library->Bind<desktop::CmSetCreatorTextFn>(name);
    }

    World world;
    std::unique_ptr<SimLibrary> library;
    desktop::CmInstallCreatorFn install = nullptr;
    desktop::CmSetCreatorPriorityFn setPriority = nullptr;
    desktop::CmGetCreatorDirectoryFn getDirectory = nullptr;
    desktop::CmRemoveConduitByCreatorIDFn remove = nullptr;
};

TEST_F(ConduitManagerTest, RegistersEveryValueOfAnEntry) {
    ASSERT_EQ(install("Zlfd", 1), 0);
    EXPECT_EQ(Setter("CmSetCreatorName")("Zlfd", "C:\\sf\\Slatefeed.dll"), 0);
    EXPECT_EQ(Setter("CmSetCreatorTitle")("Zlfd", "Slatefeed"), 0);
    EXPECT_EQ(Setter("CmSetCreatorDirectory")("Zlfd", "Slatefeed"), 0);
    EXPECT_EQ(setPriority("Zlfd", 2), 0);
    EXPECT_EQ(Setter("CmSetCreatorInfo")("Zlfd", " Slatefeed Conduit "), 0);
    EXPECT_EQ(Setter("CmSetCreatorFile")("Zlfd", "f"), 0);
    EXPECT_EQ(Setter("CmSetCreatorRemote")("Zlfd", "r"), 0);

    const std::optional<Registration> entry = world.FindRegistration("Zlfd");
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
    ASSERT_EQ(install("Zlfd", 1), 0);
    EXPECT_EQ(install("Zlfd", 1), cm::kEntryExists);
    EXPECT_EQ(install("zlfd", 1), 0); // creator IDs are case-sensitive
    EXPECT_EQ(install("Zlf", 1), cm::kBadCreator);
    EXPECT_EQ(install(nullptr, 1), cm::kBadArgument);
    EXPECT_EQ(Setter("CmSetCreatorTitle")("Abcd", "x"), cm::kNoEntry);
    EXPECT_EQ(setPriority("Abcd", 2), cm::kNoEntry);
    EXPECT_EQ(Setter("CmSetCreatorTitle")("Zlfd", nullptr), cm::kBadArgument);

    char buffer[16];
    int32_t size = 15;
    EXPECT_EQ(getDirectory("Abcd", buffer, &size), cm::kNoEntry);
    EXPECT_EQ(getDirectory("Zlfd", buffer, &size), cm::kNoValue);
    ASSERT_EQ(world.Registrations().size(), 2u);
}

TEST_F(ConduitManagerTest, RemoveAnswersHowManyEntriesWent) {
    world.WriteRegistrations({{.creator = "Zlfd"}, {.creator = "Abcd"}, {.creator = "Zlfd"}});
    EXPECT_EQ(remove("Zlfd"), 2);
    EXPECT_EQ(remove("Zlfd"), 0);
    ASSERT_EQ(world.Registrations().size(), 1u);
    EXPECT_EQ(world.Registrations()[0].creator, "Abcd");
}

TEST_F(ConduitManagerTest, TextAnswersHonourTheRoom) {
    ASSERT_EQ(install("Zlfd", 1), 0);
    ASSERT_EQ(Setter("CmSetCreatorDirectory")("Zlfd", "Slatefeed"), 0);

    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    int32_t size = 10; // "Slatefeed" and its zero fit exactly
    EXPECT_EQ(getDirectory("Zlfd", buffer, &size), 0);
    EXPECT_STREQ(buffer, "Slatefeed");
    EXPECT_EQ(size, 9);
    EXPECT_EQ(buffer[10], 'x');

    std::memset(buffer, 'x', sizeof buffer);
    size = 9;
    EXPECT_EQ(getDirectory("Zlfd", buffer, &size), cm::kBufferTooSmall);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(buffer[0], 'x');

    const auto corePath = library->Bind<desktop::CmGetCorePathFn>("CmGetCorePath");
    char core[256];
    size = 255;
    EXPECT_EQ(corePath(core, &size), 0);
    EXPECT_EQ(std::string(core), world.CoreFolder());
    EXPECT_EQ(std::string(core), world.Path("Desk\\Palm"));
    EXPECT_EQ(size, int32_t(std::strlen(core)));
    size = 0;
    EXPECT_EQ(corePath(core, &size), cm::kBadArgument);
    EXPECT_EQ(corePath(core, nullptr), cm::kBadArgument);
}

} // namespace
