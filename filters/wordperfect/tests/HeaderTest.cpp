// Recognising a document by its header and index area: what is decoded, what is copied raw, and
// when a document counts as Cyrillic.
#include "DocsiftPlugin.h"
#include "DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace docsifttest {
namespace {

using namespace std::string_literals;

// A document whose decoded text differs from its bytes at every code.
const std::string kCodes = "Hi\x80\x01\xD0\x01\x04\x00"s;

// The name also becomes the test's suffix and, through PrintTo, its printed value, so it must be
// unique within the list and made of letters, digits or underscores.
struct RawCase {
    const char* name;
    std::string bytes;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the type's own
// namespace; otherwise the raw bytes would be printed.
void PrintTo(const RawCase& c, std::ostream* out) {
    *out << c.name;
}

// A length above the current one would pad with zeros instead of cutting.
std::string Truncated(std::string bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

std::string PacketSizeMismatch() {
    WordPerfectDocument document;
    document.codes = kCodes;
    Packet packet{6, NamePacketData("Cyrillic"), {}, {}};
    // The packet's own size field says 25 and its index entry 26; everything else is in order.
    packet.indexedSize = static_cast<uint32_t>(packet.data.size() + 1);
    document.packets.push_back(packet);
    return document.Build();
}

// The name packet lies at the very end of the file and its name never ends.
std::string NameRunsOffTheEnd() {
    WordPerfectDocument document;
    document.codes = kCodes;
    std::string data = NamePacketData("Cyrillic");
    // Taken before the terminating unit is cut off, so the entry and the packet's own size field
    // still agree on 25 while only 23 bytes are there. That sets this case apart from
    // PacketSizeMismatch.
    const auto leadingSize = static_cast<uint32_t>(data.size());
    data.resize(data.size() - 2);
    document.packets.push_back({6, data, leadingSize, 0x400});
    // Puts the codes at 0x300, in front of the packet at 0x400, so that the packet is what ends
    // the file.
    document.documentOffset = 0x300;
    return document.Build();
}

class RawCopy : public testing::TestWithParam<RawCase> {};

TEST_P(RawCopy, DeliversTheFileUnchangedFromItsFirstByte) {
    const RawCase& c = GetParam();
    // Built here instead of through ConvertBytes because the seeks it recorded are examined after
    // the run.
    filterhost::HostDocument document(c.bytes);
    const filterhost::Conversion run = filterhost::Convert(Docsift(), document);
    EXPECT_TRUE(run.violations.empty());
    EXPECT_EQ(run.createCode, 0);
    EXPECT_EQ(run.readCode, 0);
    EXPECT_EQ(run.text, c.bytes);
    // Checking the header has moved the host's stream, so the last seek must go back to the start
    // before the raw copy begins. The assertion stops the test here when there was no seek, as
    // back() needs an element.
    ASSERT_FALSE(document.seeks.empty());
    EXPECT_EQ(document.seeks.back().distance, 0);
    EXPECT_EQ(document.seeks.back().origin, 0);
}

// Must stay below kCodes: objects in one source file are initialised in the order they are
// defined. With no packets the document area starts at 528 and the eight codes end the file at
// 536.
const std::string kValid = Document(kCodes);

// Apart from the plain text, each case spoils one thing in a document that would otherwise be
// decoded. 0x0002 is the right index offset 512 with its bytes swapped. The declared size of the
// equality case is 536 - 8 = 528, which leaves no document area. Cutting at 530 falls inside the
// second index entry, which begins at 526.
INSTANTIATE_TEST_SUITE_P(
    Unrecognised, RawCopy,
    testing::Values(RawCase{"PlainText", "Not a WordPerfect document.\r\n"},
                    RawCase{"FirstByteNotFF", Patched(kValid, 0, 0xFE, 1)},
                    RawCase{"SecondByteNotW", Patched(kValid, 1, 'w', 1)},
                    RawCase{"ThirdByteNotP", Patched(kValid, 2, 'p', 1)},
                    RawCase{"FourthByteNotC", Patched(kValid, 3, 'c', 1)},
                    RawCase{"DocumentOffset512", Patched(kValid, 4, 512, 4)},
                    RawCase{"DocumentOffsetZero", Patched(kValid, 4, 0, 4)},
                    RawCase{"MajorVersion0", Patched(kValid, 10, 0, 1)},
                    RawCase{"MajorVersion1", Patched(kValid, 10, 1, 1)},
                    RawCase{"MajorVersion3", Patched(kValid, 10, 3, 1)},
                    RawCase{"IndexOffset0", Patched(kValid, 14, 0, 2)},
                    RawCase{"IndexOffset513", Patched(kValid, 14, 513, 2)},
                    RawCase{"IndexOffset0x0002", Patched(kValid, 14, 0x0002, 2)},
                    RawCase{"DeclaredSizeEqualsDocumentOffset",
                            Patched(kValid, 20, kValid.size() - kCodes.size(), 4)},
                    RawCase{"DeclaredSizeBelowDocumentOffset", Patched(kValid, 20, 100, 4)},
                    RawCase{"HeaderCutShort", Truncated(kValid, 22)},
                    RawCase{"IndexAreaMissing", Truncated(kValid, 512)},
                    RawCase{"IndexEntriesCutShort", Truncated(Document(kCodes, "Latin"), 530)},
                    RawCase{"PacketSizeDisagreesWithItsEntry", PacketSizeMismatch()},
                    RawCase{"PacketNameRunsOffTheEnd", NameRunsOffTheEnd()}),
    [](const testing::TestParamInfo<RawCase>& info) { return std::string(info.param.name); });

TEST(Header, RecognisedDocumentIsDecoded) {
    // The letters stay, 0x80 becomes a space, 0x01 becomes 0xE5, and the four-byte 0xD0 group
    // becomes one carriage return.
    EXPECT_EQ(ConvertBytes(kValid).text, "Hi \xE5\r");
}

TEST(Header, UnexaminedBytesChangeNothing) {
    std::string bytes = kValid;
    // The gaps in this list are fields the decoder does look at: the major version at 10, the
    // index offset at 14 and 15, and the declared size from 20 on.
    for (const size_t offset : {8, 9, 11, 12, 13, 16, 17, 18, 19}) {
        bytes[offset] = '\xAB';
    }
    // Fills the gap between the 24-byte header and the index area at 512 with a changing pattern.
    for (size_t offset = 24; offset < 512; ++offset) {
        bytes[offset] = static_cast<char>(offset * 7);
    }
    EXPECT_EQ(ConvertBytes(bytes).text, ConvertBytes(kValid).text);
}

// Which packets make a document Cyrillic. The probe codes give "Aa" in an ordinary document and
// capital ya and a space in a Cyrillic one.
struct PacketCase {
    const char* name;
    std::vector<Packet> packets;
    bool cyrillic;
};

void PrintTo(const PacketCase& c, std::ostream* out) {
    *out << c.name;
}

// Type 6 is the one that counts as a name packet; other types let a test show that the same name
// is then ignored.
Packet Named(std::string_view name, uint8_t type = 6) {
    return {type, NamePacketData(name), {}, {}};
}

class CyrillicPacket : public testing::TestWithParam<PacketCase> {};

TEST_P(CyrillicPacket, SelectsTheConversion) {
    WordPerfectDocument document;
    document.codes = "\x41\x61";
    document.packets = GetParam().packets;
    EXPECT_EQ(ConvertBytes(document.Build()).text, GetParam().cyrillic ? "\xDF " : "Aa");
}

// The near misses show that the name must match exactly, in case and in length. With several name
// packets the last decides, while a later entry of another type leaves the earlier choice alone.
INSTANTIATE_TEST_SUITE_P(
    NamePacket, CyrillicPacket,
    testing::Values(
        PacketCase{"NoPacket", {}, false}, PacketCase{"Cyrillic", {Named("Cyrillic")}, true},
        PacketCase{"LowerCase", {Named("cyrillic")}, false},
        PacketCase{"TrailingSpace", {Named("Cyrillic ")}, false},
        PacketCase{"Shorter", {Named("Cyrilli")}, false},
        PacketCase{"Longer", {Named("CyrillicA")}, false},
        PacketCase{"LongName", {Named("Cyrillic" + std::string(300, 'x'))}, false},
        PacketCase{"OtherPacketType", {Named("Cyrillic", 5)}, false},
        PacketCase{"LastNamePacketWins", {Named("Cyrillic"), Named("Latin")}, false},
        PacketCase{"LastNamePacketWinsAgain", {Named("Latin"), Named("Cyrillic")}, true},
        PacketCase{"LaterEntriesOfOtherTypes", {Named("Cyrillic"), Named("Latin", 5)}, true}),
    [](const testing::TestParamInfo<PacketCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace docsifttest
