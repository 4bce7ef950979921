// Which tags the fast path's lanes hand to the kernel's word test: those whose name begins with a
// pair of bytes that some name it looks for begins with. A superset is safe (the word test
// decides), so the lanes may take in more pairs than these, never fewer.
#pragma once

#include <cstdint>
#include <cstring>

namespace tagsift {

// The first two bytes, folded (bit 5 set), of every name that breaks the line or takes a head rule
// (after a "/" or not), of SCRIPT, and of a tag that begins with "!" or ">", as eight groups: each
// is every byte of one set before every byte of another. A byte that ends the word, folded, is
// one of 0x20 to 0x3F. A group whose names are never looked for after a "/" says so: BR, HR, LI,
// TR, SCRIPT and the tags that leave at "!" or ">" break, take a rule or leave only without one,
// and "</li" and "</tr" are common. The lanes that can tell may drop those groups after a "/".
struct PairGroup {
    const char* firsts;
    const char* seconds;
    int secondFrom; // and every byte from secondFrom to secondTo
    int secondTo;
    bool afterSlash; // the group's names are looked for after a "/" too
};
inline constexpr PairGroup kPairGroups[8] = {
    {"p", "", 0x20, 0x3F, true}, {"ch", "e", '1', '7', true}, {"ou", "l", 0, -1, true},
    {"bf", "or", 0, -1, true},   {"dt", "ia", 0, -1, true},   {"ht", "r", 0, -1, false},
    {"ls", "ic", 0, -1, false},  {"!>", "", 0, 0xFF, false}};

// The pairs as a bit table for the portable and SSE2 lanes: a 32-bit word for each first byte,
// folded, by its low seven bits, and in it a bit for each second byte by its low five bits. Those
// bits of any pair of a group are set.
struct PairBits {
    uint32_t words[128];
};

constexpr PairBits BuildPairBits() {
    PairBits table{};
    const auto set = [&table](uint8_t first, uint8_t second) {
        table.words[(first | 0x20) & 0x7F] |= uint32_t{1} << (second & 0x1F);
    };
    for (const PairGroup& group : kPairGroups) {
        for (const char* f = group.firsts; *f != 0; ++f) {
            for (const char* c = group.seconds; *c != 0; ++c) {
                set(static_cast<uint8_t>(*f), static_cast<uint8_t>(*c));
            }
            for (int c = group.secondFrom; c <= group.secondTo; ++c) {
                set(static_cast<uint8_t>(*f), static_cast<uint8_t>(c));
            }
        }
    }
    return table;
}
inline constexpr PairBits kPairBits = BuildPairBits();

// The lowest set bit of a nonzero mask. The builtin rather than std::countr_zero: GCC leaves a
// call from a function built for another instruction set (the SSE2 lanes) out of line.
template <typename Mask> [[gnu::always_inline]] inline int CountTrailingZeros(Mask m) noexcept {
    if constexpr (sizeof(Mask) == 8) {
        return __builtin_ctzll(m);
    } else {
        return __builtin_ctz(static_cast<uint32_t>(m));
    }
}

// The tags opened in a block (a "<" at each bit of `openers`) whose name's first two bytes (after
// a "/" or not) are a pair in kPairBits: one lookup per tag, no branch but the loop's. The four
// bytes after "<" are loaded at once and shifted past a "/": no load waits for another.
template <typename Mask>
[[gnu::always_inline]] inline Mask PairCandidates(const uint8_t* p, Mask openers) noexcept {
    Mask candidates = 0;
    for (Mask o = openers; o != 0; o &= o - 1) {
        const int t = CountTrailingZeros(o);
        uint32_t head;
        std::memcpy(&head, p + t + 1, sizeof head);
        const uint32_t pair = (head & 0xFF) == '/' ? head >> 8 : head;
        const uint32_t seconds = kPairBits.words[(pair | 0x20) & 0x7F];
        candidates |= static_cast<Mask>((seconds >> ((pair >> 8) & 0x1F)) & 1) << t;
    }
    return candidates;
}

} // namespace tagsift
