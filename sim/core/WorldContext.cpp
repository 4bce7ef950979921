/*
 * Finds the world folder, loads its description and answers lookups on it. A folder named in the
 * environment comes before the DLL's own, which is only known once SetSimModule has run. Core and
 * volume folders are resolved against the world folder.
 */
#include "WorldContext.h"

#include "HostFiles.h"
#include "HostPaths.h"

namespace palmsim {

namespace {
void* simModule = nullptr;
} // namespace

void SetSimModule(void* module) {
    simModule = module;
}

std::string WorldContext::CurrentFolder() {
    if (std::optional<std::string> named = EnvironmentValue(kWorldVariable)) {
        return WindowsPath(*named);
    }
    return ModuleFolder(simModule);
}

WorldContext WorldContext::Load(std::string folder) {
    WorldContext world;
    world.folder = std::move(folder);
    // Without the file, description keeps its defaults.
    if (std::optional<std::string> text = ReadWholeFile(world.Path(kWorldFile))) {
        world.description = ParseWorldFile(*text);
    }
    return world;
}

std::string WorldContext::Path(std::string_view name) const {
    return JoinPath(folder, name);
}

std::string WorldContext::CoreFolder() const {
    return ResolveIn(folder, description.corePath);
}

std::string WorldContext::VolumeFolder(const Volume& volume) const {
    // An unnamed folder is derived from the reference: volume 2 gets card2.
    return ResolveIn(folder,
                     volume.folder.empty() ? "card" + std::to_string(volume.ref) : volume.folder);
}

const User* WorldContext::FindUser(uint32_t id) const {
    // If an ID occurs twice, the first user wins; callers must expect null.
    for (const User& user : description.users) {
        if (user.id == id) {
            return &user;
        }
    }
    return nullptr;
}

const Volume* WorldContext::FindVolume(uint16_t ref) const {
    for (const Volume& volume : description.volumes) {
        if (volume.ref == ref) {
            return &volume;
        }
    }
    return nullptr;
}

} // namespace palmsim
