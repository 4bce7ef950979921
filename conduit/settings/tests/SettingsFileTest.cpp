// The settings file read and written through the real profile functions, on real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <windows.h>

#include "TempFolder.h"
#include "common/ConduitErrors.h"
#include "settings/SettingsFile.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own TempFolder
// object and no settings written by another.
class SettingsFileTest : public ::testing::Test {
protected:
    // Writes the content directly, not through SettingsFile, so a test controls the exact bytes
    // that the profile functions will read.
    std::string Ini(const std::string& content) {
        WriteTextFile(path, content);
        return path;
    }

    TempFolder folder;
    // Must stay declared after folder, because members are initialised in order of declaration and
    // this one calls folder.File.
    std::string path = folder.File("Slatefeed.ini");
};

TEST_F(SettingsFileTest, MissingFileOrSectionGivesTheDefaults) {
    // The first pass has no file at all; the second has a file whose only section is a different
    // one. Callers must not be able to tell the two apart.
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "file without Setup" : "no file");
        if (exists) {
            Ini("[InstallToSlot]\r\nDB1=C:\\Docs\\book.pdb\r\n");
        }
        const SettingsFile file(path);
        EXPECT_EQ(SettingsFile::FileExists(path), exists);
        EXPECT_EQ(file.ReadString("Setup", "Directory", "/Palm/Launcher"), "/Palm/Launcher");
        EXPECT_EQ(file.ReadInteger("Setup", "MediaType", 0), 0);
        EXPECT_TRUE(file.ReadBool("Setup", "Conduit_Enabled", true));
        // Reading with a default does not create the key.
        EXPECT_FALSE(file.ValueExists("Setup", "Directory"));
    }
}

