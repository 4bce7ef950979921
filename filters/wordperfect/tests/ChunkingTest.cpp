// Reading in pieces: the text does not depend on the host's buffer or delivery sizes, groups may
// straddle 64 KiB chunks, skips seek over what they pass, the declared size switches to raw copy
// and a packet beyond the first chunk makes the first Read jump back.
#include "DocsiftPlugin.h"
#include "DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace docsifttest {
namespace {

using namespace std::string_literals;

const std::string kOpen = Suppression(0);
const std::string kClose = Suppression(1);

// About 200 KB of every kind of code, so that groups and characters meet chunk boundaries at
// many different points.
std::string MixedDocument() {
    std::string codes;
    for (int round = 0; codes.size() < 200000; ++round) {
        codes += "Round " + std::to_string(round) + "\x80";
        codes += VariableGroup(0xD0, std::string(static_cast<size_t>(round % 9), 'Q'));
        codes += ExtendedChar(static_cast<uint8_t>(round), static_cast<uint8_t>(round % 12));
        codes += kOpen + "hidden\x80\xB4" + ExtendedChar(1, 1) + kClose;
        codes += FixedGroup(static_cast<uint8_t>(0xF2 + round % 13), 'Q');
        codes += VariableGroup(0xE0) + "\x01\x20" + VariableGroupSized(0xD0, 1) + "\xB4";
        codes += VariableGroup(0xDA, std::string(static_cast<size_t>(round % 700), '\xF1'));
    }
    return Document(codes);
}

class Schedules : public testing::TestWithParam<HostSchedule> {};

TEST_P(Schedules, GiveTheSameTextAsOneLargeRead) {
    static const std::string bytes = MixedDocument();
    static const std::string reference = ConvertBytes(bytes).text;
    ASSERT_GT(bytes.size(), 3u * 65536);
    ASSERT_GT(reference.size(), 5000u);

    filterhost::HostDocument document(bytes);
    document.deliveries = GetParam().deliveries;
    const filterhost::Conversion run =
        filterhost::Convert(Docsift(), document, GetParam().bufferSizes);
    EXPECT_TRUE(run.violations.empty()) << run.violations.front();
    EXPECT_EQ(run.readCode, 0);
    EXPECT_TRUE(run.text == reference) << "texts differ";
    for (const int32_t count : document.requestedCounts) {
        ASSERT_EQ(count, 65536);
    }
}

INSTANTIATE_TEST_SUITE_P(BuffersAndDeliveries, Schedules,
                         testing::Values(HostSchedule{{1}, {}}, HostSchedule{{2, 3, 5}, {}},
                                         HostSchedule{{7}, {}}, HostSchedule{{4096}, {}},
                                         HostSchedule{{1 << 20}, {1}}, HostSchedule{{1}, {7}},
                                         HostSchedule{{13, 1}, {65535, 1}},
                                         HostSchedule{{65536}, {24, 999, 4097}}));

// A group that begins `before` bytes ahead of the first chunk's end.
struct StraddleCase {
    const char* name;
    std::string group;
    std::string text;
};

void PrintTo(const StraddleCase& c, std::ostream* out) {
    *out << c.name;
}

class Straddling : public testing::TestWithParam<std::tuple<StraddleCase, int, int32_t>> {};

TEST_P(Straddling, GroupAcrossTheChunkBoundaryIsReadWhole) {
    const auto& [group, before, bufferSize] = GetParam();
    constexpr uint32_t kDocumentOffset = 1024;
    WordPerfectDocument document;
    document.documentOffset = kDocumentOffset;
    document.codes = std::string(65536 - before - kDocumentOffset, '\0') + group.group + "Z";
    EXPECT_EQ(ConvertBytes(document.Build(), {{bufferSize}, {}}).text, group.text + "Z");
}

INSTANTIATE_TEST_SUITE_P(
    ChunkBoundary, Straddling,
    testing::Combine(testing::Values(StraddleCase{"Extended", ExtendedChar(41, 1), "\xE9"},
                                     StraddleCase{"LineEnd", VariableGroup(0xD0, "QQQQQQ"), "\r"},
                                     StraddleCase{"Tab", VariableGroup(0xE0, "\x80\x80"), " "},
                                     StraddleCase{"Suppressed", kOpen + "x" + kClose, ""},
                                     StraddleCase{"Fixed", FixedGroup(0xFD, 'Q'), ""}),
                     testing::Values(0, 1, 2, 3, 4, 5), testing::Values(1, 65536)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(std::get<1>(info.param)) + "_" +
               std::to_string(std::get<2>(info.param));
    });

TEST(Chunking, SkipBeyondTheChunkSeeksOverThePassedBytes) {
    constexpr uint32_t kDocumentOffset = 1024;
    WordPerfectDocument wpd;
    wpd.documentOffset = kDocumentOffset;
    wpd.codes = std::string(65000 - kDocumentOffset, '\0') +
                VariableGroup(0xD1, std::string(2996, 'Q')) + "Z";
    filterhost::HostDocument document(wpd.Build());
    EXPECT_EQ(filterhost::Convert(Docsift(), document).text, "Z");
    ASSERT_EQ(document.seeks.size(), 1u);
    EXPECT_EQ(document.seeks[0].distance, 65000 + 3000 - 65536);
    EXPECT_EQ(document.seeks[0].origin, 1);
}

// Bytes beyond the declared size: decoding goes on until a chunk reaches beyond it, and from that
// chunk's first byte on the file is copied unchanged.
struct DeclaredCase {
    const char* name;
    std::vector<int32_t> deliveries;
    // The first byte of the chunk that crosses the declared size. Chunks follow on from where
    // the first Read's seek to the document area left the host stream.
    uint32_t rawFrom;
};

void PrintTo(const DeclaredCase& c, std::ostream* out) {
    *out << c.name;
}

class DeclaredSize : public testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredSize, ChunkReachingBeyondItIsCopiedRaw) {
    constexpr uint32_t kDocumentOffset = 1024;
    WordPerfectDocument wpd;
    wpd.documentOffset = kDocumentOffset;
    wpd.codes = std::string(70000, '\x80');
    wpd.declaredSize = kDocumentOffset + 67000;
    const std::string bytes = wpd.Build();
    ASSERT_EQ(bytes.size(), kDocumentOffset + 70000u);

