// Whole-file reads and writes and single appends on host files, through the Win32 API so that
// 8-bit paths reach the file system unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palmsim {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's content (through a temporary file beside it); throws std::runtime_error.
void WriteWholeFile(const std::string& path, std::string_view content);

// Appends the bytes in one write, opening and closing the file; false when that failed.
bool AppendToFile(const std::string& path, std::string_view content);

bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);

} // namespace palmsim
