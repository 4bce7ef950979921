// Registration of the form window class for the time a form is shown.
#pragma once

#include <windows.h>

namespace forms {

// Registers the class on construction and unregisters it on destruction. A class registered by a
// DLL outlives the DLL's unloading, and a later load at another address would then find a stale
// window procedure; keeping the registration as short as a showing avoids that.
class WindowClassRegistration {
public:
    WindowClassRegistration(HMODULE module, const char* name, WNDPROC procedure);
    ~WindowClassRegistration();
    WindowClassRegistration(const WindowClassRegistration&) = delete;
    WindowClassRegistration& operator=(const WindowClassRegistration&) = delete;

private:
    HMODULE module_;
    const char* name_;
};

} // namespace forms
