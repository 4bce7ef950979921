// The command line: the options that every command shares, then the command's own words, taken
// one by one by the command that understands them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hotsync {

struct CommandLine {
    std::optional<std::string> world; // --world DIR
    std::optional<std::string> dll;   // --dll PATH
    std::string command;              // "sync", "world", ...; empty when none was given
    std::vector<std::string> words;   // everything after the command, in order
};

// Picks --world and --dll out wherever they stand; the first other word is the command.
// Throws HostError(ExitStatus::Usage) for an option without its value.
CommandLine ParseCommandLine(int argc, char** argv);

// The command's own words, consumed from the front.
class Words {
public:
    explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}

    bool Empty() const { return next_ >= words_.size(); }
    const std::string& Peek() const { return words_[next_]; }
    // The next word; a usage error naming what was expected when there is none.
    std::string Take(const char* what);
    // The next word as a 32-bit unsigned number (decimal or 0x hexadecimal).
    uint32_t TakeNumber(const char* what);
    // A usage error when words are left over.
    void ExpectEnd() const;

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
};

// A decimal or 0x-hexadecimal unsigned number, or nothing.
std::optional<uint32_t> ParseNumber(const std::string& text);

} // namespace hotsync
