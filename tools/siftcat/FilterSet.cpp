/*
 * Loads the filters and picks one for a document type. Either LoadInstalled fills the HTML and
 * WordPerfect pair or LoadOnly fills a single plug-in, and For looks at the single one first. The
 * set owns the loaded libraries, so it must outlive each ChosenFilter it hands out.
 */
#include "FilterSet.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace siftcat {

namespace {

// Turns the loader's exception into a null pointer and a reason; other exceptions pass through.
std::unique_ptr<pluginloader::FilterLibrary> Load(const std::filesystem::path& file,
                                                  std::string& problem) {
    try {
        return std::make_unique<pluginloader::FilterLibrary>(file);
    } catch (const pluginloader::LoadError& error) {
        problem = error.what();
        return nullptr;
    }
}

} // namespace

bool FilterSet::LoadInstalled(std::string& problem) {
#if defined(_WIN32)
    const std::filesystem::path folder = ProgramFolder();
    html_ = Load(folder / "Tagsift.dll", problem);
    // The second library is tried only after the first has loaded, so the reason for a first
    // failure is not overwritten.
    wordPerfect_ = html_ ? Load(folder / "Docsift.dll", problem) : nullptr;
#else
    const std::filesystem::path folder = ProgramFolder().parent_path() / "lib";
    html_ = Load(folder / "libtagsift.so", problem);
    wordPerfect_ = html_ ? Load(folder / "libdocsift.so", problem) : nullptr;
#endif
    return html_ && wordPerfect_;
}

bool FilterSet::LoadOnly(const std::filesystem::path& file, std::optional<DocumentType> type,
                         std::string& problem) {
    // A bare name is a file in the current folder, not one for the loader to search for.
    only_ = Load(file.has_parent_path() ? file : std::filesystem::path(".") / file, problem);
    if (!only_) {
        return false;
    }
    const std::u8string name = file.filename().u8string();
    onlyName_.assign(name.begin(), name.end());
    onlyType_ = DocumentType::Html;
    for (const std::string& extension : only_->Extensions()) {
        if (extension == "WPD") {
            onlyType_ = DocumentType::WordPerfect;
        }
    }
    // A type given by the caller wins over the one taken from the extension list.
    if (type) {
        onlyType_ = *type;
    }
    return true;
}

ChosenFilter FilterSet::For(DocumentType type) const {
    if (only_) {
        return {only_.get(), onlyName_, onlyType_};
    }
    if (type == DocumentType::Html) {
        return {html_.get(), "Tagsift", type};
    }
    return {wordPerfect_.get(), "Docsift", type};
}

std::filesystem::path ProgramFolder() {
#if defined(_WIN32)
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return ".";
        }
        // A length equal to the buffer size means the path was cut, so the buffer doubles
        // (MAX_PATH 260, then 520) and the call is repeated; a smaller length excludes the
        // terminating NUL.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : program.parent_path();
#endif
}

} // namespace siftcat
