/*
 * Splits the program's arguments into shared options, one command and that command's own words,
 * then lets the command consume those words from the front. The parser knows only the shared
 * options; any other word after the command, dashes or not, is passed on for the command to judge.
 * A command takes what it needs and then calls ExpectEnd, so leftovers become usage errors.
 */
#include "CommandLine.h"

#include "HostError.h"

#include <charconv>

namespace hotsync {

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--world" || word == "--dll") {
            if (i + 1 >= argc) {
                throw HostError(ExitStatus::Usage, word + " needs a value");
            }
            (word == "--world" ? line.world : line.dll) = argv[++i];
        } else if (line.command.empty()) {
            line.command = word;
        } else {
            line.words.push_back(word);
        }
    }
    return line;
}

std::optional<uint32_t> ParseNumber(const std::string& text) {
    int base = 10;
    std::string_view digits = text;
    // A bare "0x" is too short for this branch; it is read as decimal and rejected at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Parsing stops at the first foreign character, so "12a" is caught by the end check, and
    // 4294967296 by the range error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string Words::Take(const char* what) {
    if (Empty()) {
        throw HostError(ExitStatus::Usage, std::string("missing ") + what);
    }
    return words_[next_++];
}

uint32_t Words::TakeNumber(const char* what) {
    const std::string word = Take(what);
    const std::optional<uint32_t> number = ParseNumber(word);
    if (!number) {
        throw HostError(ExitStatus::Usage,
                        std::string(what) + " must be a number, not \"" + word + "\"");
    }
    return *number;
}

void Words::ExpectEnd() const {
    if (!Empty()) {
        throw HostError(ExitStatus::Usage, "unexpected \"" + Peek() + "\"");
    }
}

} // namespace hotsync
