// Whole folder trees on the host: making a path of folders, removing a tree, listing its files.
#pragma once

#include <string>
#include <vector>

namespace palmsim {

// Creates the folder and any missing parents; throws std::runtime_error when that fails.
void MakeFolders(const std::string& folder);

// Removes the folder with everything in it; a missing folder is no error.
void RemoveTree(const std::string& folder);

// The paths of every file below the folder, relative to it, with "/" between components.
std::vector<std::string> ListFiles(const std::string& folder);

} // namespace palmsim
