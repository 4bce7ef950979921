/*
 * Joins and resolves 8-bit Windows paths and asks the system for module folders and environment
 * values. ResolveIn ties the path functions together: relative paths go through JoinPath, absolute
 * ones through WindowsPath, which converts those starting with "/". That conversion prefers Wine's
 * own mapping and falls back to a fixed drive letter. Lookups whose length is not known beforehand
 * either ask for the size first or enlarge the buffer until the answer fits.
 */
#include "HostPaths.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace palmsim {

namespace {

// Wine's kernel32 offers the conversion from a unix path; it returns a heap block we must free.
using UnixToDosFn = WCHAR*(CDECL*)(const char* unixPath);

// The block comes from the process heap, so delete or free would be the wrong way to release it.
struct ProcessHeapFree {
    void operator()(WCHAR* p) const { HeapFree(GetProcessHeap(), 0, p); }
};

std::optional<std::string> WineDosPath(const std::string& unixPath) {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto convert = kernel ? reinterpret_cast<UnixToDosFn>(reinterpret_cast<void*>(
                                      GetProcAddress(kernel, "wine_get_dos_file_name")))
                                : nullptr;
    // Windows itself has no such export, so this is the normal way out there and the caller uses
    // its fallback.
    if (convert == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<WCHAR, ProcessHeapFree> wide(convert(unixPath.c_str()));
    if (!wide) {
        return std::nullopt;
    }
    // Length -1 makes the size include the terminator: "Z:\tmp" gives 7, and the resize below cuts
    // the string back to 6.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(size_t(size - 1));
    return narrow;
}

} // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    // An empty folder gets no backslash, as that would turn a relative name into a path from the
    // root.
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') {
        joined += '\\';
    }
    joined += name;
    return joined;
}

bool IsAbsolutePath(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        return true;
    }
    // This also covers "\\server\x", which starts with a backslash.
    return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

std::string ResolveIn(std::string_view folder, std::string_view path) {
    if (path.empty()) {
        return std::string(folder);
    }
    if (IsAbsolutePath(path)) {
        return WindowsPath(path);
    }
    return JoinPath(folder, path);
}

std::string WindowsPath(std::string_view path) {
    if (path.empty() || path[0] != '/') {
        return std::string(path);
    }
    if (std::optional<std::string> dos = WineDosPath(std::string(path))) {
        return *dos;
    }
    // Without Wine's help: its default prefix shows the unix root as drive Z:.
    std::string dos = "Z:" + std::string(path);
    for (char& c : dos) {
        if (c == '/') {
            c = '\\';
        }
    }
    return dos;
}

std::string ModuleFolder(void* module) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(static_cast<HMODULE>(module), buffer.data(), DWORD(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length is a whole path. Otherwise the buffer doubles, from 260 to 520 and so
        // on, and the call is repeated.
        if (length < buffer.size()) {
            std::string path(buffer.data(), length);
            const size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? std::string() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> EnvironmentValue(const char* name) {
    // With no buffer the call returns the size including the terminator, 4 for "abc"; the second
    // call returns the length without it, 3.
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    // Length 0 is an empty value; a length not below size means that the variable grew between the
    // two calls and did not fit.
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    value.resize(length);
    return value;
}

} // namespace palmsim
