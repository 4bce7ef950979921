// The real WordPerfect documents of the corpus folder, read in place and never copied into the
// tree. An absent folder gives no documents.
#pragma once

#include <string>
#include <vector>

namespace docsifttest {

struct CorpusDocument {
    std::string name;
    std::string bytes;
};

// The folder's .wpd, .wp and .wpt files, sorted by name.
std::vector<CorpusDocument> LoadCorpus(const std::string& folder);

} // namespace docsifttest
