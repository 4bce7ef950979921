// The record HotSync Manager hands to OpenConduit, as this host lays it out: the conduit reads
// only Path; the rest is filled so that the record is as long as a real one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace condbench {

struct SyncProperties {
    int32_t SyncAction;
    char Path[256];
    char UserName[64];
    uint32_t UserId;
    uint8_t HostReserved[188];
};
static_assert(offsetof(SyncProperties, Path) == 4);
static_assert(offsetof(SyncProperties, UserName) == 260);
static_assert(offsetof(SyncProperties, UserId) == 324);
static_assert(sizeof(SyncProperties) == 516);

using ProgressCallback = void(__cdecl*)(const char* text);
using OpenConduitFn = int32_t(__cdecl*)(ProgressCallback progress, SyncProperties* props);

} // namespace condbench
