// ScanWindow with the fast path of each instruction set against the reference scanner alone. Both
// run in lockstep over the same document with the reading protocol of ReadFilteredStream and
// random buffer and delivery sizes; after every scan they must have written the same bytes,
// stopped at the same window byte and left the same state. Inputs: the HTML files in the
// repository and, when the build names one, in a documentation folder, and generated markup soups
// of every construct the scanner knows. A set the processor lacks is skipped, and says so.
#include "HtmlScanner.h"
#include "HtmlTables.h"
#include "ScannerLockstep.h"
#include "TagWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using filter::InstructionSet;

testing::AssertionResult ScanInLockstep(InstructionSet set, const std::string& document,
                                        uint32_t seed) {
    const std::string difference = tagsift::lockstep::ScanInLockstep(set, document, seed);
    if (difference.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << difference;
}

// A markup soup: text, white space of every kind, break and ordinary tags in both cases with
// attributes, head and title sections, scripts, comments with stray dashes, entities of every
// form, over-long tags and names, and arbitrary bytes.
class SoupWriter {
public:
    explicit SoupWriter(uint32_t seed) : rng_(seed) {}

    std::string Document(size_t size) {
        std::string out;
        while (out.size() < size) {
            Piece(out);
        }
        return out;
    }

private:
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    template <size_t N> const char* OneOf(const char* const (&items)[N]) { return items[Below(N)]; }

    // Random case, as tags come in either.
    std::string Cased(const std::string& s) {
        std::string out = s;
        for (char& c : out) {
            if (Below(3) == 0 && c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return out;
    }

    void Word(std::string& out) {
        for (size_t n = 1 + Below(12); n > 0; --n) {
            out += Below(20) == 0 ? static_cast<char>(0x80 + Below(128))
                                  : static_cast<char>('a' + Below(26));
        }
    }

    void Blank(std::string& out) {
        static const char kBlanks[] = {' ', ' ', ' ', '\n', '\r', '\t', '\0', '\x0b', '\x1f'};
        for (size_t n = 1 + (Below(3) == 0 ? Below(12) : 0); n > 0; --n) {
            out += kBlanks[Below(sizeof kBlanks)];
        }
    }

    void Tag(std::string& out) {
        static const char* const kNames[] = {
            "P",     "/P",     "BR",     "DIV",     "/DIV",     "TABLE", "/TABLE", "LI",
            "H1",    "/H3",    "HR",     "TR",      "FRAMESET", "UL",    "/UL",    "A",
            "/A",    "B",      "SPAN",   "TD",      "PRE",      "BODY",  "HEAD",   "/HEAD",
            "TITLE", "/TITLE", "SCRIPT", "SCRIPTX", "/SCRIPT",  "STYLE", "BODYX",  "META"};
        out += '<';
        out += Cased(OneOf(kNames));
        switch (Below(6)) {
        case 0:
            out += " class=\"a b\" href='x&amp;y'";
            break;
        case 1:
            out += Below(2) ? "\n" : "/";
            break;
        case 2:
            out += " a<b";
            break;
        case 3:
            if (Below(4) == 0) {
                out += ' ' + std::string(240 + Below(40), 'x');
            }
            break;
        default:
            break;
        }
        if (Below(20) != 0) {
            out += '>';
        }
    }

    void Entity(std::string& out) {
        static const char* const kNames[] = {
            "amp",           "lt",   "gt", "quot", "nbsp", "copy", "shy", "eacute", "Yacute",
            "yuml",          "AMP",  "T",  "#65",  "#$41", "#x41", "#-1", "#",      "#+7",
            "#999999999999", "euro", ""};
        static const char* const kEnds[] = {";", ";", " ", "\n", "<", ">", "&", ""};
        out += '&';
        out += Below(30) == 0 ? std::string(260, 'q') : std::string(OneOf(kNames));
        out += OneOf(kEnds);
    }

    void Comment(std::string& out) {
        static const char* const kInside[] = {" c ", " -- d ", "-", "->", "<p>", "x--y", ""};
        static const char* const kEnds[] = {"-->", "--->", "-- >", "->", "---->"};
        out += "<!--";
        for (size_t n = Below(4); n > 0; --n) {
            out += OneOf(kInside);
        }
        out += OneOf(kEnds);
    }

    void Script(std::string& out) {
        static const char* const kBodies[] = {"if (a<b) c=1;", "x && y",       "t='</TITLE>'",
                                              "<<>>",          "a</SCRIPT >b", "q<!-- r -->"};
        out += Cased("<SCRIPT");
        out += Below(2) ? ">" : " type=js>";
        for (size_t n = 1 + Below(3); n > 0; --n) {
            out += OneOf(kBodies);
        }
        if (Below(8) != 0) {
            out += Cased("</SCRIPT>");
        }
    }

    void Piece(std::string& out) {
        static const char* const kOdd[] = {"<!",    "<!-", "<>", "<!>", "<!DOCTYPE html>",
                                           "<!-x>", "<<",  ">",  "&&"};
        switch (Below(16)) {
        case 0:
        case 1:
        case 2:
        case 3:
            Word(out);
            break;
        case 4:
        case 5:
        case 6:
            Blank(out);
            break;
        case 7:
        case 8:
            Tag(out);
            break;
        case 9:
            Entity(out);
            break;
        case 10:
            Comment(out);
            break;
        case 11:
            out += OneOf(kOdd);
            break;
        case 12:
            if (Below(4) == 0) {
                Script(out);
            }
            break;
        case 13:
            for (size_t n = 1 + Below(8); n > 0; --n) {
                out += static_cast<char>(Below(256));
            }
            break;
        default:
            // Plain prose: long runs of words and single spaces, the bulk case.
            for (size_t n = Below(40); n > 0; --n) {
                Word(out);
                out += ' ';
            }
            break;
        }
    }

    std::mt19937 rng_;
};

class ScannerDifferential : public testing::TestWithParam<InstructionSet> {
protected:
    void SetUp() override {
        if (GetParam() > filter::isa_detail::SupportedInstructionSet()) {
            GTEST_SKIP() << "this processor has no " << filter::InstructionSetName(GetParam());
        }
    }
};

TEST_P(ScannerDifferential, GeneratedMarkup) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SoupWriter writer(seed);
        const std::string document = writer.Document(seed % 4 == 0 ? 200000 : 100 + seed * 500);
        EXPECT_TRUE(ScanInLockstep(GetParam(), document, seed)) << "seed " << seed;
    }
}

// Text runs that end at every offset within a word, with whole words on both sides.
TEST_P(ScannerDifferential, RunsEndingAtEveryOffset) {
    const char* const kStops[] = {"<", "&", "  ", "\n\n", "\t "};
    for (const char* stop : kStops) {
        std::string document = "x";
        for (int length = 0; length < 40; ++length) {
            document += std::string(static_cast<size_t>(length), 'a') + stop + "b<p> q ";
        }
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            EXPECT_TRUE(ScanInLockstep(GetParam(), document, seed)) << "stop \"" << stop << "\"";
        }
    }
}

