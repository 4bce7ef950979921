// The files given to queue, checked before anything is written: each must be an existing file
// whose full path the system's ANSI code page can spell, since the conduit and the Palm desktop
// libraries take ANSI paths.
#pragma once

#include <string>
#include <vector>

namespace slatequeue {

// The full ANSI paths of the files, in the order given. Throws Refusal naming the first file
// that is missing, a folder, not spelt in the ANSI code page or too long for an ANSI path.
std::vector<std::string> QueueablePaths(const std::vector<std::wstring>& files);

} // namespace slatequeue
