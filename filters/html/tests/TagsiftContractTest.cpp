// Tagsift's side of the plug-in contract, through its real exports: the extension list, closed
// streams, the reading protocol at the end of the text, and host callback failures.
#include "Conversion.h"
#include "HostDocument.h"
#include "TagsiftPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using filterhost::HostDocument;

// Opens a stream over `html` and closes it when the test is done.
class OpenStream {
public:
    explicit OpenStream(std::string html) : document(std::move(html)) {
        EXPECT_EQ(Tagsift().CreateFilteredStream(document.Stream()), 0);
    }
    ~OpenStream() {
        if (document.Stream()->FilterState != nullptr) {
            Tagsift().CloseFilteredStream(document.Stream());
        }
    }
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;

    // One Read call; returns its code and appends what it wrote to `text`.
    int32_t Read(int32_t size, int32_t& written) {
        std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
        written = -1;
        const int32_t code =
            Tagsift().ReadFilteredStream(document.Stream(), buffer.data(), size, &written);
        if (written > 0) {
            text.append(buffer.data(), static_cast<size_t>(written));
        }
        return code;
    }

    HostDocument document;
    std::string text;
};

TEST(TagsiftContract, ExtensionListIsHtmAndHtml) {
    EXPECT_EQ(Tagsift().ExtensionListBytes(), std::string("HTM\0HTML\0\0", 10));
}

TEST(TagsiftContract, ClosedStreamAnswers87) {
    HostDocument document("<p>x");
    FilteredStream* stream = document.Stream();
    char buffer[8];
    int32_t written = -1;
    EXPECT_EQ(Tagsift().ReadFilteredStream(stream, buffer, sizeof buffer, &written), 87);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Tagsift().CloseFilteredStream(stream), 87);

    ASSERT_EQ(Tagsift().CreateFilteredStream(stream), 0);
    EXPECT_NE(stream->FilterState, nullptr);
    EXPECT_EQ(Tagsift().CloseFilteredStream(stream), 0);
    EXPECT_EQ(stream->FilterState, nullptr);
    EXPECT_EQ(Tagsift().CloseFilteredStream(stream), 87);
    written = -1;
    EXPECT_EQ(Tagsift().ReadFilteredStream(stream, buffer, sizeof buffer, &written), 87);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(document.readCalls, 0);
}

