// The filters siftcat converts with: Tagsift and Docsift installed with it, or one plug-in named
// with --filter for every document.
#pragma once

#include "DocumentType.h"
#include "FilterLibrary.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace siftcat {

struct ChosenFilter {
    const pluginloader::FilterLibrary* library = nullptr;
    std::string name;  // for messages: "Tagsift", "Docsift", or the plug-in's file name
    DocumentType type; // which decoding rule its text takes
};

class FilterSet {
public:
    // Loads libtagsift.so and libdocsift.so from the lib folder beside the program's bin folder,
    // or Tagsift.dll and Docsift.dll from the program's folder. False, with the reason, when one
    // does not load.
    bool LoadInstalled(std::string& problem);

    // Loads one plug-in for every document; its decoding rule is `type`, else the one of the
    // extensions it lists (WordPerfect for "WPD", HTML otherwise).
    bool LoadOnly(const std::filesystem::path& file, std::optional<DocumentType> type,
                  std::string& problem);

    bool ServesAll() const { return only_ != nullptr; }

    // The filter for a document of this type (ignored with --filter).
    ChosenFilter For(DocumentType type) const;

private:
    std::unique_ptr<pluginloader::FilterLibrary> html_;
    std::unique_ptr<pluginloader::FilterLibrary> wordPerfect_;
    std::unique_ptr<pluginloader::FilterLibrary> only_;
    std::string onlyName_;
    DocumentType onlyType_ = DocumentType::Html;
};

// The folder of the running program, found from the system rather than from argv[0].
std::filesystem::path ProgramFolder();

} // namespace siftcat
