// Texts handed back through a caller's buffer and in/out size: the room counts the bytes the
// function may write, the terminating zero included, and nothing is written beyond it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace palmsim {

// Writes text and its zero when they fit the room and answers true; otherwise writes nothing.
inline bool WriteText(std::string_view text, char* buffer, int64_t room) {
    if (room < 1 || int64_t(text.size()) + 1 > room) {
        return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

} // namespace palmsim
