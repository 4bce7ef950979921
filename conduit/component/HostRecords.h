// The records HotSync Manager passes to the conduit's exports. Their layout is the host's: 32-bit
// little-endian numbers, texts of 8-bit characters zero-terminated within their width.
#pragma once

#include <cstddef>
#include <cstdint>

// HotSync action codes.
constexpr int32_t kActionSynchronize = 0;
constexpr int32_t kActionHandheldOverwritesDesktop = 2;
constexpr int32_t kActionDesktopOverwritesHandheld = 3;
constexpr int32_t kActionDoNothing = 6;

// Action scopes.
constexpr int32_t kScopeFromNowOn = 1;
constexpr int32_t kScopeNextHotSyncOnly = 2;

constexpr size_t kHostPathWidth = 256;

// Passed to OpenConduit and handed to the sync handler. The host's record goes on beyond Path;
// the conduit neither reads nor knows the rest, so only the known head is declared.
struct TpfgSyncProperties {
    int32_t SyncAction;
    char Path[kHostPathWidth];
};
static_assert(offsetof(TpfgSyncProperties, SyncAction) == 0);
static_assert(offsetof(TpfgSyncProperties, Path) == 4);
static_assert(sizeof(TpfgSyncProperties) == 260);

// Passed to CfgConduit or built by ConfigureConduit, and handed to the settings handler.
struct TpfgCfgConduitInfo {
    int32_t StructVersion;
    int32_t StructSize;
    uint32_t Creator;
    uint32_t UserId;
    char UserName[64];
    char Path[kHostPathWidth];
    int32_t PermanentAction;
    int32_t TemporaryAction;
    int32_t NewAction;
    int32_t ActionScope;
};
static_assert(offsetof(TpfgCfgConduitInfo, StructVersion) == 0);
static_assert(offsetof(TpfgCfgConduitInfo, StructSize) == 4);
static_assert(offsetof(TpfgCfgConduitInfo, Creator) == 8);
static_assert(offsetof(TpfgCfgConduitInfo, UserId) == 12);
static_assert(offsetof(TpfgCfgConduitInfo, UserName) == 16);
static_assert(offsetof(TpfgCfgConduitInfo, Path) == 80);
static_assert(offsetof(TpfgCfgConduitInfo, PermanentAction) == 336);
static_assert(offsetof(TpfgCfgConduitInfo, TemporaryAction) == 340);
static_assert(offsetof(TpfgCfgConduitInfo, NewAction) == 344);
static_assert(offsetof(TpfgCfgConduitInfo, ActionScope) == 348);
static_assert(sizeof(TpfgCfgConduitInfo) == 352);
constexpr int32_t kCfgConduitInfoSize = 352;

// The single argument of ConfigureConduit.
struct HostSyncPreference {
    char Path[kHostPathWidth];
    uint8_t HostFields[260];
    int32_t ActionScope;
    int32_t SyncAction;
};
static_assert(offsetof(HostSyncPreference, Path) == 0);
static_assert(offsetof(HostSyncPreference, HostFields) == 256);
static_assert(offsetof(HostSyncPreference, ActionScope) == 516);
static_assert(offsetof(HostSyncPreference, SyncAction) == 520);
static_assert(sizeof(HostSyncPreference) == 524);

// The input record of GetConduitInfo for the conduit's name (information type 0); only its
// version and size are read.
struct ConduitNameRequest {
    int32_t StructVersion;
    int32_t StructSize;
};
static_assert(offsetof(ConduitNameRequest, StructVersion) == 0);
static_assert(offsetof(ConduitNameRequest, StructSize) == 4);
constexpr int32_t kConduitNameRequestVersion = 1;
constexpr int32_t kConduitNameRequestSize = 80;

// The host's progress display during OpenConduit: one zero-terminated text per call.
using HostProgressCallback = void(__cdecl*)(const char* text);
