// The world as one call of a simulated library sees it: where its folder is and what world.ini
// says, with the lookups the libraries share.
#pragma once

#include "WorldFile.h"

#include <string>

namespace palmsim {

struct WorldContext {
    std::string folder;
    WorldDescription description;

    // The folder named by PALMSIM_WORLD, else the folder of the calling simulated DLL.
    static std::string CurrentFolder();
    // Reads world.ini from the folder; a missing file is an empty world. Throws WorldInvalid.
    static WorldContext Load(std::string folder);

    std::string Path(std::string_view name) const; // a file in the world folder
    std::string CoreFolder() const;
    std::string VolumeFolder(const Volume& volume) const;
    const User* FindUser(uint32_t id) const;
    const Volume* FindVolume(uint16_t ref) const;
};

// Each simulated DLL hands its module handle over when it attaches, so that a world without
// PALMSIM_WORLD can be found beside the DLL.
void SetSimModule(void* module);

} // namespace palmsim
