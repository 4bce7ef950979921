// Registration of the conduit with Conduit Manager, and its removal, for the two self-registration
// exports.
#pragma once

#include <cstdint>

class TpfgPalmComponent;

// Enters the conduit in Conduit Manager. Answers 0, or the code of the first Conduit Manager call
// that failed (after telling the user in a message box); raises for any other failure.
int32_t RegisterConduit(TpfgPalmComponent& component);

// Removes every user's conduit folder and the conduit's entry. Answers whether the entry was
// removed; raises for any other failure.
bool UnregisterConduit(TpfgPalmComponent& component);
