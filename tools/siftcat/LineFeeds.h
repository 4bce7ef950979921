// Turns the filters' CR line ends into LF for reading in a terminal. A CR that a document
// already followed with LF gives one LF, not two. Works chunk by chunk, across chunk borders.
#pragma once

#include <cstddef>

namespace siftcat {

class LineFeeds {
public:
    // Rewrites bytes[0, count) in place and returns the new count (never more than count).
    size_t Convert(char* bytes, size_t count);

private:
    bool afterCR_ = false;
};

} // namespace siftcat
