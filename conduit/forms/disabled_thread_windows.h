// Disabling the calling thread's other windows while a modal form is shown.
#pragma once

#include <windows.h>

#include <vector>

namespace forms {

// Disables every visible, enabled top-level window of the calling thread except the form, so the
// host's own windows take no input while the form is modal; enables them again on destruction.
class DisabledThreadWindows {
public:
    explicit DisabledThreadWindows(HWND form);
    ~DisabledThreadWindows();
    DisabledThreadWindows(const DisabledThreadWindows&) = delete;
    DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM self);

    HWND form_;
    std::vector<HWND> disabled_;
};

} // namespace forms
