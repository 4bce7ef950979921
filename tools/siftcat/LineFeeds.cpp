/*
 * Rewrites in place, which works because the write position never passes the read position;
 * afterCR_ carries over between chunks.
 */
#include "LineFeeds.h"

namespace siftcat {

size_t LineFeeds::Convert(char* bytes, size_t count) {
    size_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char b = bytes[i];
        if (b == '\n' && afterCR_) {
            afterCR_ = false;
            continue;
        }
        afterCR_ = b == '\r';
        bytes[out++] = afterCR_ ? '\n' : b;
    }
    return out;
}

} // namespace siftcat
