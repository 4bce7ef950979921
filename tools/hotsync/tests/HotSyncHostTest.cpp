// hotsync.exe run as a person runs it: its error paths, and one HotSync from a fresh world to a
// file on the card.
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <palmsim/world.h>

#include <fstream>
#include <iterator>
#include <windows.h>

namespace {

using palmsim::ChildResult;

// Starts the program as a separate process, so each call sees only its arguments, the inherited
// environment and the files on disk. The error cases look for hotsync's standard error messages in
// the result's output.
ChildResult RunHotSync(const std::vector<std::string>& arguments) {
    return palmsim::RunChild(palmsim::ProgramBesideThisOne("hotsync.exe"), arguments);
}

// Binary mode keeps the \r\n in the text as written. The stream is a temporary that closes at the
// end of the statement, so the file is complete before a child process reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// PALMSIM_WORLD unset for as long as it lives, so a child finds no world by default.
class NoWorldVariable {
public:
    NoWorldVariable() {
        char value[MAX_PATH] = {};
        // The call gives 0 when the variable is unset, which leaves saved_ empty; the destructor
        // then has nothing to put back and the variable stays unset.
        if (GetEnvironmentVariableA(palmsim::kWorldVariable, value, MAX_PATH) > 0) {
            saved_ = value;
        }
        // A null value removes the variable from this process, and child processes inherit that
        // environment.
        SetEnvironmentVariableA(palmsim::kWorldVariable, nullptr);
    }
    ~NoWorldVariable() {
        if (!saved_.empty()) {
            SetEnvironmentVariableA(palmsim::kWorldVariable, saved_.c_str());
        }
    }

private:
    std::string saved_;
};

// One command line that hotsync has to refuse, with the exit status and the message expected for
// it.
struct ErrorCase {
    const char* what;
    // {world}, {empty}, {invalid}, {missing}, {broken} stand for folders and files made below
    std::vector<std::string> arguments;
    unsigned long exitCode;
    // Searched for as a part of the output, so the program's prefix and any paths around it do not
    // matter.
    const char* message;
};

// Each case breaks one thing and leaves the rest valid, so that its message can come only from the
// check meant. The first case passes no --world and depends on the variable being unset.
TEST(HotSyncHost, RefusesWithMessageAndExitStatus) {
    const NoWorldVariable noWorld;
    palmsim::World world;
    world.users.push_back({.name = "John Smith", .id = 1001, .directory = "SmithJ"});
    world.volumes.push_back({.ref = 1, .mediaType = palmsim::FourCC("sdig")});
    world.Save();
    const std::string empty = world.Path("empty");
    CreateDirectoryA(empty.c_str(), nullptr);
    const std::string broken = world.Path("Broken.dll");
    // The file exists but is not a library, so this case gets past the check for a missing conduit
    // and fails in loading.
    WriteFile(broken, "this is no library");
    // Only a path: no folder is made here, unlike "empty", which exists but has no world file in
    // it.
    const std::string missing = world.Path("missing");
    const std::string invalid = world.Path("invalid");
    CreateDirectoryA(invalid.c_str(), nullptr);
    // The ID is a word where a number is needed, so reading the world fails before the user is
    // looked up.
    WriteFile(invalid + "\\" + palmsim::kWorldFile, "[User]\r\nName=Jane Doe\r\nID=two\r\n");

    const ErrorCase cases[] = {
        {"no world selected", {"sync", "John Smith"}, 2, "no world selected"},
        {"world folder missing",
         {"--world", "{missing}", "sync", "John Smith"},
         2,
         "the folder does not exist"},
        {"folder without a world file",
         {"--world", "{empty}", "sync", "John Smith"},
         2,
         "holds no world.ini"},
        {"world file does not parse",
         {"--world", "{invalid}", "sync", "Jane Doe"},
         2,
         "[User] ID is not a number"},
        {"user name unknown",
         {"--world", "{world}", "sync", "Jane Doe"},
         2,
         "no user \"Jane Doe\" in the world"},
        {"user ID unknown",
         {"--world", "{world}", "queue", "2002", "x.pdb"},
         2,
         "no user \"2002\""},
        {"conduit missing",
         {"--world", "{world}", "--dll", "{missing}\\Slatefeed.dll", "sync", "1001"},
         3,
         "no conduit library at"},
        {"conduit does not load",
         {"--world", "{world}", "--dll", "{broken}", "info"},
         3,
         "failed to load"},
        {"unknown command", {"frobnicate"}, 1, "no command \"frobnicate\""},
    };
    for (const ErrorCase& errorCase : cases) {
        std::vector<std::string> arguments;
        for (const std::string& argument : errorCase.arguments) {
            std::string expanded = argument;
            for (const auto& [name, value] :
                 {std::pair{"{world}", world.Folder()}, std::pair{"{empty}", empty},
                  std::pair{"{invalid}", invalid}, std::pair{"{missing}", missing},
                  std::pair{"{broken}", broken}}) {
                // A placeholder is replaced only at the start of an argument and the rest is kept:
                // "{missing}\Slatefeed.dll" loses its first 9 characters and becomes the missing
                // folder's path followed by "\Slatefeed.dll".
                if (expanded.starts_with(name)) {
                    expanded = value + expanded.substr(std::string(name).size());
                }
            }
            arguments.push_back(expanded);
        }
        const ChildResult result = RunHotSync(arguments);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure; the case's label
        // in the message tells which one it was.
        EXPECT_EQ(result.exitCode, errorCase.exitCode) << errorCase.what << "\n" << result.output;
        EXPECT_NE(result.output.find(errorCase.message), std::string::npos)
            << errorCase.what << "\n"
            << result.output;
    }
}

// New entries go behind every waiting one: after the highest DB<n> in any case, whatever the gaps;
// keys that are not queue entries (a leading zero, DB0) do not count.
TEST(HotSyncHost, QueuesBehindTheHighestEntry) {
    palmsim::World world;
    world.users.push_back({.name = "John Smith", .id = 1001, .directory = "SmithJ"});
    world.Save();
    const std::string conduitFolder = world.UserFolder(1001) + "\\Slatefeed";
    // CreateDirectoryA makes only the last folder of a path, so the user's own folder has to exist
    // by now.
    CreateDirectoryA(conduitFolder.c_str(), nullptr);
    const std::string settings = conduitFolder + "\\Slatefeed.ini";
    // Only db2 counts as an entry, so the next free number is 3. Were DB07 taken for entry 7, the
    // new files would land in DB8 and DB9 and the reads below would find nothing.
    WriteFile(settings, "[InstallToSlot]\r\ndb2=C:\\a.pdb\r\nDB07=C:\\b.pdb\r\nDB0=C:\\c.pdb\r\n");

    const ChildResult queued =
        RunHotSync({"--world", world.Folder(), "queue", "John Smith", "C:\\x.pdb", "C:\\y.pdb"});
    ASSERT_EQ(queued.exitCode, 0u) << queued.output;
    char value[MAX_PATH] = {};
    // The default is an empty string, so a key that was not written shows up as a failed
    // comparison with the expected path.
    GetPrivateProfileStringA("InstallToSlot", "DB3", "", value, MAX_PATH, settings.c_str());
    EXPECT_STREQ(value, "C:\\x.pdb");
    GetPrivateProfileStringA("InstallToSlot", "DB4", "", value, MAX_PATH, settings.c_str());
    EXPECT_STREQ(value, "C:\\y.pdb");
}

// A file that cannot be opened gives an empty string, so a missing copy fails the comparison in
// the test instead of throwing.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// From a fresh world to a file on the card: the SD card is picked over the Memory Stick before
// it, the copied file leaves the queue, the missing one is logged and stays.
TEST(HotSyncHost, InstallsQueuedFileOntoTheMatchingCard) {
    palmsim::World world; // an empty temporary folder for `world new` to fill
    const std::string folder = world.Folder();
    const std::string book = world.Path("book.pdb");
    WriteFile(book, "a Palm database, more or less");
    // This file is never created, so the sync meets a queue entry whose source is missing.
    const std::string gone = world.Path("gone.pdb");

    // The order of the options sets the order of the cards: the Memory Stick becomes card1 and the
    // SD card card2, as the checks at the end expect.
    const ChildResult created = RunHotSync({"world", "new", folder, "--volume", "mstk", "--sd"});
    ASSERT_EQ(created.exitCode, 0u) << created.output;
    const ChildResult configured = RunHotSync({"--world", folder, "settings", "John Smith"});
    ASSERT_EQ(configured.exitCode, 0u) << configured.output;
    // The queue starts empty, so the book becomes DB1 and the missing file DB2.
    const ChildResult queued = RunHotSync({"--world", folder, "queue", "1001", book, gone});
    ASSERT_EQ(queued.exitCode, 0u) << queued.output;

    // The user is named in three ways across these calls, by name, by ID and here in lower case,
    // and each has to find the same one.
    const ChildResult synced = RunHotSync({"--world", folder, "sync", "john smith"});
    // One file that cannot be installed does not make the whole sync a failure.
    EXPECT_EQ(synced.exitCode, 0u) << synced.output;
    for (const char* line : {"  Installing book.pdb to /Palm/Launcher\n",
                             "  [-1] book.pdb installed to /Palm/Launcher\n",
                             "  [-1] Error installing gone.pdb: 10760\n"}) {
        // The expected lines include their plain \n, so they match only while hotsync writes its
        // output in binary mode.
        EXPECT_TRUE(Contains(synced.output, line)) << line << "\n" << synced.output;
    }
    // The entry directly follows the heading, which shows that DB1 has left the queue, and it
    // keeps its number 2: what remains is not renumbered.
    EXPECT_TRUE(Contains(synced.output, "Still queued:\n  DB2 = " + gone + "\n")) << synced.output;

    EXPECT_EQ(ReadWholeFile(folder + "\\card2\\Palm\\Launcher\\book.pdb"),
              "a Palm database, more or less");
    // Not even the target folder may appear on the Memory Stick.
    EXPECT_EQ(GetFileAttributesA((folder + "\\card1\\Palm\\Launcher").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

} // namespace
