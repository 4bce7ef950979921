/*
 * Reads, replaces and appends to host files through handles that close themselves on every way
 * out. Replacing fills a temporary file first and moves it over the target only once all bytes are
 * written, so a failed write leaves the old content in place. Both ways of writing go through
 * WriteAll, while failure is reported by an empty optional, an exception or false, depending on
 * the function.
 */
#include "HostFiles.h"

#include <windows.h>

#include <stdexcept>

namespace palmsim {

namespace {

// Takes ownership of the handle, even an invalid one, which the destructor leaves alone.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (Valid()) {
            CloseHandle(handle_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// WriteFile may take fewer bytes than offered, so the rest is offered again until none is left. A
// successful write of 0 bytes counts as failure, since it would otherwise repeat for ever. Empty
// content succeeds without a write.
bool WriteAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr) ||
            written == 0) {
            return false;
        }
        content.remove_prefix(written);
    }
    return true;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

// An empty file gives an empty string, not nullopt; a read that fails midway gives nullopt and
// drops what was read so far.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        return std::nullopt;
    }
    std::string content;
    char chunk[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
            return std::nullopt;
        }
        // A successful read of 0 bytes marks the end of the file.
        if (got == 0) {
            return content;
        }
        content.append(chunk, got);
    }
}

void WriteWholeFile(const std::string& path, std::string_view content) {
    const std::string temporary = path + ".new";
    {
        // The handle lives in its own block because it shares the file with nobody: while it is
        // open, the move below would fail.
        const FileHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid() || !WriteAll(file.Get(), content)) {
            throw std::runtime_error("cannot write " + temporary);
        }
    }
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        throw std::runtime_error("cannot replace " + path);
    }
}

bool AppendToFile(const std::string& path, std::string_view content) {
    // With append access alone, each write lands at the current end of the file, wherever other
    // writers have moved it, so no seek is needed. OPEN_ALWAYS creates a missing file.
    const FileHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, kShareAll, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && WriteAll(file.Get(), content);
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace palmsim
