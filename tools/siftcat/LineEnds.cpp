/*
 * Rewrites line ends in chunks of text, carrying one flag, afterCR_, from call to call; each text
 * therefore needs its own LineEnds. For "a", CR in one chunk and LF, "b" in the next, the line end
 * is written at once and the LF is dropped.
 */
#include "LineEnds.h"

namespace siftcat {

void LineEnds::Convert(const std::string& text, std::string& out) {
    if (text.empty()) {
        return;
    }
    out.reserve(out.size() + text.size());
    size_t from = 0;
    if (afterCR_ && !text.empty() && text[0] == '\n') {
        from = 1; // the LF of a CR LF pair cut by the chunk border
    }
    afterCR_ = false;
    while (from < text.size()) {
        const size_t cr = text.find('\r', from);
        if (cr == std::string::npos) {
            out.append(text, from, std::string::npos);
            return;
        }
        out.append(text, from, cr - from);
        out += lineEnd_;
        from = cr + 1;
        if (from == text.size()) {
            afterCR_ = true;
        } else if (text[from] == '\n') {
            ++from;
        }
    }
}

const char* PlatformLineEnd() {
#if defined(_WIN32)
    return "\r\n";
#else
    return "\n";
#endif
}

} // namespace siftcat
