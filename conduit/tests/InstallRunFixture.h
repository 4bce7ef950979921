// Install runs of the real Slatefeed.dll against a simulated desktop: one HotSync user, John Smith
// (1001, folder SmithJ), whose handheld has an SD card as volume 1. Tests write the user's
// settings file, run OpenConduit as HotSync Manager does and read back the card calls, the card,
// the HotSync log, the progress texts and the settings file.
#pragma once

#include <functional>
#include <memory>
#include <palmsim/world.h>
#include <string>
#include <vector>

#include "ConduitLibrary.h"
#include "SimulatedDesktop.h"
#include "TempFolder.h"
#include "component/HostRecords.h"

class InstallRun : public SimulatedDesktopTest {
protected:
    static constexpr uint32_t kUser = 1001;
    static constexpr uint32_t kSdig = palmsim::FourCC("sdig");
    static constexpr uint32_t kMmcd = palmsim::FourCC("mmcd");

    void SetUp() override;
    void TearDown() override;

    // The world saved again with these volumes (each card with a /Palm directory), and the journal
    // and log emptied.
    void UseVolumes(const std::vector<palmsim::Volume>& volumes);

    std::string UserFolder() const { return world.UserFolder(kUser); }
    // Where the settings dialog keeps the user's settings: <user folder>\Slatefeed\Slatefeed.ini.
    std::string SettingsPath() const;
    // Replaces the settings file with exactly this text, creating the conduit folder.
    void WriteSettings(const std::string& text) const;
    std::string SettingsText() const { return ReadTextFile(SettingsPath()); }
    // A [Setup] section with these values and an [InstallToSlot] section with these lines.
    static std::string Settings(const std::vector<std::string>& queueLines,
                                const std::string& directory = "/Palm/Launcher",
                                uint32_t mediaType = kSdig);
    // The lines of the settings file's [InstallToSlot] section, as "key=value", in file order.
    std::vector<std::string> QueueLines() const;

    // Writes a desktop file in a folder of its own and answers its full path.
    std::string DesktopFile(const std::string& name, const std::string& content = "data") const;
    // The full path a desktop file of that name would have; no file is made.
    std::string MissingDesktopFile(const std::string& name) const;
    const std::string& DesktopFolder() const { return desktop_.Path(); }

    // One HotSync: OpenConduit with a progress callback and this Path (by default the user's
    // folder with a trailing backslash, as HotSync Manager hands it). Answers OpenConduit's result;
    // the run's progress texts are in `progress`.
    int32_t Sync();
    int32_t Sync(const std::string& path);
    int32_t Sync(TpfgSyncProperties* props);

    // The run's card calls but the volume listing, as "VFSFilePut(1, /Palm/x.pdb, C:\x.pdb) -> 0".
    std::vector<std::string> CardCalls() const;
    // The HotSync log as "activity flag text".
    std::vector<std::string> Log() const;
    // The content of a file on a card.
    std::string CardFile(uint16_t volume, const std::string& cardPath) const;

    std::vector<std::string> progress;
    // Runs on each progress text as it is shown, while the run goes on (for a producer's work
    // meanwhile).
    std::function<void(const std::string& text)> onProgress;
    std::unique_ptr<ConduitLibrary> library;

private:
    TempFolder desktop_;
};

// "-1 0 text" for a per-file line, "22 0 text" for a warning: the log lines a run should write.
std::string ReportLine(const std::string& text);
std::string WarningLine(const std::string& text);
