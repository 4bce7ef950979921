#include "BenchWorld.h"

#include <stdexcept>
#include <windows.h>

#include "ScopedHandles.h"

namespace condbench {
namespace {

void MakeFolder(const std::string& path) {
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("cannot create " + path);
}

std::string BookName(uint32_t number) {
    return "book" + std::to_string(number) + ".pdb";
}

constexpr const char* kWorldIni = "[Desktop]\r\n"
                                  "CorePath = Palm\r\n"
                                  "[User]\r\n"
                                  "Name = John Smith\r\n"
                                  "ID = 1001\r\n"
                                  "Directory = SmithJ\r\n"
                                  "[Slot]\r\n"
                                  "User = 1001\r\n"
                                  "Ref = 1\r\n"
                                  "MediaType = sdig\r\n"
                                  "DisplayName = SD slot\r\n"
                                  "[Volume]\r\n"
                                  "Ref = 1\r\n"
                                  "MediaType = sdig\r\n"
                                  "Folder = card1\r\n"
                                  "Slot = 1\r\n";

constexpr const char* kCallNumberFault = "[Fault]\r\n"
                                         "Function = VFSFilePut\r\n"
                                         "Code = 10757\r\n"
                                         "Call = 4000000000\r\n";

// The lines one installed file leaves in the journal, repeated for earlier HotSyncs.
std::string EarlierJournal(uint32_t lines) {
    const std::string perFile[] = {
        "SyncYieldCycles(1) -> 0\r\n", "VFSDirCreate(1, \"/Palm/Launcher\") -> 10758\r\n",
        "VFSFileDelete(1, \"/Palm/Launcher/old.pdb\") -> 0\r\n",
        "VFSFilePut(1, \"/Palm/Launcher/old.pdb\", \"C:\\\\Docs\\\\old.pdb\") -> 0\r\n",
        "LogAddEntry(\"old.pdb installed to /Palm/Launcher\", -1, 0) -> 0\r\n"};
    std::string text;
    for (uint32_t i = 0; i < lines; ++i)
        text += perFile[i % std::size(perFile)];
    return text;
}

} // namespace

std::string SettingsText(uint32_t entries, const std::string& docsFolder) {
    std::string text = "[Setup]\r\nConduit_Enabled=1\r\nDirectory=/Palm/Launcher\r\n"
                       "MediaType=1935960423\r\n[InstallToSlot]\r\n";
    for (uint32_t n = 1; n <= entries; ++n)
        text += "DB" + std::to_string(n) + "=" + docsFolder + "\\" + BookName(n) + "\r\n";
    return text;
}

void WriteFileText(const std::string& path, const std::string& text) {
    const ScopedFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        throw std::runtime_error("cannot create " + path);
    DWORD written = 0;
    if (!WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr) ||
        written != text.size())
        throw std::runtime_error("cannot write " + path);
}

BenchWorld MakeWorld(const WorldRecipe& recipe) {
    BenchWorld world;
    world.folder = recipe.folder;
    MakeFolder(world.folder);
    WriteFileText(world.folder + "\\world.ini",
                  std::string(kWorldIni) + (recipe.callNumberFault ? kCallNumberFault : ""));

    MakeFolder(world.folder + "\\Palm");
    MakeFolder(world.folder + "\\Palm\\SmithJ");
    MakeFolder(world.folder + "\\Palm\\SmithJ\\Slatefeed");
    world.syncPath = world.folder + "\\Palm\\SmithJ\\";
    world.settingsPath = world.syncPath + "Slatefeed\\Slatefeed.ini";

    MakeFolder(world.folder + "\\card1");
    MakeFolder(world.folder + "\\card1\\Palm");
    world.cardFolder = world.folder + "\\card1\\Palm\\Launcher";
    if (recipe.cardFiles > 0) {
        MakeFolder(world.cardFolder);
        for (uint32_t n = 1; n <= recipe.cardFiles; ++n)
            WriteFileText(world.cardFolder + "\\other" + std::to_string(n) + ".pdb", "x");
    }

    const std::string docs = world.folder + "\\docs";
    MakeFolder(docs);
    const std::string content(recipe.fileBytes, 'x');
    for (uint32_t n = 1; n <= recipe.entries; ++n)
        WriteFileText(docs + "\\" + BookName(n), content);
    WriteFileText(world.settingsPath, SettingsText(recipe.entries, docs));

    world.journalPath = world.folder + "\\journal.txt";
    if (recipe.journalLines > 0)
        WriteFileText(world.journalPath, EarlierJournal(recipe.journalLines));
    return world;
}

uint32_t CountFiles(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const ScopedSearch search(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!search.valid())
        return 0;
    uint32_t count = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (FindNextFileA(search.get(), &found));
    return count;
}

} // namespace condbench
