/*
 * Sets up a simulated user and card, loads the conduit, runs its OpenConduit and turns what the
 * run left behind into plain strings for tests to compare. A test writes settings, calls Sync,
 * then reads the results. Sync empties the progress list but not the journal or log, so a test
 * with several runs clears those itself. Progress reaches the fixture through pointers shared by
 * the whole file, which allows one run at a time.
 */
#include "InstallRunFixture.h"

#include <cstring>
#include <windows.h>

namespace {

// The callback receives only a text, so Sync points these at the running fixture's members for the
// length of the call.
std::vector<std::string>* progressSink = nullptr;
const std::function<void(const std::string&)>* progressHook = nullptr;

void __cdecl CollectProgress(const char* text) {
    if (progressSink != nullptr) {
        // A null text is kept visible as "(null)" in the list, while the hook gets an empty
        // string.
        progressSink->push_back(text != nullptr ? text : "(null)");
    }
    if (progressHook != nullptr && *progressHook) {
        (*progressHook)(text != nullptr ? text : "");
    }
}

// Ignores case but compares the whole line: "[installtoslot]" matches, the same with a trailing
// space does not.
bool SameSection(const std::string& line, const char* name) {
    return _stricmp(line.c_str(), (std::string("[") + name + "]").c_str()) == 0;
}

std::string Call(const palmsim::JournalEntry& entry) {
    std::string text = entry.function + "(";
    for (size_t i = 0; i < entry.args.size(); ++i) {
        text += (i == 0 ? "" : ", ") + entry.args[i];
    }
    return text + ") -> " + std::to_string(entry.result);
}

} // namespace

void InstallRun::SetUp() {
    world.users.push_back({.name = "John Smith", .id = kUser, .directory = "SmithJ"});
    world.volumes.push_back({.ref = 1, .mediaType = kSdig});
    SimulatedDesktopTest::SetUp();
    library = std::make_unique<ConduitLibrary>();
    ASSERT_TRUE(library->Loaded());
    // Loading the DLL writes journal lines too; dropping them leaves a test only its own run's
    // calls.
    world.ClearJournal();
}

void InstallRun::TearDown() {
    // The DLL is freed while the simulated desktop is still in place.
    library.reset();
    SimulatedDesktopTest::TearDown();
}

void InstallRun::UseVolumes(const std::vector<palmsim::Volume>& volumes) {
    world.volumes = volumes;
    world.Save();
    world.ClearJournal();
    world.ClearLog();
}

std::string InstallRun::SettingsPath() const {
    return UserFolder() + "\\Slatefeed\\Slatefeed.ini";
}

void InstallRun::WriteSettings(const std::string& text) const {
    // Makes only the last folder level, so the user's folder must exist; a conduit folder already
    // there is no problem.
    CreateDirectoryA((UserFolder() + "\\Slatefeed").c_str(), nullptr);
    WriteTextFile(SettingsPath(), text);
}

std::string InstallRun::Settings(const std::vector<std::string>& queueLines,
                                 const std::string& directory, uint32_t mediaType) {
    // The media type is written as a signed number: kSdig gives 1935960423, and values from
    // 0x80000000 up come out negative.
    std::string text = "[Setup]\r\nDirectory=" + directory +
                       "\r\nMediaType=" + std::to_string(int32_t(mediaType)) +
                       "\r\nConduit_Enabled=1\r\n[InstallToSlot]\r\n";
    for (const std::string& line : queueLines) {
        text += line + "\r\n";
    }
    return text;
}

std::vector<std::string> InstallRun::QueueLines() const {
    std::vector<std::string> lines;
    const std::string text = SettingsText();
    bool inQueue = false;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's size; start then passes the size and
        // the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        // Each header switches collecting on or off, so lines of a repeated section are gathered
        // as well.
        if (line.front() == '[') {
            inQueue = SameSection(line, "InstallToSlot");
        } else if (inQueue) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string InstallRun::DesktopFile(const std::string& name, const std::string& content) const {
    const std::string path = desktop_.File(name);
    WriteTextFile(path, content);
    return path;
}

std::string InstallRun::MissingDesktopFile(const std::string& name) const {
    return desktop_.File(name);
}

int32_t InstallRun::Sync() {
    return Sync(UserFolder() + "\\");
}

int32_t InstallRun::Sync(const std::string& path) {
    TpfgSyncProperties props;
    std::memset(&props, 0, sizeof props);
    // Copies at most one byte less than the field, so the zeroed last byte still ends the string;
    // longer paths are cut.
    std::memcpy(props.Path, path.data(), std::min(path.size(), sizeof props.Path - 1));
    return Sync(&props);
}

int32_t InstallRun::Sync(TpfgSyncProperties* props) {
    progress.clear();
    progressSink = &progress;
    progressHook = &onProgress;
    const int32_t result = library->OpenConduit()(&CollectProgress, props);
    // Cleared so that no pointer to this fixture's members outlives the run.
    progressSink = nullptr;
    progressHook = nullptr;
    return result;
}

std::vector<std::string> InstallRun::CardCalls() const {
    std::vector<std::string> calls;
    for (const palmsim::JournalEntry& entry : world.Journal()) {
        if (entry.function.starts_with("VFS") && entry.function != "VFSVolumeEnumerate") {
            calls.push_back(Call(entry));
        }
    }
    return calls;
}

std::vector<std::string> InstallRun::Log() const {
    std::vector<std::string> lines;
    for (const palmsim::LogLine& line : world.LogLines()) {
        lines.push_back(std::to_string(line.activity) + " " + std::to_string(line.flag) + " " +
                        line.text);
    }
    return lines;
}

std::string InstallRun::CardFile(uint16_t volume, const std::string& cardPath) const {
    return ReadTextFile(world.HostPath(volume, cardPath));
}

// Built in the form Log() gives, activity then flag then text, so the two compare directly.
std::string ReportLine(const std::string& text) {
    return "-1 0 " + text;
}

std::string WarningLine(const std::string& text) {
    return "22 0 " + text;
}
