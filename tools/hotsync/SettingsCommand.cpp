// settings USER [--directory CARDDIR] [--media-type TYPE] [--enable | --disable]
// Writes the three keys of section "Setup" the way the settings dialog's OK does (Directory,
// MediaType, Conduit_Enabled, in that order), for when no one can click the dialog.
#include "Commands.h"

#include "HostError.h"
#include "IniValues.h"
#include "SelectedWorld.h"
#include "UserLookup.h"
#include "WorldReport.h"

#include <iostream>

namespace hotsync {

ExitStatus RunSettings(const CommandLine& line) {
    Words words(line.words);
    const std::string userName = words.Take("the user (name or ID)");
    // These defaults are written whenever their option is absent. Running the command with only
    // --disable therefore also sets the directory and media type back to these values, whatever
    // the file held before.
    std::string directory = "/Palm/Launcher";
    uint32_t mediaType = palmsim::FourCC("sdig");
    bool enabled = true;
    // All options are parsed before the world is opened, so a usage error leaves the settings file
    // untouched. A repeated option overrides the earlier one: --enable --disable ends up disabled.
    while (!words.Empty()) {
        const std::string option = words.Take("an option");
        if (option == "--directory") {
            directory = words.Take("the card directory after --directory");
        } else if (option == "--media-type") {
            const std::string type = words.Take("the media type after --media-type");
            // Takes either form, so sdig and 1935960423 give the same type.
            const std::optional<uint32_t> parsed = palmsim::ParseMediaType(type);
            if (!parsed) {
                throw HostError(ExitStatus::Usage,
                                "--media-type needs a four-character code such as "
                                "sdig, or a number, not \"" +
                                    type + "\"");
            }
            mediaType = *parsed;
        } else if (option == "--enable" || option == "--disable") {
            enabled = option == "--enable";
        } else {
            throw HostError(ExitStatus::Usage, "settings does not know \"" + option + "\"");
        }
    }

    const auto world = OpenWorld(SelectedWorldFolder(line));
    const palmsim::User& user = FindUser(*world, userName);
    const ConduitSettingsFile settings(world->UserFolder(user.id));
    // The folder is prepared before the first write into it.
    settings.CreateFolder();
    settings.Write(kSetupSection, "Directory", directory);
    // Stored as a signed decimal: sdig becomes 1935960423, while 0xFFFFFFFF would become -1.
    settings.Write(kSetupSection, "MediaType", std::to_string(int32_t(mediaType)));
    settings.Write(kSetupSection, "Conduit_Enabled", enabled ? "1" : "0");
    std::cout << "Settings of " << UserLabel(user) << " in " << settings.Path() << ":\n";
    // Prints the lines obtained from the settings object after the writes, not the local
    // variables.
    PrintSettingsFile(std::cout, settings);
    return ExitStatus::Ok;
}

} // namespace hotsync
