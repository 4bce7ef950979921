// Real WordPerfect documents, read in place from the corpus folder when it is there: each one
// converts without failure, is recognised, and gives the same text whatever the host's buffer
// and delivery sizes.
#include "CorpusFiles.h"
#include "DocsiftPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docsifttest {
namespace {

struct CorpusFile {
    std::string name;
    std::string bytes;
    std::string text; // with full windows and one large buffer
};

// Loaded and converted once for all schedules.
const std::vector<CorpusFile>& Corpus() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> loaded;
        for (CorpusDocument& document : LoadCorpus(DOCSIFT_CORPUS_DIR)) {
            CorpusFile file{std::move(document.name), std::move(document.bytes), {}};
            file.text = ConvertBytes(file.bytes, {{1 << 22}, {}}).text;
            loaded.push_back(std::move(file));
        }
        return loaded;
    }();
    return files;
}

TEST(Corpus, EveryDocumentConvertsAndIsRecognised) {
    if (Corpus().empty()) {
        GTEST_SKIP() << "no WordPerfect documents in " << DOCSIFT_CORPUS_DIR;
    }
    for (const CorpusFile& file : Corpus()) {
        SCOPED_TRACE(file.name);
        const filterhost::Conversion run = ConvertBytes(file.bytes);
        EXPECT_TRUE(run.violations.empty()) << run.violations.front();
        EXPECT_EQ(run.createCode, 0);
        EXPECT_EQ(run.readCode, 0);
        EXPECT_EQ(run.closeCode, 0);
        EXPECT_FALSE(run.text.empty());
        // A raw copy would give the file itself.
        EXPECT_LT(run.text.size(), file.bytes.size());
        EXPECT_TRUE(run.text == file.text);
    }
}

TEST(Corpus, KnownSentenceComesThrough) {
    for (const CorpusFile& file : Corpus()) {
        if (file.name == "alfresco-quick.wpd") {
            EXPECT_NE(file.text.find("The quick brown fox jumps over the lazy dog"),
                      std::string::npos);
            return;
        }
    }
    GTEST_SKIP() << "alfresco-quick.wpd is not in " << DOCSIFT_CORPUS_DIR;
}

class CorpusSchedules : public testing::TestWithParam<HostSchedule> {};

TEST_P(CorpusSchedules, TextSurvivesTheSchedule) {
    if (Corpus().empty()) {
        GTEST_SKIP() << "no WordPerfect documents in " << DOCSIFT_CORPUS_DIR;
    }
    for (const CorpusFile& file : Corpus()) {
        SCOPED_TRACE(file.name);
        const filterhost::Conversion run = ConvertBytes(file.bytes, GetParam());
        EXPECT_TRUE(run.violations.empty()) << run.violations.front();
        EXPECT_EQ(run.readCode, 0);
        EXPECT_TRUE(run.text == file.text) << "text differs";
    }
}

INSTANTIATE_TEST_SUITE_P(BuffersAndDeliveries, CorpusSchedules,
                         testing::Values(HostSchedule{{1}, {}}, HostSchedule{{7}, {}},
                                         HostSchedule{{4096}, {}}, HostSchedule{{65536}, {}},
                                         HostSchedule{{65536}, {7}}, HostSchedule{{4096}, {1}},
                                         HostSchedule{{1, 4096}, {24, 999, 4097}},
                                         HostSchedule{{7}, {65535, 13}}));

} // namespace
} // namespace docsifttest
