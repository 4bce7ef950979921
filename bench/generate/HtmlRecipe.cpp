/*
 * Builds a pool of HTML blocks once, for a document to draw from repeatedly. Paragraph picks a
 * kind of block and has Words fill most kinds with text, inline tags and entities. One generator
 * runs through the whole pool, so the order of draws is part of the result: adding or removing one
 * changes the blocks that follow.
 */
#include "HtmlRecipe.h"

#include "Words.h"

#include <array>
#include <string_view>

namespace generate {

namespace {

constexpr size_t kParagraphs = 1024;
constexpr uint64_t kSeed = 0x48544D4C; // "HTML"

constexpr std::string_view kPrefix =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"iso-8859-1\">\n"
    "<title>Generated document</title>\n<style>p { margin: 0 } td { padding: 2px }</style>\n"
    "<script>var shown = 1 < 2 && 3 > 2;</script>\n</head>\n<body>\n";

constexpr std::array<std::string_view, 12> kEntities = {"&amp;",  "&lt;",     "&gt;",     "&quot;",
                                                        "&nbsp;", "&copy;",   "&eacute;", "&Uuml;",
                                                        "&#233;", "&#x263A;", "&hellip;", "&szlig"};

void Words(std::string& out, Random& random, uint32_t count) {
    for (uint32_t w = 0; w < count; ++w) {
        if (w > 0) {
            // The second draw happens only when the first fails, so a line break and a run of
            // three spaces each separate about 2.5% of the words.
            out += random.Percent(95) ? " " : (random.Percent(50) ? "\n  " : "   ");
        }
        // The limits are cumulative: 4% entities, 3% bold, 3% links, 2% code, 1% Latin-1 and the
        // remaining 87% plain words.
        const uint32_t roll = random.Below(100);
        if (roll < 4) {
            out += kEntities[random.Below(kEntities.size())];
        } else if (roll < 7) {
            out += "<b>";
            out += AnyWord(random);
            out += "</b>";
        } else if (roll < 10) {
            out += "<a href=\"section-";
            out += std::to_string(random.Below(500));
            out += ".html#top\" class=\"reference internal\">";
            out += AnyWord(random);
            out += "</a>";
        } else if (roll < 12) {
            out += "<code class=\"literal\">";
            out += AnyWord(random);
            out += "()</code>";
        } else if (roll < 13) {
            // A hex escape takes in every hex digit after it; the space and the v end these two.
            out += "caf\xE9 na\xEFve"; // Latin-1 bytes pass through unchanged
        } else {
            out += AnyWord(random);
        }
    }
}

std::string Paragraph(Random& random) {
    std::string out;
    const uint32_t kind = random.Below(100);
    // Cumulative again: a kind of 70 fails the tests for 55 and 65 and gives a list.
    if (kind < 55) {
        out += "<p>";
        Words(out, random, random.Between(10, 120));
        out += "</p>\n";
    } else if (kind < 65) {
        out += "<h2 id=\"h";
        out += std::to_string(random.Below(10000));
        out += "\">";
        Words(out, random, random.Between(2, 8));
        out += "</h2>\n";
    } else if (kind < 75) {
        out += "<ul>\n";
        // The item count is drawn once, in the initializer; only the words inside draw again on
        // each pass.
        for (uint32_t i = random.Between(2, 8); i > 0; --i) {
            out += "  <li>";
            Words(out, random, random.Between(3, 20));
            out += "</li>\n";
        }
        out += "</ul>\n";
    } else if (kind < 85) {
        out += "<table border=\"1\">\n";
        for (uint32_t r = random.Between(2, 6); r > 0; --r) {
            out += "<tr>";
            for (uint32_t c = random.Between(2, 5); c > 0; --c) {
                out += "<td>";
                Words(out, random, random.Between(1, 6));
                out += "</td>";
            }
            out += "</tr>\n";
        }
        out += "</table>\n";
    } else if (kind < 92) {
        out += "<div class=\"highlight\"><pre>";
        Words(out, random, random.Between(5, 40));
        out += "</pre></div>\n";
    } else if (kind < 96) {
        out += "<!-- ";
        // Words may place tags and entities here, so comments hold markup as well as text.
        Words(out, random, random.Between(3, 30));
        out += " -->\n";
    } else {
        // The bare < and the quoted paragraph tags are script text, not document markup.
        out += "<script type=\"text/javascript\">\nif (a < b) { document.write(\"<p>x</p>\"); }\n";
        out += "</script>\n";
    }
    return out;
}

} // namespace

DocumentRecipe HtmlRecipe() {
    DocumentRecipe recipe;
    recipe.prefix = std::string(kPrefix);
    Random random(kSeed);
    for (size_t i = 0; i < kParagraphs; ++i) {
        recipe.pieces.push_back(Paragraph(random));
    }
    // Filler starts only after a whole piece, so these spaces follow a closed block and never
    // split a tag.
    recipe.filler = ' ';
    // A different seed keeps the picking of pieces from repeating the draws that built them.
    recipe.seed = kSeed + 1;
    return recipe;
}

} // namespace generate