// Tags of every length between runs of text of many lengths, so that the text a block keeps
// starts and ends at every offset of a block, with tag ends inside it that write a space or a CR.
TEST_P(ScannerDifferential, KeptRunsAtEveryOffsetOfABlock) {
    const std::string text = "a run of text that goes on for more than half of a block of bytes";
    std::string document = "<body>";
    for (int length = 0; length < 80; ++length) {
        document += "<i" + std::string(static_cast<size_t>(length), 'y') + ">";
        document += text.substr(0, static_cast<size_t>(length * 7) % text.size() + 1) + "</i> and";
        document += length % 2 == 0 ? "<br>" : "<p>";
        document += "more ";
    }
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        EXPECT_TRUE(ScanInLockstep(GetParam(), document, seed)) << "seed " << seed;
    }
}

// Every name the fast path looks for, the same names closed, and names that share their first
// two bytes, in both cases and before each kind of word end, with the "<" at every offset of a
// block, in the head and after it: the lanes narrow the tags down to candidates by their first
// bytes, and one they pass over is one whose line break or rule goes missing.
TEST_P(ScannerDifferential, EveryNameLookedForAtEveryOffset) {
    std::vector<std::string> names;
    for (const tagsift::TagName& name : tagsift::BreakTags) {
        names.emplace_back(reinterpret_cast<const char*>(name.bytes), name.length);
    }
    for (const tagsift::TagName& name : tagsift::kHeadRuleTags) {
        names.emplace_back(reinterpret_cast<const char*>(name.bytes), name.length);
    }
    const size_t looked = names.size();
    for (size_t i = 0; i < looked; ++i) {
        names.push_back(names[i][0] == '/' ? names[i].substr(1) : "/" + names[i]);
    }
    for (const char* other : {"SCRIPT", "SCRIPTX", "!DOCTYPE", "LINK", "TBODY", "TH", "BASE",
                              "FONT", "DATA", "TO", "P1", "P.", "H8", "C1", "SPAN"}) {
        names.emplace_back(other);
    }
    std::string document;
    size_t count = 0;
    for (const std::string& name : names) {
        for (const bool lower : {false, true}) {
            for (const char* end : {">", " a=1>", "\n>", "/>"}) {
                std::string tag = "<";
                for (const char c : name) {
                    tag +=
                        lower ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
                }
                tag += end;
                if (name.rfind("SCRIPT", 0) == 0) {
                    tag += " x </script>";
                }
                // A prime step through the offsets of a block, text before and after each tag.
                const std::string pad(count++ * 37 % 64, 'w');
                document += "<head>" + pad + " t " + tag + " u</head> v" + pad + tag + "w ";
            }
        }
    }
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        EXPECT_TRUE(ScanInLockstep(GetParam(), document, seed)) << "seed " << seed;
    }
}

