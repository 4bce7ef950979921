// Shown text in bulk: the codes of a stretch of the loaded chunk while no suppressed stretch is
// open, each taken exactly as the plain walk's steps over it would take it.
#pragma once

#include <cstdint>

namespace docsift {

// A stretch of shown text being walked: from `in` up to `stop`, which never lies further from
// `in` than the room left at `out`. A step takes at least one input byte and writes at most one,
// so every step inside the stretch has room for its byte.
struct ShownStretch {
    const uint8_t* in;
    const uint8_t* stop;
    uint8_t* out;
    uint8_t pending;
};

// Walks the stretch until its end or a code that it cannot take: a suppression code, which
// changes what is shown, or a group that reaches beyond `stop`. `pending` is left as the plain
// walk leaves its remembered byte (a group's low size byte, a character number).
void WalkShownStretch(bool cyrillic, ShownStretch& shown);

} // namespace docsift
