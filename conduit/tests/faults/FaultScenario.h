// The desktop every row of the fault table starts from, and the operations a row runs on it
// through the real Slatefeed.dll.
//
// The rows share one load of Slatefeed.dll, as HotSync Manager keeps a conduit loaded: the
// simulated libraries leak a thread-local-storage index each time they are loaded, and the
// process runs out of them after some 135 loads of the conduit with its seven libraries. The
// simulated desktop reads its world afresh on every call, so each row still meets its own.
//
// Two HotSync users: John Smith (1001, folder SmithJ), whose handheld has an MMC slot and an SD
// slot, and Jane Doe (1002, folder DoeJ). Card volume 1 is an SD card with /Palm/Launcher, which
// holds an older copy of book.pdb, and /Palm/keep.pdb, a file of the card's own. Each user's
// folder holds the conduit folder with its settings and a Backup subfolder, another conduit's
// folder and a file of the user's own. John Smith's queue: DB1 book.pdb, DB2 notes.pdb and DB3
// missing.pdb, whose desktop file does not exist; Jane Doe's: DB1 doe.pdb. The desktop files lie
// in the world folder's "Desktop", so the loss check sees them too.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

#include "ConduitLibrary.h"
#include "FormDriver.h"
#include "LossCheck.h"
#include "SimulatedDesktop.h"
#include "component/HostRecords.h"
#include "dialog/SetupControlIds.h"

class FaultScenario : public SimulatedDesktopTest {
protected:
    static constexpr uint32_t kSmith = 1001;
    static constexpr uint32_t kDoe = 1002;
    static constexpr int32_t kSdig = int32_t(palmsim::FourCC("sdig"));
    static constexpr int32_t kMmcd = int32_t(palmsim::FourCC("mmcd"));

    void SetUp() override;
    void TearDown() override;

    // The desktop.
    std::string DesktopFolder() const { return world.Path("Desktop"); }
    // A desktop file; by default its content names it, so every file differs from every other.
    std::string Source(const std::string& name, std::optional<std::string> content = {}) const;
    std::string MissingSource(const std::string& name) const;
    std::string ConduitFolder(uint32_t user) const;
    std::string SettingsPath(uint32_t user) const;
    void WriteSettings(uint32_t user, const std::string& text) const;
    std::string SettingsText(uint32_t user) const;
    // A [Setup] section with these values, then [InstallToSlot] with these lines.
    static std::string Settings(const std::vector<std::string>& queue,
                                const std::string& directory = "/Palm/Launcher",
                                int32_t mediaType = kSdig);
    // The user's queue, "key=value" as the profile functions write it.
    std::vector<std::string> Queue(uint32_t user = kSmith) const;
    // Each user's folder with the conduit folder, a Backup folder in it, another conduit's
    // folder and a file of the user's own (the settings file is left as it is).
    void FillUserFolders() const;
    void PutOnCard(const std::string& cardPath, const std::string& content) const;
    std::string OnCard(const std::string& cardPath) const; // empty when missing
    // A complete Conduit Manager entry of the conduit.
    void Registered() const;

    // The world saved after a row changed it, with journal and log emptied.
    void Apply();
    // Slatefeed.dll loaded afresh, so that its start-up meets the world as it is now, with the
    // journal and log emptied before; the next row loads it afresh again.
    void ReloadConduit();
    ConduitLibrary& Conduit();

    // The operations, as HotSync Manager and an installer call them.
    int32_t Sync(uint32_t user = kSmith);
    struct Configured {
        int32_t result = 0;
        bool shown = false;
        int32_t action = 0;
        int32_t scope = 0;
        bool untouched = false; // the host's record as it was passed
    };
    // CfgConduit for the user; the script runs while the dialog is shown (by default it presses
    // OK).
    Configured Configure(uint32_t user, std::function<void(formdriver::DialogDriver&)> script = {});
    HRESULT Register();
    HRESULT Unregister();

    std::vector<std::string> LogTexts() const;
    std::vector<std::string> SourcesPut() const; // the desktop paths VFSFilePut was given
    std::string Setting(uint32_t user, const char* key) const;

    // Starts a row: counts it and takes the snapshot that ExpectNothingLost compares with.
    void BeginScenario();
    // Fails the row, naming each thing lost since BeginScenario, and adds them to the total.
    void ExpectNothingLost(const faulttable::Allowance& allowance = {});

    std::vector<std::string> progress;
    std::vector<SeenMessageBox> boxes;

private:
    std::optional<faulttable::LossCheck> check_;
};

// The files a row reads back, through the ANSI functions (8-bit names as the conduit sees them).
void WriteBytes(const std::string& path, const std::string& content);
using faulttable::ReadBytes;
