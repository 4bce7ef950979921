#include "ConduitRegistration.h"

#include <cstring>
#include <string>
#include <windows.h>

#include <shellapi.h>

#include "ConduitFolderNames.h"
#include "ConduitManagerErrors.h"
#include "common/ConduitErrors.h"
#include "component/PalmComponent.h"
#include "desktop/PalmLibraries.h"

namespace {

constexpr int32_t kCreatorType = 1;

// Folder names travel in 256-byte buffers, offered to the callee as 255 bytes.
constexpr size_t kNameBuffer = 256;
constexpr int32_t kNameRoom = 255;

// A Conduit Manager answer other than 0 during registration: skips the remaining calls.
struct RegistrationFailure {
    int32_t code;
};

void Expect(int32_t answer) {
    if (answer != 0) {
        throw RegistrationFailure{answer};
    }
}

// The full path of the file this code was loaded from: the conduit library itself.
std::string OwnModulePath() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&OwnModulePath), &self)) {
        throw ConduitError("cannot find the conduit's own module");
    }
    char path[kNameBuffer] = {};
    const DWORD length = GetModuleFileNameA(self, path, kNameRoom + 1);
    // A path longer than Conduit Manager's 255 characters would be registered cut short.
    if (length == 0 || length > static_cast<DWORD>(kNameRoom)) {
        throw ConduitError("the conduit's module path is missing or too long");
    }
    return std::string(path, length);
}

void RefreshHotSyncManager() {
    try {
        HsRefreshConduitInfo();
    } catch (const ConduitError&) {
        // HotSync Manager rereads its list at its next start anyway.
    }
}

void EnterInConduitManager(const TpfgPalmComponent& component) {
    // Worked out before the first call: a path Conduit Manager cannot keep must not leave an
    // entry without a module behind, which would answer every later registration with "already
    // registered".
    const std::string modulePath = OwnModulePath();
    const char* creator = component.CreatorID().c_str();
    Expect(CmInstallCreator(creator, kCreatorType));
    Expect(CmSetCreatorName(creator, modulePath.c_str()));
    Expect(CmSetCreatorTitle(creator, component.ConduitName.c_str()));
    Expect(CmSetCreatorDirectory(creator, component.Directory.c_str()));
    if (!component.CreatorFile.empty()) {
        Expect(CmSetCreatorFile(creator, component.CreatorFile.c_str()));
    }
    if (!component.RemoteFile.empty()) {
        Expect(CmSetCreatorRemote(creator, component.RemoteFile.c_str()));
    }
    Expect(CmSetCreatorPriority(creator, component.Priority()));
    if (!component.Information.empty()) {
        Expect(CmSetCreatorInfo(creator, component.Information.c_str()));
    }
}

// Deletes the folder and its content with SHFileOperation, as an uninstaller does: no
// confirmation, no progress display, no error display, and not into the recycle bin. Answers
// whether the shell reported success.
bool DeleteFolderTree(const std::string& folder) {
    // The shell takes a list of names, each ended by a zero and the list by a second one.
    std::string from = folder;
    from.push_back('\0');
    from.push_back('\0');

    SHFILEOPSTRUCTA operation{};
    operation.hwnd = nullptr;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.pTo = nullptr;
    // Without FOF_ALLOWUNDO the folder is deleted, not moved to the recycle bin.
    operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted;
}

std::string TextIn(const char (&buffer)[kNameBuffer]) {
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// The folder of one user inside the core folder, or empty when the user cannot be looked up.
std::string UserFolderName(uint16_t index) {
    uint32_t userId = 0;
    if (UmGetUserID(index, &userId) != 0) {
        return {};
    }
    char name[kNameBuffer] = {};
    int16_t size = kNameRoom;
    if (UmGetUserDirectory(userId, name, &size) != 0) {
        return {};
    }
    return TextIn(name);
}

// Deletes <core>\<user>\<conduit folder> for every user. Whatever cannot be looked up is skipped:
// one user, or the whole step; a core folder that is not absolute skips the whole step as one
// that cannot be read, since the joins would then name folders below the current folder. The
// conduit folder name comes from the registration and may be empty or odd after a failed
// registration; unless it names one plain folder nothing is deleted. A user whose folder is empty
// or reaches outside the core folder ("." or "..\x") is skipped, so that no folder but a user's own
// conduit folder is ever deleted.
void RemoveUsersConduitFolders(const TpfgPalmComponent& component) {
    char core[kNameBuffer] = {};
    int32_t size = kNameRoom;
    if (CmGetCorePath(core, &size) != 0 || !IsAbsoluteFolder(TextIn(core))) {
        return;
    }
    char conduitFolder[kNameBuffer] = {};
    size = kNameRoom;
    if (CmGetCreatorDirectory(component.CreatorID().c_str(), conduitFolder, &size) != 0) {
        return;
    }
    const std::string conduitFolderName = TextIn(conduitFolder);
    if (!IsPlainFolderName(conduitFolderName)) {
        return;
    }

    const int32_t users = UmGetUserCount();
    for (int32_t index = 0; index < users && index <= UINT16_MAX; ++index) {
        const std::string user = UserFolderName(static_cast<uint16_t>(index));
        if (!IsFolderInsideCore(user)) {
            continue;
        }
        // A folder that is missing or cannot be deleted is left; the next user is still done.
        DeleteFolderTree(JoinFolder(JoinFolder(TextIn(core), user), conduitFolderName));
    }
}

} // namespace

int32_t RegisterConduit(TpfgPalmComponent& component) {
    try {
        EnterInConduitManager(component);
    } catch (const RegistrationFailure& failure) {
        const std::string message = ConduitManagerErrorMessage(failure.code);
        MessageBoxA(nullptr, message.c_str(), "Error", MB_OK | MB_ICONERROR);
        return failure.code;
    }
    RefreshHotSyncManager();
    return 0;
}

bool UnregisterConduit(TpfgPalmComponent& component) {
    try {
        RemoveUsersConduitFolders(component);
    } catch (const ConduitError&) {
        // A Palm desktop library that is not bound (userdata.dll may be missing) skips the folders.
    }
    if (CmRemoveConduitByCreatorID(component.CreatorID().c_str()) <= 0) {
        return false;
    }
    RefreshHotSyncManager();
    return true;
}
