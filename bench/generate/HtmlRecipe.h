// HTML documents for the streamed memory runs: a head with title, style and script, then a body
// of paragraphs with block and inline tags, attributes, entities, comments, scripts, runs of
// white space and Latin-1 bytes.
#pragma once

#include "GeneratedDocument.h"

namespace generate {

DocumentRecipe HtmlRecipe();

} // namespace generate
