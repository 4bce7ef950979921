// Unregistration with a third HotSync user whose folder is missing, read-only or named oddly:
// the other users' conduit folders go, the entry goes, DllUnregisterServer answers 0, and nothing
// outside a user's "Slatefeed" folder is deleted, a user's folder being one inside the core
// folder; and with a core folder that Conduit Manager answers empty or relative.
// A user whose folder name is empty, or reaches outside the core folder (".", "..",
// "..\Outside"), is skipped: the join would name the core folder itself or a folder beside it,
// whose "Slatefeed" folder is nobody's conduit folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FaultScenario.h"

namespace {

constexpr uint32_t kOdd = 1003;

enum class State { Filled, Missing, ReadOnly };

struct UserRow {
    const char* name;
    std::string directory; // the third user's folder as userdata.dll names it
    State state;
    bool removed; // whether the third user's "Slatefeed" folder is gone afterwards
};

void PrintTo(const UserRow& row, std::ostream* out) {
    *out << row.name;
}

std::string FullPath(const std::string& path) {
    char full[4096] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return std::string(full, length);
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Sets or clears the read-only attribute of a folder and everything in it.
void MarkReadOnly(const std::string& folder, bool readOnly) {
    const DWORD attribute = readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                MarkReadOnly(folder + "\\" + name, readOnly);
            } else {
                SetFileAttributesA((folder + "\\" + name).c_str(), attribute);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(folder.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY
                                                : FILE_ATTRIBUTE_DIRECTORY);
}

class UnregisterWithOddUser : public FaultScenario, public testing::WithParamInterface<UserRow> {
protected:
    void TearDown() override {
        if (GetParam().state == State::ReadOnly) {
            MarkReadOnly(OddUserFolder(), false);
        }
        FaultScenario::TearDown();
    }
    std::string OddUserFolder() const {
        return FullPath(world.CoreFolder() + "\\" + GetParam().directory);
    }
};

TEST_P(UnregisterWithOddUser, OtherUsersFoldersGoAndNothingElse) {
    const UserRow& row = GetParam();
    world.users.push_back({.name = "Odd User", .id = kOdd, .directory = row.directory});
    Apply();
    FillUserFolders();
    Registered();
    if (row.state == State::Missing) {
        std::filesystem::remove_all(std::filesystem::path(OddUserFolder()));
    }
    if (row.state == State::ReadOnly) {
        MarkReadOnly(OddUserFolder(), true);
    }
    BeginScenario();

    EXPECT_EQ(Unregister(), S_OK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(world.FindRegistration("Zlfd"));
    EXPECT_FALSE(Exists(ConduitFolder(kSmith)));
    EXPECT_FALSE(Exists(ConduitFolder(kDoe)));
    const std::string oddConduitFolder = FullPath(OddUserFolder() + "\\Slatefeed");
    EXPECT_EQ(Exists(oddConduitFolder), !row.removed);
    ExpectNothingLost({.conduitFoldersMayGo = true});
}

INSTANTIATE_TEST_SUITE_P(
    Users, UnregisterWithOddUser,
    testing::Values(UserRow{"FolderMissing", "Gone", State::Missing, true},
                    UserRow{"ReadOnly", "Locked", State::ReadOnly, true},
                    UserRow{"SpaceInside", "Smith J", State::Filled, true},
                    UserRow{"LeadingSpace", " SmithK", State::Filled, true},
                    UserRow{"EndsInDir", "Nadir", State::Filled, true},
                    UserRow{"Dir", "dir", State::Filled, true},
                    UserRow{"DotInside", "a.b", State::Filled, true},
                    UserRow{"EightBit", "M\xfcller", State::Filled, true},
                    UserRow{"Nested", "Group\\SmithK", State::Filled, true},
                    UserRow{"TrailingBackslash", "SmithK\\", State::Filled, true},
                    UserRow{"SameAsAnotherUser", "SmithJ", State::Filled, true},
                    UserRow{"Empty", "", State::Filled, false},
                    UserRow{"Dot", ".", State::Filled, false},
                    UserRow{"DotDot", "..", State::Filled, false},
                    UserRow{"ParentThenOther", "..\\Outside", State::Filled, false}),
    [](const testing::TestParamInfo<UserRow>& info) { return std::string(info.param.name); });

// Conduit Manager answering an empty or relative core folder: the joins would name folders below
// the process's current folder, which each row makes the place where such a join reaches the
// users' own conduit folders. The folder step is skipped as when the core folder cannot be read;
// the entry still goes.
struct CoreRow {
    const char* name;
    std::string answer;  // what CmGetCorePath answers
    bool fromCoreFolder; // the current folder: the core folder, else the world folder
};

void PrintTo(const CoreRow& row, std::ostream* out) {
    *out << row.name;
}

// Makes a folder the process's current folder for the lifetime of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        char saved[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof saved, saved);
        saved_ = saved;
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(saved_.c_str()); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string saved_;
};

class UnregisterWithRelativeCore : public FaultScenario,
                                   public testing::WithParamInterface<CoreRow> {};

TEST_P(UnregisterWithRelativeCore, FolderStepSkippedAndEntryRemoved) {
    const CoreRow& row = GetParam();
    world.corePathAnswer = row.answer;
    Apply();
    FillUserFolders();
    Registered();
    const CurrentFolder here(row.fromCoreFolder ? world.CoreFolder() : world.Folder());
    BeginScenario();

    EXPECT_EQ(Unregister(), S_OK);
    EXPECT_FALSE(world.FindRegistration("Zlfd"));
    EXPECT_TRUE(Exists(ConduitFolder(kSmith)));
    EXPECT_TRUE(Exists(ConduitFolder(kDoe)));
    EXPECT_TRUE(world.Calls("UmGetUserCount").empty());
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(Cores, UnregisterWithRelativeCore,
                         testing::Values(CoreRow{"Empty", "", true},
                                         CoreRow{"Relative", "Palm", false},
                                         CoreRow{"RelativeWithBackslash", "Palm\\", false},
                                         CoreRow{"DotRelative", ".\\Palm", false}),
                         [](const testing::TestParamInfo<CoreRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
