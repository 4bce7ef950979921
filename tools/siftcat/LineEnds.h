// Turns the filters' line ends into the platform's: each CR, and each CR LF pair, becomes the
// given line end; a lone LF stays as it is. Works chunk by chunk, across chunk borders, on UTF-8
// text (where CR and LF never occur inside a character).
#pragma once

#include <string>

namespace siftcat {

class LineEnds {
public:
    explicit LineEnds(std::string lineEnd) : lineEnd_(std::move(lineEnd)) {}

    // Appends `text` with its line ends converted to `out`.
    void Convert(const std::string& text, std::string& out);

private:
    std::string lineEnd_;
    bool afterCR_ = false;
};

// LF on Linux, CR LF on Windows.
const char* PlatformLineEnd();

} // namespace siftcat
