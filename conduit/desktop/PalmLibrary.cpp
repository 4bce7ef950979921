#include "PalmLibrary.h"

#include <vector>

#include "common/ConduitErrors.h"

namespace {

// Keeps Windows from showing its own error boxes while a library is looked for; the conduit
// reports a missing library itself. Windows 7 and later set this mode for the calling thread
// alone; older Windows (XP, Vista) have only the process-wide mode, which is set and restored
// around the load. The per-thread function is looked up at run time, so the conduit still loads
// where it is missing.
class QuietLoadScope {
public:
    QuietLoadScope() {
        const DWORD quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
        setThreadMode_ = reinterpret_cast<SetThreadErrorModeProc>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetThreadErrorMode")));
        if (setThreadMode_ == nullptr || setThreadMode_(quiet, &saved_) == FALSE) {
            setThreadMode_ = nullptr;
            saved_ = SetErrorMode(quiet);
        }
    }
    ~QuietLoadScope() {
        if (setThreadMode_ != nullptr) {
            setThreadMode_(saved_, nullptr);
        } else {
            SetErrorMode(saved_);
        }
    }
    QuietLoadScope(const QuietLoadScope&) = delete;
    QuietLoadScope& operator=(const QuietLoadScope&) = delete;

private:
    using SetThreadErrorModeProc = BOOL(WINAPI*)(DWORD newMode, DWORD* oldMode);

    SetThreadErrorModeProc setThreadMode_ = nullptr;
    DWORD saved_ = 0;
};

} // namespace

void* EntryPointBase::Require() const {
    if (address_ == nullptr) {
        throw ConduitError(std::string("Palm desktop function ") + name_ + " is not bound");
    }
    return address_;
}

bool PalmLibrary::Load(const std::string& folder) {
    Release();
    const QuietLoadScope quiet;
    if (folder.empty()) {
        handle_ = LoadLibraryA(fileName_);
    } else {
        // A library taken from a folder finds the libraries it depends on in that folder too.
        const std::string path = folder + fileName_;
        handle_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (handle_ == nullptr) {
        return false;
    }
    for (EntryPointBase* entry : entries_) {
        entry->Bind(handle_);
    }
    return true;
}

void PalmLibrary::Release() {
    for (EntryPointBase* entry : entries_) {
        entry->Reset();
    }
    if (handle_ != nullptr) {
        FreeLibrary(handle_);
    }
    handle_ = nullptr;
}

void PalmLibrary::Unload(bool processExiting) {
    if (!processExiting) {
        Release();
        return;
    }
    for (EntryPointBase* entry : entries_) {
        entry->Reset();
    }
    handle_ = nullptr;
}

CurrentFolderScope::CurrentFolderScope(const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) {
        return;
    }
    std::vector<char> buffer(needed + 1, '\0');
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) {
        return;
    }
    saved_.assign(buffer.data(), length);
    switched_ = SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

CurrentFolderScope::~CurrentFolderScope() {
    if (switched_) {
        SetCurrentDirectoryA(saved_.c_str());
    }
}

std::string ModuleFolder(HMODULE module) {
    std::vector<char> buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            std::string path(buffer.data(), length);
            const auto end = path.find_last_of("\\/");
            return end == std::string::npos ? std::string() : path.substr(0, end + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void ShowUnloadableLibrary(const char* fileName) {
    const std::string text = std::string("Slatefeed was unable to load ") + fileName;
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}
