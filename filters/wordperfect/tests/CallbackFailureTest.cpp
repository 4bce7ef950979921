// A host callback that fails: its code comes back unchanged and the stream is closed, or, while
// the header is walked, the stream turns into a raw copy. The codes include 13 and 10001, which
// must never be taken for the end of the data or for a switch to raw copy.
#include "DocsiftPlugin.h"
#include "DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace docsifttest {
namespace {

using filterhost::CallbackFailure;
using filterhost::Conversion;
using filterhost::HostDocument;

enum class Callback { Read, Seek };

// When createFails is set the test stops after Create, so readFails and text are not looked at.
// Otherwise text is all that must have arrived by the end, including what came before a failing
// Read.
struct FailureCase {
    const char* name;
    std::string bytes;
    std::vector<int32_t> deliveries;
    Callback callback;
    int32_t call; // which call of that callback fails, from 1
    // What the host sees.
    bool createFails;
    bool readFails;
    std::string text;
};

// googletest finds this by argument-dependent lookup and prints the name in place of the case's
// raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr uint32_t kDocumentOffset = 1024;

// The file is 1024 + 70000 = 71024 bytes, so one 65536-byte chunk cannot hold it and a second read
// is needed. By then 65536 - 1024 = 64512 letters have been decoded.
std::string LongDocument() {
    WordPerfectDocument wpd;
    wpd.documentOffset = kDocumentOffset;
    wpd.codes = std::string(70000, 'a');
    return wpd.Build();
}

// The group starts at 1026 and is 2004 bytes long with its 4-byte head, so it ends at 3030. With a
// first delivery of 1200 bytes that end is outside the chunk, and passing over the group takes a
// seek.
std::string DocumentWithSkip() {
    WordPerfectDocument wpd;
    wpd.documentOffset = kDocumentOffset;
    wpd.codes = "ab" + VariableGroup(0xD1, std::string(2000, 'Q')) + "c";
    return wpd.Build();
}

const std::string kNotWordPerfect = "plain text, not a WordPerfect document";

// In RawCopyRead the first read is Create's look at the file, the second gives the first 10 bytes
// again after the rewind, and the third fails, which leaves 10 bytes of text.
std::vector<FailureCase> Cases() {
    const std::string small = Document("text");
    return {
        {"FirstReadInCreate", small, {}, Callback::Read, 1, true, false, ""},
        {"ReadDuringHeaderWalk", small, {16}, Callback::Read, 2, false, false, small},
        {"SeekDuringHeaderWalk", small, {16}, Callback::Seek, 1, false, false, small},
        {"Rewind", kNotWordPerfect, {}, Callback::Seek, 1, true, false, ""},
        {"RawCopyRead",
         kNotWordPerfect,
         {10},
         Callback::Read,
         3,
         false,
         true,
         kNotWordPerfect.substr(0, 10)},
        {"ReadDuringRead",
         LongDocument(),
         {},
         Callback::Read,
         2,
         false,
         true,
         std::string(65536 - kDocumentOffset, 'a')},
        {"SeekDuringRead", DocumentWithSkip(), {1200}, Callback::Seek, 1, false, true, "ab"},
    };
}

class CallbackFailing : public testing::TestWithParam<std::tuple<FailureCase, int32_t>> {};

TEST_P(CallbackFailing, HostCodeComesBackUnchangedOrTheFileIsCopiedRaw) {
    const auto& [c, code] = GetParam();
    HostDocument document(c.bytes);
    document.deliveries = c.deliveries;
    (c.callback == Callback::Read ? document.readFailure : document.seekFailure) =
        CallbackFailure{c.call, code};

    const Conversion run = filterhost::Convert(Docsift(), document, {100000});
    EXPECT_TRUE(run.violations.empty()) << run.violations.front();
    const int32_t calls = c.callback == Callback::Read ? document.readCalls : document.seekCalls;
    ASSERT_GE(calls, c.call) << "the failing call was never made";
    if (c.createFails) {
        EXPECT_EQ(run.createCode, code);
        EXPECT_EQ(document.Stream()->FilterState, nullptr);
        return;
    }
    EXPECT_EQ(run.createCode, 0);
    // Holds for failing reads too: text decoded before the failure must still reach the host.
    EXPECT_EQ(run.text, c.text);
    if (c.readFails) {
        EXPECT_EQ(run.readCode, code);
        EXPECT_EQ(run.closeCode, 87) << "the failed Read should have closed the stream";
    } else {
        EXPECT_EQ(run.readCode, 0);
        EXPECT_EQ(run.closeCode, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, CallbackFailing,
                         testing::Combine(testing::ValuesIn(Cases()),
                                          testing::Values(13, 10001, 5, -1)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so -1
                             // becomes minus1, as in Rewind_minus1.
                             const int32_t code = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    (code < 0 ? "minus" + std::to_string(-code)
                                              : std::to_string(code));
                         });

} // namespace
} // namespace docsifttest
