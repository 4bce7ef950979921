/*
 * Keeps a list of loaded plug-ins and finds the one for a document. LoadOnly replaces the list
 * with a single plug-in that then serves every file, while LoadInstalled appends those it finds
 * and collects warnings for the rest. The catalog owns the plug-ins: pointers from ForDocument end
 * with it, or with a later successful LoadOnly.
 */
#include "PluginCatalog.h"

#include "FileNames.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace siftcat {

namespace {

#if defined(_WIN32)
constexpr const char* kPluginFiles[] = {"Tagsift.dll", "Docsift.dll"};
constexpr const char* kPluginFolder = "";
#else
constexpr const char* kPluginFiles[] = {"libtagsift.so", "libdocsift.so"};
constexpr const char* kPluginFolder = "../lib/";
#endif

} // namespace

namespace {

// Returns null, with the reason, when the file does not load as a plug-in.
std::unique_ptr<pluginloader::FilterLibrary> Load(const std::string& path, std::string& reason) {
    try {
        return std::make_unique<pluginloader::FilterLibrary>(NativePath(path));
    } catch (const pluginloader::LoadError& error) {
        reason = error.what();
        return nullptr;
    }
}

} // namespace

bool PluginCatalog::LoadOnly(const std::string& path, std::string& reason) {
    auto plugin = Load(path, reason);
    if (!plugin) {
        return false;
    }
    // Reached only once the new plug-in has loaded, so a failure leaves the catalog as it was.
    plugins_.clear();
    plugins_.push_back(std::move(plugin));
    servesAll_ = true;
    return true;
}

void PluginCatalog::LoadInstalled(const std::string& programFolder,
                                  std::vector<std::string>& warnings) {
    for (const char* file : kPluginFiles) {
        // With /opt/siftcat/bin as program folder on Linux this gives
        // /opt/siftcat/bin/../lib/libtagsift.so.
        const std::string path = programFolder + "/" + kPluginFolder + file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        std::string reason;
        auto plugin = Load(path, reason);
        if (plugin) {
            plugins_.push_back(std::move(plugin));
        } else {
            warnings.push_back("cannot load plug-in " + path + ": " + reason);
        }
    }
}

const pluginloader::FilterLibrary* PluginCatalog::ForDocument(const std::string& path) const {
    // servesAll_ is set only after a plug-in was added, so front() has an element.
    if (servesAll_) {
        return plugins_.front().get();
    }
    const std::string extension = ExtensionOf(path);
    for (const auto& plugin : plugins_) {
        for (const std::string& served : plugin->Extensions()) {
            if (!extension.empty() && UpperCase(served) == extension) {
                return plugin.get();
            }
        }
    }
    return nullptr;
}

std::string ProgramFolder() {
#if defined(_WIN32)
    char path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length that fills the buffer means the path was cut; the current folder is used instead.
    if (length == 0 || length >= sizeof path) {
        return ".";
    }
    return std::filesystem::path(std::string(path, length)).parent_path().string();
#else
    // On an error, such as /proc not being mounted, the current folder stands in for the
    // program's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
#endif
}

} // namespace siftcat
