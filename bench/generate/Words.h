// Ordinary English words for the generated documents, so that their text looks like text.
#pragma once

#include "Random.h"

#include <string_view>

namespace generate {

std::string_view AnyWord(Random& random);

} // namespace generate
