// queue USER FILE...
// Appends each file to the user's install queue as the next DB<n> entry, as a program that hands
// files to the conduit does.
#include "Commands.h"

#include "DesktopPaths.h"
#include "HostError.h"
#include "HostFiles.h"
#include "SelectedWorld.h"
#include "UserLookup.h"
#include "WorldReport.h"

#include <iostream>

namespace hotsync {

ExitStatus RunQueue(const CommandLine& line) {
    Words words(line.words);
    const std::string userName = words.Take("the user (name or ID)");
    std::vector<std::string> files;
    while (!words.Empty()) {
        files.push_back(FullWindowsPath(words.Take("a file")));
    }
    if (files.empty()) {
        throw HostError(ExitStatus::Usage, "missing the files to queue");
    }

    const auto world = OpenWorld(SelectedWorldFolder(line));
    const palmsim::User& user = FindUser(*world, userName);
    const ConduitSettingsFile settings(world->UserFolder(user.id));
    settings.CreateFolder();
    std::cout << "Queued for " << UserLabel(user) << " in " << settings.Path() << ":\n";
    for (const std::string& file : files) {
        const std::string key = "DB" + std::to_string(settings.NextQueueNumber());
        settings.Write(kQueueSection, key, file);
        std::cout << "  " << key << " = " << file;
        if (!palmsim::IsFile(file)) {
            std::cout << "   (no such file: its HotSync will log an error)";
        }
        std::cout << "\n";
    }
    return ExitStatus::Ok;
}

} // namespace hotsync
