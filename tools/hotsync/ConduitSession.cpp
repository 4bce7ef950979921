#include "ConduitSession.h"

#include "DesktopPaths.h"
#include "HostError.h"
#include "HostFiles.h"
#include "HostPaths.h"

namespace hotsync {
namespace {

// The libraries the conduit binds at start-up. A missing one would make the conduit's start-up
// show an error box, which nobody can close under a headless Wine, so they are checked first.
constexpr const char* kSimulatedLibraries[] = {"userdata.dll", "VFSAPI.dll",   "hslog20.dll",
                                               "sync20.dll",   "instaide.dll", "CONDMGR.DLL",
                                               "hsapi.dll"};

void CheckSimulatedLibraries() {
    for (const char* library : kSimulatedLibraries) {
        const std::string path = palmsim::LibraryPath(library);
        if (!palmsim::IsFile(path)) {
            throw HostError(ExitStatus::Library, "the simulated desktop library " + path +
                                                     " is missing (build the target palmsim)");
        }
    }
}

// The folder holding this program, without a trailing backslash.
std::string ProgramFolder() {
    const std::string folder = palmsim::ModuleFolder(nullptr);
    if (folder.empty()) {
        throw HostError(ExitStatus::HostFailed, "cannot tell where this program lies");
    }
    return folder;
}

} // namespace

std::string ConduitLibraryPath(const CommandLine& line) {
    if (line.dll) {
        return FullWindowsPath(*line.dll);
    }
    return palmsim::JoinPath(ProgramFolder(), "Slatefeed.dll");
}

ConduitSession::ConduitSession(const CommandLine& line, const palmsim::World& world) {
    const std::string path = ConduitLibraryPath(line);
    if (!palmsim::IsFile(path)) {
        throw HostError(ExitStatus::Library,
                        "no conduit library at " + path +
                            " (build the target Slatefeed, or give --dll PATH)");
    }
    CheckSimulatedLibraries();
    world.Activate();
    palmsim::PointHotSyncPathAtSim();
    conduit_ = std::make_unique<ConduitLibrary>(path);
}

} // namespace hotsync
