// Real WordPerfect documents, read in place from the corpus folder when it is there: each one
// converts without failure, is recognised, and gives the same text whatever the host's buffer
// and delivery sizes.
#include "DocsiftPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace docsift_test {
namespace {

namespace fs = std::filesystem;

struct CorpusFile {
    std::string name;
    std::string bytes;
    std::string text; // with full windows and one large buffer
};

bool IsDocument(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".wpd" || extension == ".wp" || extension == ".wpt";
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loaded and converted once for all schedules.
const std::vector<CorpusFile>& Corpus() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> loaded;
        const fs::path folder(DOCSIFT_CORPUS_DIR);
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            return loaded;
        }
        std::map<std::string, fs::path> sorted;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && IsDocument(entry.path())) {
                sorted.emplace(entry.path().filename().string(), entry.path());
            }
        }
        for (const auto& [name, path] : sorted) {
            CorpusFile file{name, ReadWhole(path), {}};
            const filterhost::Conversion run = ConvertBytes(file.bytes, {{1 << 22}, {}});
            file.text = run.text;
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
} // namespace docsift_test
