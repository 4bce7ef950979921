// VFSAPI.dll against a world with two volumes: enumeration within the room, the volume record,
// and the card file operations on the volumes' host folders.
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace palmsim;

namespace {

// Binary mode keeps zeros and line ends as they are. A file that cannot be opened reads as an
// empty text, so comparing the contents also detects a missing one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// library copies it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The volumes are listed as 3 and then 1, so sorting them would be noticed, and only volume 1
// names its own host folder. The source file lies in the world's folder, outside the card paths
// the tests use.
class VfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.volumes = {{.ref = 3, .mediaType = FourCC("mmcd"), .slotRef = 2},
                          {.ref = 1, .mediaType = FourCC("sdig"), .folder = "sd"}};
        world_.Save();
        world_.Activate();
        source_ = world_.Path("book.pdb");
        // The explicit length keeps the embedded zero: 4 + 1 + 4 = 9 bytes. Built from the bare
        // literal, the string would end after BOOK, and a copy cut short at the zero would go
        // unnoticed.
        WriteFile(source_, std::string("BOOK\0DATA", 9));
        library_ = std::make_unique<SimLibrary>("VFSAPI.dll");
        enumerate_ = library_->Bind<desktop::VFSVolumeEnumerateFn>("VFSVolumeEnumerate");
        dirCreate_ = library_->Bind<desktop::VFSDirCreateFn>("VFSDirCreate");
        fileDelete_ = library_->Bind<desktop::VFSFileDeleteFn>("VFSFileDelete");
        filePut_ = library_->Bind<desktop::VFSFilePutFn>("VFSFilePut");
    }

    World world_;
    std::string source_;
    std::unique_ptr<SimLibrary> library_;
    desktop::VFSVolumeEnumerateFn enumerate_ = nullptr;
    desktop::VFSDirCreateFn dirCreate_ = nullptr;
    desktop::VFSFileDeleteFn fileDelete_ = nullptr;
    desktop::VFSFilePutFn filePut_ = nullptr;
};

TEST_F(VfsTest, EnumeratesVolumesInWorldOrderWithinTheRoom) {
    uint16_t count = 0;
    // Without a list the count on entry does not matter; 0 still brings back the number of
    // volumes.
    EXPECT_EQ(enumerate_(&count, nullptr), 0);
    EXPECT_EQ(count, 2);

    uint16_t refs[3] = {0, 0, 0xEEEE};
    count = 2;
    EXPECT_EQ(enumerate_(&count, refs), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(refs[0], 3);
    EXPECT_EQ(refs[1], 1);
    EXPECT_EQ(refs[2], 0xEEEE);

    uint16_t one[2] = {0, 0xEEEE};
    count = 1;
    // A room of one gets the first volume in world order and an error, and the marker behind it
    // stays.
    EXPECT_EQ(enumerate_(&count, one), vfs::kBufferTooSmall);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[0], 3);
    EXPECT_EQ(one[1], 0xEEEE);

    EXPECT_EQ(enumerate_(nullptr, refs), vfs::kBadArgument);
}

TEST_F(VfsTest, VolumeInfoFillsTheRecordWithTheMediaTypeAtOffset20) {
    const auto info = library_->Bind<desktop::VFSVolumeInfoFn>("VFSVolumeInfo");
    // Four bytes longer than the record and filled with a marker, so that writing too far shows at
    // byte 28.
    uint8_t record[32];
    std::memset(record, 0xEE, sizeof record);
    EXPECT_EQ(info(3, record), 0);
    uint32_t mediaType = 0;
    uint16_t slot = 0;
    // Reading at fixed offsets, not through the struct, pins the binary layout itself: the slot at
    // 18 and the media type at 20. memcpy avoids an unaligned read.
    std::memcpy(&mediaType, record + 20, 4);
    std::memcpy(&slot, record + 18, 2);
    EXPECT_EQ(mediaType, FourCC("mmcd"));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(record[28], 0xEE); // 28 bytes and no more
    // 2 is the slot of volume 3 but not the reference of a volume, so the two kinds of number must
    // not be mixed up.
    EXPECT_EQ(info(2, record), vfs::kBadVolume);
}

