/*
 * Gives a test a folder of its own on disk and reads and writes whole files byte for byte,
 * throwing when the folder cannot be made.
 */
#include "TempFolder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <windows.h>

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1] = {};
    if (GetTempPathA(sizeof temp, temp) == 0) {
        throw std::runtime_error("no temporary folder");
    }
    for (;;) {
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders within one process. If a name ending in -0 is already taken, perhaps left by an
        // earlier process with the same id, the loop goes on to -1; other errors end it.
        path_ = std::string(temp) + "sf-conduit-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(counter++);
        if (CreateDirectoryA(path_.c_str(), nullptr)) {
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("cannot create " + path_);
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must.
    std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

void WriteTextFile(const std::string& path, const std::string& content) {
    // Binary mode stops the runtime from turning \n into \r\n.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
