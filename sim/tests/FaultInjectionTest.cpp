// Failure injection from the world file: answered codes, by call number and by argument, lying
// counts that still respect the room, absent libraries, and the crash switch.
#include "ChildProcess.h"
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace palmsim;

namespace {

// SetUp only fills in the world and writes three source files. Each test adds its own faults and
// must then call Use before it loads a library, since the DLLs work from the saved and activated
// world.
class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.users = {{"John Smith", 1001, "SmithJ"}};
        world_.slots = {{1001, 1, FourCC("sdig"), "SD"}, {1001, 2, FourCC("mmcd"), "MMC"}};
        world_.volumes = {{.ref = 1, .mediaType = FourCC("sdig")}};
        for (const char* name : {"a.pdb", "b.pdb", "c.pdb"}) {
            std::ofstream(world_.Path(name)) << name;
        }
    }

    void Use() {
        world_.Save();
        world_.Activate();
    }

    World world_;
};

TEST_F(FaultInjectionTest, AFaultAnswersItsCodeAndDoesNothingElse) {
    world_.faults = {{.function = "CmSetCreatorPriority", .code = -1002}};
    Use();
    // The 5 differs from both priorities tried below, so finding it afterwards proves that neither
    // call stored anything.
    world_.WriteRegistrations({{.creator = "Zlfd", .priority = 5}});
    SimLibrary condmgr("CONDMGR.DLL");
    const auto setPriority = condmgr.Bind<desktop::CmSetCreatorPriorityFn>("CmSetCreatorPriority");
    EXPECT_EQ(setPriority("Zlfd", 2), -1002);
    // A fault with neither a call number nor a match applies to repeated calls too.
    EXPECT_EQ(setPriority("Zlfd", 3), -1002);
    EXPECT_EQ(world_.FindRegistration("Zlfd")->priority, 5);
    EXPECT_EQ(world_.Calls("CmSetCreatorPriority")[0].Output("fault"), "1");
}

TEST_F(FaultInjectionTest, CallNumberAndMatchNarrowAFault) {
    // The first fault hits only the second put, the second only a put that has c.pdb as an
    // argument. The four puts therefore answer 0, 10757, 77 and 0: b.pdb succeeds when tried
    // again, because that is call 4. The refused puts leave nothing on the card.
    world_.faults = {{.function = "VFSFilePut", .code = 10757, .call = 2},
                     {.function = "VFSFilePut", .code = 77, .match = world_.Path("c.pdb")}};
    Use();
    SimLibrary vfsapi("VFSAPI.dll");
    const auto put = vfsapi.Bind<desktop::VFSFilePutFn>("VFSFilePut");
    EXPECT_EQ(put(1, "/Palm/a.pdb", world_.Path("a.pdb").c_str()), 0);
    EXPECT_EQ(put(1, "/Palm/b.pdb", world_.Path("b.pdb").c_str()), 10757);
    EXPECT_EQ(put(1, "/Palm/c.pdb", world_.Path("c.pdb").c_str()), 77);
    EXPECT_EQ(put(1, "/Palm/b.pdb", world_.Path("b.pdb").c_str()), 0);
    EXPECT_EQ(world_.VolumeFiles(1), (std::vector<std::string>{"/Palm/a.pdb", "/Palm/b.pdb"}));
}

TEST_F(FaultInjectionTest, ACountFaultLiesButNeverWritesBeyondTheRoom) {
    world_.faults = {{.function = "VFSVolumeEnumerate", .count = 5},
                     {.function = "UmSlotGetInfo", .count = 9}};
    Use();
    SimLibrary vfsapi("VFSAPI.dll");
    // The second element lies outside the room of one and holds a marker. The library reports 5
    // volumes but may write just the first element.
    uint16_t refs[2] = {0, 0xEEEE};
    uint16_t count = 1;
    vfsapi.Bind<desktop::VFSVolumeEnumerateFn>("VFSVolumeEnumerate")(&count, refs);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(refs[0], 1);
    EXPECT_EQ(refs[1], 0xEEEE);

    SimLibrary userdata("userdata.dll");
    // The same check for slots, where the user has two and the room is one. Here the list comes
    // before the count in the arguments.
    uint32_t slots[2] = {0, 0xEEEE};
    count = 1;
    userdata.Bind<desktop::UmSlotGetInfoFn>("UmSlotGetInfo")(1001, slots, &count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(slots[0], 1u);
    EXPECT_EQ(slots[1], 0xEEEEu);
}

TEST_F(FaultInjectionTest, AnAbsentLibraryFailsToLoad) {
    // The spelling differs from the real file name on purpose: absent libraries are matched
    // without regard to case.
    world_.absentLibraries = {"vfsapi.DLL", "hsapi.dll"};
    Use();
    // Cleared first so that an older error cannot pass for the one expected. ERROR_DLL_INIT_FAILED
    // is what Windows reports when DllMain refuses the attach.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(LibraryPath("VFSAPI.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DLL_INIT_FAILED));
    EXPECT_NO_THROW(SimLibrary("sync20.dll"));
    ASSERT_FALSE(world_.Journal().empty());
    // The refused load still leaves its line in the journal, with the answer 0.
    EXPECT_EQ(world_.Journal()[0].line, "Load(\"VFSAPI.dll\") -> 0 absent=1");
}

TEST_F(FaultInjectionTest, TheCrashSwitchEndsTheProcessRightAfterTheKthPut) {
    world_.killAfterFilePut = 2;
    Use();
    // The probe is built beside this test program.
    const palmsim::ChildResult probe =
        palmsim::RunChild(palmsim::ProgramBesideThisOne("palmsim_put_probe.exe"),
                          {world_.Path("a.pdb"), world_.Path("b.pdb"), world_.Path("c.pdb")});

    // The probe itself returns 0, 1 or 2, so 99 can only come from the switch. The second file is
    // on the card and the third was never tried.
    EXPECT_EQ(probe.exitCode, 99u) << probe.output;
    EXPECT_EQ(world_.VolumeFiles(1), (std::vector<std::string>{"/Palm/a.pdb", "/Palm/b.pdb"}));
    const std::vector<JournalEntry> journal = world_.Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().function, "VFSFilePut"); // no Unload: nothing ran after the kill
    EXPECT_EQ(journal.back().args[1], "/Palm/b.pdb");
    EXPECT_EQ(journal.back().result, 0);
}

} // namespace
