// Conduit Manager's registrations file conduits.ini: one [Conduit] section per entry.
#pragma once

#include "palmsim/world.h"

#include <string>
#include <string_view>
#include <vector>

namespace palmsim {

// Entries without a Creator are skipped; a number that does not parse is left unset.
std::vector<Registration> ParseRegistrations(std::string_view text);
std::string FormatRegistrations(const std::vector<Registration>& entries);

} // namespace palmsim
