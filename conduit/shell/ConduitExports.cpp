/*
 * Carries the host's calls on the exported functions to the one conduit component and turns every
 * outcome into a result code. Each function that needs the component fetches it anew and answers a
 * fixed value when start-up has not made it. Arguments are checked before any work, and calls that
 * run registration, settings or synchronisation code sit in try blocks, because no exception may
 * cross the C interface. The two configuration entries share RunConfiguration: one passes the
 * caller's record straight on, the other builds a record from the host's preference and copies the
 * results back.
 */
#include "ConduitExports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/ConduitErrors.h"
#include "component/PalmComponent.h"
#include "registration/ConduitRegistration.h"
#include "sync/uConduit.h"

namespace {

// The one conduit component, which the data module holds; null while start-up has not made it.
TpfgPalmComponent* Component() {
    // The pointer is borrowed: it is valid only while dmConduit keeps its object, so callers fetch
    // it for each call and do not store it.
    return dmConduit ? &dmConduit->Palm : nullptr;
}

constexpr int32_t kFailure = -1;
constexpr int32_t kComponentMissing = 1; // DllRegisterServer and GetConduitInfo
constexpr int32_t kCfgTypeSettings = 0;
constexpr size_t kCreatorIdLength = 4;

// Copies text into a buffer of `room` bytes: at most room - 1 characters and a terminating zero.
// No room writes nothing.
void CopyTruncated(const std::string& text, char* buffer, uint32_t room) {
    // Without this test room - 1 would wrap round to 4294967295, and the copy would run past the
    // buffer.
    if (room == 0) {
        return;
    }
    // With room 5, "Slatefeed" becomes "Slat" and a zero.
    const size_t length = std::min<size_t>(text.size(), room - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// The creator ID as a number, its first character in the lowest byte; 0 unless it has four.
uint32_t CreatorNumber(const std::string& creatorId) {
    if (creatorId.size() != kCreatorIdLength) {
        return 0;
    }
    uint32_t number = 0;
    for (size_t i = 0; i < kCreatorIdLength; ++i) {
        // The cast to uint8_t comes first so that a character above 0x7F is not sign-extended into
        // the higher bytes. "abcd" gives 0x64636261.
        number |= uint32_t(uint8_t(creatorId[i])) << (8 * i);
    }
    return number;
}

// Runs the settings handler on a configuration record: 0 when it returns, -1 on any failure.
int32_t RunConfiguration(TpfgCfgConduitInfo& info) {
    TpfgPalmComponent* component = Component();
    if (component == nullptr) {
        return kFailure;
    }
    try {
        // The handler works on the record in place, which is how its choices get back to the
        // caller.
        component->ConfigConduit(info);
        return 0;
    } catch (...) {
        return kFailure;
    }
}

} // namespace

STDAPI DllRegisterServer() {
    TpfgPalmComponent* component = Component();
    if (component == nullptr) {
        return kComponentMissing;
    }
    try {
        // The code of a failed Conduit Manager call is handed on unchanged; E_FAIL stands for
        // raised failures.
        return RegisterConduit(*component);
    } catch (...) {
        return E_FAIL;
    }
}

STDAPI DllUnregisterServer() {
    TpfgPalmComponent* component = Component();
    if (component == nullptr) {
        return E_FAIL;
    }
    try {
        return UnregisterConduit(*component) ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

// The conduit offers no COM classes.
STDAPI DllGetClassObject(REFCLSID /*rclsid*/, REFIID /*riid*/, LPVOID* /*ppv*/) {
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() {
    // No COM object is ever handed out, so none can require the library to stay loaded.
    return S_OK;
}

int32_t __cdecl GetConduitName(char* buffer, uint16_t length) {
    const TpfgPalmComponent* component = Component();
    if (component == nullptr) {
        return kFailure;
    }
    if (buffer == nullptr) {
        // A null buffer is accepted only with length 0, when there is nothing to write.
        return length == 0 ? 0 : kFailure;
    }
    CopyTruncated(component->ConduitName, buffer, length);
    return 0;
}

int32_t __cdecl GetConduitVersion() {
    const TpfgPalmComponent* component = Component();
    // A missing component answers 0 here, not a failure code.
    return component == nullptr ? 0 : component->Version();
}

int32_t __cdecl GetConduitInfo(int32_t infoType, void* input, void* output, uint32_t* size) {
    const TpfgPalmComponent* component = Component();
    if (component == nullptr) {
        return kComponentMissing;
    }
    // Both addresses are tested before the type, so an unknown type with a null output answers
    // kErrNullOutput.
    if (output == nullptr) {
        return kErrNullOutput;
    }
    if (size == nullptr) {
        return kErrNullSize;
    }
    switch (infoType) {
    case 0: {
        if (input == nullptr) {
            return kErrNullInput;
        }
        ConduitNameRequest request;
        // Copied out because the host's pointer is untyped and need not be aligned for the
        // structure.
        std::memcpy(&request, input, sizeof request);
        if (request.StructVersion != kConduitNameRequestVersion ||
            request.StructSize != kConduitNameRequestSize) {
            return kErrBadRequest;
        }
        // Here the size is the room in the output buffer, and a longer name is cut; types 1 and 2
        // demand an exact size instead.
        CopyTruncated(component->ConduitName, static_cast<char*>(output), *size);
        return 0;
    }
    case 1:
    case 2: {
        if (*size != sizeof(uint32_t)) {
            return kErrBadOutputSize;
        }
        const uint32_t value = infoType == 1 ? kConduitInfoType1Value : kConduitInfoType2Value;
        std::memcpy(output, &value, sizeof value);
        return 0;
    }
    default:
        return kErrUnknownInfoType;
    }
}

int32_t __cdecl ConfigureConduit(HostSyncPreference* pref) {
    const TpfgPalmComponent* component = Component();
    if (component == nullptr || pref == nullptr) {
        return kFailure;
    }

    TpfgCfgConduitInfo info;
    // Fields that are not set below reach the handler as zero.
    std::memset(&info, 0, sizeof info);
    info.StructVersion = -1;
    info.StructSize = kCfgConduitInfoSize;
    info.Creator = CreatorNumber(component->CreatorID());
    std::memcpy(info.Path, pref->Path, sizeof info.Path);
    // Both current actions start from the host's single one, while NewAction starts as synchronise
    // and carries the answer back.
    info.PermanentAction = pref->SyncAction;
    info.TemporaryAction = pref->SyncAction;
    info.NewAction = kActionSynchronize;
    info.ActionScope = pref->ActionScope;

    const int32_t result = RunConfiguration(info);
    // After a failure the host's preference stays as it was, even if the handler had already
    // changed the record.
    if (result == 0) {
        pref->ActionScope = info.ActionScope;
        pref->SyncAction = info.NewAction;
    }
    return result;
}

int32_t __cdecl CfgConduit(int32_t cfgType, TpfgCfgConduitInfo* info, uint32_t* size) {
    if (info == nullptr) {
        return kErrNullInput;
    }
    if (size == nullptr) {
        return kErrNullCfgSize;
    }
    // The size must match exactly, so a record of another layout is refused before any field is
    // touched.
    if (*size != sizeof(TpfgCfgConduitInfo)) {
        return kErrBadCfgSize;
    }
    if (cfgType != kCfgTypeSettings) {
        return kErrUnknownCfgType;
    }
    return RunConfiguration(*info);
}

int32_t __cdecl OpenConduit(HostProgressCallback callback, TpfgSyncProperties* props) {
    TpfgPalmComponent* component = Component();
    if (component == nullptr || props == nullptr) {
        return kFailure;
    }
    try {
        // Lives until the try block is left, so its destructor runs after ExecConduit and before
        // either handler below.
        const ProgressCallbackScope withCallback(*component, callback);
        component->ExecConduit(*props);
        return 0;
    } catch (const EPalmSyncError& error) {
        // A synchronisation error keeps its own code for the host; any other failure becomes -1.
        return error.code;
    } catch (...) {
        return kFailure;
    }
}
