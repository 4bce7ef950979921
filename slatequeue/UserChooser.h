// The small window that lets the user pick the HotSync user to queue for, when the PC has several
// and the command line names none.
#pragma once

#include "HotSyncUsers.h"

#include <optional>
#include <string>
#include <vector>

namespace slatequeue {

inline constexpr const char* kChooserCaption = "Slatefeed: choose a HotSync user";

// The chooser's control IDs.
enum class ChooserControl : int { lPrompt = 101, cbUser = 102, bOK = 1, bCancel = 2 };

// Shows the users' names (the first one chosen) modally on the calling thread; the position of
// the user chosen with OK, nothing after Cancel, Escape or the close box.
std::optional<size_t> ChooseUser(const std::vector<HotSyncUser>& users, const std::string& prompt);

} // namespace slatequeue
