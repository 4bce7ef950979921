// Printing what a world holds and what the simulated libraries wrote into it.
#pragma once

#include "ConduitSettingsFile.h"

#include <palmsim/world.h>

#include <ostream>
#include <vector>

namespace hotsync {

// Core folder, users with their folders and slots, volumes with their card folders.
void PrintWorld(std::ostream& out, const palmsim::World& world);
// One line per HotSync log line: "  [activity] text".
void PrintLogLines(std::ostream& out, const std::vector<palmsim::LogLine>& lines);
// The queued files of a user's settings file, or that the queue is empty.
void PrintQueue(std::ostream& out, const ConduitSettingsFile& settings);
// The settings file's lines, indented, or that it does not exist.
void PrintSettingsFile(std::ostream& out, const ConduitSettingsFile& settings);
// Conduit Manager's registrations in the world.
void PrintRegistrations(std::ostream& out, const palmsim::World& world);
// Every volume's card folder and the files on it.
void PrintCards(std::ostream& out, const palmsim::World& world);

} // namespace hotsync
