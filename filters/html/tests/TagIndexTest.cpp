// The tag hash and the index built from it when the library loads.
#include "TagIndex.h"
#include "EntityDecoder.h"
#include "EntityWords.h"
#include "HtmlTables.h"
#include "TagPairs.h"
#include "TagWords.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tagsift;

ShortString Text(const std::string& s) {
    ShortString text;
    for (char c : s) {
        text.Append(static_cast<uint8_t>(c));
    }
    return text;
}

TEST(TagHash, Examples) {
    EXPECT_EQ(TagHash(Text("P")), 80u);
    EXPECT_EQ(TagHash(Text("BR")), 214u);
    EXPECT_EQ(TagHash(Text("TABLE")), 2349u);
    EXPECT_EQ(TagHash(Text("/FRAMESET")), 30658u);
}

TEST(TagHash, CoversOnlyTheFirstWord) {
    EXPECT_EQ(TagHash(Text("TABLE BORDER=1")), 2349u);
    EXPECT_EQ(TagHash(Text("TABLE\nX")), 2349u);
    EXPECT_EQ(TagHash(Text("TABLE\x01X")), 2349u);
    EXPECT_EQ(TagHash(Text("")), 0u);
    EXPECT_EQ(TagHash(Text(" P")), 0u);
}

// Bytes above 127 are text bytes, compared unsigned: they do not end the word.
TEST(TagHash, HighBytesBelongToTheWord) {
    EXPECT_EQ(TagHash(Text("\xC9")), 0xC9u);
}

TEST(TagIndex, EveryBreakTagHasItsOwnSlot) {
    std::set<uint32_t> slots;
    for (size_t i = 0; i < BreakTags.size(); ++i) {
        const TagName& name = BreakTags[i];
        const uint32_t slot = TagIndexSlot(TagHash(name.bytes, name.length));
        EXPECT_EQ(TagIndex()[slot], i + 1) << "break tag " << i + 1;
        slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), BreakTags.size());
    size_t used = 0;
    for (uint8_t entry : TagIndex()) {
        used += entry != 0;
    }
    EXPECT_EQ(used, BreakTags.size());
}

TEST(IsBreakTag, FirstWordMustBeABreakTag) {
    for (const char* tag : {"P", "/P", "BR", "BR CLEAR=ALL", "P\tALIGN", "/FRAMESET", "H7", "UL"}) {
        EXPECT_TRUE(IsBreakTag(Text(tag))) << tag;
    }
    for (const char* tag : {"", " P", "PRE", "BR/", "TD", "/LI", "/BR", "B", "H8", "FRAMESETS"}) {
        EXPECT_FALSE(IsBreakTag(Text(tag))) << tag;
    }
}

// The first word of an upper-case tag text is the name of a tag a head rule may take.
bool IsHeadRuleText(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && static_cast<uint8_t>(text[end]) > 32) {
        ++end;
    }
    const std::string word = text.substr(0, end);
    for (const TagName& name : kHeadRuleTags) {
        if (word == std::string(reinterpret_cast<const char*>(name.bytes), name.length)) {
            return true;
        }
    }
    return false;
}

