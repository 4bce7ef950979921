/*
 * Creates and deletes a shell link in the current user's Send To folder. Both operations ask the
 * same function for the path, so the link that is removed is the one that was installed. Creation
 * drives the shell's link object through COM, with small owner classes that release the interfaces
 * and close COM on every way out, including a thrown Refusal.
 */
#include "SendToShortcut.h"

#include "Refusal.h"
#include "TextCodes.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace slatequeue {

namespace {

// COM for the calling thread, for as long as the object lives.
class ComScope {
public:
    // S_FALSE, for a thread that already has COM, counts as success and also needs its
    // CoUninitialize; a failed call must not be balanced by one.
    ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope() {
        if (initialised_) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

// Releases a COM interface.
template <typename Interface> class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface** Out() { return &pointer_; }
    // Meant for an empty pointer: an interface already held would be overwritten without a
    // Release.
    void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

std::string FolderOf(const std::string& path) {
    // "C:\Tools\a.exe" gives "C:\Tools"; a name without a separator gives an empty text.
    const size_t end = path.find_last_of("\\/");
    return end == std::string::npos ? std::string() : path.substr(0, end);
}

} // namespace

std::string SendToShortcutPath() {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_SENDTO, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        throw Refusal(L"Windows does not tell where this user's Send To folder is.");
    }
    return std::string(folder) + "\\" + kShortcutName;
}

void InstallSendToShortcut(const std::string& program) {
    const std::string path = SendToShortcutPath();
    // Declared before the interface pointers so that it is destroyed after them: they must be
    // released while COM is still open.
    const ComScope com;
    ComPointer<IShellLinkA> link;
    ComPointer<IPersistFile> file;
    const std::wstring widePath = FromAnsi(path);
    // The chain stops at the first failure, so link and file are used only after the call that
    // fills them has succeeded.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                link.OutVoid())) ||
        FAILED(link->SetPath(program.c_str())) || FAILED(link->SetArguments("")) ||
        FAILED(link->SetWorkingDirectory(FolderOf(program).c_str())) ||
        FAILED(link->SetDescription("Queues the files for the Palm handheld's card at the next "
                                    "HotSync")) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.OutVoid())) ||
        FAILED(file->Save(widePath.c_str(), TRUE))) {
        throw Refusal(L"The shortcut " + widePath + L" could not be written.");
    }
}

bool RemoveSendToShortcut() {
    const std::string path = SendToShortcutPath();
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    if (!DeleteFileA(path.c_str())) {
        throw Refusal(L"The shortcut " + FromAnsi(path) + L" could not be deleted.");
    }
    return true;
}

} // namespace slatequeue
