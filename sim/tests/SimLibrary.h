// Loads one simulated DLL from the palmsim folder, as a conduit would, and binds its functions
// by name with the signatures of palmsim/abi.h.
#pragma once

#include "palmsim/world.h"

#include <windows.h>

#include <stdexcept>
#include <string>

class SimLibrary {
public:
    explicit SimLibrary(const char* dll)
        : handle_(LoadLibraryA(palmsim::LibraryPath(dll).c_str())) {
        if (handle_ == nullptr) {
            throw std::runtime_error(std::string("cannot load ") + dll);
        }
    }
    ~SimLibrary() { FreeLibrary(handle_); }
    SimLibrary(const SimLibrary&) = delete;
    SimLibrary& operator=(const SimLibrary&) = delete;

    template <typename Fn> Fn Bind(const char* name) const {
        FARPROC proc = GetProcAddress(handle_, name);
        if (proc == nullptr) {
            throw std::runtime_error(std::string("no export ") + name);
        }
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
    }

private:
    HMODULE handle_;
};
