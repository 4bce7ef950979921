// The world file as people write it by hand, and where the libraries look for the world.
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace palmsim;

namespace {

// Binary mode keeps each "\r\n" as written; text mode on Windows would turn the "\n" into "\r\n"
// again and leave "\r\r\n". The stream is a temporary, so the file is flushed and closed before
// the function returns.
void WriteWorldFile(const World& world, const std::string& text) {
    std::ofstream(world.Path(kWorldFile), std::ios::binary) << text;
}

// Writes a world by hand and checks it through the libraries' own functions, so what counts is
// what a conduit would be told, not how the parser stores it.
TEST(WorldFile, HandWrittenWorldIsReadAsDocumented) {
    World world;
    // The user's ID 0x3E9 is 3 * 256 + 14 * 16 + 9 = 1001, the number the slot names in decimal.
    // The slot calls below ask for user 1001, so both notations have to be read as the same
    // number.
    WriteWorldFile(world, "; a comment\r\n"
                          "[desktop]\r\n"
                          "corepath = Palm Desktop\r\n"
                          "[User]\r\n"
                          "Name = John Smith\r\n"
                          "ID = 0x3E9\r\n"
                          "Directory = \" Smith J \"\r\n"
                          "[Slot]\r\n"
                          "User = 1001\r\n"
                          "Ref = 1\r\n"
                          "MediaType = 1234\r\n"
                          "DisplayName = SD; not a comment\r\n"
                          "[Volume]\r\n"
                          "Ref = 5\r\n"
                          "MediaType = mmcd\r\n"
                          "[Faults]\r\n"
                          "UmGetUserCount = -7\r\n");
    // Activate only sets an environment variable of this process, so the file is written before it
    // and the libraries are opened after it.
    world.Activate();
    SimLibrary userdata("userdata.dll");
    // The world has one user, so -7 can only come from the [Faults] entry, which names no call
    // number and no match.
    EXPECT_EQ(userdata.Bind<desktop::UmGetUserCountFn>("UmGetUserCount")(), -7);

    char buffer[256] = {};
    // The size goes in as the room offered. 255 of the 256 bytes leaves the last zero in place as
    // a terminator.
    int16_t size = 255;
    EXPECT_EQ(
        userdata.Bind<desktop::UmGetUserDirectoryFn>("UmGetUserDirectory")(1001, buffer, &size), 0);
    // The quotes in the file keep the blanks at both ends of the value; the quotes themselves are
    // not part of it.
    EXPECT_STREQ(buffer, " Smith J ");

    uint32_t type = 0;
    EXPECT_EQ(userdata.Bind<desktop::UmSlotGetMediaTypeFn>("UmSlotGetMediaType")(1001, 1, &type),
              0);
    EXPECT_EQ(type, 1234u); // four digits are a number, not a code
    uint32_t nameSize = 255;
    userdata.Bind<desktop::UmSlotGetDisplayNameFn>("UmSlotGetDisplayName")(1001, 1, buffer,
                                                                           &nameSize);
    // A semicolon opens a comment at the start of a line, as in the first line of the file, but
    // inside a value it is ordinary text.
    EXPECT_STREQ(buffer, "SD; not a comment");

    SimLibrary vfsapi("VFSAPI.dll");
    desktop::VolumeInfo info{};
    EXPECT_EQ(vfsapi.Bind<desktop::VFSVolumeInfoFn>("VFSVolumeInfo")(5, &info), 0);
    // The counterpart of 1234 above: four letters are read as a character code.
    EXPECT_EQ(info.mediaType, FourCC("mmcd"));

    SimLibrary condmgr("CONDMGR.DLL");
    int32_t coreSize = 255;
    EXPECT_EQ(condmgr.Bind<desktop::CmGetCorePathFn>("CmGetCorePath")(buffer, &coreSize), 0);
    // A relative core path is resolved against the world folder, so the answer is absolute
    // although the file holds only a name.
    EXPECT_EQ(std::string(buffer), world.Path("Palm Desktop"));
}

// Takes one saved world down two roads: through the libraries, and back through Load into a second
// World. The chosen values are ones that a careless writer could lose.
TEST(WorldFile, SavedWorldReadsBackThroughTheLibraries) {
    World world;
    world.corePath = world.Path("elsewhere"); // absolute
    // The fourth value of B is its expMgrVersion, an explicit 0. It must come back as 0 both from
    // the library and from Load, while A leaves the field at its default.
    world.users = {{"A", 1, "a"}, {"B", 2, "b", 0}};
    // The bytes of this media type are 1, 2, 3 and 4, which are control characters, so unlike
    // "mmcd" it cannot be written legibly as four letters.
    world.volumes = {{.ref = 9,
                      .mediaType = 0x01020304,
                      .folder = world.Path("card"),
                      .directories = {"/Palm", "/Palm/Launcher"}}};
    // This fault sets two conditions, the call number and the matched text. The two VFSDirCreate
    // calls below each meet just one of them, so -3 must not appear.
    world.faults = {{.function = "VFSDirCreate", .code = -3, .call = 1, .match = "/x"}};
    // Save creates the users' and volumes' folders as well as the file, and the folder checks
    // below rely on that.
    world.Save();
    world.Activate();
    EXPECT_EQ(world.UserFolder(2), world.Path("elsewhere\\b"));
    EXPECT_EQ(GetFileAttributesA(world.UserFolder(2).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA(world.HostPath(9, "/Palm/Launcher").c_str()) &
                  FILE_ATTRIBUTE_DIRECTORY,
              DWORD(FILE_ATTRIBUTE_DIRECTORY));

    SimLibrary userdata("userdata.dll");
    // Starts at 5 so that the 0 expected below can only have been written by the call.
    uint32_t version = 5;
    userdata.Bind<desktop::UmSlotGetExpMgrVersionFn>("UmSlotGetExpMgrVersion")(2, &version);
    EXPECT_EQ(version, 0u);
    SimLibrary vfsapi("VFSAPI.dll");
    desktop::VolumeInfo info{};
    vfsapi.Bind<desktop::VFSVolumeInfoFn>("VFSVolumeInfo")(9, &info);
    EXPECT_EQ(info.mediaType, 0x01020304u);
    const auto dirCreate = vfsapi.Bind<desktop::VFSDirCreateFn>("VFSDirCreate");
    EXPECT_EQ(dirCreate(9, "/y"), 0); // the first call, but no match
    EXPECT_EQ(dirCreate(9, "/x"), 0); // a match, but the second call

    // A second World on the same folder owes nothing to the fields of the first, so the checks
    // below see only what Load took from the file.
    World reread(world.Folder());
    reread.Load();
    // The size checks are ASSERTs because the lines after them index the vectors.
    ASSERT_EQ(reread.users.size(), 2u);
    EXPECT_EQ(reread.users[1].expMgrVersion, 0u);
    EXPECT_EQ(reread.corePath, world.corePath);
    ASSERT_EQ(reread.volumes.size(), 1u);
    EXPECT_EQ(reread.volumes[0].mediaType, 0x01020304u);
    ASSERT_EQ(reread.faults.size(), 1u);
    EXPECT_EQ(reread.faults[0].call, 1u);
    EXPECT_EQ(reread.faults[0].match, "/x");
}

// A reference of 70000 does not fit in 16 bits, whose largest value is 65535. That one bad value
// makes the whole world invalid, and each library reports it with a code of its own.
TEST(WorldFile, AnInvalidWorldMakesEveryFunctionAnswerItsCode) {
    World world;
    WriteWorldFile(world, "[Volume]\r\nRef = 70000\r\n");
    world.Activate();
    SimLibrary vfsapi("VFSAPI.dll");
    uint16_t count = 0;
    EXPECT_EQ(vfsapi.Bind<desktop::VFSVolumeEnumerateFn>("VFSVolumeEnumerate")(&count, nullptr),
              vfs::kWorldInvalid);
    SimLibrary condmgr("CONDMGR.DLL");
    EXPECT_EQ(condmgr.Bind<desktop::CmInstallCreatorFn>("CmInstallCreator")("Zlfd", 1),
              cm::kWorldInvalid);
    // The refused install must leave no registration, yet the call is still journalled, with the
    // reason in its "world" output.
    EXPECT_TRUE(world.Registrations().empty());
    EXPECT_EQ(world.Calls("CmInstallCreator")[0].Output("world"), "invalid");
}

// A missing file is not an invalid world: the count is a plain 0 instead of an error code, and the
// journal is still written into the folder.
TEST(WorldFile, AFolderWithoutWorldFileIsAnEmptyPc) {
    World world;
    world.Activate();
    SimLibrary userdata("userdata.dll");
    EXPECT_EQ(userdata.Bind<desktop::UmGetUserCountFn>("UmGetUserCount")(), 0);
    EXPECT_EQ(world.CallNames(), std::vector<std::string>{"UmGetUserCount"});
}

// Tests under Wine may name the world by its unix path.
TEST(WorldFile, PalmsimWorldMayBeAUnixPath) {
    using UnixNameFn = char*(CDECL*)(const WCHAR*);
    // Only Wine's kernel32 exports this function, so a null pointer means real Windows and the
    // test is skipped. The step through void* avoids compiler warnings about casting between
    // unrelated function types.
    const auto unixName = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) {
        GTEST_SKIP() << "not running under Wine";
    }
    World world;
    world.users = {{"A", 1, "a"}};
    world.Save();
    // Widens char by char, which is correct for ASCII folder names.
    const std::wstring wide(world.Folder().begin(), world.Folder().end());
    char* name = unixName(wide.c_str());
    ASSERT_NE(name, nullptr);
    const std::string unixPath = name;
    // The string was allocated on the process heap and belongs to the caller, so it is freed here,
    // after the copy into unixPath.
    HeapFree(GetProcessHeap(), 0, name);
    ASSERT_EQ(unixPath.front(), '/');
    // Sets the variable directly because Activate would put the Windows form of the path there.
    SetEnvironmentVariableA(kWorldVariable, unixPath.c_str());

    SimLibrary userdata("userdata.dll");
    // A count of 1 shows that the world file was found by its unix path; the journal check after
    // it shows that the library writes to the same folder.
    EXPECT_EQ(userdata.Bind<desktop::UmGetUserCountFn>("UmGetUserCount")(), 1);
    EXPECT_EQ(world.CallNames(), std::vector<std::string>{"UmGetUserCount"});
}

// Works on the real registry of the current user. It checks both halves a conduit depends on: the
// value names HotSync.exe in the simulator's folder, and CONDMGR.DLL lies in that folder.
TEST(HotSyncRegistry, PointsHotSyncPathIntoTheSimFolder) {
    PointHotSyncPathAtSim();
    char value[512] = {};
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\U.S. Robotics\\Pilot Desktop\\Core",
                           "HotSyncPath", RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(value), SimFolder() + "\\HotSync.exe");
    EXPECT_NE(GetFileAttributesA(LibraryPath("CONDMGR.DLL").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
