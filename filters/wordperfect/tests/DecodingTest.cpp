// The walk over the document area: what each code gives, how groups are passed over, and
// suppressed stretches. Every case ends in "Z" to show that the walk goes on at the right byte.
#include "DocsiftPlugin.h"
#include "DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace docsifttest {
namespace {

using namespace std::string_literals;

struct CodeCase {
    const char* name;
    std::string codes;
    std::string text;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << c.name;
}

class Decoding : public testing::TestWithParam<CodeCase> {};

// A case's codes must end at suppression depth 0 and with a complete group, or the added Z would
// be dropped or swallowed.
TEST_P(Decoding, GivesTheCodesText) {
    const CodeCase& c = GetParam();
    const filterhost::Conversion run = ConvertBytes(Document(c.codes + "Z"));
    EXPECT_TRUE(run.violations.empty());
    EXPECT_EQ(run.readCode, 0);
    EXPECT_EQ(run.text, c.text + "Z");
}

// Each name must be unique within its suite and hold only letters, digits and underscores, or
// googletest refuses it.
std::string CaseName(const testing::TestParamInfo<CodeCase>& info) {
    return info.param.name;
}

// The s suffix on "\x00" matters: as a plain C string it would end at the zero byte and the case
// would test nothing. The cases sit on the edges of the ranges, so that a boundary moved by one
// shows, such as 0x97, a hyphen between the silent 0x96 and 0x98.
INSTANTIATE_TEST_SUITE_P(
    SingleByteCodes, Decoding,
    testing::Values(
        CodeCase{"Null", "\x00"s, ""}, CodeCase{"LowCodeFirst", "\x01", "\xE5"},
        CodeCase{"LowCodeLastIsSharpS", "\x20", "\xDF"}, CodeCase{"AsciiFirst", "\x21", "!"},
        CodeCase{"AsciiLast", "\x7E", "~"}, CodeCase{"Code7F", "\x7F", ""},
        CodeCase{"Spaces", "\x80\x81", "  "}, CodeCase{"Hyphens", "\x82\x83\x84\x85\x97", "-----"},
        CodeCase{"Silent86To96", "\x86\x90\x96", ""}, CodeCase{"Silent98ToB3", "\x98\xA0\xB3", ""},
        CodeCase{"LineEndsB4ToCF", "\xB4\xC0\xCF", "\r\r\r"}, CodeCase{"CodeFF", "\xFF", ""}),
    CaseName);

// Number 255 in sets 1 and 8 lies past the assigned numbers and gives a space, whereas an unlisted
// set gives nothing, so a and b meet. Set 0 number 0 must come out as a real zero byte, though the
// single code 0x00 gives no text.
INSTANTIATE_TEST_SUITE_P(
    ExtendedCharacters, Decoding,
    testing::Values(CodeCase{"Set0KeepsTheNumber", ExtendedChar('q', 0), "q"},
                    CodeCase{"Set0NumberZeroIsAZeroByte", ExtendedChar(0, 0), "\x00"s},
                    CodeCase{"Set1", ExtendedChar(41, 1), "\xE9"},
                    CodeCase{"Set1Number255", ExtendedChar(255, 1), " "},
                    CodeCase{"Set4", ExtendedChar(34, 4), "\x97"},
                    CodeCase{"Set8", ExtendedChar(0, 8), "\xC1"},
                    CodeCase{"Set8Number255", ExtendedChar(255, 8), " "},
                    CodeCase{"Set10", ExtendedChar(13, 10), "\xB8"},
                    CodeCase{"OtherSetsAreDropped",
                             "a"s + ExtendedChar(1, 2) + ExtendedChar(1, 3) + ExtendedChar(1, 5) +
                                 ExtendedChar(1, 6) + ExtendedChar(1, 7) + ExtendedChar(1, 9) +
                                 ExtendedChar(1, 11) + ExtendedChar(1, 255) + "b",
                             "ab"},
                    // The group's bytes are never read as codes.
                    CodeCase{"BytesInsideAreNotCodes", ExtendedChar(0xD0, 0), "\xD0"}),
    CaseName);

// Codes 0xF2 to 0xFE make 13 groups in a row. They stand directly behind each other, so with one
// wrong length a Q filler could be read as a code and show up as text.
std::string EveryFixedGroup() {
    std::string codes;
    for (unsigned code = 0xF2; code <= 0xFE; ++code) {
        codes += FixedGroup(static_cast<uint8_t>(code), 'Q');
    }
    return codes;
}

// The Q payload would show up as text if a group's inside were walked. LongGroup is 4 + 65531 =
// 65535 bytes, or 0xFFFF, so the Z behind it lies beyond the first 65536 bytes of the file.
INSTANTIATE_TEST_SUITE_P(
    Groups, Decoding,
    testing::Values(CodeCase{"FixedGroupsAreSilentAndWhole", EveryFixedGroup(), ""},
                    CodeCase{"LineEndGroupIsOneReturn", VariableGroup(0xD0, std::string(300, 'Q')),
                             "\r"},
                    CodeCase{"TabGroupIsOneSpace", VariableGroup(0xE0, "\x80\xD0QQ"), " "},
                    CodeCase{"OtherVariableGroupsAreSilent",
                             VariableGroup(0xD1, "QQ") + VariableGroup(0xDF, "QQ") +
                                 VariableGroup(0xE1, "QQ") + VariableGroup(0xEF, "QQ"),
                             ""},
                    CodeCase{"EmptyGroup", VariableGroup(0xD0), "\r"},
                    CodeCase{"LongGroup", VariableGroup(0xD5, std::string(65531, 'Q')), ""}),
    CaseName);

// A size field below the group's 4-byte head would lead the walk back into the head (for 0, onto
// the code itself, for ever). Such a group is taken as its head alone: the walk goes on right
// behind the size field.
INSTANTIATE_TEST_SUITE_P(SizeBelowTheHead, Decoding,
                         testing::Values(CodeCase{"Size0", VariableGroupSized(0xD0, 0), "\r"},
                                         CodeCase{"Size1", VariableGroupSized(0xD0, 1), "\r"},
                                         CodeCase{"Size2", VariableGroupSized(0xE0, 2), " "},
                                         CodeCase{"Size3", VariableGroupSized(0xE0, 3), " "},
                                         CodeCase{"Size4", VariableGroupSized(0xD0, 4), "\r"},
                                         CodeCase{"Size0Repeated",
                                                  VariableGroupSized(0xD0, 0) +
                                                      VariableGroupSized(0xE0, 0) + "a",
                                                  "\r a"}),
                         CaseName);

// Type 0 opens a stretch and type 1 closes it; the types 2 and 7 used below do neither.
const std::string kOpen = Suppression(0);
const std::string kClose = Suppression(1);

// TwoOpensNeedTwoCloses reaches depth 2, so the first close leaves 1 and b stays hidden. An
// unmatched close must leave the depth at 0: from -1, the next open would only bring it back to 0
// and b would show. The variable group in the last case carries a close as its payload; read as a
// code, it would end the stretch early and let b through.
INSTANTIATE_TEST_SUITE_P(
    SuppressedStretches, Decoding,
    testing::Values(
        CodeCase{"NothingBetweenOpenAndClose",
                 "a" + kOpen + "b\x80\x82\xB4\x01" + ExtendedChar(41, 1) +
                     VariableGroup(0xD0, "QQ") + VariableGroup(0xE0) + kClose + "c",
                 "ac"},
        CodeCase{"TwoOpensNeedTwoCloses", kOpen + kOpen + "a" + kClose + "b" + kClose + "c", "c"},
        CodeCase{"CloseAtDepthZeroChangesNothing", kClose + "a" + kOpen + "b" + kClose + "c", "ac"},
        CodeCase{"OtherTypesChangeNothing",
                 Suppression(2) + "a" + kOpen + Suppression(7) + "b" + kClose, "a"},
        // Inside a stretch, an extended character is passed over whole: its number and set bytes
        // here would read as a close.
        CodeCase{"ExtendedCharacterInsideIsSkippedWhole",
                 kOpen + ExtendedChar(0xF1, 1) + "\x00\x00\x00"s + "b" + kClose + "c", "c"},
        CodeCase{"GroupsInsideAreSkippedWhole",
                 kOpen + VariableGroup(0xD1, kClose) + FixedGroup(0xF5, '\xF1') + "b" + kClose +
                     "c",
                 "c"}),
    CaseName);

} // namespace
} // namespace docsifttest
