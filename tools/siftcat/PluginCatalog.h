// The plug-ins siftcat converts with: either the one named on the command line, or the known
// plug-ins installed beside the program, chosen per file by their extension lists.
#pragma once

#include "FilterLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace siftcat {

class PluginCatalog {
public:
    // Loads the one plug-in that serves every file, whatever its extension.
    bool LoadOnly(const std::string& path, std::string& reason);

    // Loads the known plug-ins from the plug-in folder of the program: on Windows the folder of
    // the .exe, elsewhere the lib folder beside the program's bin folder. Missing files are
    // skipped; a file that is there but does not load gives a warning.
    void LoadInstalled(const std::string& programFolder, std::vector<std::string>& warnings);

    // The plug-in for a document, or null when none serves its extension.
    const pluginloader::FilterLibrary* ForDocument(const std::string& path) const;

private:
    std::vector<std::unique_ptr<pluginloader::FilterLibrary>> plugins_;
    bool servesAll_ = false;
};

// The folder of the running program, found from the system rather than from argv[0].
std::string ProgramFolder();

} // namespace siftcat