TEST_F(SettingsFileTest, IntegerReadingRule) {
    struct Case {
        const char* value;
        int32_t expected; // with the default 77
    };
    // No listed text stands for 77, so that result proves the default was used. The limits are
    // tested from just outside: 2147483648 is one more than the largest signed 32-bit value, and
    // 0x100000000 needs 33 bits. "-0x10" fails because the prefix counts only at the very start,
    // so the text is read as decimal and stops at the x.
    const Case cases[] = {
        {"1935960423", 1935960423},
        {"0x73646967", 1935960423},
        {"0X73646967", 1935960423},
        {"$73646967", 1935960423},
        {"$6d6d6364", 1835885412},
        {"-5", -5},
        {"+12", 12},
        {"0", 0},
        {"$FFFFFFFF", -1},
        {"0x", 77},
        {"$", 77},
        {"0x1G", 77},
        {"yes", 77},
        {"12abc", 77},
        {"2147483648", 77},
        {"0x100000000", 77},
        {"-", 77},
        {"1.5", 77},
        {"", 77},
        {"-0x10", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Ini(std::string("[Setup]\r\nMediaType=") + c.value + "\r\n");
        EXPECT_EQ(SettingsFile(path).ReadInteger("Setup", "MediaType", 77), c.expected);
    }
}

TEST_F(SettingsFileTest, BooleansAreReadAsIntegers) {
    struct Case {
        const char* value;
        bool withDefaultTrue;
        bool withDefaultFalse;
    };
    // "yes" and "false" are not integers, so both simply return the default; "false" therefore
    // reads as true when the default is true.
    const Case cases[] = {
        {"0", false, false},   {"1", true, true},   {"2", true, true},    {"-5", true, true},
        {"0x0", false, false}, {"$10", true, true}, {"yes", true, false}, {"false", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Ini(std::string("[Setup]\r\nConduit_Enabled=") + c.value + "\r\n");
        const SettingsFile file(path);
        EXPECT_EQ(file.ReadBool("Setup", "Conduit_Enabled", true), c.withDefaultTrue);
        EXPECT_EQ(file.ReadBool("Setup", "Conduit_Enabled", false), c.withDefaultFalse);
    }
}

TEST_F(SettingsFileTest, ValuesAreCutTo2047Characters) {
    const std::string longValue(5000, 'q');
    // Three characters of "C:\" and 2044 more make exactly 2047, the longest value that comes back
    // whole.
    const std::string fitting = "C:\\" + std::string(2044, 'f');
    Ini("[InstallToSlot]\r\nDB1=" + longValue + "\r\nDB2=" + fitting + "\r\n");
    const SettingsFile file(path);
    EXPECT_EQ(file.ReadString("InstallToSlot", "DB1", ""), std::string(2047, 'q'));
    EXPECT_EQ(file.ReadString("InstallToSlot", "DB2", ""), fitting);
}

TEST_F(SettingsFileTest, NamesIgnoreCaseForReadExistsAndDelete) {
    // Section and keys are stored in another case than the one asked for, so each operation has to
    // match without regard to case.
    Ini("[installtoslot]\r\ndb1=C:\\Docs\\book.pdb\r\nDB2=C:\\Docs\\notes.pdb\r\n");
    SettingsFile file(path);
    EXPECT_TRUE(file.ValueExists("InstallToSlot", "DB1"));
    EXPECT_EQ(file.ReadString("InstallToSlot", "DB1", ""), "C:\\Docs\\book.pdb");
    EXPECT_FALSE(file.ValueExists("InstallToSlot", "DB3"));
    EXPECT_FALSE(file.ValueExists("InstallToSlot", "DB")); // a prefix is not a key
    file.DeleteKey("InstallToSlot", "DB1");
    EXPECT_FALSE(file.ValueExists("InstallToSlot", "db1"));
    // Deleting one key leaves its neighbour in the section.
    EXPECT_TRUE(file.ValueExists("installTOslot", "db2"));
}

// The key list is read into 16,384 bytes. Names beyond are not found, and the name that the
// listing cuts short is not taken for a shorter key: here "DB12" is cut to "DB1".
TEST_F(SettingsFileTest, KeyListStopsAtItsBufferWithoutFalseMatches) {
    std::string content = "[InstallToSlot]\r\n";
    for (int i = 0; i < 1637; ++i) { // 1637 names of 9 characters and a zero: 16,370 bytes
        char key[16];
        std::snprintf(key, sizeof key, "K%08d", i);
        content += std::string(key) + "=v\r\n";
    }
    // The full names now take 16,370 + 9 = 16,379 bytes. A list that does not fit ends after
    // 16,384 - 2 = 16,382 characters, which leaves three for the next name, and "DB12" shows up as
    // "DB1".
    content += "KABCDEFG=v\r\nDB12=x\r\nDB2=y\r\n"; // 9 more bytes, then the names cut or beyond
    Ini(content);
    const SettingsFile file(path);
    EXPECT_TRUE(file.ValueExists("InstallToSlot", "K00000000"));
    EXPECT_TRUE(file.ValueExists("InstallToSlot", "K00001636"));
    // This name is the last complete one, so it still counts although the list as a whole was cut.
    EXPECT_TRUE(file.ValueExists("InstallToSlot", "kabcdefg"));
    // Without the check for a cut list, this key would be reported although the file does not hold
    // it.
    EXPECT_FALSE(file.ValueExists("InstallToSlot", "DB1"));
    EXPECT_FALSE(file.ValueExists("InstallToSlot", "DB12"));
    EXPECT_FALSE(file.ValueExists("InstallToSlot", "DB2"));
    // Reading a value does not depend on the listing.
    EXPECT_EQ(file.ReadString("InstallToSlot", "DB2", ""), "y");
}

TEST_F(SettingsFileTest, ReadValueTellsAMissingKeyFromAnEmptyValue) {
    // DB3 holds the very text that ReadValue uses as its second default. It is still found,
    // because the first read already returns something that is not empty.
    std::string content = "[InstallToSlot]\r\nDB1=C:\\a.pdb\r\nDB2=\r\nDB3=?\r\n";
    for (int i = 0; i < 2000; ++i) { // far more names than one key listing holds
        content += "K" + std::to_string(i) + "=v\r\n";
    }
    // Placed after the 2000 filler keys, so a ReadValue that relied on the key listing would miss
    // it.
    content += "DB4=C:\\d.pdb\r\n";
    Ini(content);
    const SettingsFile file(path);
    EXPECT_EQ(file.ReadValue("InstallToSlot", "DB1"), "C:\\a.pdb");
    EXPECT_EQ(file.ReadValue("InstallToSlot", "db2"), "");
    EXPECT_EQ(file.ReadValue("InstallToSlot", "DB3"), "?");
    EXPECT_EQ(file.ReadValue("InstallToSlot", "DB4"), "C:\\d.pdb");
    EXPECT_EQ(file.ReadValue("InstallToSlot", "DB5"), std::nullopt);
    // A missing section, and below it a missing file, answer the same as a missing key.
    EXPECT_EQ(file.ReadValue("Setup", "DB1"), std::nullopt);
    EXPECT_EQ(SettingsFile(folder.File("none.ini")).ReadValue("InstallToSlot", "DB1"),
              std::nullopt);
}

TEST_F(SettingsFileTest, WritesReachTheFileAtOnceAndEveryObjectSeesThem) {
    SettingsFile writer(path);
    // Created before the file exists, so anything it reads later must come from the file and not
    // from its own state.
    const SettingsFile reader(path);
    writer.WriteString("Setup", "Directory", "/Palm/eBooks");
    writer.WriteInteger("Setup", "MediaType", -1835885412);
    writer.WriteBool("Setup", "Conduit_Enabled", false);
    writer.WriteBool("Setup", "Other", true);
    EXPECT_TRUE(SettingsFile::FileExists(path));
    EXPECT_EQ(reader.ReadString("Setup", "Directory", ""), "/Palm/eBooks");
    EXPECT_EQ(reader.ReadString("Setup", "MediaType", ""), "-1835885412");
    EXPECT_EQ(reader.ReadString("Setup", "Conduit_Enabled", ""), "0");
    EXPECT_EQ(reader.ReadString("Setup", "Other", ""), "1");

    writer.WriteString("Setup", "Directory", "/Palm/Launcher"); // replaced in place
    // The next line reads the file directly, past the profile functions, so changes they may still
    // hold have to be written out first.
    writer.UpdateFile();
    const std::string text = ReadTextFile(path);
    EXPECT_NE(text.find("Directory=/Palm/Launcher"), std::string::npos) << text;
    EXPECT_EQ(text.find("/Palm/eBooks"), std::string::npos) << text;
    // Directory was written first and then replaced; it keeps its place ahead of MediaType instead
    // of moving to the end.
    EXPECT_LT(text.find("Directory="), text.find("MediaType=")) << text;

    // Changed behind the objects' back: both read the new content.
    Ini("[Setup]\r\nDirectory=/elsewhere\r\n");
    EXPECT_EQ(reader.ReadString("Setup", "Directory", ""), "/elsewhere");
    // The writer does not remember its own earlier MediaType either, now that the file lacks it.
    EXPECT_FALSE(writer.ValueExists("Setup", "MediaType"));
}

TEST_F(SettingsFileTest, WriteIntoMissingFolderFailsWhileDeleteAndFlushStaySilent) {
    // The profile functions create a missing file but not a missing folder, so every write here
    // has to fail.
    SettingsFile file(folder.File("missing\\Slatefeed.ini"));
    EXPECT_THROW(file.WriteString("Setup", "Directory", "/Palm"), ConduitError);
    EXPECT_THROW(file.WriteInteger("Setup", "MediaType", 1), ConduitError);
    EXPECT_THROW(file.WriteBool("Setup", "Conduit_Enabled", true), ConduitError);
    EXPECT_NO_THROW(file.DeleteKey("InstallToSlot", "DB1"));
    EXPECT_NO_THROW(file.UpdateFile());
    EXPECT_FALSE(SettingsFile::FileExists(file.FileName()));
}

TEST_F(SettingsFileTest, FileExistsIsTrueForFilesOnly) {
    EXPECT_FALSE(SettingsFile::FileExists(path));
    // The folder exists, so this separates "is a file" from "is there".
    EXPECT_FALSE(SettingsFile::FileExists(folder.Path()));
    // An empty file is enough; the content plays no part.
    Ini("");
    EXPECT_TRUE(SettingsFile::FileExists(path));
}

} // namespace
