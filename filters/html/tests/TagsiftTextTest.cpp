// What Tagsift makes of HTML: a table of (input, expected text) cases, each pulled through the
// real exports with several schedules of buffer sizes and host deliveries, so that every tag,
// entity and comment is also split across reads and across windows.
#include "Conversion.h"
#include "HostDocument.h"
#include "TagsiftPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Both texts are std::string so that NUL bytes survive, but a plain literal still ends at its
// first NUL on the way in. A case that holds one needs the s suffix, as in "a\0\0b"s.
struct TextCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, or GoogleTest refuses it.
    const char* name;
    std::string html;
    std::string text;
};

struct Schedule {
    const char* name;
    std::vector<int32_t> bufferSizes;
    std::vector<int32_t> deliveries; // empty: full windows
};

// With full windows and the large buffer, each case of the table passes without a stop in the
// middle. One-byte deliveries make a br tag arrive in four pieces. A one-byte buffer over a full
// window stops the filter after each written byte, with the rest of the window still to be read.
const Schedule kSchedules[] = {
    {"full windows, large buffer", {65536}, {}},
    {"one byte at a time", {1}, {1}},
    {"odd deliveries and buffers", {2, 5, 1, 3}, {3, 1, 7}},
    {"full windows, one-byte buffer", {1}, {}},
};

