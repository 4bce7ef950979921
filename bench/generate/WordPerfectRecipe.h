// WordPerfect documents of the major-version-2 header generation, as Docsift reads them: the
// header, an index area with one type-6 packet, and a document area of paragraphs that mix
// plain text with every kind of code the decoder distinguishes.
#pragma once

#include "GeneratedDocument.h"

namespace generate {

// The header declares `size` as the file size, so the recipe is made for one size (below 4 GiB).
DocumentRecipe WordPerfectRecipe(uint64_t size);

} // namespace generate
