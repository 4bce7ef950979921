// The world file world.ini: what the simulated PC holds, parsed and written.
#pragma once

#include "palmsim/world.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace palmsim {

struct WorldDescription {
    std::string corePath;                      // as written; empty: the world folder
    std::optional<std::string> corePathAnswer; // set: what CmGetCorePath answers instead
    std::vector<User> users;
    std::vector<Slot> slots;
    std::vector<Volume> volumes; // directories are not part of the file
    std::vector<Fault> faults;   // in the order they are tried
    std::vector<std::string> absentLibraries;
    uint32_t killAfterFilePut = 0;
};

// A world file with a value that does not parse or a required key that is missing.
class WorldInvalid : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

WorldDescription ParseWorldFile(std::string_view text); // throws WorldInvalid
std::string FormatWorldFile(const WorldDescription& world);

} // namespace palmsim
