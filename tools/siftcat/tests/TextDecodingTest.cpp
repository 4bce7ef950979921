// The decoding of the filters' bytes and the line ends, each checked whole and cut at every
// position into two chunks, since the filters' text arrives chunk by chunk.
#include "CharsetText.h"
#include "LineEnds.h"
#include "SingleByteCharset.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace siftcat {
namespace {

using Decoder = std::function<void(const char*, size_t, bool, std::string&)>;

// The text of `bytes` in one piece, and cut in two at every position: all must agree.
void ExpectEveryCut(const std::function<Decoder()>& make, const std::string& bytes,
                    const std::string& expected) {
    // The cut runs from 0 to the full size, so the first or the second chunk is also empty once.
    // Each cut needs a new decoder, since one carries state from call to call.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        Decoder decode = make();
        std::string out;
        decode(bytes.data(), cut, false, out);
        decode(bytes.data() + cut, bytes.size() - cut, false, out);
        // The end comes as a separate call without bytes, the way TextWriter::Finish makes it, so
        // whatever is still held must come out here.
        decode(nullptr, 0, true, out);
        EXPECT_EQ(out, expected) << "cut at " << cut;
    }
}

// In the NamedCharset test `what` is also the charset name given to CharsetText::Open.
struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
};

TEST(Utf8OrWindows1252, ValidUtf8StaysAndOtherBytesReadAsWindows1252) {
    // In E2 82 41 the lead byte wants two continuation bytes and gets one, so E2 and 82 are each
    // read as Windows-1252 and 41 stays "A". F0 wants 90 to BF next, so E2 does not belong to it:
    // F0 falls back alone and E2 82 AC is still recognised. ED takes at most 9F as its second
    // byte, which turns ED A0 80 into three single characters. The literals are split before "A"
    // because a hex escape would otherwise swallow it.
    const Case cases[] = {
        {"ASCII", "plain text", "plain text"},
        {"UTF-8 of two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"Latin-1 entity bytes", "caf\xE9 na\xEFve", "caf\xC3\xA9 na\xC3\xAFve"},
        {"Windows-1252 punctuation", "\x93quoted\x94 \x96 \x80",
         "\xE2\x80\x9Cquoted\xE2\x80\x9D "
         "\xE2\x80\x93 \xE2\x82\xAC"},
        {"unassigned byte as its C1 control", "\x81", "\xC2\x81"},
        {"cut sequence then ASCII",
         "\xE2\x82"
         "A",
         "\xC3\xA2\xE2\x80\x9A"
         "A"},
        {"lead byte before a valid sequence", "\xF0\xE2\x82\xAC", "\xC3\xB0\xE2\x82\xAC"},
        {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80",
         "\xC3\x80\xC2\xAF\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"sequence cut by the end", "ok\xE2\x82", "ok\xC3\xA2\xE2\x80\x9A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEveryCut(
            [] {
                // std::function needs a copyable callable; the shared pointer lets copies of the
                // lambda use one decoder and its pending bytes.
                auto text = std::make_shared<Utf8Text>(SingleByteCharset::Windows1252());
                return [text](const char* b, size_t n, bool last, std::string& out) {
                    text->Decode(b, n, last, out);
                };
            },
            c.bytes, c.expected);
    }
}

TEST(StrictUtf8, EachInvalidStretchBecomesOneReplacement) {
    // E2 82 is one stretch, as 82 fits the lead byte, and gives one U+FFFD. 80 leads nothing, so
    // 80 80 is two stretches and gives two.
    const Case cases[] = {
        {"valid", "\xC3\xA9", "\xC3\xA9"},
        {"lone Latin-1 byte", "caf\xE9!", "caf\xEF\xBF\xBD!"},
        {"cut three-byte sequence",
         "\xE2\x82"
         "A",
         "\xEF\xBF\xBD"
         "A"},
        {"stray continuation bytes", "\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEveryCut(
            [] {
                auto text = std::make_shared<Utf8Text>();
                return [text](const char* b, size_t n, bool last, std::string& out) {
                    text->Decode(b, n, last, out);
                };
            },
            c.bytes, c.expected);
    }
}

TEST(Windows1252, WholeTableFromTheSystem) {
    const SingleByteCharset& charset = SingleByteCharset::Windows1252();
    EXPECT_EQ(charset.Utf8Of('A'), "A");
    EXPECT_EQ(charset.Utf8Of(0x80), "\xE2\x82\xAC");
    EXPECT_EQ(charset.Utf8Of(0x8A), "\xC5\xA0");
    EXPECT_EQ(charset.Utf8Of(0x9F), "\xC5\xB8");
    // 0x90 is unassigned, so it keeps its own number and becomes U+0090, in UTF-8 C2 90.
    EXPECT_EQ(charset.Utf8Of(0x90), "\xC2\x90");
    EXPECT_EQ(charset.Utf8Of(0xA0), "\xC2\xA0");
    EXPECT_EQ(charset.Utf8Of(0xFF), "\xC3\xBF");
}

TEST(NamedCharset, SystemConverterAcrossChunks) {
    const Case cases[] = {
        {"windows-1251", "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"KOI8-R", "\xF0\xD2\xC9", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"ISO-8859-2", "\xB1\xE6", "\xC4\x85\xC4\x87"},
        {"windows-1253", "\xC1\xE2", "\xCE\x91\xCE\xB2"},
        {"ISO-8859-6", "\xC7\xC0", "\xD8\xA7\xEF\xBF\xBD"}, // C0 is not defined there
        // A letter and the accent after it stay two characters, and a byte the code page does
        // not define comes after the letter in front of it.
        {"windows-1258", "a\xEC\xEC", "a\xCC\x81\xCC\x81"},
        {"windows-1258", "A\xCC\xFE", "A\xCC\x80\xE2\x82\xAB"},
        {"windows-1255", "\xFA\xFF!", "\xD7\xAA\xEF\xBF\xBD!"},
        {"windows-1255", "\xE0\xC8", "\xD7\x90\xD6\xB8"},
        {"CP932", "\x82\xA0!", "\xE3\x81\x82!"}, // a double-byte code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the test here on a null result, which the lambda below would otherwise
        // dereference.
        ASSERT_NE(CharsetText::Open(c.what), nullptr);
        ExpectEveryCut(
            [&c] {
                // Holding the result in a shared pointer makes the lambda copyable, as
                // std::function requires.
                std::shared_ptr<CharsetText> text = CharsetText::Open(c.what);
                return [text](const char* b, size_t n, bool last, std::string& out) {
                    text->Decode(b, n, last, out);
                };
            },
            c.bytes, c.expected);
    }
    EXPECT_EQ(CharsetText::Open("no-such-charset"), nullptr);
}

TEST(LineEndsTest, CrAndCrLfBecomeTheLineEndAcrossChunks) {
    // In CR CR LF the first CR is a line end by itself and the second forms a pair with the LF,
    // hence two. When the cut falls inside a pair, the LF that opens the next chunk must not add
    // another line end.
    const Case cases[] = {
        {"lone CR", "a\rb\r", "a\nb\n"},
        {"CR LF pair", "a\r\nb", "a\nb"},
        {"lone LF stays", "a\nb", "a\nb"},
        {"CR CR LF", "\r\r\n", "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEveryCut(
            [] {
                auto ends = std::make_shared<LineEnds>("\n");
                // The end flag goes unused because Convert has no such parameter; the last CR of
                // "a\rb\r" must become a line end without it.
                return [ends](const char* b, size_t n, bool, std::string& out) {
                    // The closing call passes a null pointer, which is replaced by an empty string
                    // before std::string sees it.
                    ends->Convert(std::string(b == nullptr ? "" : b, n), out);
                };
            },
            c.bytes, c.expected);
    }
    // With CR LF as the target, a pair already in the input must come out as one pair, not with
    // its CR doubled.
    LineEnds windows("\r\n");
    std::string out;
    windows.Convert("a\rb\r\n", out);
    EXPECT_EQ(out, "a\r\nb\r\n");
}

} // namespace
} // namespace siftcat
