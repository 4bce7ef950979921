/*
 * Collects the thread's other usable windows first, then disables them for the object's lifetime.
 */
#include "disabled_thread_windows.h"

namespace forms {

DisabledThreadWindows::DisabledThreadWindows(HWND form) : form_(form) {
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
    for (HWND window : disabled_) {
        EnableWindow(window, FALSE);
    }
}

DisabledThreadWindows::~DisabledThreadWindows() {
    for (HWND window : disabled_) {
        if (IsWindow(window)) {
            EnableWindow(window, TRUE);
        }
    }
}

BOOL CALLBACK DisabledThreadWindows::Collect(HWND window, LPARAM self) {
    auto* windows = reinterpret_cast<DisabledThreadWindows*>(self);
    // Windows that are already disabled are left out, so the destructor does not enable one that
    // something else had disabled, such as an outer modal form.
    if (window != windows->form_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
        try {
            windows->disabled_.push_back(window);
        } catch (...) {
            return FALSE; // out of memory: the windows collected so far are still handled
        }
    }
    return TRUE;
}

} // namespace forms
