// Sizes on the command line: a number of bytes, or with k, M or G for powers of 1024.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

inline uint64_t ParseByteSize(const std::string& text) {
    size_t end = 0;
    const uint64_t number = std::stoull(text, &end);
    const std::string suffix = text.substr(end);
    const int shift = suffix.empty()  ? 0
                      : suffix == "k" ? 10
                      : suffix == "M" ? 20
                      : suffix == "G" ? 30
                                      : -1;
    if (shift < 0) {
        throw std::invalid_argument("unknown size suffix " + suffix);
    }
    return number << shift;
}
