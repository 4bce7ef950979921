/*
 * Picks the matching regular files of one folder, without entering subfolders, and reads each
 * whole into memory in name order.
 */
#include "CorpusFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace docsifttest {

namespace {

namespace fs = std::filesystem;

bool IsDocument(const fs::path& path) {
    // The comparison is case-sensitive, so a file ending in .WPD is left out.
    const std::string extension = path.extension().string();
    return extension == ".wpd" || extension == ".wp" || extension == ".wpt";
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::vector<CorpusDocument> LoadCorpus(const std::string& folder) {
    std::vector<CorpusDocument> documents;
    std::error_code error;
    // The error_code overload turns a missing folder into a false result instead of an exception.
    if (!fs::is_directory(folder, error)) {
        return documents;
    }
    // Directory order is unspecified; the map makes it stable.
    std::map<std::string, fs::path> sorted;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && IsDocument(entry.path())) {
            sorted.emplace(entry.path().filename().string(), entry.path());
        }
    }
    for (const auto& [name, path] : sorted) {
        documents.push_back({name, ReadWhole(path)});
    }
    return documents;
}

} // namespace docsifttest