// The fast path's form, asked with the bytes after "<" in either case and ended by a blank, a
// control byte or the tag's ">", agrees with the index walk on break tags, their prefixes and
// extensions, other words, and words of eight bytes and more; and it finds the head rules' names
// exactly.
TEST(TagClassesAt, FormOnWindowBytesAgrees) {
    std::vector<std::string> words = {"",
                                      " ",
                                      "A",
                                      "PRE",
                                      "TD",
                                      "BR/",
                                      "/BR",
                                      "H8",
                                      "!DOCTYPE",
                                      "FRAMESETS",
                                      "ABCDEFGH",
                                      "ABCDEFG",
                                      "\xC9",
                                      "P\x01",
                                      "FRAMESE",
                                      "/FRAMESE",
                                      "/FRAMESETX",
                                      "ABCDEFGHIJKL",
                                      "/",
                                      "//P",
                                      "/ P",
                                      "/HEADER",
                                      "BODYX",
                                      "TITLES",
                                      "/FRAMES",
                                      "HEAD\x01",
                                      "/\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
                                      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"};
    std::vector<TagName> names(BreakTags.begin(), BreakTags.end());
    names.insert(names.end(), kHeadRuleTags.begin(), kHeadRuleTags.end());
    for (const TagName& name : names) {
        const std::string word(reinterpret_cast<const char*>(name.bytes), name.length);
        for (const char* after : {"", " X", "\t", "\n=1", "X", "/", "\x7F"}) {
            words.push_back(word + after);
        }
        words.push_back(word.substr(0, word.size() - 1));
        words.push_back(word.substr(1));
        words.push_back("/" + word);
    }
    for (const std::string& word : words) {
        for (const bool lower : {false, true}) {
            std::string tag = word;
            if (lower) {
                for (char& c : tag) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
            }
            // The tag's ">" and then bytes that must not count.
            const std::string window = tag + ">BR P<>           ";
            const auto* const bytes = reinterpret_cast<const uint8_t*>(window.data());
            EXPECT_EQ(IsBreakTagAt(bytes), IsBreakTag(Text(word))) << tag;
            EXPECT_EQ((TagClassesAt(bytes) & kTagHeadRule) != 0, IsHeadRuleText(word)) << tag;
        }
    }
}

// Each name of up to seven bytes has a slot of its own in the fast path's word table and is found
// there in either case with its class; the two longer names are tested apart.
TEST(TagWordTable, HoldsEachShortNameInItsOwnSlot) {
    std::set<uint32_t> slots;
    const auto check = [&](const TagName& name, uint32_t classes) {
        if (name.length > 7) {
            return;
        }
        uint8_t upper[8] = {};
        uint8_t lower[8] = {};
        for (int i = 0; i < name.length; ++i) {
            upper[i] = name.bytes[i];
            lower[i] = static_cast<uint8_t>(std::tolower(name.bytes[i]));
        }
        const uint64_t keep = WordKeep(LoadEight(upper));
        EXPECT_TRUE(slots.insert(TagWordSlot((LoadEight(upper) | kFoldBits) & keep)).second)
            << name.bytes;
        EXPECT_EQ(TagWordClasses(LoadEight(upper), keep), classes) << name.bytes;
        EXPECT_EQ(TagWordClasses(LoadEight(lower), keep), classes) << name.bytes;
        EXPECT_EQ(TagWordClasses(TagWordTableFor(false), LoadEight(lower), keep),
                  classes & kTagBreaks)
            << name.bytes;
    };
    for (const TagName& name : BreakTags) {
        check(name, kTagBreaks);
    }
    for (const TagName& name : kHeadRuleTags) {
        check(name, kTagHeadRule);
    }
    EXPECT_EQ(slots.size(), 40u);
}

// The form over two folded 32-bit halves, which the i686 candidate test uses, answers as the
// 64-bit one: every value of each byte of heads that spell SCRIPT, in either case, or miss by one.
TEST(SpellsScript, HalvesAgreeWithTheWord) {
    for (const char* start : {"script>x", "SCRIPT  ", "ScRiPtS>", "scrip>ab", "xscript "}) {
        for (int at = 0; at < 8; ++at) {
            for (int value = 0; value < 256; ++value) {
                uint8_t bytes[8];
                std::memcpy(bytes, start, sizeof bytes);
                bytes[at] = static_cast<uint8_t>(value);
                uint64_t head;
                std::memcpy(&head, bytes, sizeof head);
                const uint64_t folded = head | kFoldBits;
                EXPECT_EQ(SpellsScript(static_cast<uint32_t>(folded),
                                       static_cast<uint32_t>(folded >> 32)),
                          SpellsScript(head))
                    << start << " byte " << at << " = " << value;
            }
        }
    }
}

// The pair lookup of the portable and SSE2 lanes may pass more tags to the word test, never fewer:
// every name the fast path looks for, in either case and before each kind of word end, and the
// tags that leave it must be candidates.
TEST(PairCandidates, TakeEveryNameLookedFor) {
    std::vector<std::string> names;
    for (const TagName& name : BreakTags) {
        names.emplace_back(reinterpret_cast<const char*>(name.bytes), name.length);
    }
    for (const TagName& name : kHeadRuleTags) {
        names.emplace_back(reinterpret_cast<const char*>(name.bytes), name.length);
    }
    for (const char* leaving : {"SCRIPT", "SCRIPTX", "!--", "!DOCTYPE", ">", "!"}) {
        names.emplace_back(leaving);
    }
    for (const std::string& name : names) {
        for (const bool lower : {false, true}) {
            for (const char end : {'>', ' ', '\n', '\0'}) {
                std::string tag = "<";
                for (const char c : name) {
                    tag += lower ? static_cast<char>(std::tolower(c)) : c;
                }
                tag += end;
                tag.resize(tag.size() + 8, 'x');
                EXPECT_EQ(PairCandidates(reinterpret_cast<const uint8_t*>(tag.data()), 1u), 1u)
                    << tag;
            }
        }
    }
}

// The fast path's table of common entities gives what EntityValue gives for each of its names,
// and misses names that differ from one in case, length or a byte past the given length.
TEST(CommonEntityValue, AgreesWithEntityValue) {
    const auto value = [](const std::string& name, uint8_t length) {
        std::string bytes = name;
        bytes.resize(name.size() + 8, ';');
        uint8_t found = 0;
        const bool hit =
            CommonEntityValue(reinterpret_cast<const uint8_t*>(bytes.data()), length, found);
        return hit ? int{found} : -1;
    };
    for (const CommonEntity& entity : kCommonEntities) {
        const std::string name = entity.name;
        const auto length = static_cast<uint8_t>(name.size());
        EXPECT_EQ(value(name, length),
                  EntityValue(reinterpret_cast<const uint8_t*>(name.data()), length))
            << name;
        EXPECT_EQ(value(name, static_cast<uint8_t>(length - 1)), -1) << name;
        EXPECT_EQ(value(name + "x", static_cast<uint8_t>(length + 1)), -1) << name;
    }
    for (const char* other : {"GT", "Amp", "#039", "#3", "", "quotquot", "#8217x"}) {
        const std::string name = other;
        EXPECT_EQ(value(name, static_cast<uint8_t>(name.size())), -1) << name;
    }
}

// A long first word sets the hash's top bit; only its low 12 bits choose the slot.
TEST(IsBreakTag, LongWordWithTopBitSet) {
    const ShortString word = Text("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ");
    ASSERT_NE(TagHash(word) & 0x80000000u, 0u);
    EXPECT_FALSE(IsBreakTag(word));
}

} // namespace
