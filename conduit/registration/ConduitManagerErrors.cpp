/*
 * Turns a numeric Conduit Manager answer into message text by searching a fixed table, then
 * putting the code in front. The description points to a string literal, so callers need not free
 * it.
 */
#include "ConduitManagerErrors.h"

#include <cstdio>

namespace {

struct CodeText {
    int32_t code;
    const char* text;
};

// Every code Conduit Manager answers to the registration calls.
constexpr CodeText kTexts[] = {
    {-1001, "invalid argument"},
    {-1002, "the conduit registrations could not be read or written"},
    {-1003, "no conduit is registered for this creator ID"},
    {-1005, "a conduit is already registered for this creator ID"},
    {-1006, "the Palm desktop configuration is invalid"},
    {-1010, "the buffer is too small"},
    {-1011, "the registration has no such value"},
    {-1012, "the creator ID is not four characters long"},
};

} // namespace

const char* ConduitManagerErrorText(int32_t code) {
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    // Reached by 0 as well, since the table holds failures only.
    return "unknown error";
}

std::string ConduitManagerErrorMessage(int32_t code) {
    char message[160];
    // For -1003 this gives "Error -1003 :no conduit is registered for this creator ID".
    std::snprintf(message, sizeof message, "Error %d :%s", static_cast<int>(code),
                  ConduitManagerErrorText(code));
    return message;
}
