// Win32 handles closed on every way out of a scope.
#pragma once

#include <windows.h>

namespace condbench {

// Owns one handle and closes it in the destructor. Close is a template argument because a file and
// a search need different closing functions.
template <typename Handle, BOOL(WINAPI* Close)(Handle)> class Scoped {
public:
    explicit Scoped(Handle handle) : handle_(handle) {}
    ~Scoped() {
        if (valid())
            Close(handle_);
    }
    // A copy would close the same handle a second time.
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    // Win32 calls report failure with either value: CreateFile with INVALID_HANDLE_VALUE, others
    // with null.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    Handle get() const { return handle_; }

private:
    Handle handle_;
};

using ScopedFile = Scoped<HANDLE, CloseHandle>;
using ScopedSearch = Scoped<HANDLE, FindClose>;

} // namespace condbench
