/*
 * Supplies the generated documents' text one word at a time, drawn from a fixed table that also
 * holds numbers, abbreviations and words with punctuation attached.
 */
#include "Words.h"

#include <array>

namespace generate {

namespace {

// The declared size must follow the list. With more than 96 words the build fails, but with fewer
// it passes and the remaining entries are empty views that AnyWord could hand out.
constexpr std::array<std::string_view, 96> kWords = {
    "the",      "of",        "and",      "to",       "in",        "a",         "is",
    "that",     "for",       "it",       "as",       "with",      "was",       "on",
    "be",       "by",        "this",     "are",      "from",      "at",        "or",
    "which",    "an",        "not",      "have",     "has",       "one",       "all",
    "document", "text",      "filter",   "stream",   "window",    "buffer",    "page",
    "section",  "paragraph", "letter",   "report",   "committee", "agreement", "purchase",
    "order",    "terms",     "contract", "meeting",  "schedule",  "results",   "table",
    "figure",   "program",   "system",   "council",  "district",  "student",   "career",
    "cluster",  "annual",    "budget",   "research", "project",   "member",    "public",
    "service",  "number",    "between",  "during",   "within",    "without",   "under",
    "before",   "after",     "because",  "although", "however",   "therefore", "whereas",
    "shall",    "would",     "should",   "could",    "must",      "may",       "will",
    "1998",     "2001",      "15",       "300",      "No.",       "Inc.",      "(see",
    "below)",   "above;",    "example,", "first.",   "second:"};

} // namespace

// The index has to stay below 96, since operator[] checks no bounds. The returned view points at a
// string literal, so it remains valid for the whole run.
std::string_view AnyWord(Random& random) {
    return kWords[random.Below(kWords.size())];
}

} // namespace generate
