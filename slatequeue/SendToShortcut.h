// The "Send To" shortcut "Palm card (Slatefeed)": Explorer starts its target with the selected
// files as arguments, which queues them.
#pragma once

#include <string>

namespace slatequeue {

inline constexpr const char* kShortcutName = "Palm card (Slatefeed).lnk";

// The shortcut's path in the current Windows user's Send To folder.
std::string SendToShortcutPath();

// Creates (or replaces) the shortcut with the shell's link object: target the program, no
// arguments, the program's folder as working folder. Throws Refusal when it cannot be written.
void InstallSendToShortcut(const std::string& program);

// Deletes the shortcut; false when there was none. Throws Refusal when it cannot be deleted.
bool RemoveSendToShortcut();

} // namespace slatequeue
