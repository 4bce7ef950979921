// Create's work: recognise a WordPerfect document by its header, find out from its index area
// whether it is declared Cyrillic and stand on its document area; anything else becomes a raw
// copy of the file.
#pragma once

#include "WordPerfectStreamState.h"

#include <cstdint>

namespace docsift {

// Reads the first chunk and walks the header and index area. The host stream must stand at the
// start of the file. Returns 0, or the host's code when the first read or the rewind failed.
int32_t ParseDocumentHeader(FilteredStream& stream, WordPerfectStreamState& state);

// Rewinds the host stream and makes the stream copy the file's bytes unchanged from offset 0.
// Returns 0 or the rewind's code.
int32_t RewindToRaw(FilteredStream& stream, WordPerfectStreamState& state);

} // namespace docsift
