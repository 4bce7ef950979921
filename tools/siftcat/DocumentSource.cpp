/*
 * Feeds a document to a filter through read and seek callbacks, over a stdio file that is a named
 * file, standard input or a temporary copy of it. For standard input, Head may take bytes early;
 * they wait in head_, and Read hands them out before going on with the file. Spool moves those
 * bytes and the rest into a temporary file and swaps it in, after which Seek works. Head and Spool
 * belong before the filter's first read. Failed callbacks leave their code in lastCallbackError_
 * for the caller to compare.
 */
#include "DocumentSource.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace siftcat {

static_assert(sizeof(DocumentSource*) <= sizeof(FilteredStream::HostReserved1));

namespace {

// The host's codes for failed callbacks: the system's error numbers, so that their text can be
// shown. On Windows Windows' own (ERROR_READ_FAULT, ERROR_SEEK, ERROR_NEGATIVE_SEEK).
#if defined(_WIN32)
constexpr int32_t kReadFault = 30;
constexpr int32_t kSeekFault = 25;
constexpr int32_t kNegativeSeek = 131;
#else
constexpr int32_t kReadFault = EIO;
constexpr int32_t kSeekFault = ESPIPE;
constexpr int32_t kNegativeSeek = EINVAL;
#endif

// 64-bit positions, so that files past 2 GiB seek correctly on both platforms.
int SeekFile(std::FILE* file, int64_t offset, int whence) {
#if defined(_WIN32)
    return _fseeki64(file, offset, whence);
#else
    return fseeko(file, static_cast<off_t>(offset), whence);
#endif
}

int64_t TellFile(std::FILE* file) {
#if defined(_WIN32)
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

// A temporary file that is gone from its folder as soon as it is open (Linux) or when it is
// closed (Windows, which deletes it on close even when the program is killed).
std::FILE* OpenDeletedTemporaryFile(std::string& reason) {
#if defined(_WIN32)
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    // With 0 as its number argument GetTempFileNameW creates the file itself, which is why the
    // next call opens it with CREATE_ALWAYS.
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"sft", 0, name) == 0) {
        reason = "no temporary file (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = "no temporary file (error " + std::to_string(GetLastError()) + ")";
        // No handle exists to delete the file on close, so the file made above is removed by name.
        DeleteFileW(name);
        return nullptr;
    }
    // From here the descriptor owns the handle, and later the FILE owns the descriptor, so a
    // failure closes only the outermost one.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        reason = "no temporary file";
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "w+b");
    if (file == nullptr) {
        _close(descriptor);
        reason = "no temporary file";
    }
    return file;
#else
    const char* folder = std::getenv("TMPDIR");
    std::string pattern =
        std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/siftcat-XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable buffer with its own ending zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor == -1) {
        reason = std::string("no temporary file in ") + pattern.substr(0, pattern.rfind('/')) +
                 ": " + std::strerror(errno);
        return nullptr;
    }
    // The name goes at once; the data stays reachable through the descriptor until that is closed.
    unlink(name.data());
    std::FILE* file = fdopen(descriptor, "w+b");
    if (file == nullptr) {
        // Read before close, which may change errno.
        reason = std::strerror(errno);
        close(descriptor);
    }
    return file;
#endif
}

} // namespace

DocumentSource::DocumentSource(std::FILE* file, bool owned, bool seekable)
    : file_(file), owned_(owned), seekable_(seekable) {
    DocumentSource* self = this;
    std::memcpy(record_.HostReserved1, &self, sizeof(self));
    record_.FilterState = nullptr;
    record_.ReadProc = &DocumentSource::Read;
    record_.SeekProc = &DocumentSource::Seek;
}

DocumentSource::~DocumentSource() {
    if (owned_ && file_ != nullptr) {
        std::fclose(file_);
    }
}

std::unique_ptr<DocumentSource> DocumentSource::OpenFile(const std::filesystem::path& path,
                                                         std::string& reason) {
    errno = 0;
#if defined(_WIN32)
    std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) {
        reason = errno != 0 ? std::strerror(errno) : "cannot open";
        return nullptr;
    }
    return std::unique_ptr<DocumentSource>(new DocumentSource(file, true, true));
}

std::unique_ptr<DocumentSource> DocumentSource::StandardInput() {
    return std::unique_ptr<DocumentSource>(new DocumentSource(stdin, false, false));
}

