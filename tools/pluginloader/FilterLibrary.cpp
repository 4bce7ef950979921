/*
 * Loads a plug-in library, binds its four exports by name and unloads it when the object is
 * destroyed, through the Windows loader or dlopen. Construction either ends with all four function
 * pointers set or throws with the library closed again. The pointers lead into the loaded library,
 * so they must not be called after the object is gone. The extension list is read through one of
 * them on each request and is not cached.
 */
#include "FilterLibrary.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pluginloader {

namespace {

// Where u8string gives its own character type, the bytes have to be copied over into a
// std::string. On Windows this also keeps names that the ANSI code page cannot hold.
std::string Utf8Name(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

void* OpenLibrary(const std::filesystem::path& file) {
#if defined(_WIN32)
    void* handle = reinterpret_cast<void*>(LoadLibraryW(file.c_str()));
    if (handle == nullptr) {
        throw LoadError("cannot load " + Utf8Name(file) + ": " +
                        SystemErrorText(static_cast<int32_t>(GetLastError())));
    }
#else
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call. RTLD_LOCAL keeps the
    // exports out of the global scope, which matters because every plug-in exports the same four
    // names.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears the message it returns, so it is called once and the result kept.
        const char* reason = dlerror();
        throw LoadError(reason != nullptr ? reason : "cannot load " + file.string());
    }
#endif
    return handle;
}

void CloseLibrary(void* handle) {
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

// Looks up one export and stores it as the type of the pointer passed in. Nothing checks the
// signature: the declared type has to match what the plug-in really exports. The file name serves
// only the message.
template <typename Proc>
void Bind(void* handle, const char* name, const std::string& file, Proc& proc) {
#if defined(_WIN32)
    void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    void* symbol = dlsym(handle, name);
#endif
    if (symbol == nullptr) {
        throw LoadError(file + " is not a filter library: it does not export " + name);
    }
    proc = reinterpret_cast<Proc>(symbol);
}

} // namespace

FilterLibrary::FilterLibrary(const std::filesystem::path& file)
    : handle_(OpenLibrary(file)), name_(Utf8Name(file.filename())) {
    try {
        Bind(handle_, "GetFilterExtensions", name_, GetFilterExtensions);
        Bind(handle_, "CreateFilteredStream", name_, CreateFilteredStream);
        Bind(handle_, "ReadFilteredStream", name_, ReadFilteredStream);
        Bind(handle_, "CloseFilteredStream", name_, CloseFilteredStream);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the library is
        // closed here before the error goes on.
        CloseLibrary(handle_);
        throw;
    }
}

FilterLibrary::~FilterLibrary() {
    CloseLibrary(handle_);
}

std::vector<std::string> FilterLibrary::Extensions() const {
    std::vector<std::string> extensions;
    // Each entry ends in NUL; the list ends with an empty entry.
    for (const char* entry = GetFilterExtensions(); entry != nullptr && *entry != '\0';
         entry += extensions.back().size() + 1) {
        // The loop's step reads the length of the entry just added, so each pass must append
        // exactly one. For "htm" it moves 4 bytes on: 3 letters and the NUL.
        extensions.emplace_back(entry);
    }
    return extensions;
}

// Built again from the parsed entries: "htm" and "html" give "htm\0html\0\0", and an empty or null
// list gives a single NUL.
std::string FilterLibrary::ExtensionListBytes() const {
    std::string bytes;
    for (const std::string& entry : Extensions()) {
        bytes += entry;
        bytes += '\0';
    }
    return bytes + '\0';
}

std::string SystemErrorText(int32_t code) {
#if defined(_WIN32)
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        // The first call only measures. Since the length is passed explicitly, the size counts no
        // terminating NUL.
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        message.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), size,
                            nullptr, nullptr);
    }
    // The system allocated this buffer for FormatMessageW; on failure the pointer is still null,
    // which LocalFree accepts.
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message;
#else
    return std::strerror(code);
#endif
}

} // namespace pluginloader
