/*
 * Counts the lines that a journal file gained after a given byte offset, grouped by the text
 * before each line's first parenthesis. A caller takes FileBytes before a run and passes it to
 * TallyJournal afterwards, so that only the run's own lines are counted. A file that is missing,
 * no longer than the offset or unreadable gives an empty tally, not an error.
 */
#include "JournalTally.h"

#include <string_view>
#include <vector>
#include <windows.h>

#include "ScopedHandles.h"

namespace condbench {

uint64_t JournalTally::Calls(const std::string& function) const {
    const auto found = calls.find(function);
    return found == calls.end() ? 0 : found->second;
}

uint64_t JournalTally::CardCalls() const {
    uint64_t sum = 0;
    for (const auto& [function, count] : calls)
        if (function.rfind("VFS", 0) == 0)
            sum += count;
    return sum;
}

uint64_t FileBytes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

JournalTally TallyJournal(const std::string& journalPath, uint64_t from) {
    JournalTally tally;
    const uint64_t size = FileBytes(journalPath);
    if (size <= from)
        return tally;
    // Sharing for writing lets the open succeed while a writer still holds the journal open.
    const ScopedFile file(CreateFileA(journalPath.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return tally;
    std::vector<char> text(size_t(size - from));
    LARGE_INTEGER start;
    start.QuadPart = LONGLONG(from);
    DWORD got = 0;
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) ||
        !ReadFile(file.get(), text.data(), DWORD(text.size()), &got, nullptr))
        return tally;
    std::string_view rest(text.data(), got);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        const size_t open = line.find('(');
        // Lines without a parenthesis, or with nothing before it, are skipped; "VFSFilePut(1)"
        // counts under VFSFilePut.
        if (open != std::string_view::npos && open > 0) {
            ++tally.calls[std::string(line.substr(0, open))];
            ++tally.lines;
        }
        // A last line without a newline has been counted by now; dropping the whole rest ends the
        // loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return tally;
}

} // namespace condbench