const std::string& DocumentSource::Head(size_t limit) {
    // Bytes are taken only once; a later call returns the same head whatever its limit.
    if (headTaken_) {
        return head_;
    }
    headTaken_ = true;
    // Only as far as the type can be told: the four bytes of a WordPerfect header, then on over
    // white space to the first other byte. So a pipe is not waited on for more than that.
    auto more = [&]() {
        const int c = std::fgetc(file_);
        if (c == EOF) {
            return false;
        }
        head_ += static_cast<char>(c);
        return true;
    };
    // For two line feeds, two spaces and "<html>", this loop takes the four white-space bytes, and
    // the next one adds "<" and stops. For "%PDF" the next loop reads nothing.
    while (head_.size() < std::min<size_t>(4, limit) && more()) {
    }
    auto whiteSpaceSoFar = [&]() {
        return head_.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
    };
    // The order of the tests matters: more() comes last so that no byte is taken, or waited for,
    // once the answer is known.
    while (head_.size() < limit && whiteSpaceSoFar() && more()) {
    }
    return head_;
}

bool DocumentSource::Spool(std::string& reason) {
    std::FILE* spool = OpenDeletedTemporaryFile(reason);
    if (spool == nullptr) {
        return false;
    }
    // Starts at headUsed_, so bytes already delivered are not copied; with an empty head this
    // writes 0 bytes and succeeds.
    bool ok = std::fwrite(head_.data() + headUsed_, 1, head_.size() - headUsed_, spool) ==
              head_.size() - headUsed_;
    std::vector<char> chunk(FILTER_WINDOW_SIZE);
    while (ok) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), file_);
        if (n == 0) {
            if (std::ferror(file_)) {
                reason = "cannot read standard input";
                ok = false;
            }
            break;
        }
        ok = std::fwrite(chunk.data(), 1, n, spool) == n;
    }
    // Flushing brings out write errors still held back by the buffer, and going back to 0 lets the
    // filter start at the first byte.
    if (ok && (std::fflush(spool) != 0 || SeekFile(spool, 0, SEEK_SET) != 0)) {
        ok = false;
    }
    // On failure the source keeps its old file, but what was read from it is not put back, so the
    // conversion cannot go on from there.
    if (!ok) {
        if (reason.empty()) {
            reason = std::string("cannot write the temporary file: ") + std::strerror(errno);
        }
        std::fclose(spool);
        return false;
    }
    if (owned_) {
        std::fclose(file_);
    }
    file_ = spool;
    owned_ = true;
    seekable_ = true;
    // These bytes are now in the spool; left here, Read would deliver them twice.
    head_.clear();
    headUsed_ = 0;
    return true;
}

DocumentSource& DocumentSource::Owner(FilteredStream* stream) {
    DocumentSource* owner = nullptr;
    std::memcpy(&owner, stream->HostReserved1, sizeof(owner));
    return *owner;
}

int32_t DocumentSource::Fail(int32_t code) {
    // A later success does not reset this, so it tells the last failure and not the state of the
    // last call.
    lastCallbackError_ = code;
    return code;
}

int32_t FILTER_CALL DocumentSource::Read(FilteredStream* stream, void* buffer, int32_t count,
                                         int32_t* delivered) {
    DocumentSource& self = Owner(stream);
    *delivered = 0;
    if (count <= 0) {
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    size_t got = 0;
    const auto wanted = static_cast<size_t>(count);
    // First the bytes read ahead, then the file.
    if (self.headUsed_ < self.head_.size()) {
        // With 5 bytes read ahead and 4096 wanted, 5 come from head_ and up to 4091 from the file
        // in the same call, so reading ahead does not cause a short read that a filter could take
        // for the end.
        got = std::min(wanted, self.head_.size() - self.headUsed_);
        std::memcpy(out, self.head_.data() + self.headUsed_, got);
        self.headUsed_ += got;
    }
    if (got < wanted) {
        got += std::fread(out + got, 1, wanted - got, self.file_);
        if (got < wanted && std::ferror(self.file_)) {
            *delivered = static_cast<int32_t>(got);
            self.bytesRead_ += got;
            return self.Fail(kReadFault);
        }
    }
    *delivered = static_cast<int32_t>(got);
    self.bytesRead_ += got;
    return 0;
}

int32_t FILTER_CALL DocumentSource::Seek(FilteredStream* stream, int32_t* distance,
                                         uint32_t* newPosition, int32_t origin) {
    DocumentSource& self = Owner(stream);
    // Seek takes no account of head_, which holds because a seekable source has no bytes there:
    // ConvertDocument calls Head for standard input only, and Spool empties it.
    if (!self.seekable_) {
        return self.Fail(kSeekFault);
    }
    int64_t base = 0;
    if (origin == FILTER_SEEK_FROM_CURRENT) {
        base = TellFile(self.file_);
    } else if (origin != FILTER_SEEK_FROM_START) {
        return self.Fail(kSeekFault);
    }
    if (base < 0) {
        return self.Fail(kSeekFault);
    }
    const int64_t target = base + *distance;
    if (target < 0) {
        return self.Fail(kNegativeSeek);
    }
    if (SeekFile(self.file_, target, SEEK_SET) != 0) {
        return self.Fail(kSeekFault);
    }
    if (newPosition != nullptr) {
        *newPosition = static_cast<uint32_t>(target);
    }
    return 0;
}

} // namespace siftcat
