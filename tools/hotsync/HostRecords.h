// The records this HotSync Manager hands to a conduit, laid out as the conduit expects them:
// 32-bit little-endian numbers, 8-bit texts zero-terminated within their width. This is the
// host's side of the contract, written from the record layouts alone; the conduit's own headers
// are deliberately not used, so a layout slip on either side shows up as a failing run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hotsync {

constexpr size_t kPathWidth = 256;
constexpr size_t kUserNameWidth = 64;

// HotSync action codes and scopes as they appear in the records.
constexpr int32_t kActionSynchronize = 0;
constexpr int32_t kActionHandheldOverwritesDesktop = 2;
constexpr int32_t kActionDesktopOverwritesHandheld = 3;
constexpr int32_t kActionDoNothing = 6;
constexpr int32_t kScopeFromNowOn = 1;
constexpr int32_t kScopeNextHotSyncOnly = 2;

// OpenConduit's record. The conduit reads only Path; the fields after it are this host's own,
// filled in so that the record is as long as a real one and a conduit reading past Path finds
// plausible data rather than the end of the stack.
struct TpfgSyncProperties {
    int32_t SyncAction;
    char Path[kPathWidth];
    char UserName[kUserNameWidth];
    uint32_t UserId;
    uint8_t HostReserved[188];
};
static_assert(offsetof(TpfgSyncProperties, SyncAction) == 0);
static_assert(offsetof(TpfgSyncProperties, Path) == 4);
static_assert(offsetof(TpfgSyncProperties, UserName) == 260);
static_assert(offsetof(TpfgSyncProperties, UserId) == 324);
static_assert(sizeof(TpfgSyncProperties) == 516);

// CfgConduit's record, 352 bytes.
struct TpfgCfgConduitInfo {
    int32_t StructVersion;
    int32_t StructSize;
    uint32_t Creator;
    uint32_t UserId;
    char UserName[kUserNameWidth];
    char Path[kPathWidth];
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
constexpr int32_t kCfgConduitInfoVersion = 1;

// ConfigureConduit's record, the older configuration entry.
struct HostSyncPreference {
    char Path[kPathWidth];
    uint8_t HostFields[260];
    int32_t ActionScope;
    int32_t SyncAction;
};
static_assert(offsetof(HostSyncPreference, Path) == 0);
static_assert(offsetof(HostSyncPreference, HostFields) == 256);
static_assert(offsetof(HostSyncPreference, ActionScope) == 516);
static_assert(offsetof(HostSyncPreference, SyncAction) == 520);
static_assert(sizeof(HostSyncPreference) == 524);

// GetConduitInfo's input record for information type 0 (the conduit's name), 80 bytes of which
// the conduit checks version and size.
struct ConduitNameRequest {
    int32_t StructVersion;
    int32_t StructSize;
    uint8_t HostFields[72];
};
static_assert(offsetof(ConduitNameRequest, StructVersion) == 0);
static_assert(offsetof(ConduitNameRequest, StructSize) == 4);
static_assert(sizeof(ConduitNameRequest) == 80);
constexpr int32_t kConduitNameRequestVersion = 1;

// GetConduitInfo's information types: 0 asks for the name; 1 and 2 answer fixed numbers.
constexpr int32_t kInfoConduitName = 0;

// The creator ID this host configures and registers under, in stored order (first character in
// the lowest byte), as the conduit itself packs it.
constexpr uint32_t kSlatefeedCreator =
    uint32_t('Z') | uint32_t('l') << 8 | uint32_t('f') << 16 | uint32_t('d') << 24;

} // namespace hotsync
