// One filter plug-in loaded from its file, with its four exports bound by name, as every host in
// this tree loads one: siftcat, the plug-ins' test host and the benchmark host.
#pragma once

#include "FilteredStream.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace pluginloader {

// The file does not load, or it lacks one of the four exports; what() says which.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FilterLibrary {
public:
    // Loads the file as given: a bare name is searched as the system loader searches (the
    // program's folder on Windows, the library path elsewhere). Throws LoadError.
    explicit FilterLibrary(const std::filesystem::path& file);
    ~FilterLibrary();
    FilterLibrary(const FilterLibrary&) = delete;
    FilterLibrary& operator=(const FilterLibrary&) = delete;

    GetFilterExtensionsProc GetFilterExtensions = nullptr;
    CreateFilteredStreamProc CreateFilteredStream = nullptr;
    ReadFilteredStreamProc ReadFilteredStream = nullptr;
    CloseFilteredStreamProc CloseFilteredStream = nullptr;

    // The file name without its folder, for messages.
    const std::string& Name() const { return name_; }

    // The extensions served, in the plug-in's order and spelling.
    std::vector<std::string> Extensions() const;

    // The extension list as its raw bytes, up to and including the empty string that ends it.
    std::string ExtensionListBytes() const;

private:
    void* handle_ = nullptr;
    std::string name_;
};

// The system's text for an error number (errno on Linux, a Windows error code on Windows), in
// UTF-8 and without a closing line end or full stop.
std::string SystemErrorText(int32_t code);

} // namespace pluginloader
