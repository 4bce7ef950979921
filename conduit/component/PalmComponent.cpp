/*
 * Holds the conduit's identity and relays between the host and the handlers. The setters check a
 * value before storing it and throw ConduitError otherwise, so a refused value leaves the previous
 * one in place. ExecConduit and ConfigConduit pass the host's record on by reference, so a
 * handler's changes land in that same record. Log lines and the yield after a progress text go
 * through entry points bound from Palm desktop libraries.
 */
#include "PalmComponent.h"

#include <charconv>

#include "common/ConduitErrors.h"
#include "desktop/HotSyncPath.h"
#include "desktop/PalmLibraries.h"

namespace {

constexpr int32_t kMaxPriority = 4;
constexpr size_t kCreatorIdLength = 4;
constexpr uint16_t kYieldMilliseconds = 1;

// One version number: decimal digits only, 0 to 255.
bool ParseVersionPart(std::string_view text, uint16_t& value) {
    // Three characters bound the length, not the value: "007" passes as 7, while "0255" is
    // refused.
    if (text.empty() || text.size() > 3) {
        return false;
    }
    unsigned parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that is not a digit, so the end check is what
    // refuses "1a".
    if (error != std::errc() || end != text.data() + text.size() || parsed > 255) {
        return false;
    }
    value = static_cast<uint16_t>(parsed);
    return true;
}

} // namespace

TpfgPalmComponent::TpfgPalmComponent() {
    if (exists_) {
        // The flag stays set here, because no destructor runs for an object whose constructor
        // threw; the first component keeps its claim.
        throw ConduitError("a conduit component already exists");
    }
    exists_ = true;
}

TpfgPalmComponent::~TpfgPalmComponent() {
    exists_ = false;
}

void TpfgPalmComponent::SetConduitVersion(const std::string& text) {
    // Splitting at the first point leaves "2.3" as the second part of "1.2.3", which then fails to
    // parse.
    const auto point = text.find('.');
    uint16_t major = 0;
    uint16_t minor = 0;
    if (point == std::string::npos ||
        !ParseVersionPart(std::string_view(text).substr(0, point), major) ||
        !ParseVersionPart(std::string_view(text).substr(point + 1), minor)) {
        throw ConduitError("conduit version must be two numbers from 0 to 255: " + text);
    }
    conduitVersion_ = text;
    // "2.10" gives 2 * 256 + 10 = 522, so versions compare correctly as plain numbers.
    version_ = static_cast<uint16_t>(major << 8 | minor);
}

void TpfgPalmComponent::SetPriority(int32_t priority) {
    if (priority < 0 || priority > kMaxPriority) {
        throw ConduitError("conduit priority must be 0 to 4");
    }
    priority_ = priority;
}

void TpfgPalmComponent::SetCreatorID(const std::string& creatorId) {
    if (creatorId.size() != kCreatorIdLength) {
        throw ConduitError("creator ID must be four characters: " + creatorId);
    }
    creatorId_ = creatorId;
}

void TpfgPalmComponent::ExecConduit(TpfgSyncProperties& props) {
    if (OnExecConduit) {
        OnExecConduit(props);
    }
}

void TpfgPalmComponent::ConfigConduit(TpfgCfgConduitInfo& Data) {
    if (OnConfigConduit) {
        OnConfigConduit(Data);
    }
}

void TpfgPalmComponent::AddLogEntry(const std::string& text, int32_t activity, bool flag) {
    LogAddEntry(text.c_str(), activity, flag ? -1 : 0);
}

void TpfgPalmComponent::ShowProgress(const std::string& text) {
    progressText_ = text;
    if (progressCallback_ == nullptr) {
        return;
    }
    // The callback gets the member's text, which stays in place after the call until the next
    // ShowProgress replaces it.
    progressCallback_(progressText_.c_str());
    SyncYieldCycles(kYieldMilliseconds);
}

std::string TpfgPalmComponent::GetHotSyncPath() const {
    return HotSyncPath();
}
