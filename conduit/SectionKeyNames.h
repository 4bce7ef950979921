// Every key name of one section of a settings file, however long the section is.
#pragma once

#include <string>
#include <vector>

#include "SettingsFile.h"

// The section's key names in file order, listed from the file by the profile functions. A single
// listing into a fixed buffer drops the names that do not fit; here the buffer grows until the
// whole list fits, so a long install queue loses no entry. Raises EConduitError when the list
// cannot be had whole (it keeps outgrowing a buffer far larger than the file).
std::vector<std::string> SectionKeyNames(const TSettingsFile& file, const std::string& section);