// A run of white space shrinks to its first byte, but a space that stands for an entity is written
// regardless: in "a & b" the blank after a is kept, and the blank after & ends an empty name and
// gives a second one. Numbers keep their low byte: 321 is 0x141 and gives 0x41, the letter A. In a
// new case, mind that a hex escape takes in every hex digit after it: "\xE9y" is two bytes, but
// "\xE9b" is one escape too large for a char.
const TextCase kCases[] = {
    // A whole page: the title, then the body; break tags end lines, other tags give a space.
    {"Page",
     "<HTML><HEAD><TITLE>Hi there</TITLE><META x></HEAD><BODY>Hello <B>bold</B> world"
     "<P>Para<br>x</BODY></HTML>",
     "Hi there\rHello bold world\rPara\rx "},

    // Head rules.
    {"TitleWithoutHeadEndSilencesTheRest", "text<TITLE>T</TITLE>after", "text T\r"},
    {"HeadWithAttributesIsOrdinary", "<head lang=en>Meta</head>Body", "MetaBody"},
    {"TextBeforeHeadIsWritten", "pre<HEAD>x</HEAD>y", "prey"},
    {"BodyWithAttributesEndsHead", "<HEAD>h<BODY bgcolor=x>b", "b"},
    {"BodyPrefixIsNotBody", "<HEAD>h<BODYX>b", ""},
    {"TitleWithAttributesIsOrdinary", "<HEAD><TITLE id=1>t</TITLE>x</HEAD>y", "\ry"},
    {"HeadTagsAfterTheHeadAreOrdinary", "<BODY>a<HEAD>b<TITLE>c</TITLE>d", "a b c d"},
    {"TitleEndInScriptStillBreaks", "<HEAD><TITLE>x</TITLE><SCRIPT>t='</TITLE>'</SCRIPT></HEAD>b",
     "x\r\rb"},

    // Break tags and white space.
    {"ClosedAndOpenedParagraph", "a</P><P>b", "a\r\rb"},
    {"WhiteSpaceAfterBreakDropped", "<P>\n  text", "\rtext"},
    {"LowerCaseBreakTag", "a<p>b<li>c<td>d", "a\rb\rc d"},
    {"BreakTagNeedsWholeFirstWord", "A<BR/>B", "A B"},
    {"BreakTagWithAttributes", "A<BR\nclear=all>B", "A\rB"},
    {"PrefixOfBreakTagIsOrdinary", "a<PRE>b</Hx>c", "a b c"},
    {"LineEndsShrinkToFirstByte", "a\r\n\r\n  b", "a\rb"},
    {"TabKeptAsItIs", "a\tb \t c", "a\tb c"},
    {"LeadingWhiteSpaceDropped", " \r\n\thi", "hi"},
    {"NulIsWhiteSpace", "a\0\0b"s, "a\0b"s},
    {"HighBytesCopied", "caf\xE9 \xFF", "caf\xE9 \xFF"},
    {"OrdinaryTagWritesOneSpace", "a <B> <I>b", "a b"},
    {"LongFirstWordHashedIntoLowBits", "a<ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ x>b", "a b"},
    {"OverlongTagGoesOnNormally", "a<P " + std::string(300, 'x') + ">b", "a\rb"},

    // Named entities.
    {"UnknownEntityIsSpace", "AT&T rocks", "AT rocks"},
    {"EntityOpenAtEndIsDropped", "AT&T", "AT"},
    {"LoneAmpersand", "a & b", "a  b"},
    {"AmpersandRestartsEntity", "&&amp;", " &"},
    {"BasicEntities", "&amp;&lt;x&gt;&quot;", "&<x>\""},
    {"EntityNamesAreCaseSensitive", "&AMP;", " "},
    {"NbspIsPlainSpaceAndRepeats", "a&nbsp;&nbsp;b", "a  b"},
    {"LetterEntityEndedByBlank", "x&eacute y", "x\xE9y"},
    {"LetterEntitiesAtBothEnds", "&Agrave;&ETH;&Oslash;&szlig;&oslash;&yuml;",
     "\xC0\xD0\xD8\xDF\xF8\xFF"},
    {"SymbolEntities", "&copy; 1999&shy;", "\xA9 1999\xAD"},
    {"EntityNotInTable", "&times;&euro;", "  "},
    {"EntityNamesDifferAfterFirstByte", "&Aring;&Acirc;&Atild;&Atildee;&amps;", "\xC5\xC2   "},
    {"EntityNameLongerThanAnyInTable", "&Ograveeeeeeeeeeeeeeee;x", " x"},
    {"EntityEndedByTag", "a&amp<b>c&amp>d", "a& c&d"},
    {"EntitySilencedInScript", "<script>&amp;</script>", ""},

    // Numeric entities.
    {"Decimal", "&#65;&#+66;", "AB"},
    {"Hex", "&#$41;&#$fFfFfF42;&#$000000043;", "ABC"},
    {"HtmlHexFormIsNotANumber", "&#x41;", " "},
    {"NegativeGivesLowByte", "&#-1;", "\xFF"},
    {"LargeGivesLowByte", "&#321;&#-2147483648;", "A\0"s},
    {"Zero", "&#0;", "\0"s},
    {"EmptyNumber", "&#;&#-;&#$;", "   "},
    {"OutOfRange", "&#2147483648;&#$100000041;&#-2147483649;", "   "},
    {"SignBeforeDollar", "&#-$41;", " "},
    {"HashThenName", "&#amp;", "&"},
    {"OverlongNameIsCut", "&#" + std::string(254, '0') + "65;", "\0"s},

    // Comments and declarations.
    {"Comment", "a<!-- c -- d -->b", "ab"},
    {"CommentNeedsDashesRightBeforeEnd", "a<!-- x -- >b-->c", "ac"},
    {"ThreeDashesLeaveCommentOpen", "a<!--->b", "a"},
    {"ManyDashesClose", "a<!-- --->b<!---->c", "abc"},
    {"Doctype", "a<!DOCTYPE html>b", "a b"},
    {"BangDashIsTag", "a<!-x>b", "a b"},
    {"EmptyTags", "a<>b<!>c<!->d", "abcd"},

    // Scripts and styles.
    {"ScriptBodyDropped", "x<script>if (a<b) c=1</script>y", "x y"},
    {"ScriptWithAttributes", "x<SCRIPT language=js>1</SCRIPT>y", "x y"},
    {"ScriptEndWithBlankDoesNotEnd", "x<script>s</SCRIPT >y", "x"},
    {"StyleIsNotSilenced", "<style>p{}</style>t", "p{} t"},
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TagsiftText : public testing::TestWithParam<TextCase> {};

TEST_P(TagsiftText, ConvertsAlikeUnderEverySchedule) {
    const TextCase& c = GetParam();
    for (const Schedule& schedule : kSchedules) {
        // A failed EXPECT does not end the test, so the remaining schedules still run and this
        // trace tells which of them failed.
        SCOPED_TRACE(schedule.name);
        // A new document for each schedule, so that reading starts at the first byte and seekCalls
        // covers one conversion.
        filterhost::HostDocument document(c.html);
        document.deliveries = schedule.deliveries;
        const filterhost::Conversion result =
            filterhost::Convert(Tagsift(), document, schedule.bufferSizes);
        EXPECT_EQ(result.createCode, 0);
        EXPECT_EQ(result.readCode, 0);
        EXPECT_EQ(result.closeCode, 0);
        EXPECT_TRUE(result.violations.empty()) << testing::PrintToString(result.violations);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(document.seekCalls, 0);
    }
}

// The tests run as Html/TagsiftText.ConvertsAlikeUnderEverySchedule/Page and so on, a suite apart
// from the plain TagsiftText test below.
INSTANTIATE_TEST_SUITE_P(Html, TagsiftText, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// Many windows of markup whose tags and entities straddle every window border.
TEST(TagsiftText, LongDocumentAcrossWindows) {
    const std::string unit = "ab<P>c&amp;d "; // 13 bytes: borders fall everywhere in it
    std::string html;
    std::string text;
    // 20,000 units make 260,000 bytes. With full windows of 65,536 bytes the three borders fall
    // after 3, 6 and 9 bytes of a unit: inside the P tag, right before the entity and inside it.
    for (int i = 0; i < 20000; ++i) {
        html += unit;
        // Each unit ends in a blank and the next begins with a letter, so no white space shrinks
        // across the join and the expected text is a plain repetition.
        text += "ab\rc&d ";
    }
    for (const Schedule& schedule : kSchedules) {
        SCOPED_TRACE(schedule.name);
        filterhost::HostDocument document(html);
        document.deliveries = schedule.deliveries;
        const auto result = filterhost::Convert(Tagsift(), document, schedule.bufferSizes);
        EXPECT_TRUE(result.violations.empty()) << testing::PrintToString(result.violations);
        EXPECT_EQ(result.readCode, 0);
        // EXPECT_EQ would print both texts of 140,000 bytes on a failure, so only the verdict and
        // the length are shown.
        EXPECT_TRUE(result.text == text) << "text differs; " << result.text.size() << " bytes";
    }
}

} // namespace
