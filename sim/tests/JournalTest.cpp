// The journal: one exact line per call, across libraries and their loading, read back parsed.
#include "SimLibrary.h"
#include "palmsim/abi.h"
#include "palmsim/codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace palmsim;

namespace {

// Binary mode keeps the carriage returns, which text mode would drop on Windows. getline removes
// only the line feed, so each line still ends in \r and the expected texts include it.
std::vector<std::string> RawLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Journal, WritesOneLinePerCallWithQuotedTextsAndOutputs) {
    World world;
    world.users = {{"John Smith", 1001, "SmithJ"}};
    world.Save();
    world.Activate();
    {
        // The inner scope unloads both libraries before the journal is read. Destruction runs in
        // reverse order, which is why the Unload line of userdata.dll comes first.
        SimLibrary condmgr("CONDMGR.DLL");
        SimLibrary userdata("userdata.dll");
        // A quote inside a four-character creator is accepted and tests the escaping. "Zlfd" in
        // the next call was never installed, hence its -1003, but the call is journalled all the
        // same.
        condmgr.Bind<desktop::CmInstallCreatorFn>("CmInstallCreator")("Zl\"d", 1);
        condmgr.Bind<desktop::CmSetCreatorTextFn>("CmSetCreatorName")("Zlfd", "C:\\a b\\x.dll\t");
        uint32_t id = 0;
        userdata.Bind<desktop::UmGetUserIDFn>("UmGetUserID")(0, &id);
        userdata.Bind<desktop::UmGetUserIDFn>("UmGetUserID")(0, nullptr);
        uint32_t refs[2];
        uint16_t count = 2;
        userdata.Bind<desktop::UmSlotGetInfoFn>("UmSlotGetInfo")(1001, refs, &count);
    }
    // A pointer for output is written as &, one that also carries a value in as & and that value,
    // and a null pointer as null. The count of 2 appears as &2 going in and as count=0 coming out,
    // because the user has no slots.
    const std::vector<std::string> expected = {
        "Load(\"CONDMGR.DLL\") -> 1\r",
        "Load(\"userdata.dll\") -> 1\r",
        "CmInstallCreator(\"Zl\\\"d\", 1) -> 0\r",
        "CmSetCreatorName(\"Zlfd\", \"C:\\\\a b\\\\x.dll\\x09\") -> -1003\r",
        "UmGetUserID(0, &) -> 0 userId=1001\r",
        "UmGetUserID(0, null) -> -501\r",
        "UmSlotGetInfo(1001, &, &2) -> 0 count=0 refs=\"\"\r",
        "Unload(\"userdata.dll\") -> 0\r",
        "Unload(\"CONDMGR.DLL\") -> 0\r",
    };
    EXPECT_EQ(RawLines(world.Path(kJournalFile)), expected);

    const std::vector<JournalEntry> journal = world.Journal();
    ASSERT_EQ(journal.size(), expected.size());
    // Parsing undoes the escapes, so the quote, the backslashes and the tab come back as they were
    // passed.
    EXPECT_EQ(journal[2].args, (std::vector<std::string>{"Zl\"d", "1"}));
    EXPECT_EQ(journal[3].args, (std::vector<std::string>{"Zlfd", "C:\\a b\\x.dll\t"}));
    EXPECT_EQ(journal[3].result, -1003);
    EXPECT_EQ(journal[4].Output("userId"), "1001");
    EXPECT_EQ(journal[5].args, (std::vector<std::string>{"0", "null"}));
    EXPECT_EQ(journal[6].args, (std::vector<std::string>{"1001", "&", "&2"}));
    EXPECT_EQ(journal[6].Output("refs"), "");
    // CallNames leaves out the loading and unloading, whereas the parsed journal above counts all
    // nine lines.
    EXPECT_EQ(world.CallNames(),
              (std::vector<std::string>{"CmInstallCreator", "CmSetCreatorName", "UmGetUserID",
                                        "UmGetUserID", "UmSlotGetInfo"}));
    EXPECT_EQ(world.Calls("UmGetUserID").size(), 2u);

    world.ClearJournal();
    EXPECT_TRUE(world.Journal().empty());
}

TEST(HotSyncLog, AppendsActivityFlagAndTextPerEntry) {
    World world;
    world.Save();
    world.Activate();
    SimLibrary hslog("hslog20.dll");
    const auto log = hslog.Bind<desktop::LogAddEntryFn>("LogAddEntry");
    EXPECT_EQ(log("book.pdb installed to /Palm/Launcher", -1, 0), 0);
    EXPECT_EQ(log("C:\\Palm\\SmithJ\\Slatefeed\\Slatefeed.ini not found.", 22, -1), 0);
    EXPECT_EQ(log("two\nlines", 0, 0), 0);
    // The refused null text adds no entry: four calls leave three lines.
    EXPECT_EQ(log(nullptr, 0, 0), hs::kBadArgument);

    const std::vector<LogLine> lines = world.LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].activity, -1);
    EXPECT_EQ(lines[0].flag, 0);
    EXPECT_EQ(lines[0].text, "book.pdb installed to /Palm/Launcher");
    EXPECT_EQ(lines[1].activity, 22);
    EXPECT_EQ(lines[1].flag, -1);
    EXPECT_EQ(lines[1].text, "C:\\Palm\\SmithJ\\Slatefeed\\Slatefeed.ini not found.");
    // The line feed is stored as an escape so that an entry stays on one line. LogLines hands the
    // escape back as it stands, unlike the arguments of the journal.
    EXPECT_EQ(lines[2].text, "two\\x0Alines");
}

} // namespace
