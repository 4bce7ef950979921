// Reading back what the simulated libraries wrote: journal, HotSync log, registrations.
#include "palmsim/world.h"

#include "HostFiles.h"
#include "IniValues.h"
#include "JournalFormat.h"
#include "RegistrationsFile.h"

#include <windows.h>

#include <stdexcept>

namespace palmsim {

namespace {

// The file's lines without their line ends; none when the file does not exist.
std::vector<std::string> LinesOf(const std::string& path) {
    // "a\r\n\r\nb" gives "a", "" and "b": empty lines are kept for the callers to skip. A line end
    // at the close of the file adds no further line, since nothing is left after it.
    std::vector<std::string> lines;
    const std::optional<std::string> text = ReadWholeFile(path);
    // This view and the lines cut from it point into text, which must outlive the loop;
    // emplace_back copies each line out.
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // Without a final "\n" the search returned npos, and the last line takes all that is left.
        // Otherwise the + 1 steps over the "\n", without which the loop would never advance.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return lines;
}

// A file that is not there is already in the wanted state; any other failure throws.
void DeleteIfPresent(const std::string& path) {
    if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        throw std::runtime_error("cannot delete " + path);
    }
}

} // namespace

void World::WriteRegistrations(const std::vector<Registration>& entries) const {
    WriteWholeFile(Path(kRegistrationsFile), FormatRegistrations(entries));
}

// No file means no registrations, not an error, so a fresh world reads as empty.
std::vector<Registration> World::Registrations() const {
    const std::optional<std::string> text = ReadWholeFile(Path(kRegistrationsFile));
    return text ? ParseRegistrations(*text) : std::vector<Registration>();
}

std::optional<Registration> World::FindRegistration(std::string_view creator) const {
    // The vector is a temporary that lives as long as the loop, so the match can be moved out of
    // it. The first entry whose creator is exactly equal wins.
    for (Registration& entry : Registrations()) {
        if (entry.creator == creator) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

// Reads the file anew on each call and keeps its order. A single line that does not parse fails
// the whole read, so a damaged journal cannot pass for a short one.
std::vector<JournalEntry> World::Journal() const {
    std::vector<JournalEntry> entries;
    for (const std::string& line : LinesOf(Path(kJournalFile))) {
        if (line.empty()) {
            continue;
        }
        std::optional<JournalEntry> entry = ParseJournalLine(line);
        if (!entry) {
            throw std::runtime_error("journal line does not parse: " + line);
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

// Keeps the order of the journal, so index 0 is the first call of that function. The result is
// empty when there was none; check that before indexing.
std::vector<JournalEntry> World::Calls(std::string_view function) const {
    std::vector<JournalEntry> calls;
    for (JournalEntry& entry : Journal()) {
        if (entry.function == function) {
            calls.push_back(std::move(entry));
        }
    }
    return calls;
}

std::vector<std::string> World::CallNames() const {
    std::vector<std::string> names;
    for (JournalEntry& entry : Journal()) {
        // Leaves out the "Load" and "Unload" entries, so a test can compare the exact list of
        // functions called.
        if (entry.function != "Load" && entry.function != "Unload") {
            names.push_back(std::move(entry.function));
        }
    }
    return names;
}

// Afterwards Journal returns an empty list, because a missing file has no lines.
void World::ClearJournal() const {
    DeleteIfPresent(Path(kJournalFile));
}

std::vector<LogLine> World::LogLines() const {
    std::vector<LogLine> lines;
    for (const std::string& line : LinesOf(Path(kLogFile))) {
        if (line.empty()) {
            continue;
        }
        // A line is activity, tab, flag, tab, text. "3\t1\tDone\tok" has its first tabs at 1 and
        // 3, which gives 3, 1 and "Done\tok"; later tabs stay in the text.
        const size_t first = line.find('\t');
        // Without a first tab there is no second, and npos is passed on. Both numbers are then
        // nullopt and the line is refused before substr could use a bad position.
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        const std::optional<int64_t> activity =
            first == std::string::npos ? std::nullopt : ParseInteger(line.substr(0, first));
        const std::optional<int64_t> flag =
            second == std::string::npos ? std::nullopt
                                        : ParseInteger(line.substr(first + 1, second - first - 1));
        if (!activity || !flag) {
            throw std::runtime_error("log line does not parse: " + line);
        }
        lines.push_back(LogLine{int32_t(*activity), int32_t(*flag), line.substr(second + 1)});
    }
    return lines;
}

void World::ClearLog() const {
    DeleteIfPresent(Path(kLogFile));
}

} // namespace palmsim