TEST(TagsiftContract, CreateCallsNothingAndEmptyDocumentEndsAtOnce) {
    OpenStream stream("");
    EXPECT_EQ(stream.document.readCalls, 0);
    int32_t written = -1;
    EXPECT_EQ(stream.Read(100, written), 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(stream.document.readCalls, 1);
}

TEST(TagsiftContract, SizeZeroOrLessReadsNothing) {
    OpenStream stream("abc");
    for (int32_t size : {0, -1, INT32_MIN}) {
        char buffer[4] = {'#', '#', '#', '#'};
        int32_t written = -1;
        EXPECT_EQ(Tagsift().ReadFilteredStream(stream.document.Stream(), buffer, size, &written),
                  0);
        EXPECT_EQ(written, 0);
        EXPECT_EQ(std::string(buffer, 4), "####");
    }
    EXPECT_EQ(stream.document.readCalls, 0);
}

// ReadProc always gets the window at the start of the state block and a count of 65,536.
TEST(TagsiftContract, ReadsWholeWindowsIntoTheStateBlock) {
    filterhost::HostDocument document(std::string(200000, 'x'));
    document.deliveries = {65536, 1000, 7};
    ASSERT_EQ(Tagsift().CreateFilteredStream(document.Stream()), 0);
    const void* block = document.Stream()->FilterState;
    std::vector<char> buffer(300000);
    int32_t written = -1;
    EXPECT_EQ(Tagsift().ReadFilteredStream(document.Stream(), buffer.data(),
                                           static_cast<int32_t>(buffer.size()), &written),
              0);
    EXPECT_EQ(written, 200000);
    EXPECT_EQ(Tagsift().CloseFilteredStream(document.Stream()), 0);
    ASSERT_FALSE(document.requestedCounts.empty());
    for (size_t i = 0; i < document.requestedCounts.size(); ++i) {
        EXPECT_EQ(document.requestedCounts[i], 65536) << "call " << i;
        EXPECT_EQ(document.readBuffers[i], block) << "call " << i;
    }
}

// A document of exactly one window: the first read fills the buffer without looking further;
// the text ends at the next ReadProc call. The end is not remembered.
TEST(TagsiftContract, ExactWindowEndsAtNextEmptyDelivery) {
    OpenStream stream(std::string(65536, 'a'));
    int32_t written = -1;
    EXPECT_EQ(stream.Read(65536, written), 0);
    EXPECT_EQ(written, 65536);
    EXPECT_EQ(stream.document.readCalls, 1);
    EXPECT_EQ(stream.Read(65536, written), 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(stream.document.readCalls, 2);
    EXPECT_EQ(stream.Read(65536, written), 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(stream.document.readCalls, 3);
    EXPECT_EQ(stream.text, std::string(65536, 'a'));
}

TEST(TagsiftContract, LargerBufferEndsInTheSameCall) {
    OpenStream stream(std::string(65536, 'a'));
    int32_t written = -1;
    EXPECT_EQ(stream.Read(70000, written), 0);
    EXPECT_EQ(written, 65536);
    EXPECT_EQ(stream.document.readCalls, 2);
}

// A failing ReadProc's code comes back unchanged, whatever it is, with the bytes of this call
// counted. The stream stays open: a later read goes on where the text stopped, and Close frees it.
TEST(TagsiftContract, ReadProcFailurePassesCodeAndKeepsStream) {
    for (int32_t code : {5, 13, 14, 87, 10001, -1}) {
        SCOPED_TRACE(code);
        OpenStream stream("Hello <b>world</b>");
        stream.document.deliveries = {3};
        stream.document.readFailure = {3, code};
        int32_t written = -1;
        EXPECT_EQ(stream.Read(100, written), code);
        EXPECT_EQ(written, 6); // "Hel", "lo " from the first two deliveries
        EXPECT_NE(stream.document.Stream()->FilterState, nullptr);
        EXPECT_EQ(stream.Read(100, written), 0);
        EXPECT_EQ(stream.text, "Hello world ");
        EXPECT_EQ(Tagsift().CloseFilteredStream(stream.document.Stream()), 0);
    }
}

TEST(TagsiftContract, FailureAtFirstCallWritesNothing) {
    OpenStream stream("abc");
    stream.document.readFailure = {1, 1117};
    int32_t written = -1;
    EXPECT_EQ(stream.Read(10, written), 1117);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Tagsift().CloseFilteredStream(stream.document.Stream()), 0);
}

// Streams share nothing but the tag index: two interleaved documents, one byte at a time, each
// in the middle of a different tag or entity at every turn.
TEST(TagsiftContract, InterleavedStreamsAreIndependent) {
    OpenStream first("<HEAD><TITLE>One</TITLE></HEAD>a&amp;b<p>c");
    OpenStream second("x<script>y</script>z&#66;<!-- q -->w");
    first.document.deliveries = {1};
    second.document.deliveries = {2};
    bool firstOpen = true;
    bool secondOpen = true;
    while (firstOpen || secondOpen) {
        int32_t written = 0;
        if (firstOpen) {
            ASSERT_EQ(first.Read(1, written), 0);
            firstOpen = written == 1;
        }
        if (secondOpen) {
            ASSERT_EQ(second.Read(1, written), 0);
            secondOpen = written == 1;
        }
    }
    EXPECT_EQ(first.text, "One\ra&b\rc");
    EXPECT_EQ(second.text, "x zBw");
}

} // namespace
