/*
 * Turns the given names into full ANSI paths, or refuses the whole list at the first one that
 * cannot be used. Each name is made absolute, looked up on disk, converted and measured, in that
 * order, so the message names the most basic problem first. Nothing is written here, which is why
 * the messages can say that nothing was queued.
 */
#include "DesktopFiles.h"

#include "Refusal.h"
#include "TextCodes.h"

#include <windows.h>

#include <optional>

namespace slatequeue {

namespace {

// The first call returns the room needed with the terminator, the second the length without it: 9
// and then 8 for "C:\a.pdb". If either fails, or the path has grown in between, the name is
// returned as given and the caller's checks judge it.
std::wstring FullPath(const std::wstring& file) {
    const DWORD needed = GetFullPathNameW(file.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return file;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(file.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return file;
    }
    full.resize(length);
    return full;
}

} // namespace

std::vector<std::string> QueueablePaths(const std::vector<std::wstring>& files) {
    std::vector<std::string> paths;
    for (const std::wstring& file : files) {
        const std::wstring full = FullPath(file);
        const DWORD attributes = GetFileAttributesW(full.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            throw Refusal(L"There is no file " + full + L". Nothing was queued.");
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw Refusal(full + L" is a folder; queue the files in it instead. Nothing was "
                                 L"queued.");
        }
        const std::optional<std::string> ansi = ToAnsi(full);
        if (!ansi) {
            throw Refusal(L"The name " + full + L" has characters that this PC's ANSI code page (" +
                          std::to_wstring(GetACP()) +
                          L") cannot spell. HotSync Manager could never copy the file: rename it "
                          L"(or its folder) and queue it again. Nothing was queued.");
        }
        // MAX_PATH is 260 and includes the terminator, so 259 bytes still pass. The length counted
        // is that of the ANSI text, which can exceed the number of characters in a double-byte
        // code page.
        if (ansi->size() >= MAX_PATH) {
            throw Refusal(L"The path " + full + L" is longer than " +
                          std::to_wstring(MAX_PATH - 1) +
                          L" characters, too long for HotSync Manager. Move the file to a "
                          L"shorter path. Nothing was queued.");
        }
        paths.push_back(*ansi);
    }
    return paths;
}

} // namespace slatequeue
