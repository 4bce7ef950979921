// SlateQueue's command line: what to do, for which user, with which files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace slatequeue {

enum class Action { Queue, List, Remove, Clear, InstallSendTo, RemoveSendTo, Help };

struct Command {
    Action action = Action::Queue;
    std::optional<std::wstring> user; // --user: a HotSync user's name or ID
    std::vector<std::wstring> files;  // Queue: the files as given
    unsigned long entry = 0;          // Remove: the entry's number
};

// The arguments after the program name. Throws UsageError when they make no command: an unknown
// option, a second action, files with an action other than queueing, --user with the Send To
// actions, a missing or malformed value.
Command ParseCommandLine(const std::vector<std::wstring>& arguments);

// The commands, for --help and after a usage error.
std::wstring UsageText();

} // namespace slatequeue
