// The rules behind registration that need no Palm desktop: which registered conduit folder names
// unregistration may delete, how folder names are joined, and the error box's descriptions.
#include <gtest/gtest.h>

#include <palmsim/codes.h>
#include <string>

#include "registration/ConduitFolderNames.h"
#include "registration/ConduitManagerErrors.h"

namespace {

// A name passes only as one path component: separators, a drive colon, wildcards, quotes, angle
// brackets, a pipe or a tab disqualify it. Names made up solely of dots and spaces fail too,
// because Windows can resolve them to the users folder itself or its parent, and deletion would
// then reach far more than one conduit's folder. A dot beside other characters is harmless, as in
// "v1.2".
TEST(ConduitFolderName, OnlyOnePlainFolderBelowTheUsersFolderMayBeDeleted) {
    struct Case {
        const char* name;
        bool plain;
    };
    for (const Case c :
         {Case{"Slatefeed", true}, Case{"Slate feed", true},   Case{"a", true},
          Case{".hidden", true},   Case{"v1.2", true},         Case{"Slatefeed.", true},
          Case{"", false},         Case{".", false},           Case{"..", false},
          Case{"...", false},      Case{" ", false},           Case{". .", false},
          Case{"a\\b", false},     Case{"\\Slatefeed", false}, Case{"Slatefeed\\", false},
          Case{"a/b", false},      Case{"C:", false},          Case{"a:b", false},
          Case{"*", false},        Case{"Slate?", false},      Case{"a|b", false},
          Case{"a\"b", false},     Case{"<a>", false},         Case{"a\tb", false}}) {
        EXPECT_EQ(IsPlainFolderName(c.name), c.plain) << '"' << c.name << '"';
    }
}

// Unlike a conduit folder name, this path may have several components, with either slash between
// them and one backslash at the end. Parent steps, a leading backslash, a drive and an empty
// component are refused; "a\..\..\b" starts below the core folder but climbs out of it at the
// second step.
TEST(UserFolderName, OnlyFoldersInsideTheCoreFolderAreUsed) {
    struct Case {
        const char* relative;
        bool inside;
    };
    for (const Case c :
         {Case{"SmithJ", true}, Case{"SmithJ\\", true}, Case{"Group\\SmithJ", true},
          Case{"Group/SmithJ", true}, Case{"Smith J", true}, Case{"", false}, Case{".", false},
          Case{"..", false}, Case{"..\\Outside", false}, Case{"a\\..\\..\\b", false},
          Case{"\\Palm", false}, Case{"C:\\Palm", false}, Case{"a\\\\b", false}, Case{"\\", false},
          Case{"*", false}}) {
        EXPECT_EQ(IsFolderInsideCore(c.relative), c.inside) << '"' << c.relative << '"';
    }
}

// Either a drive letter, colon and backslash, or a network path with both server and share.
// "C:Palm" depends on the current folder of drive C and "\Palm" on the current drive, so neither
// names one fixed place.
TEST(CoreFolder, OnlyAnAbsolutePathIsUsed) {
    struct Case {
        const char* core;
        bool absolute;
    };
    for (const Case c :
         {Case{"C:\\Palm", true}, Case{"c:\\", true}, Case{"Z:\\tmp\\w\\Palm", true},
          Case{"\\\\server\\share", true}, Case{"\\\\server\\share\\Palm", true}, Case{"", false},
          Case{"Palm", false}, Case{"Palm\\", false}, Case{".\\Palm", false},
          Case{"..\\Palm", false}, Case{"\\Palm", false}, Case{"C:", false}, Case{"C:Palm", false},
          Case{"C:/Palm", false}, Case{"1:\\Palm", false}, Case{"\\\\", false},
          Case{"\\\\server", false}, Case{"\\\\server\\", false}, Case{"\\\\\\share", false}}) {
        EXPECT_EQ(IsAbsoluteFolder(c.core), c.absolute) << '"' << c.core << '"';
    }
}

TEST(ConduitFolderName, JoinAddsABackslashOnlyWhereOneIsMissing) {
    EXPECT_EQ(JoinFolder("C:\\Palm", "SmithJ"), "C:\\Palm\\SmithJ");
    EXPECT_EQ(JoinFolder("C:\\Palm\\", "SmithJ"), "C:\\Palm\\SmithJ");
    EXPECT_EQ(JoinFolder("C:\\", "Palm"), "C:\\Palm");
    // An empty base gets no backslash, which would turn the relative name into a path from the
    // drive's root.
    EXPECT_EQ(JoinFolder("", "SmithJ"), "SmithJ");
    EXPECT_EQ(JoinFolder("C:\\Palm", ""), "C:\\Palm\\");
}

TEST(ConduitManagerErrors, EveryCodeConduitManagerAnswersHasItsOwnLine) {
    namespace cm = palmsim::cm;
    // The text must stay on one line, since the message is built as a single line around it.
    for (const int32_t code :
         {cm::kBadArgument, cm::kStoreFailed, cm::kNoEntry, cm::kEntryExists, cm::kWorldInvalid,
          cm::kBufferTooSmall, cm::kNoValue, cm::kBadCreator}) {
        const std::string text = ConduitManagerErrorText(code);
        EXPECT_NE(text, "unknown error") << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code;
    }
    EXPECT_STREQ(ConduitManagerErrorText(0), "unknown error");
    // A code without an entry gets the fallback text, even though it lies close to known ones.
    EXPECT_STREQ(ConduitManagerErrorText(-1004), "unknown error");
    EXPECT_EQ(ConduitManagerErrorMessage(-1012),
              "Error -1012 :the creator ID is not four characters long");
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so negating it directly would give a wider type.
    EXPECT_EQ(ConduitManagerErrorMessage(-2147483647 - 1), "Error -2147483648 :unknown error");
}

} // namespace
