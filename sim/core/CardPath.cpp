/*
 * Splits a card path into checked components and joins them onto a volume's host folder.
 * HostPathOf checks nothing itself, so it relies on components that have passed
 * CardPathComponents.
 */
#include "CardPath.h"

#include "HostPaths.h"

namespace palmsim {

std::optional<std::vector<std::string>> CardPathComponents(std::string_view cardPath) {
    if (cardPath.empty() || cardPath.front() != '/' ||
        cardPath.find_first_of("\\:") != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string> components;
    while (!cardPath.empty()) {
        const size_t slash = cardPath.find('/');
        const std::string_view component = cardPath.substr(0, slash);
        if (component == "..") {
            return std::nullopt;
        }
        if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        // The last component has no slash after it; npos + 1 would wrap to 0, remove nothing and
        // loop for ever.
        cardPath.remove_prefix(slash == std::string_view::npos ? cardPath.size() : slash + 1);
    }
    return components;
}

std::string HostPathOf(const std::string& volumeFolder,
                       const std::vector<std::string>& components) {
    std::string path = volumeFolder;
    for (const std::string& component : components) {
        path = JoinPath(path, component);
    }
    return path;
}

} // namespace palmsim
