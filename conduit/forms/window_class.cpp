/*
 * Ties a window class to an object's lifetime, keeping the module and name that registered it so
 * that the same pair can unregister it.
 */
#include "window_class.h"

#include <system_error>

namespace forms {

WindowClassRegistration::WindowClassRegistration(HMODULE module, const char* name,
                                                 WNDPROC procedure)
    : module_(module), name_(name) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = name;
    // When this throws, the destructor does not run, so a class that was never registered is not
    // unregistered.
    if (!RegisterClassExA(&windowClass)) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "RegisterClassEx");
    }
}

WindowClassRegistration::~WindowClassRegistration() {
    UnregisterClassA(name_, module_);
}

} // namespace forms
