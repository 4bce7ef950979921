// world new DIR [--user NAME ID FOLDER]... [--sd] [--volume TYPE]...
// world show
#include "Commands.h"

#include "DesktopPaths.h"
#include "FolderTree.h"
#include "HostError.h"
#include "HostFiles.h"
#include "HostPaths.h"
#include "IniValues.h"
#include "MediaTypes.h"
#include "SelectedWorld.h"
#include "WorldReport.h"

#include <iostream>
#include <stdexcept>

namespace hotsync {
namespace {

void AddVolume(palmsim::World& world, uint32_t mediaType) {
    palmsim::Volume volume;
    // Numbers volumes from 1 in the order they are added, and gives the slot the same number. The
    // reference is taken before push_back, so the first volume gets 0 + 1.
    volume.ref = uint16_t(world.volumes.size() + 1);
    volume.mediaType = mediaType;
    volume.slotRef = volume.ref;
    world.volumes.push_back(volume);
}

// Every user's handheld gets a slot for each card, so the settings dialog can offer them.
void AddSlots(palmsim::World& world) {
    // Two users and three volumes give six slots. Slots copy the reference and media type, so both
    // lists must be complete before this runs.
    for (const palmsim::User& user : world.users) {
        for (const palmsim::Volume& volume : world.volumes) {
            world.slots.push_back({.userId = user.id,
                                   .ref = volume.slotRef,
                                   .mediaType = volume.mediaType,
                                   .displayName = MediaTypeName(volume.mediaType) + " slot"});
        }
    }
}

// Builds the world in memory from the remaining words and saves it at the end. A rejected option
// therefore throws before Save is reached.
ExitStatus NewWorld(Words words) {
    const std::string folder = FullWindowsPath(words.Take("the world folder"));
    // Tested before anything is created, so an existing world is never overwritten by this
    // command.
    if (palmsim::IsFile(palmsim::JoinPath(folder, palmsim::kWorldFile))) {
        throw HostError(ExitStatus::World, folder + " already holds a world; remove it first");
    }
    try {
        palmsim::MakeFolders(folder);
    } catch (const std::runtime_error&) {
        throw HostError(ExitStatus::HostFailed, "cannot create " + folder);
    }
    palmsim::World world(folder);
    // Options can be mixed and repeated. The order of --sd and --volume decides the volume
    // numbers: --volume mstk --sd makes the Memory Stick volume 1 and the SD card volume 2.
    while (!words.Empty()) {
        const std::string option = words.Take("an option");
        if (option == "--user") {
            palmsim::User user;
            // One --user consumes exactly three further words, in this order; a name with spaces
            // must arrive as a single word.
            user.name = words.Take("the user's name after --user");
            user.id = words.TakeNumber("the user's ID after --user NAME");
            user.directory = words.Take("the user's folder after --user NAME ID");
            world.users.push_back(user);
        } else if (option == "--sd") {
            AddVolume(world, palmsim::FourCC("sdig"));
        } else if (option == "--volume") {
            const std::string type = words.Take("the media type after --volume");
            const std::optional<uint32_t> mediaType = palmsim::ParseMediaType(type);
            if (!mediaType) {
                throw HostError(ExitStatus::Usage,
                                "--volume needs a four-character media type such "
                                "as mstk, or a number, not \"" +
                                    type + "\"");
            }
            AddVolume(world, *mediaType);
        } else {
            throw HostError(ExitStatus::Usage, "world new does not know \"" + option + "\"");
        }
    }
    // The default user and the default SD card are independent: giving only --user still adds the
    // card, and giving only a card still adds the user.
    if (world.users.empty()) {
        world.users.push_back({.name = "John Smith", .id = 1001, .directory = "SmithJ"});
    }
    if (world.volumes.empty()) {
        AddVolume(world, palmsim::FourCC("sdig"));
    }
    // Runs after the defaults are filled in, so they get slots too.
    AddSlots(world);
    world.Save();
    std::cout << "Created a simulated Palm desktop.\n";
    PrintWorld(std::cout, world);
    return ExitStatus::Ok;
}

} // namespace

ExitStatus RunWorld(const CommandLine& line) {
    Words words(line.words);
    const std::string action = words.Take("world new DIR or world show");
    if (action == "new") {
        // The action word is already taken, so NewWorld starts at the folder. It takes Words by
        // value, and nothing here uses words after the move.
        return NewWorld(std::move(words));
    }
    if (action == "show") {
        // Rejects extra words before the world is looked up.
        words.ExpectEnd();
        PrintWorld(std::cout, *OpenWorld(SelectedWorldFolder(line)));
        return ExitStatus::Ok;
    }
    throw HostError(ExitStatus::Usage, "world knows new and show, not \"" + action + "\"");
}

} // namespace hotsync