    const DeclaredCase& c = GetParam();
    const std::string expected =
        std::string(c.rawFrom - kDocumentOffset, ' ') + bytes.substr(c.rawFrom);
    EXPECT_EQ(ConvertBytes(bytes, {{65536}, c.deliveries}).text, expected);
    EXPECT_EQ(ConvertBytes(bytes, {{1}, c.deliveries}).text, expected);
}

INSTANTIATE_TEST_SUITE_P(Switch, DeclaredSize,
                         testing::Values(DeclaredCase{"FullWindows", {}, 65536},
                                         DeclaredCase{"ThousandByteDeliveries", {1000}, 68024}),
                         [](const testing::TestParamInfo<DeclaredCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Chunking, PacketBeyondTheFirstChunkMakesTheFirstReadJumpBack) {
    constexpr uint32_t kPacketOffset = 66000;
    WordPerfectDocument wpd;
    // The document area's last group runs past the end of the file, over the packet.
    wpd.codes = "\x41\x42" + VariableGroupSized(0xD1, 0xFFFF);
    wpd.packets.push_back({6, NamePacketData("Cyrillic"), {}, kPacketOffset});
    const std::string bytes = wpd.Build();

    filterhost::HostDocument document(bytes);
    FilteredStream* stream = document.Stream();
    ASSERT_EQ(Docsift().CreateFilteredStream(stream), 0);
    // Create ends with the packet's chunk loaded: one seek forward to it from the first chunk.
    ASSERT_EQ(document.seeks.size(), 1u);
    EXPECT_EQ(document.seeks[0].distance, static_cast<int32_t>(kPacketOffset - 65536));
    EXPECT_EQ(document.seeks[0].origin, 1);

    char buffer[64];
    int32_t written = 0;
    EXPECT_EQ(Docsift().ReadFilteredStream(stream, buffer, sizeof buffer, &written), 0);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(written)), "\xDF\xFF");
    ASSERT_GE(document.seeks.size(), 2u);
    const uint32_t documentOffset = static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5])
                                                                         << 8;
    EXPECT_EQ(document.seeks[1].distance,
              static_cast<int32_t>(documentOffset) - static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(document.seeks[1].origin, 1);
    EXPECT_EQ(Docsift().CloseFilteredStream(stream), 0);
}

} // namespace
} // namespace docsifttest
