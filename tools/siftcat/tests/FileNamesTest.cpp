// Extensions, stems and output names as the -o naming rule has them, and the choice of filter
// by name and by first bytes.
#include "FileNames.h"
#include "DocumentType.h"

#include <gtest/gtest.h>

namespace siftcat {
namespace {

TEST(FileNamesTest, ExtensionAndStem) {
    struct Case {
        const char* name;
        const char* extension;
        const char* stem;
    };
    // Only a dot in the last path component counts, and not one that opens the name: ".profile"
    // has no extension, while in "..htm" the second dot starts it and leaves the stem ".".
    const Case cases[] = {
        {"page.html", ".html", "page"},
        {"archive.tar.gz", ".gz", "archive.tar"},
        {"README", "", "README"},
        {".profile", "", ".profile"},
        {"..hidden.htm", ".htm", "..hidden"},
        {"..htm", ".htm", "."},
        {"sub/.profile", "", "sub/.profile"},
        {"name.", ".", "name"},
        {"sub.d/page", "", "sub.d/page"},
        {"sub/a.wpd", ".wpd", "sub/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionOf(c.name), c.extension) << c.name;
        EXPECT_EQ(StemOf(c.name), c.stem) << c.name;
    }
}

TEST(FileNamesTest, OutputNamesTakeTheFirstFreeNumber) {
    // With false, names that differ only in case are distinct, so "A.txt" is still free after
    // "a.txt".
    OutputNames exact(false);
    EXPECT_EQ(exact.Take("a.html"), "a.txt");
    EXPECT_EQ(exact.Take("a.htm"), "a-2.txt");
    EXPECT_EQ(exact.Take("A.wpd"), "A.txt");
    EXPECT_EQ(exact.Take("a-2.htm"), "a-2-2.txt"); // a-2.txt is taken by the second input
    // Both "a.txt" and "a-2.txt" are gone by now, so the count goes on to 3.
    EXPECT_EQ(exact.Take("a"), "a-3.txt");
    EXPECT_EQ(exact.Take("sub/a.wpd"), "sub/a.txt");
    EXPECT_EQ(exact.Take("stdin"), "stdin.txt");

    // With true, case is ignored in comparing but kept in the result: "PAGE-2.txt" collides with
    // "page-2.txt" and becomes "PAGE-2-2.txt".
    OutputNames folded(true);
    EXPECT_EQ(folded.Take("Page.html"), "Page.txt");
    EXPECT_EQ(folded.Take("page.wpd"), "page-2.txt");
    EXPECT_EQ(folded.Take("PAGE-2.htm"), "PAGE-2-2.txt");
}

TEST(DocumentTypeTest, ByNameAndByFirstBytes) {
    for (const char* name : {"a.htm", "a.HTML", "a.xhtml", "a.shtml", "..htm"}) {
        EXPECT_EQ(TypeByName(name), DocumentType::Html) << name;
    }
    for (const char* name : {"a.wpd", "a.WP", "a.wp6", "a.wp7", "a.wpt"}) {
        EXPECT_EQ(TypeByName(name), DocumentType::WordPerfect) << name;
    }
    // ".htm" is a name without an extension, and in "a.html.bak" only the last extension decides.
    for (const char* name : {"a.txt", "a", ".htm", "a.html.bak"}) {
        EXPECT_EQ(TypeByName(name), std::nullopt) << name;
    }

    struct Case {
        std::string head;
        std::optional<DocumentType> type;
    };
    // Blanks may precede the markup of an HTML page, but the WordPerfect signature must sit at the
    // very first byte. A tag after other text does not make a page.
    const Case cases[] = {
        {"\xFFWPC\x10", DocumentType::WordPerfect},
        {"<!DOCTYPE html>", DocumentType::Html},
        {" \t\r\n\f\v<p>", DocumentType::Html},
        {" \xFFWPC", std::nullopt},
        {"plain <b>", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeByContent(c.head.data(), c.head.size()), c.type) << c.head;
    }
}

} // namespace
} // namespace siftcat
