// Slatefeed.dll loaded as HotSync Manager loads it, with every message box its start-up shows
// read and closed, and freed again at the end.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "MessageBoxWatcher.h"
#include "shell/ConduitExports.h"

class ConduitLibrary {
public:
    // Loads the DLL at this path (by default the one beside the test program).
    explicit ConduitLibrary(const std::string& path = DefaultPath());
    ~ConduitLibrary() { Free(); }
    ConduitLibrary(const ConduitLibrary&) = delete;
    ConduitLibrary& operator=(const ConduitLibrary&) = delete;

    static std::string DefaultPath();

    bool Loaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }
    const std::vector<SeenMessageBox>& Boxes() const { return boxes_; }
    void Free();

    // An export by name, as the function type the conduit declares for it.
    template <typename Fn> Fn Export(const char* name) const {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

    decltype(&::GetConduitName) GetConduitName() const {
        return Export<decltype(&::GetConduitName)>("GetConduitName");
    }
    decltype(&::GetConduitVersion) GetConduitVersion() const {
        return Export<decltype(&::GetConduitVersion)>("GetConduitVersion");
    }
    decltype(&::GetConduitInfo) GetConduitInfo() const {
        return Export<decltype(&::GetConduitInfo)>("GetConduitInfo");
    }
    decltype(&::ConfigureConduit) ConfigureConduit() const {
        return Export<decltype(&::ConfigureConduit)>("ConfigureConduit");
    }
    decltype(&::CfgConduit) CfgConduit() const {
        return Export<decltype(&::CfgConduit)>("CfgConduit");
    }
    decltype(&::OpenConduit) OpenConduit() const {
        return Export<decltype(&::OpenConduit)>("OpenConduit");
    }
    decltype(&::DllGetClassObject) DllGetClassObject() const {
        return Export<decltype(&::DllGetClassObject)>("DllGetClassObject");
    }
    decltype(&::DllCanUnloadNow) DllCanUnloadNow() const {
        return Export<decltype(&::DllCanUnloadNow)>("DllCanUnloadNow");
    }

private:
    HMODULE module_ = nullptr;
    std::vector<SeenMessageBox> boxes_;
};
