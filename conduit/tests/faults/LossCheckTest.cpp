// The loss check itself, on the fault table's desktop tampered with by hand: each kind of loss is
// named, and what the conduit may do (install a queued file, remove a conduit folder on
// unregistration, rewrite [Setup] on OK) is not taken for one. These rows are not scenarios of
// the table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FaultScenario.h"

namespace {

using faulttable::Allowance;
using faulttable::LossCheck;

// Puts losses on the desktop without running any conduit, so that the check is tried against
// damage whose extent is known. Files are tampered with directly in the rows; queue entries go
// through the helper below.
class LossCheckOnTamperedDesktop : public FaultScenario {
protected:
    void RemoveQueueEntry(const char* key) const {
        // A null value deletes the key itself, where an empty string would leave "DB2=" in the
        // file. Nothing here looks at the card, so the row decides whether the deletion counts as
        // a loss.
        WritePrivateProfileStringA("InstallToSlot", key, nullptr, SettingsPath(kSmith).c_str());
    }
};

// Runs every row as snapshot, tampering, comparison. A row expects no loss or exactly one, so
// damage reported twice, or blamed on a second file as well, fails too.
TEST_F(LossCheckOnTamperedDesktop, NamesEachLossAndAllowsWhatTheConduitMayDo) {
    // Taken once, while the loop remakes the desktop after each row: the copying row relies on
    // SetUp giving the desktop folder the same path again.
    const std::string book = DesktopFolder() + "\\book.pdb";
    struct Row {
        const char* what;
        std::function<void()> tamper;
        Allowance allowance;
        const char* loss; // the start of the one loss expected; null: none
    };
    const Row rows[] = {
        {"an entry deleted, its file not on the card",
         [&] { RemoveQueueEntry("DB2"); },
         {},
         "queue entry deleted without its file on the card: DB2="},
        {"an entry deleted, the card keeping only the older copy",
         [&] { RemoveQueueEntry("DB1"); },
         {},
         "queue entry deleted without its file on the card: DB1="},
        {"an entry installed",
         [&] {
             // The older copy has to go first: with TRUE, CopyFileA refuses to overwrite, the old
             // content would stay, and deleting DB1 would be the loss of the row above.
             DeleteFileA(world.HostPath(1, "/Palm/Launcher/book.pdb").c_str());
             CopyFileA(book.c_str(), world.HostPath(1, "/Palm/Launcher/book.pdb").c_str(), TRUE);
             RemoveQueueEntry("DB1");
         },
         {},
         nullptr},
        {"a card file of the card's own deleted",
         [&] { DeleteFileA(world.HostPath(1, "/Palm/keep.pdb").c_str()); },
         {},
         "card file lost: card1\\palm\\keep.pdb"},
        {"a card file changed",
         [&] { PutOnCard("/Palm/keep.pdb", "other"); },
         {},
         "card file changed: card1\\palm\\keep.pdb"},
        {"the older copy of a queued file made way",
         [&] { DeleteFileA(world.HostPath(1, "/Palm/Launcher/book.pdb").c_str()); },
         {},
         nullptr},
        {"another conduit's file deleted",
         [&] { DeleteFileA((world.UserFolder(kDoe) + "\\OtherConduit\\data.dat").c_str()); },
         {.conduitFoldersMayGo = true},
         "file deleted: palm\\doej\\otherconduit\\data.dat"},
        {"a file in a conduit folder deleted by a HotSync",
         [&] { DeleteFileA((ConduitFolder(kDoe) + "\\Backup\\old.pdb").c_str()); },
         {},
         "file deleted: palm\\doej\\slatefeed\\backup\\old.pdb"},
        {"a file in a conduit folder deleted by unregistration",
         [&] { DeleteFileA((ConduitFolder(kDoe) + "\\Backup\\old.pdb").c_str()); },
         {.conduitFoldersMayGo = true},
         nullptr},
        {"a setting rewritten by a HotSync",
         [&] {
             WritePrivateProfileStringA("Setup", "Directory", "/x", SettingsPath(kSmith).c_str());
         },
         {},
         "settings file not intact: palm\\smithj\\slatefeed\\slatefeed.ini: line 2"},
        {"a setting rewritten by OK",
         [&] {
             // The same write as in the HotSync row; only the allowance naming kSmith turns the
             // expected loss into none.
             WritePrivateProfileStringA("Setup", "Directory", "/x", SettingsPath(kSmith).c_str());
         },
         {.setupRewritten = {kSmith}},
         nullptr},
        {"a settings file deleted",
         [&] { DeleteFileA(SettingsPath(kDoe).c_str()); },
         {},
         "settings file gone: palm\\doej\\slatefeed\\slatefeed.ini"},
        {"a desktop file changed",
         [&] { Source("notes.pdb", "other"); },
         {},
         "file changed: desktop\\notes.pdb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The constructor takes the snapshot, so it must stand before the tampering; afterwards
        // the damage would be part of the state compared against.
        const LossCheck check(world);
        row.tamper();
        const std::vector<std::string> losses = check.Losses(row.allowance);
        if (row.loss == nullptr) {
            EXPECT_EQ(losses, std::vector<std::string>{});
        } else {
            // An assertion that ends the test, since losses[0] below needs an element; the
            // remaining rows are then not run.
            ASSERT_EQ(losses.size(), 1u) << ::testing::PrintToString(losses);
            // Only the start is compared, so "DB2=" matches whatever path follows it.
            EXPECT_TRUE(losses[0].starts_with(row.loss)) << losses[0];
        }
        // The next row starts from the desktop as the fixture made it.
        TearDown();
        // GoogleTest itself calls SetUp before the body and TearDown after it. Ending each row on
        // SetUp keeps the calls paired: 13 rows make 14 of each.
        SetUp();
    }
}

} // namespace