TEST_F(VfsTest, PutCopiesTheFileOntoTheCardFolder) {
    // Only one level can be created at a time, so this succeeds because /Palm is already there on
    // a new card.
    ASSERT_EQ(dirCreate_(1, "/Palm/Launcher"), 0);
    EXPECT_EQ(filePut_(1, "/Palm/Launcher/book.pdb", source_.c_str()), 0);
    // The card path ends up below the folder "sd" named for volume 1, with its slashes turned into
    // backslashes.
    EXPECT_EQ(ReadFile(world_.Path("sd\\Palm\\Launcher\\book.pdb")), std::string("BOOK\0DATA", 9));
    EXPECT_EQ(world_.VolumeFiles(1), std::vector<std::string>{"/Palm/Launcher/book.pdb"});
    EXPECT_TRUE(world_.VolumeFiles(3).empty());

    // A doubled slash is one separator; an existing target must be deleted first.
    EXPECT_EQ(filePut_(1, "/Palm/Launcher//book.pdb", source_.c_str()), vfs::kExists);
    EXPECT_EQ(fileDelete_(1, "/Palm/Launcher//book.pdb"), 0);
    EXPECT_EQ(filePut_(1, "/Palm/Launcher//book.pdb", source_.c_str()), 0);
}

TEST_F(VfsTest, CardOperationsFailWithTheirCodes) {
    const std::string missing = world_.Path("missing.pdb");
    struct Case {
        const char* what;
        int32_t code;
        int32_t expected;
    };
    // The calls run in this order while the array is being built, before the loop compares
    // anything. Each is meant to fail and so leaves the card as it was for the next one; a case
    // that succeeds here could change later results.
    const Case cases[] = {
        {"put from a missing source", filePut_(1, "/Palm/x.pdb", missing.c_str()),
         vfs::kSourceMissing},
        {"put into a missing directory", filePut_(1, "/Palm/Launcher/x.pdb", source_.c_str()),
         vfs::kDirectoryMissing},
        {"put onto an unknown volume", filePut_(2, "/Palm/x.pdb", source_.c_str()),
         vfs::kBadVolume},
        {"put to a relative path", filePut_(1, "Palm/x.pdb", source_.c_str()), vfs::kBadPath},
        {"put with a null source", filePut_(1, "/Palm/x.pdb", nullptr), vfs::kBadArgument},
        {"dir without its parent", dirCreate_(1, "/Palm/A/B"), vfs::kDirectoryMissing},
        {"dir that exists", dirCreate_(1, "/Palm"), vfs::kExists},
        {"dir climbing out", dirCreate_(1, "/Palm/../x"), vfs::kBadPath},
        {"dir with a backslash", dirCreate_(1, "/Palm\\x"), vfs::kBadPath},
        {"delete a missing file", fileDelete_(1, "/Palm/none.pdb"), vfs::kNotFound},
        {"delete the card root", fileDelete_(1, "/"), vfs::kBadPath},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, c.expected) << c.what;
    }
    // No failed put may leave a file behind, not even an incomplete one.
    EXPECT_TRUE(world_.VolumeFiles(1).empty());
}

TEST_F(VfsTest, DeleteRemovesFilesAndOnlyEmptyDirectories) {
    ASSERT_EQ(dirCreate_(1, "/Palm/Launcher"), 0);
    ASSERT_EQ(filePut_(1, "/Palm/Launcher/book.pdb", source_.c_str()), 0);
    // Deleting must start from the inside: the directory is refused while the book is in it and
    // goes once the book is gone.
    EXPECT_EQ(fileDelete_(1, "/Palm/Launcher"), vfs::kNotEmpty);
    EXPECT_EQ(fileDelete_(1, "/Palm/Launcher/book.pdb"), 0);
    EXPECT_EQ(fileDelete_(1, "/Palm/Launcher"), 0);
    EXPECT_EQ(GetFileAttributesA(world_.HostPath(1, "/Palm/Launcher").c_str()),
              INVALID_FILE_ATTRIBUTES);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included. A result of 0
    // therefore shows both that the source still exists and that it is a file.
    EXPECT_EQ(GetFileAttributesA(source_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

} // namespace
