#include "WordPerfectRecipe.h"

#include "Words.h"

#include <array>
#include <stdexcept>

namespace generate {

namespace {

constexpr uint32_t kIndexOffset = 512;
constexpr uint32_t kDocumentOffset = 1024;
constexpr size_t kParagraphs = 1024;
constexpr uint64_t kSeed = 0x57504332; // "WPC2"

void PutWord(std::string& out, size_t at, uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

void PutDWord(std::string& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void Append(std::string& out, std::initializer_list<int> bytes) {
    for (int b : bytes) {
        out += static_cast<char>(b);
    }
}

// Header, index area (entry 0 and one type-6 entry) and the packet, padded to the document area.
std::string Prefix(uint64_t size) {
    std::string prefix(kDocumentOffset, '\0');
    prefix.replace(0, 4, "\xFFWPC");
    PutDWord(prefix, 4, kDocumentOffset);
    prefix[8] = 1;  // product: WordPerfect
    prefix[9] = 10; // file type: document
    prefix[10] = 2; // major version
    prefix[11] = 1; // minor version
    PutWord(prefix, 14, kIndexOffset);
    PutDWord(prefix, 20, static_cast<uint32_t>(size));

    const std::string name = "Benchmark";
    const uint32_t packetOffset = kIndexOffset + 2 * 14;
    const uint32_t packetSize = 7 + 2 * static_cast<uint32_t>(name.size()) + 2;
    PutWord(prefix, kIndexOffset + 2, 2); // entries, entry 0 included
    prefix[kIndexOffset + 14 + 1] = 6;
    PutDWord(prefix, kIndexOffset + 14 + 6, packetSize);
    PutDWord(prefix, kIndexOffset + 14 + 10, packetOffset);
    PutWord(prefix, packetOffset, static_cast<uint16_t>(packetSize));
    for (size_t i = 0; i < name.size(); ++i) {
        prefix[packetOffset + 7 + 2 * i] = name[i];
    }
    return prefix;
}

// A variable-length group: code, subcode, size of the whole group, contents, size, code.
void Group(std::string& out, int code, int subcode, size_t contents) {
    const size_t size = 4 + contents + 3;
    Append(out, {code, subcode, static_cast<int>(size & 0xFF), static_cast<int>(size >> 8)});
    out.append(contents, '\0');
    Append(out, {static_cast<int>(size & 0xFF), static_cast<int>(size >> 8), code});
}

// A fixed-length group, with its table length; first and last byte are the code.
void FixedGroup(std::string& out, int code, Random& random) {
    constexpr std::array<int, 13> kLengths = {3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 8, 8}; // F2..FE
    const int length = kLengths[code - 0xF2];
    out += static_cast<char>(code);
    out += static_cast<char>(random.Below(16));
    for (int i = 2; i < length - 1; ++i) {
        out += '\0';
    }
    out += static_cast<char>(code);
}

// An extended character: one of the sets the mapping knows, and now and then one it drops.
void ExtendedChar(std::string& out, Random& random) {
    struct Range {
        int set, first, last;
    };
    constexpr std::array<Range, 7> kRanges = {{{1, 24, 99},
                                               {1, 0, 254},
                                               {4, 27, 41},
                                               {8, 0, 78},
                                               {10, 0, 65},
                                               {0, 0x41, 0x7A},
                                               {3, 0, 40}}};
    const Range& range = kRanges[random.Below(kRanges.size())];
    Append(out, {0xF0, static_cast<int>(random.Between(range.first, range.last)), range.set, 0xF0});
}

// Words with the codes that occur between them in running text.
void Sentence(std::string& out, Random& random, uint32_t words) {
    for (uint32_t w = 0; w < words; ++w) {
        if (w > 0) {
            out += static_cast<char>(random.Percent(90) ? 0x80 : 0x81); // space, soft space
        }
        std::string_view word = AnyWord(random);
        for (size_t i = 0; i < word.size(); ++i) {
            const uint32_t roll = random.Below(1000);
            if (roll < 25) {
                ExtendedChar(out, random);
            } else if (roll < 35) {
                out += static_cast<char>(random.Between(0x01, 0x20)); // accented letter
            } else {
                out += word[i];
            }
        }
        const uint32_t roll = random.Below(100);
        if (roll < 2) {
            out += static_cast<char>(random.Percent(50) ? 0x84 : 0x97); // hyphens
        } else if (roll < 6) {
            FixedGroup(out, static_cast<int>(random.Between(0xF2, 0xFE)), random);
        } else if (roll < 8) {
            Group(out, 0xE0, 0x11, random.Between(6, 20)); // tab: one space
        }
    }
}

std::string Paragraph(Random& random) {
    std::string out;
    if (random.Percent(30)) {
        // Formatting groups of varying length: paragraph and character settings.
        Group(out, static_cast<int>(random.Percent(50) ? 0xD4 : 0xD5), random.Below(4),
              random.Between(6, 400));
    }
    if (random.Percent(1)) {
        // A long group that runs past the window; the decoder skips it with a seek.
        Group(out, 0xD4, 0x01, random.Between(20000, 65000));
    }
    const uint32_t sentences = random.Between(1, 8);
    for (uint32_t s = 0; s < sentences; ++s) {
        Sentence(out, random, random.Between(4, 30));
        out += '.';
        out += static_cast<char>(0x80);
    }
    if (random.Percent(10)) {
        // A suppressed stretch (type 0 opens, type 1 closes), sometimes nested, with text,
        // groups and characters inside that must give nothing.
        Append(out, {0xF1, 0, 0, 0, 0xF1});
        Sentence(out, random, random.Between(3, 40));
        Group(out, 0xD0, 0x01, 6);
        if (random.Percent(30)) {
            Append(out, {0xF1, 0, 0, 0, 0xF1});
            Sentence(out, random, random.Between(3, 10));
            Append(out, {0xF1, 1, 0, 0, 0xF1});
        }
        Append(out, {0xF1, 1, 0, 0, 0xF1});
    }
    if (random.Percent(15)) {
        out += static_cast<char>(0xCC); // hard line end as a single code
    } else {
        Group(out, 0xD0, 0x01, random.Between(6, 30)); // line end group
    }
    return out;
}

} // namespace

DocumentRecipe WordPerfectRecipe(uint64_t size) {
    if (size < kDocumentOffset + 1 || size > UINT32_MAX) {
        throw std::invalid_argument("a WordPerfect document is 1025 bytes to 4 GiB long");
    }
    DocumentRecipe recipe;
    recipe.prefix = Prefix(size);
    Random random(kSeed);
    for (size_t i = 0; i < kParagraphs; ++i) {
        recipe.pieces.push_back(Paragraph(random));
    }
    recipe.filler = static_cast<char>(0x80);
    recipe.seed = kSeed + 1;
    return recipe;
}

} // namespace generate
