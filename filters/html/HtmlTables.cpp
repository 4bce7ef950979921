/*
 * Builds the lookup data of the HTML filter at compile time: a byte-to-byte case folding, the tag
 * names that break a line and the named entities with their output bytes. Small constexpr builders
 * turn string literals into fixed 16-byte rows, and the entity rows are checked by a static_assert
 * before they are copied into the table that other files see. Nothing here runs or changes at run
 * time.
 */
#include "HtmlTables.h"

namespace tagsift {

namespace {

// N counts the literal's closing zero, so "quot" has N = 5 and gets length 4. The zero is not
// copied: a name of 14 bytes would fill its slot, so the end of a name is given by its length.
template <size_t N> constexpr EntityRow Entity(const char (&name)[N], uint8_t value) {
    static_assert(N - 1 <= sizeof(EntityRow::name), "entity name too long for its slot");
    EntityRow row{};
    row.length = static_cast<uint8_t>(N - 1);
    for (size_t i = 0; i + 1 < N; ++i) {
        row.name[i] = static_cast<uint8_t>(name[i]);
    }
    row.value = value;
    return row;
}

constexpr std::array<uint8_t, 256> BuildUpperCaseTable() {
    std::array<uint8_t, 256> table{};
    // The index is wider than a byte because it must reach 256 to end the loop; a uint8_t would
    // wrap from 255 to 0. For example, 'a' (97) becomes 65, while 233 stays 233.
    for (size_t b = 0; b < table.size(); ++b) {
        table[b] = static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
    }
    return table;
}

constexpr std::array<EntityRow, kEntityCount> kEntities = {
    Entity("quot", 34),
    Entity("amp", 38),
    Entity("lt", 60),
    Entity("gt", 62),
    Entity("nbsp", 32), // a plain space, not 160
    Entity("copy", 169),
    Entity("shy", 173),

    // The Latin-1 letters, 192 to 255 in code order, without the multiplication (215) and
    // division (247) signs.
    Entity("Agrave", 192),
    Entity("Aacute", 193),
    Entity("Acirc", 194),
    Entity("Atilde", 195),
    Entity("Auml", 196),
    Entity("Aring", 197),
    Entity("AElig", 198),
    Entity("Ccedil", 199),
    Entity("Egrave", 200),
    Entity("Eacute", 201),
    Entity("Ecirc", 202),
    Entity("Euml", 203),
    Entity("Igrave", 204),
    Entity("Iacute", 205),
    Entity("Icirc", 206),
    Entity("Iuml", 207),
    Entity("ETH", 208),
    Entity("Ntilde", 209),
    Entity("Ograve", 210),
    Entity("Oacute", 211),
    Entity("Ocirc", 212),
    Entity("Otilde", 213),
    Entity("Ouml", 214),
    Entity("Oslash", 216),
    Entity("Ugrave", 217),
    Entity("Uacute", 218),
    Entity("Ucirc", 219),
    Entity("Uuml", 220),
    Entity("Yacute", 221),
    Entity("THORN", 222),
    Entity("szlig", 223),
    Entity("agrave", 224),
    Entity("aacute", 225),
    Entity("acirc", 226),
    Entity("atilde", 227),
    Entity("auml", 228),
    Entity("aring", 229),
    Entity("aelig", 230),
    Entity("ccedil", 231),
    Entity("egrave", 232),
    Entity("eacute", 233),
    Entity("ecirc", 234),
    Entity("euml", 235),
    Entity("igrave", 236),
    Entity("iacute", 237),
    Entity("icirc", 238),
    Entity("iuml", 239),
    Entity("eth", 240),
    Entity("ntilde", 241),
    Entity("ograve", 242),
    Entity("oacute", 243),
    Entity("ocirc", 244),
    Entity("otilde", 245),
    Entity("ouml", 246),
    Entity("oslash", 248),
    Entity("ugrave", 249),
    Entity("uacute", 250),
    Entity("ucirc", 251),
    Entity("uuml", 252),
    Entity("yacute", 253),
    Entity("thorn", 254),
    Entity("yuml", 255),
};

// The letter rows must run through 192..255 in order, skipping exactly 215 and 247.
constexpr bool LetterRowsAreInCodeOrder() {
    unsigned expected = 192;
    // Index 7 is the first letter row, Agrave; a row added before it must move this start too. At
    // index 30 expected is 215, is raised to 216 and matches Oslash.
    for (size_t i = 7; i < kEntities.size(); ++i, ++expected) {
        if (expected == 215 || expected == 247) {
            ++expected;
        }
        if (kEntities[i].value != expected) {
            return false;
        }
    }
    // The last row, 255, leaves expected at 256. A missing row would be zero-filled and fail the
    // comparison above.
    return expected == 256;
}
static_assert(LetterRowsAreInCodeOrder());

} // namespace

constinit const std::array<uint8_t, 256> UpperCaseTable = BuildUpperCaseTable();

// The count in the header must change with this list: too many names fail to compile, too few
// leave rows of length zero. Opening and closing forms need separate rows.
constinit const std::array<TagName, kBreakTagCount> BreakTags = {
    MakeTagName("P"),        MakeTagName("/P"),        MakeTagName("BR"),    MakeTagName("CENTER"),
    MakeTagName("/CENTER"),  MakeTagName("HR"),        MakeTagName("LI"),    MakeTagName("TABLE"),
    MakeTagName("/TABLE"),   MakeTagName("DIR"),       MakeTagName("/DIR"),  MakeTagName("DIV"),
    MakeTagName("/DIV"),     MakeTagName("FORM"),      MakeTagName("/FORM"), MakeTagName("FRAME"),
    MakeTagName("FRAMESET"), MakeTagName("/FRAMESET"), MakeTagName("H1"),    MakeTagName("H2"),
    MakeTagName("H3"),       MakeTagName("H4"),        MakeTagName("H5"),    MakeTagName("H6"),
    MakeTagName("H7"),       MakeTagName("/H1"),       MakeTagName("/H2"),   MakeTagName("/H3"),
    MakeTagName("/H4"),      MakeTagName("/H5"),       MakeTagName("/H6"),   MakeTagName("/H7"),
    MakeTagName("OL"),       MakeTagName("/OL"),       MakeTagName("TR"),    MakeTagName("UL"),
    MakeTagName("/UL"),
};

// A copy, because the static_assert needs a constexpr array to read from, while this one is
// declared extern in the header.
constinit const std::array<EntityRow, kEntityCount> EntityTable = kEntities;

} // namespace tagsift
