/*
 * Counts finished documents and bytes, and draws them over the same terminal line. Advance counts
 * even when nothing is shown, and Clear wipes a drawn line before other output. There is no
 * locking, so calls must come from one thread at a time.
 */
#include "ProgressLine.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace siftcat {

ProgressLine::ProgressLine(size_t files, uint64_t totalBytes, bool shown)
    : shown_(shown), files_(files), totalBytes_(totalBytes),
      started_(std::chrono::steady_clock::now()) {}

void ProgressLine::Advance(uint64_t bytes) {
    ++done_;
    doneBytes_ += bytes;
    if (!shown_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // A few redraws a second are enough; the last file is always drawn.
    if (done_ < files_ && now - lastDrawn_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastDrawn_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const double rate = seconds > 0 ? static_cast<double>(doneBytes_) / seconds : 0;
    char eta[32] = "--:--";
    // Files of unknown size count as 0 in the total, so the bytes done can exceed it; the test
    // keeps the unsigned subtraction from wrapping. With 1250 MB left at 10 MB/s, 125 seconds show
    // as 2:05.
    if (rate > 0 && totalBytes_ >= doneBytes_) {
        const auto left = static_cast<long>(static_cast<double>(totalBytes_ - doneBytes_) / rate);
        std::snprintf(eta, sizeof eta, "%ld:%02ld", left / 60, left % 60);
    }
    std::fprintf(stderr, "\rsiftcat: %zu/%zu files, %.1f MB/s, ETA %s\033[K", done_, files_,
                 rate / 1e6, eta);
    std::fflush(stderr);
    visible_ = true;
}

void ProgressLine::Clear() {
    if (visible_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        visible_ = false;
    }
}

bool StandardErrorIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

} // namespace siftcat
