// The progress line on standard error while many documents are converted into a folder: files
// done, throughput and the time left, rewritten in place. Only when standard error is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace siftcat {

class ProgressLine {
public:
    ProgressLine(size_t files, uint64_t totalBytes, bool shown);

    // One more document done, with its size.
    void Advance(uint64_t bytes);
    // Clears the line, so that a message or the shell prompt starts on a clean line.
    void Clear();

private:
    bool shown_;
    size_t files_;
    size_t done_ = 0;
    uint64_t totalBytes_;
    uint64_t doneBytes_ = 0;
    bool visible_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

} // namespace siftcat
