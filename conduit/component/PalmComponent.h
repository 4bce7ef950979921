// The conduit component: the conduit's identity (its settings), the two events through which the
// host's run and configure calls reach the data module's handlers, and the log and progress
// services those handlers use. One instance exists per library load.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "HostRecords.h"

// The handlers see the host's own record; no Sender is passed.
using TpfgExecConduitProc = std::function<void(TpfgSyncProperties& props)>;
using TpfgConfigConduitProc = std::function<void(TpfgCfgConduitInfo& Data)>;

class TpfgPalmComponent {
public:
    // Raises ConduitError when a component already exists in this library: there is one, held
    // by the data module.
    TpfgPalmComponent();
    ~TpfgPalmComponent();
    TpfgPalmComponent(const TpfgPalmComponent&) = delete;
    TpfgPalmComponent& operator=(const TpfgPalmComponent&) = delete;

    // Settings. Those with a setter are checked: the version text is two decimal numbers from 0
    // to 255 joined by a point, the priority 0 to 4, the creator ID four characters.
    std::string ConduitName;
    std::string Directory;
    std::string Information;
    std::string CreatorFile;
    std::string RemoteFile;
    const std::string& ConduitVersion() const { return conduitVersion_; }
    void SetConduitVersion(const std::string& text);
    uint16_t Version() const { return version_; } // major in the high byte, minor in the low
    int32_t Priority() const { return priority_; }
    void SetPriority(int32_t priority);
    const std::string& CreatorID() const { return creatorId_; }
    void SetCreatorID(const std::string& creatorId);

    TpfgExecConduitProc OnExecConduit;
    TpfgConfigConduitProc OnConfigConduit;

    // Dispatch to the handlers; without a handler nothing happens.
    void ExecConduit(TpfgSyncProperties& props);
    void ConfigConduit(TpfgCfgConduitInfo& Data);

    // One line in the HotSync log (hslog20.dll's LogAddEntry; the flag as -1 or 0).
    void AddLogEntry(const std::string& text, int32_t activity, bool flag);

    // Remembers the text; while OpenConduit runs with a callback, also shows it in HotSync
    // Manager's progress display and yields to HotSync Manager for a moment.
    void ShowProgress(const std::string& text);
    const std::string& ProgressText() const { return progressText_; }

    // The HotSync Manager folder with a trailing backslash, or empty.
    std::string GetHotSyncPath() const;

    // The host's progress display, held only while OpenConduit runs.
    void SetProgressCallback(HostProgressCallback callback) { progressCallback_ = callback; }
    HostProgressCallback ProgressCallback() const { return progressCallback_; }

private:
    std::string conduitVersion_ = "0.0";
    uint16_t version_ = 0;
    int32_t priority_ = 0;
    std::string creatorId_;
    HostProgressCallback progressCallback_ = nullptr;
    std::string progressText_;

    static inline bool exists_ = false;
};

// Holds the host's progress callback in the component for one OpenConduit and forgets it on every
// way out.
class ProgressCallbackScope {
public:
    ProgressCallbackScope(TpfgPalmComponent& component, HostProgressCallback callback)
        : component_(component) {
        component_.SetProgressCallback(callback);
    }
    ~ProgressCallbackScope() { component_.SetProgressCallback(nullptr); }
    ProgressCallbackScope(const ProgressCallbackScope&) = delete;
    ProgressCallbackScope& operator=(const ProgressCallbackScope&) = delete;

private:
    TpfgPalmComponent& component_;
};
