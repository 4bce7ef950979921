// Loads a filter plug-in from its file and binds its four exports by name, as a host does.
#pragma once

#include "FilteredStream.h"

#include <string>

namespace filterhost {

class PluginLibrary {
public:
    // Throws std::runtime_error when the library or one of its exports cannot be found.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    GetFilterExtensionsProc GetFilterExtensions = nullptr;
    CreateFilteredStreamProc CreateFilteredStream = nullptr;
    ReadFilteredStreamProc ReadFilteredStream = nullptr;
    CloseFilteredStreamProc CloseFilteredStream = nullptr;

    // The extension list as its raw bytes, up to and including the empty string that ends it.
    std::string ExtensionListBytes() const;

private:
    void* handle_ = nullptr;
};

} // namespace filterhost
