// What the simulated desktop's journal says was called: lines per function after a point.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace condbench {

struct JournalTally {
    std::map<std::string, uint64_t> calls; // function name -> lines
    uint64_t lines = 0;
    uint64_t Calls(const std::string& function) const;
    // Lines of the card functions (names starting with "VFS").
    uint64_t CardCalls() const;
};

// The file's size in bytes, 0 when it does not exist.
uint64_t FileBytes(const std::string& path);

// The lines of the journal from byte `from` on.
JournalTally TallyJournal(const std::string& journalPath, uint64_t from);

} // namespace condbench
