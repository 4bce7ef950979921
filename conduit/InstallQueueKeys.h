// Which keys of the queue section are install queue entries, and in which order they are handled.
#pragma once

#include <string>
#include <vector>

// The entries among a section's key names: "DB" in any case followed by a decimal number of at
// least 1 written without leading zeros. In ascending numeric order, whatever numbers are
// missing between them; a number that appears under two spellings (DB7 and db7, which the
// profile functions treat as one key) is handed out once, under its first spelling.
std::vector<std::string> InstallQueueKeys(const std::vector<std::string>& keyNames);
