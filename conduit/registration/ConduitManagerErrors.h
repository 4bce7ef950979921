// The text of the message box that tells the user a Conduit Manager call failed during
// registration.
#pragma once

#include <cstdint>
#include <string>

// A one-line description of a Conduit Manager answer; "unknown error" for codes it does not know.
const char* ConduitManagerErrorText(int32_t code);

// "Error <code> :<description>".
std::string ConduitManagerErrorMessage(int32_t code);
