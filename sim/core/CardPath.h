// Card paths ("/Palm/Launcher/x.pdb") and the host paths inside a volume's folder that play them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palmsim {

// The components of a card path; nothing when the path is not absolute or holds a backslash,
// a colon or a ".." component. Empty components ("//") are dropped; "/" alone has none.
std::optional<std::vector<std::string>> CardPathComponents(std::string_view cardPath);

// The host path of the components inside the volume folder.
std::string HostPathOf(const std::string& volumeFolder, const std::vector<std::string>& components);

} // namespace palmsim