std::vector<std::filesystem::path> HtmlFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".html" || extension == ".htm")) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each page in file order, so that a failure names the same file every time, up to a few
// megabytes in all.
void ScanPagesInLockstep(InstructionSet set, const std::vector<std::filesystem::path>& files) {
    size_t total = 0;
    uint32_t seed = 0;
    for (const auto& path : files) {
        const std::string document = ReadFile(path);
        EXPECT_TRUE(ScanInLockstep(set, document, ++seed)) << path;
        total += document.size();
        if (total > 4'000'000) {
            break;
        }
    }
}

TEST_P(ScannerDifferential, RepositoryPages) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {TAGSIFT_SAMPLES_DIR, TAGSIFT_SEEDS_DIR}) {
        const auto found = HtmlFiles(folder);
        files.insert(files.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(files.empty()) << "no HTML samples found in the repository";
    ScanPagesInLockstep(GetParam(), files);
}

// Real documentation pages, from the folder the build names (TAGSIFT_DOCS_DIR), when it is there.
// A folder that is there without pages is a mistake in the build's settings.
TEST_P(ScannerDifferential, DocumentationPages) {
    if (std::strlen(TAGSIFT_DOCS_DIR) == 0) {
        GTEST_SKIP() << "no documentation folder configured (TAGSIFT_DOCS_DIR)";
    }
    std::error_code error;
    if (!std::filesystem::is_directory(TAGSIFT_DOCS_DIR, error)) {
        GTEST_SKIP() << "the documentation folder " << TAGSIFT_DOCS_DIR << " is not there";
    }
    const auto files = HtmlFiles(TAGSIFT_DOCS_DIR);
    ASSERT_FALSE(files.empty()) << "no HTML pages in " << TAGSIFT_DOCS_DIR;
    ScanPagesInLockstep(GetParam(), files);
}

INSTANTIATE_TEST_SUITE_P(FastPath, ScannerDifferential,
                         testing::Values(InstructionSet::Portable, InstructionSet::Sse2,
                                         InstructionSet::Avx2),
                         [](const testing::TestParamInfo<InstructionSet>& info) {
                             return std::string(filter::InstructionSetName(info.param));
                         });

} // namespace
