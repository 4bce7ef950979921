// A simulated PC for one timed HotSync: one user with an SD card, the user's settings file with
// a queue of small desktop files, and optionally a journal that already holds many lines.
#pragma once

#include <cstdint>
#include <string>

namespace condbench {

struct WorldRecipe {
    std::string folder; // a Windows path; created, and must not exist yet
    uint32_t entries = 0;
    uint32_t fileBytes = 1024;
    // Lines written into journal.txt before the run, as earlier HotSyncs would have left them.
    uint32_t journalLines = 0;
    // A fault on VFSFilePut's call number that is never reached: harmless, but it makes the
    // simulation count the earlier calls from its journal on every VFSFilePut.
    bool callNumberFault = false;
    // Files already on the card in the target directory, named apart from the queued ones.
    uint32_t cardFiles = 0;
};

struct BenchWorld {
    std::string folder;
    std::string syncPath;     // the user's folder with a trailing backslash, as HotSync hands it
    std::string settingsPath; // the user's Slatefeed.ini
    std::string journalPath;
    std::string cardFolder; // the host folder that holds the card's /Palm/Launcher
};

BenchWorld MakeWorld(const WorldRecipe& recipe);

// The settings file's text: the three settings of an enabled conduit on an SD card and the
// queue DB1..DB<entries> naming the files book<n>.pdb in docsFolder.
std::string SettingsText(uint32_t entries, const std::string& docsFolder);

// Writes a whole file; throws std::runtime_error when it cannot.
void WriteFileText(const std::string& path, const std::string& text);

// How many files the folder holds (not counting folders).
uint32_t CountFiles(const std::string& folder);

} // namespace condbench
