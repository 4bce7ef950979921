/*
 * Settles which world folder a command uses and loads it. The --world option wins over the
 * environment variable, and the chosen path is made a full Windows path before OpenWorld checks
 * and reads it. Failures to find or parse the world become a HostError with the World status.
 */
#include "SelectedWorld.h"

#include "DesktopPaths.h"
#include "HostError.h"
#include "HostFiles.h"

#include <stdexcept>
#include <vector>
#include <windows.h>

namespace hotsync {

std::string SelectedWorldFolder(const CommandLine& line) {
    if (line.world) {
        return FullWindowsPath(*line.world);
    }
    // Windows limits an environment variable to 32767 characters, so this leaves room for the
    // terminator.
    std::vector<char> value(32768);
    const DWORD length =
        GetEnvironmentVariableA(palmsim::kWorldVariable, value.data(), DWORD(value.size()));
    // Zero covers an unset and an empty variable; a length at or above the buffer size means the
    // value did not fit.
    if (length == 0 || length >= value.size()) {
        throw HostError(ExitStatus::World,
                        std::string("no world selected: give --world DIR or set ") +
                            palmsim::kWorldVariable + " (make one with: hotsync world new DIR)");
    }
    return FullWindowsPath(std::string(value.data(), length));
}

std::unique_ptr<palmsim::World> OpenWorld(const std::string& folder) {
    if (!palmsim::IsDirectory(folder)) {
        throw HostError(ExitStatus::World,
                        "no world at " + folder +
                            ": the folder does not exist (make one with: hotsync "
                            "world new DIR)");
    }
    auto world = std::make_unique<palmsim::World>(folder);
    // Checked before Load so that a plain folder gets its own message, not a parse error.
    if (!palmsim::IsFile(world->Path(palmsim::kWorldFile))) {
        throw HostError(ExitStatus::World, "no world at " + folder + ": it holds no " +
                                               palmsim::kWorldFile +
                                               " (make one with: hotsync world new DIR)");
    }
    try {
        world->Load();
    } catch (const std::runtime_error& error) {
        throw HostError(ExitStatus::World, world->Path(palmsim::kWorldFile) + ": " + error.what());
    }
    return world;
}

} // namespace hotsync
