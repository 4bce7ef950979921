#include "Utf8Text.h"

namespace siftcat {

namespace {

constexpr const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// The length a lead byte announces, and the range its second byte must lie in (which rules out
// overlong forms, surrogates and code points past U+10FFFF); 0 for a byte that leads nothing.
struct Lead {
    int length;
    unsigned char low;
    unsigned char high;
};

Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (b == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (b == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (b >= 0xE1 && b <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (b == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (b >= 0xF1 && b <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (b == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

} // namespace

void Utf8Text::Decode(const char* bytes, size_t count, bool last, std::string& out) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    if (pending_.empty()) {
        DecodeWhole(data, count, last, out);
        return;
    }
    // Rare: a sequence crosses the chunk border. Join it with the start of this chunk.
    std::string joined = std::move(pending_);
    pending_.clear();
    joined.append(bytes, count);
    DecodeWhole(reinterpret_cast<const unsigned char*>(joined.data()), joined.size(), last, out);
}

void Utf8Text::DecodeWhole(const unsigned char* data, size_t count, bool last, std::string& out) {
    out.reserve(out.size() + count + count / 2);
    size_t i = 0;
    while (i < count) {
        // Runs of ASCII go in one append.
        size_t run = i;
        while (run < count && data[run] < 0x80) {
            ++run;
        }
        if (run > i) {
            out.append(reinterpret_cast<const char*>(data + i), run - i);
            i = run;
            continue;
        }

        const Lead lead = LeadOf(data[i]);
        size_t fitting = 1; // the lead byte and the continuation bytes that fit it
        bool cut = false;
        if (lead.length > 0) {
            for (; fitting < static_cast<size_t>(lead.length); ++fitting) {
                if (i + fitting >= count) {
                    cut = true;
                    break;
                }
                const unsigned char b = data[i + fitting];
                const unsigned char low = fitting == 1 ? lead.low : 0x80;
                const unsigned char high = fitting == 1 ? lead.high : 0xBF;
                if (b < low || b > high) {
                    break;
                }
            }
        }
        if (cut && !last) {
            pending_.assign(reinterpret_cast<const char*>(data + i), count - i);
            return;
        }
        if (lead.length > 0 && fitting == static_cast<size_t>(lead.length)) {
            out.append(reinterpret_cast<const char*>(data + i), fitting);
            i += fitting;
        } else if (fallback_ != nullptr) {
            // Byte by byte: a continuation byte never starts a valid sequence, so taking one
            // byte at a time gives the same text as taking the whole stretch.
            out += fallback_->Utf8Of(data[i]);
            i += 1;
        } else {
            out += kReplacement;
            i += fitting;
        }
    }
}

} // namespace siftcat
