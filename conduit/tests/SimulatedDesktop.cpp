/*
 * Puts a simulated Palm desktop under each test and supplies helpers for the process state such
 * tests depend on. The fixture saves and activates its world, then points the HotSync path at the
 * simulated libraries, and points it there again on the way out. The rest reads the journal, the
 * registry, the current folder and module paths through the ANSI Windows functions.
 */
#include "SimulatedDesktop.h"

#include <stdexcept>
#include <windows.h>

namespace {

// Takes the first argument of each matching entry as the library name; repeats are kept, so a
// library loaded twice appears twice.
std::vector<std::string> LibrariesIn(const palmsim::World& world, const char* function,
                                     int32_t result) {
    std::vector<std::string> names;
    for (const palmsim::JournalEntry& entry : world.Journal()) {
        if (entry.function == function && entry.result == result && !entry.args.empty()) {
            names.push_back(entry.args[0]);
        }
    }
    return names;
}

} // namespace

void SimulatedDesktopTest::SetUp() {
    world.Save();
    world.Activate();
    palmsim::PointHotSyncPathAtSim();
}

void SimulatedDesktopTest::TearDown() {
    palmsim::PointHotSyncPathAtSim();
}

std::vector<std::string> SimulatedDesktopTest::Loaded() const {
    return LibrariesIn(world, "Load", 1);
}

std::vector<std::string> SimulatedDesktopTest::Unloaded() const {
    return LibrariesIn(world, "Unload", 0);
}

void SetHotSyncPathValue(const std::string& programPath) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\U.S. Robotics\\Pilot Desktop\\Core", 0,
                        nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open the Core key");
    }
    // A REG_SZ size counts the terminating null, hence the + 1.
    const LSTATUS status = RegSetValueExA(key, "HotSyncPath", 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(programPath.c_str()),
                                          static_cast<DWORD>(programPath.size() + 1));
    // Closing before the status check keeps the handle from leaking when the throw follows.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set HotSyncPath");
    }
}

std::string TestProgramFolder() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string CurrentFolder() {
    char path[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof path, path);
    return path;
}

// The old folder is saved before the change. If the change fails, the constructor throws and the
// destructor never runs, which is right because the folder is still the old one.
CurrentFolderForTest::CurrentFolderForTest(const std::string& folder) : saved_(CurrentFolder()) {
    if (!SetCurrentDirectoryA(folder.c_str())) {
        throw std::runtime_error("cannot enter " + folder);
    }
}

CurrentFolderForTest::~CurrentFolderForTest() {
    SetCurrentDirectoryA(saved_.c_str());
}

std::string LoadedModulePath(const std::string& name) {
    HMODULE module = GetModuleHandleA(name.c_str());
    if (module == nullptr) {
        return {};
    }
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}
