// The reading protocol as a host sees it through Docsift's exports.
#include "DocsiftPlugin.h"
#include "DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace docsifttest {
namespace {

using filterhost::HostDocument;

TEST(Protocol, ExtensionListIsWpdAlone) {
    // The explicit length of 5 keeps both closing NULs, three letters plus two; built from the
    // bare literal, the string would end at the first NUL and hold only "WPD".
    EXPECT_EQ(Docsift().ExtensionListBytes(), std::string("WPD\0\0", 5));
}

TEST(Protocol, NoOpenStreamGives87AndWritesZeroFirst) {
    HostDocument document("");
    FilteredStream* stream = document.Stream();
    char buffer[4];
    // -1 is a value the call should not leave behind, so the 0 checked below can only have been
    // written by the failing read itself.
    int32_t written = -1;
    EXPECT_EQ(Docsift().ReadFilteredStream(stream, buffer, 4, &written), 87);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Docsift().CloseFilteredStream(stream), 87);
    EXPECT_EQ(document.readCalls + document.seekCalls, 0);
}

TEST(Protocol, SecondCloseGives87) {
    HostDocument document(Document("text"));
    FilteredStream* stream = document.Stream();
    // ASSERT rather than EXPECT: the checks after it mean nothing without an open stream, so the
    // test stops here if Create fails.
    ASSERT_EQ(Docsift().CreateFilteredStream(stream), 0);
    EXPECT_NE(stream->FilterState, nullptr);
    EXPECT_EQ(Docsift().CloseFilteredStream(stream), 0);
    // Close must clear FilterState, which puts the stream back in the state of one never opened;
    // the next close then gives the same 87 as in the test above.
    EXPECT_EQ(stream->FilterState, nullptr);
    EXPECT_EQ(Docsift().CloseFilteredStream(stream), 87);
}

TEST(Protocol, SizeZeroOrLessWritesNothingAndCallsNothing) {
    HostDocument document(Document("text"));
    FilteredStream* stream = document.Stream();
    ASSERT_EQ(Docsift().CreateFilteredStream(stream), 0);
    // The counts are taken after Create, which reads from the host itself, so that only calls made
    // by the reads below can change them.
    const int32_t reads = document.readCalls;
    const int32_t seeks = document.seekCalls;
    // The filler shows up any stray byte written to the buffer.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // INT32_MIN stands beside -1 because it has no positive counterpart and would turn into a huge
    // count if taken as unsigned.
    for (const int32_t size : {0, -1, INT32_MIN}) {
        int32_t written = -1;
        EXPECT_EQ(Docsift().ReadFilteredStream(stream, buffer, size, &written), 0);
        EXPECT_EQ(written, 0);
    }
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
    EXPECT_EQ(document.readCalls, reads);
    EXPECT_EQ(document.seekCalls, seeks);
    // The stream is still whole.
    int32_t written = 0;
    // The buffer is exactly as long as the text, so all four characters must still come out: the
    // refused reads consumed nothing.
    EXPECT_EQ(Docsift().ReadFilteredStream(stream, buffer, 4, &written), 0);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(written)), "text");
    EXPECT_EQ(Docsift().CloseFilteredStream(stream), 0);
}

TEST(Protocol, AfterTheEndEveryReadAsksTheHostAgainAndGivesNothing) {
    HostDocument document(Document("abc"));
    FilteredStream* stream = document.Stream();
    ASSERT_EQ(Docsift().CreateFilteredStream(stream), 0);
    char buffer[16];
    int32_t written = 0;
    // The text is shorter than the buffer, so this one call returns all of it and leaves the
    // stream at its end.
    ASSERT_EQ(Docsift().ReadFilteredStream(stream, buffer, 16, &written), 0);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(written)), "abc");
    for (int again = 0; again < 3; ++again) {
        // The count is taken afresh on each pass, so every read past the end has to make exactly
        // one host read, not just the first.
        const int32_t reads = document.readCalls;
        written = -1;
        EXPECT_EQ(Docsift().ReadFilteredStream(stream, buffer, 16, &written), 0);
        EXPECT_EQ(written, 0);
        EXPECT_EQ(document.readCalls, reads + 1);
    }
    EXPECT_EQ(Docsift().CloseFilteredStream(stream), 0);
}

TEST(Protocol, EmptyFileGivesAnEmptyText) {
    const filterhost::Conversion run = ConvertBytes("");
    EXPECT_EQ(run.createCode, 0);
    EXPECT_EQ(run.readCode, 0);
    EXPECT_EQ(run.closeCode, 0);
    EXPECT_EQ(run.text, "");
    EXPECT_TRUE(run.violations.empty());
}

TEST(Protocol, WindowSizedFileEndsAtTheNextRead) {
    // 65536 bytes is exactly what one host read asks for, so the first read comes back full and
    // says nothing about the end. The different first and last letters show a byte lost or shifted
    // at either edge.
    std::string bytes(65536, 'q');
    bytes.front() = 'A';
    bytes.back() = 'Z';
    HostDocument document(bytes);
    // The output buffer is larger than the text, so it is the size of the host reads, not of the
    // buffer, that splits the work.
    const filterhost::Conversion run = filterhost::Convert(Docsift(), document, {100000});
    EXPECT_EQ(run.text, bytes);
    // Create's read, the raw copy's one full window, and the read that finds the end.
    EXPECT_EQ(document.readCalls, 3);
    // The request stays a full window even for the read that finds the end.
    for (const int32_t count : document.requestedCounts) {
        EXPECT_EQ(count, 65536);
    }
}

} // namespace
} // namespace docsifttest
